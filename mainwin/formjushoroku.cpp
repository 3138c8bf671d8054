/*
 * Builds the address book's main window, restores its font and place, connects it to the tables
 * and guards its closing. Construction lays out the bars and pages and then applies the settings,
 * all without data; setDataModule later hands the address and photo tables to the views and runs
 * the first selection. The photo commands wait until both the data module and the image-size
 * dialog have arrived. After that, clicks on either navigator refresh the count and the card's
 * sub-page, while a close request first settles unstored edits in both tables and then saves the
 * window's settings.
 */
#include "formjushoroku.h"

#include "nengaconditionchoices.h"

#include "mainwin/grid/addresslistgrid.h"
#include "store/appsettings.h"
#include "apptitle.h"
#include "artwork.h"
#include "mainwin/grid/captionnavigator.h"
#include "cardpage.h"
#include "store/dtmjushoroku.h"
#include "store/guardedhandler.h"
#include "mainwin/entry/entrykeys.h"
#include "helpcontext.h"
#include "mainwin/grid/namelistgrid.h"
#include "photos/photocommands.h"
#include "photopage.h"
#include "mainwin/grid/printlistgrid.h"
#include "nengahistorytable.h"
#include "printpage.h"
#include "seasonspinbox.h"
#include "mainwin/grid/seasonmarks.h"
#include "store/nengaseason.h"
#include "mainwin/grid/savedgridwidths.h"
#include "updater/shippedtablebuild.h"
#include "version/harunireversion.h"
#include "widgetfactory.h"
#include "windowprompter.h"
#include "windowsettings.h"
#include "store/ziptablelayout.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <sqlite3.h>

namespace mainwin {

namespace {

// Gives a font's size in points even when it was set in pixels, because the settings store points.
int pointSizeOf(const QFont &font)
{
    // Qt reports -1 here for a font whose size was given in pixels.
    if (font.pointSize() > 0)
        return font.pointSize();
    // A point is 1/72 inch and the screen is taken as 96 dots per inch: 16 pixels become 12
    // points, and 15 pixels give 11.25, rounded to 11.
    return qRound(font.pixelSize() * 72.0 / 96.0);
}

} // namespace

// The order matters: FormCreate selects tabs, loads grid widths and ticks a box on widgets that
// buildFrame creates, so it has to run last. The data module is still null throughout.
TFormJushoroku::TFormJushoroku(WindowPrompter &prompter, QWidget *parent)
    : QWidget(parent), m_prompter(prompter)
{
    setObjectName(QStringLiteral("FormJushoroku"));
    setWindowTitle(applicationTitle());
    setWindowIcon(applicationIcon());
    setMinimumSize(designedSize());
    resize(designedSize());
    setHelpContext(this, kWindowHelpContext);
    buildFrame();
    wireCommands();
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    store::connectGuarded(help, &QShortcut::activated, this, &TFormJushoroku::showHelp, m_prompter);
    FormCreate();
}

// Defaulted here and not in the header, where PhotoCommands is only declared: destroying the
// unique_ptr needs the complete type.
TFormJushoroku::~TFormJushoroku() = default;

void TFormJushoroku::buildFrame()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(0);
    layout->addWidget(buildTopBar());
    layout->addWidget(buildSelectionBar());
    layout->addWidget(buildNengaBar());
    // The pages alone have a stretch factor, so they take the height left over by the four bars,
    // which are fixed at 50, 31, 31 and 30 pixels.
    layout->addWidget(buildRecordPages(), 1);
    layout->addWidget(buildStatusBar());
}

QWidget *TFormJushoroku::buildTopBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setFixedHeight(50);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);

    // The record navigator takes the bar's free width.
    m_navigator = new CaptionNavigator(m_prompter);
    m_navigator->setObjectName(QStringLiteral("CaptionDBNavi2"));
    store::connectGuarded(m_navigator, &CaptionNavigator::clicked, this, &TFormJushoroku::CaptionDBNavi2Click,
                          m_prompter);
    row->addWidget(m_navigator, 1);

    auto *close = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("閉じる(&C)"));
    close->setObjectName(QStringLiteral("BitBtnClose"));
    close->setFixedSize(88, 50);
    // Goes through close(), so the button meets the same closeEvent check for unstored changes as
    // the window manager's close.
    store::connectGuarded(close, &QPushButton::clicked, this, [this] { this->close(); }, m_prompter);
    row->addWidget(close);
    return bar;
}

QWidget *TFormJushoroku::buildSelectionBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("Panel2"));
    bar->setFixedHeight(31);
    giveOwnFont(bar);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 2, 0, 2);

    m_dispOnly = namedCheckBox("CheckBoxDispAll", QStringLiteral("表示対象のみ"));
    m_dispOnly->setChecked(true);
    m_printOnly = namedCheckBox("CheckBoxInsatuTrue", QStringLiteral("印刷対象のみ"));
    row->addWidget(m_dispOnly);
    row->addWidget(m_printOnly);
    row->addSpacing(12);
    // The group makes the three choices exclusive; it is a child of the bar and goes away with it.
    auto *destinations = new QButtonGroup(bar);
    const std::pair<const char *, QString> radios[] = {{"RadioButtonJitaku", QStringLiteral("自宅")},
                                                       {"RadioButtonKinmusaki", QStringLiteral("勤務先")},
                                                       {"RadioButtonHumon", QStringLiteral("不問")}};
    for (const auto &[name, caption] : radios) {
        auto *radio = new QRadioButton(caption);
        radio->setObjectName(QString::fromLatin1(name));
        giveOwnFont(radio);
        installEntryKeys(radio, KeyClass::ReturnAware);
        destinations->addButton(radio);
        row->addWidget(radio);
        // The vector keeps the order of the table above: 0 is 自宅, 1 is 勤務先 and 2 is 不問. Reordering
        // the table changes both these positions and the default set below, which is whatever
        // comes last.
        m_destinations.push_back(radio);
    }
    m_destinations.back()->setChecked(true);
    row->addSpacing(6);

    QPushButton *copy = commandButton("BitBtnCopyAppe", QStringLiteral("現在の行をコピーして追加"));
    setHelpContext(copy, 7);
    QPushButton *csv = commandButton("BitBtnCSVOut", QStringLiteral("CSV出力"));
    setHelpContext(csv, 19);
    QPushButton *import = commandButton("BitBtnImport", QStringLiteral("読み込み"));
    import->setToolTip(QStringLiteral("CSVファイルやvCardファイルの住所を読み込みます。"));
    import->setAccessibleName(QStringLiteral("住所の読み込み"));
    setHelpContext(import, 20);
    // The window has no menu bar: the selection bar's menu holds the command too.
    auto *importAction = new QAction(QStringLiteral("住所の読み込み(&I)..."), bar);
    importAction->setObjectName(QStringLiteral("ActionImport"));
    importAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    importAction->setShortcutContext(Qt::WindowShortcut);
    bar->addAction(importAction);
    bar->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The action presses the button instead of calling the import itself, so menu, shortcut and
    // button share one route, and a disabled button also stops the other two.
    connect(importAction, &QAction::triggered, import, &QPushButton::click);
    for (QPushButton *button : {copy, csv, import}) {
        button->setMinimumWidth(button->sizeHint().width());
        row->addWidget(button);
    }
    row->addStretch(1);

    QPushButton *font = commandButton("BitBtnFont", QStringLiteral("フォント"));
    giveOwnFont(font);
    setHelpContext(font, 21);
    store::connectGuarded(font, &QPushButton::clicked, this, &TFormJushoroku::BitBtnFontClick, m_prompter);
    row->addWidget(font);
    return bar;
}

QWidget *TFormJushoroku::buildNengaBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("PanelNenga"));
    bar->setFixedHeight(31);
    giveOwnFont(bar);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 2, 0, 2);

    auto *seasonLabel = new QLabel(QStringLiteral("年賀状の年(&N)"));
    m_season = new SeasonSpinBox;
    m_season->setObjectName(QStringLiteral("SpinEditNendo"));
    m_season->setAccessibleName(QStringLiteral("年賀状の年"));
    // For the session only: the next start is at the season of its day again.
    m_season->setValue(store::seasonOf(QDate::currentDate()));
    m_season->setMinimumWidth(m_season->sizeHint().width());
    // The buddy lets the label's Alt+N move the focus to the spin box, which has no caption of its
    // own.
    seasonLabel->setBuddy(m_season);
    row->addWidget(seasonLabel);
    row->addWidget(m_season);
    row->addSpacing(12);

    m_excludeMourning = namedCheckBox("CheckBoxExcludeMochu", QStringLiteral("喪中を除く"));
    m_excludeMourning->setChecked(true);
    row->addWidget(m_excludeMourning);
    row->addSpacing(12);

    // Replies and missing replies exclude each other: one choice of three.
    auto *conditionLabel = new QLabel(QStringLiteral("年賀状(&G)"));
    m_nengaCondition = new QComboBox;
    m_nengaCondition->setObjectName(QStringLiteral("ComboBoxNengaJoken"));
    m_nengaCondition->setAccessibleName(QStringLiteral("年賀状"));
    // Items are added in table order, so a combo index is also the index of its entry in
    // kNengaConditionChoices.
    for (const NengaConditionChoice &choice : kNengaConditionChoices)
        m_nengaCondition->addItem(QString::fromUtf8(choice.caption));
    conditionLabel->setBuddy(m_nengaCondition);
    row->addWidget(conditionLabel);
    row->addWidget(m_nengaCondition);
    row->addSpacing(12);

    QPushButton *arrivals = commandButton("BitBtnNengaUketori", QStringLiteral("届いた年賀状"));
    arrivals->setToolTip(QStringLiteral("届いた年賀状の差出人を探して、この年の「受」を付けます。"));
    arrivals->setAccessibleName(QStringLiteral("届いた年賀状に受を付ける"));
    store::connectGuarded(arrivals, &QPushButton::clicked, this, &TFormJushoroku::BitBtnNengaUketoriClick,
                          m_prompter);
    // The record's own export sits with the record, not with the address CSV.
    QPushButton *nengaCsv = commandButton("BitBtnNengaCSVOut", QStringLiteral("年賀状の記録"));
    nengaCsv->setToolTip(QStringLiteral("表示している住所の年賀状の記録を、住所と年ごとに1行のCSVファイルに書き出します。"));
    nengaCsv->setAccessibleName(QStringLiteral("年賀状の記録をCSV出力"));
    setHelpContext(nengaCsv, 19);
    for (QPushButton *button : {arrivals, nengaCsv}) {
        button->setMinimumWidth(button->sizeHint().width());
        row->addWidget(button);
    }
    row->addStretch(1);
    return bar;
}

// Creates the four pages in tab order and fills the slots that the photo and print pages leave
// open for grids and a navigator. It also keeps pointers to the inner tab widgets and the photo
// count label, which FormCreate and setDataModule use later, so it must run before both.
QWidget *TFormJushoroku::buildRecordPages()
{
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("cxPageControlJushoCard"));
    setHelpContext(m_pages, 10);

    auto *listPage = new QWidget;
    listPage->setObjectName(QStringLiteral("cxTabSheetJusho"));
    auto *listLayout = new QVBoxLayout(listPage);
    m_list = new AddressListGrid;
    listLayout->addWidget(m_list);
    m_card = new CardPage;
    m_photoPage = new PhotoPage;
    m_nameList = new NameListGrid;
    m_photoPage->nameListSlot()->addWidget(m_nameList);
    m_photoNavigator = new CaptionNavigator(m_prompter, CaptionNavigator::Look::IconOnly);
    m_photoNavigator->setObjectName(QStringLiteral("CaptionDBNavi1"));
    m_photoNavigator->setFixedHeight(34);
    // Both navigators share one slot, though they later move through different tables: this one
    // the photos, the one in the top bar the addresses.
    store::connectGuarded(m_photoNavigator, &CaptionNavigator::clicked, this, &TFormJushoroku::CaptionDBNavi2Click,
                          m_prompter);
    m_photoPage->navigatorSlot()->addWidget(m_photoNavigator);
    m_printPage = new PrintPage(m_prompter);
    // One SeasonMarks object serves the list and is reread after a print run; it receives its
    // record only in setDataModule.
    m_seasonMarks = new SeasonMarks(this);
    m_list->setSeasonMarks(m_seasonMarks);
    connect(m_printPage, &PrintPage::runFinished, this, &TFormJushoroku::refreshCount);
    // A run may have marked 出 for what it printed.
    connect(m_printPage, &PrintPage::runFinished, m_seasonMarks, &SeasonMarks::reread);
    m_printList = new PrintListGrid;
    m_printPage->listSlot()->addWidget(m_printList);
    m_pages->addTab(listPage, QStringLiteral("住所一覧"));
    m_pages->addTab(m_card, QStringLiteral("カード形式"));
    m_pages->addTab(m_photoPage, QStringLiteral("画  像"));
    m_pages->addTab(m_printPage, QStringLiteral("印  刷"));
    m_homeWorkPages = m_card->homeWorkPages();
    m_printPages = m_printPage->subPages();
    m_photoCountLabel = m_photoPage->countLabel();

    // tabBarClicked also fires when the card tab is already in front, so clicking it again brings
    // back the sub-page that fits the record. Switching tabs from code does not fire it.
    store::connectGuarded(
        m_pages->tabBar(), &QTabBar::tabBarClicked, this,
        [this](int index) {
            if (index == m_pages->indexOf(m_card))
                cxPageControlJushoCardClick();
        },
        m_prompter);
    // activated comes from the user's own pick, not from a value set by code, so showing another
    // record does not run this slot.
    store::connectGuarded(m_card->findChild<QComboBox *>(QStringLiteral("DBComboBoxSohusaki")), &QComboBox::activated,
                          this, &TFormJushoroku::DBComboBoxSohusakiChange, m_prompter);
    return m_pages;
}

QWidget *TFormJushoroku::buildStatusBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("Panel3"));
    bar->setFixedHeight(30);
    giveOwnFont(bar);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 0, 0);

    m_countLabel = new QLabel(QStringLiteral("件数："));
    m_countLabel->setObjectName(QStringLiteral("LabelKensu"));
    row->addWidget(m_countLabel);
    row->addStretch(1);

    m_keepPosition = new QCheckBox(QStringLiteral("位置とサイズを保存する"));
    m_keepPosition->setObjectName(QStringLiteral("CheckBoxPositionSize"));
    row->addWidget(m_keepPosition);

    auto *version = new QToolButton;
    version->setObjectName(QStringLiteral("SpeedButtonVersion"));
    version->setAutoRaise(true);
    version->setFixedSize(70, 28);
    version->setIcon(QIcon(versionPicture(64, 22)));
    version->setIconSize(QSize(64, 22));
    version->setToolTip(QStringLiteral("バージョン情報"));
    store::connectGuarded(version, &QToolButton::clicked, this, &TFormJushoroku::SpeedButtonVersionClick, m_prompter);
    row->addWidget(version);
    return bar;
}

void TFormJushoroku::setReports(printing::ReportModule *reports)
{
    m_printPage->setReports(reports);
}

// Stores the module first, since the steps below and the slots they reach read m_dataModule. A
// null module is stored and nothing else happens; the count then shows 0 and closing asks nothing.
void TFormJushoroku::setDataModule(store::TDtmJushoroku *dataModule)
{
    m_dataModule = dataModule;
    if (!dataModule)
        return;
    // The label is filled once by hand, because the signal connected next reports later changes,
    // not the present number.
    m_photoCountLabel->setText(dataModule->photoCountCaption());
    connect(dataModule, &store::TDtmJushoroku::photoCountChanged, m_photoCountLabel, &QLabel::setText);
    m_navigator->setDataset(&dataModule->DBTableJushoroku());
    m_photoNavigator->setDataset(&dataModule->DBTableGazou());
    m_list->setDataset(&dataModule->DBTableJushoroku());
    m_printList->setDataset(&dataModule->DBTableJushoroku());
    m_nameList->setDataset(&dataModule->DBTableJushoroku());
    m_card->bind(dataModule->DBTableJushoroku());
    showSeason();
    m_card->nengaHistory()->bind(dataModule->DBTableJushoroku(), dataModule->nengaRecord(), m_prompter);
    m_seasonMarks->bind(dataModule->nengaRecord(), m_prompter);
    // The module alone selects the shown records; the window's start selection
    // also asks the season's record.
    CheckBoxSelectJokenClick();
    m_printPage->bind(dataModule->DBTableJushoroku());
    m_photoPage->bind(dataModule->DBTableGazou(), m_prompter, dataModule->DocDir());
    attachPhotoCommands();
    // These are the two address lines and the two search-by-address buttons that eventFilter
    // listens to. child() ends the program if a name does not match, so renaming one of these
    // controls means changing this list too.
    for (const char *name : {"DBEditJitakuJusho", "DBEditKaishaJusho1", "BitBtnAddrFind", "BitBtnAddrFindKinmusaki"})
        child<QWidget>(name)->installEventFilter(this);
}

// Only uses the events as a hint and passes them on to the base class, so focus and hover behave
// as usual for the watched controls.
bool TFormJushoroku::eventFilter(QObject *watched, QEvent *event)
{
    // Entering an address line or pointing at a search by address means such a
    // search may come soon: the table's reverse index is read on the side meanwhile.
    const QEvent::Type type = event->type();
    // Nothing is prepared without a data module, which supplies the path, once the index is built,
    // or while the shipped table is still being built. Until the index exists, each later focus or
    // hover gets here again.
    if ((type == QEvent::FocusIn || type == QEvent::Enter) && m_dataModule && !m_postalIndex.isBuilt()
        && !(m_postalTableBuild && m_postalTableBuild->isRunning()))
        m_postalIndex.prepare(m_dataModule->paths().databaseDir + u'/' + QLatin1StringView(store::kZipAddrsFileName));
    return QWidget::eventFilter(watched, event);
}

void TFormJushoroku::setImageSizeDialog(photos::TFormGazouSize *dialog)
{
    m_imageSizeDialog = dialog;
    attachPhotoCommands();
}

// Called from both setDataModule and setImageSizeDialog, so the two may come in either order: the
// first call finds one of them missing and returns, the second creates the commands. Once they
// exist, further calls change nothing, and the commands keep the table and dialog they were made
// with.
void TFormJushoroku::attachPhotoCommands()
{
    if (!m_dataModule || !m_imageSizeDialog || m_photoCommands)
        return;
    m_photoCommands = std::make_unique<photos::PhotoCommands>(
        m_dataModule->DBTableGazou(), m_prompter,
        [this](const QString &lastChosen) { return m_prompter.choosePicture(lastChosen); }, *m_imageSizeDialog);
    m_photoPage->attachCommands(*m_photoCommands);
}

// Turns the card's inner tabs to the address that mail goes to: 自宅 selects page 0 and 勤務先 page 1.
// Any other text, an empty one included, leaves the page as it is.
void TFormJushoroku::selectSubTabFor(const QString &destination)
{
    // Someone looking through the New Year record while stepping stays on it.
    if (m_homeWorkPages->currentWidget() == m_card->nengaHistory())
        return;
    if (destination == QStringLiteral("自宅"))
        m_homeWorkPages->setCurrentIndex(0);
    else if (destination == QStringLiteral("勤務先"))
        m_homeWorkPages->setCurrentIndex(1);
}

// Runs after a click on either navigator. The count is refreshed because a click may have added or
// removed a record; the sub-page then follows the Sohusaki value of the current address record,
// even if the click was on the photo navigator. With the table not active there is no record to
// read, so the page stays.
void TFormJushoroku::CaptionDBNavi2Click()
{
    refreshCount();
    if (m_dataModule && m_dataModule->DBTableJushoroku().isActive())
        selectSubTabFor(m_dataModule->DBTableJushoroku().text(u"Sohusaki"));
}

void TFormJushoroku::cxPageControlJushoCardClick()
{
    DBComboBoxSohusakiChange();
}

void TFormJushoroku::DBComboBoxSohusakiChange()
{
    // Reads the text shown in the combo box and not the dataset, so the sub-page follows what the
    // user sees there.
    selectSubTabFor(findChild<QComboBox *>(QStringLiteral("DBComboBoxSohusaki"))->currentText());
}


void TFormJushoroku::refreshCount()
{
    // Without a data module the count is 0, so this can be called before the tables exist.
    const int count = m_dataModule ? m_dataModule->DBTableJushoroku().recordCount() : 0;
    m_countLabel->setText(QStringLiteral("件数：") + QString::number(count));
}

// Applies the saved settings in a fixed order: the font first, then the minimum size that depends
// on it, then size and place, which must respect that minimum.
void TFormJushoroku::FormCreate()
{
    m_pages->setCurrentIndex(0);
    m_homeWorkPages->setCurrentIndex(0);
    m_printPages->setCurrentIndex(0);

    const store::AppSettings settings;
    const WindowFontSetting font = WindowFontSetting::load(settings);
    setFont(QFont(font.name, font.pointSize));
    fitMinimumToFont();
    loadGridWidths(settings, *m_list, *m_printList);

    const WindowPositionSetting position = WindowPositionSetting::load(settings);
    m_keepPosition->setChecked(position.isSave);
    if (position.isSave) {
        move(position.geometry.topLeft());
        // Qt does not resize a widget below its minimum, so a size saved under a smaller font is
        // raised to what the present font needs.
        resize(position.geometry.size());
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // With no saved place, the designed size is scaled to the font, cut to the free screen
        // area and raised to the minimum again, so the minimum wins on a very small screen. For
        // example, a scaled size of 1000x760 on a free area of 1366x728 becomes 1000x728 if the
        // minimum allows it.
        const QSize first = sizeForFont(designedSize(), fontMetrics(), minimumSize());
        resize(first.boundedTo(screen->availableGeometry().size()).expandedTo(minimumSize()));
        // Uses size() after the resize, so the rectangle being centred is the one the window
        // really has.
        QRect placed(QPoint(), size());
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
}

// Called at start and after each font choice, since both change the room the controls need.
void TFormJushoroku::fitMinimumToFont()
{
    // The pages' controls take their room from the font; without this the
    // designed minimum would let captions run into each other. They are
    // measured as the style will show them.
    ensurePolished();
    // A page not shown does not pass its controls' new sizes up to the page
    // control by itself, so every size kept from before the font is dropped.
    for (QWidget *child : findChildren<QWidget *>())
        child->updateGeometry();
    for (QLayout *childLayout : findChildren<QLayout *>())
        childLayout->invalidate();
    // Takes the larger value in each direction: if the layout needs 930x580, the designed 800x610
    // becomes a minimum of 930x610.
    setMinimumSize(designedSize().expandedTo(layout()->totalMinimumSize()));
}

void TFormJushoroku::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as when a minimized window is
    // restored; the title and count are set only when the program itself shows the window.
    if (!event->spontaneous())
        FormShow();
}

void TFormJushoroku::FormShow()
{
    if (m_dataModule)
        setWindowTitle(applicationTitle() + QStringLiteral(" - ") + m_dataModule->DataDir());
    refreshCount();
}

void TFormJushoroku::closeEvent(QCloseEvent *event)
{
    // A change that cannot be stored keeps the window open, so it is not lost
    // unseen; the window manager's close reaches here without a guarded slot.
    bool settled = false;
    // settled starts as false and turns true only if the call returns true, so a check that is
    // broken off by an error also keeps the window open.
    store::runGuarded(m_prompter, [&] { settled = settlePendingChanges(); });
    if (!settled) {
        event->ignore();
        return;
    }
    // Runs only once the close is certain, so a refused close writes no settings.
    FormClose();
    event->accept();
}

// Returns true when the window may close: no data module, nothing changed, changes stored, or
// changes dropped. The open cell editors are committed first, because text still in an editor
// would not yet count as a modification and would be lost without a question.
bool TFormJushoroku::settlePendingChanges()
{
    if (!m_dataModule)
        return true;
    // What a cell editor holds is part of the change, however the window is closed.
    for (DatasetTableView *view : findChildren<DatasetTableView *>())
        view->commitOpenEditor();
    store::Dataset *tables[] = {&m_dataModule->DBTableGazou(), &m_dataModule->DBTableJushoroku()};
    bool pending = false;
    for (store::Dataset *table : tables)
        pending = pending || (table->isEditing() && table->isModified());
    if (!pending)
        return true;
    switch (m_prompter.confirmYesNoCancel(QStringLiteral("編集中のデータを保存しますか？"))) {
    case store::Prompter::Answer::Yes:
        // The photo table is posted before the address table. The first failure stops the loop and
        // keeps the window open; if the address record is the one that fails, the photo change has
        // already been stored.
        for (store::Dataset *table : tables) {
            if (!table->post())
                return false;
        }
        return true;
    case store::Prompter::Answer::No:
        // Cancels both tables, whichever of them held the change.
        for (store::Dataset *table : tables)
            table->cancel();
        return true;
    // Leaves the switch and ends at the false below, so the window stays open and the edits remain
    // as they were.
    case store::Prompter::Answer::Cancel:
        break;
    }
    return false;
}

void TFormJushoroku::FormClose()
{
    store::AppSettings settings;
    saveGridWidths(settings, *m_list);
    WindowPositionSetting position;
    position.isSave = m_keepPosition->isChecked();
    // pos() includes the window frame and size() does not, which matches what move() and resize()
    // expect in FormCreate. Using geometry() here would shift the window by the frame's thickness
    // on each start. The rectangle is used at the next start only if isSave is set.
    position.geometry = QRect(pos(), size());
    position.save(settings);
}

// Cancelling the dialog gives no font, so the window keeps its own; the setting is then written
// with the font already in use.
void TFormJushoroku::BitBtnFontClick()
{
    store::AppSettings settings;
    if (const auto chosen = m_prompter.chooseFont(font())) {
        setFont(*chosen);
        fitMinimumToFont();
    }
    // Family and point size are all that FormCreate rebuilds the font from, so bold or italic
    // lasts for the session only.
    WindowFontSetting{font().family(), pointSizeOf(font())}.save(settings);
}

void TFormJushoroku::SpeedButtonVersionClick()
{
    // qVersion() and sqlite3_libversion() name the libraries loaded at run time, which can differ
    // from those present when the program was compiled. The single arg() call fills the three
    // places in one pass, so a percent sign inside a value is not taken for a place.
    m_prompter.about(QStringLiteral("ハルニレ（住所録）\nバージョン %1\n\n"
                                    "作成: ハルニレ開発チーム\n"
                                    "Qt %2 と SQLite %3 で作成")
                         .arg(QStringLiteral(HARUNIRE_VERSION), QString::fromLatin1(qVersion()),
                              QString::fromLatin1(sqlite3_libversion())));
}

void TFormJushoroku::showHelp()
{
    // Help opens for the focused control if it lies inside this window; with no focus, or focus
    // elsewhere, the window's own help context is used.
    const QWidget *focused = QApplication::focusWidget();
    m_prompter.openUrl(helpUrl(helpContextOf(focused && isAncestorOf(focused) ? focused : this)));
}

} // namespace mainwin

#include "formjushoroku.h"

#include "appsettings.h"
#include "apptitle.h"
#include "artwork.h"
#include "dtmjushoroku.h"
#include "helpcontext.h"
#include "windowprompter.h"
#include "windowsettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <sqlite3.h>

namespace mainwin {

namespace {

// Labels, most buttons, the selection bar and the status bar keep this font
// whatever the window font becomes.
void giveOwnFont(QWidget *widget, int pixelSize = 15)
{
    QFont font(QStringLiteral("Yu Gothic UI"));
    font.setPixelSize(pixelSize);
    widget->setFont(font);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    widget->setPalette(palette);
}

QWidget *namedPage(const QString &objectName)
{
    auto *page = new QWidget;
    page->setObjectName(objectName);
    return page;
}

QTabWidget *namedTabs(const QString &objectName,
                      std::initializer_list<std::pair<const char *, QString>> pages)
{
    auto *tabs = new QTabWidget;
    tabs->setObjectName(objectName);
    for (const auto &[name, caption] : pages)
        tabs->addTab(namedPage(QString::fromLatin1(name)), caption);
    return tabs;
}

int pointSizeOf(const QFont &font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    return qRound(font.pixelSize() * 72.0 / 96.0);
}

} // namespace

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
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &TFormJushoroku::showHelp);
    FormCreate();
}

TFormJushoroku::~TFormJushoroku() = default;

void TFormJushoroku::buildFrame()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(0);
    layout->addWidget(buildTopBar());
    layout->addWidget(buildSelectionBar());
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
    auto *navigatorSlot = new QWidget;
    navigatorSlot->setObjectName(QStringLiteral("CaptionDBNavi2"));
    row->addWidget(navigatorSlot, 1);

    auto *close = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("閉じる(&C)"));
    close->setObjectName(QStringLiteral("BitBtnClose"));
    close->setFixedSize(88, 50);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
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
    row->addStretch(1);

    auto *font = new QPushButton(QStringLiteral("フォント"));
    font->setObjectName(QStringLiteral("BitBtnFont"));
    giveOwnFont(font);
    setHelpContext(font, 21);
    connect(font, &QPushButton::clicked, this, &TFormJushoroku::BitBtnFontClick);
    row->addWidget(font);
    return bar;
}

QWidget *TFormJushoroku::buildRecordPages()
{
    m_pages = namedTabs(QStringLiteral("cxPageControlJushoCard"), {{"cxTabSheetJusho", QStringLiteral("住所一覧")},
                                                                    {"cxTabSheetCard", QStringLiteral("カード形式")},
                                                                    {"cxTabSheetGazou", QStringLiteral("画  像")},
                                                                    {"cxTabSheetInsatu", QStringLiteral("印  刷")}});
    setHelpContext(m_pages, 10);

    m_homeWorkPages = namedTabs(QStringLiteral("cxPageControlJitakuKinmusaki"),
                                {{"cxTabSheetJitaku", QStringLiteral("自  宅")},
                                 {"cxTabSheetKinmusaki", QStringLiteral("勤務先")}});
    auto *card = new QVBoxLayout(m_pages->widget(1));
    card->addWidget(m_homeWorkPages, 1);

    auto *photoPage = new QVBoxLayout(m_pages->widget(2));
    m_photoCountLabel = new QLabel(QStringLiteral("枚数："));
    m_photoCountLabel->setObjectName(QStringLiteral("LabelMaisu"));
    giveOwnFont(m_photoCountLabel);
    photoPage->addWidget(m_photoCountLabel);
    photoPage->addStretch(1);

    m_printPages = namedTabs(QStringLiteral("cxPageControlPrint"),
                             {{"cxTabSheetPrintCurrent", QStringLiteral("現在の行だけを印刷する")},
                              {"cxTabSheetPrintAll", QStringLiteral("表示されている行を印刷する")}});
    setHelpContext(m_printPages, 27);
    auto *printPage = new QVBoxLayout(m_pages->widget(3));
    printPage->addWidget(m_printPages, 1);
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
    connect(version, &QToolButton::clicked, this, &TFormJushoroku::SpeedButtonVersionClick);
    row->addWidget(version);
    return bar;
}

void TFormJushoroku::setDataModule(store::TDtmJushoroku *dataModule)
{
    m_dataModule = dataModule;
    if (!dataModule)
        return;
    m_photoCountLabel->setText(dataModule->photoCountCaption());
    connect(dataModule, &store::TDtmJushoroku::photoCountChanged, m_photoCountLabel, &QLabel::setText);
}

void TFormJushoroku::refreshCount()
{
    const int count = m_dataModule ? m_dataModule->DBTableJushoroku().recordCount() : 0;
    m_countLabel->setText(QStringLiteral("件数：") + QString::number(count));
}

void TFormJushoroku::FormCreate()
{
    m_pages->setCurrentIndex(0);
    m_homeWorkPages->setCurrentIndex(0);
    m_printPages->setCurrentIndex(0);

    const store::AppSettings settings;
    const WindowFontSetting font = WindowFontSetting::load(settings);
    setFont(QFont(font.name, font.pointSize));

    const WindowPositionSetting position = WindowPositionSetting::load(settings);
    m_keepPosition->setChecked(position.isSave);
    if (position.isSave) {
        move(position.geometry.topLeft());
        resize(position.geometry.size());
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect placed(QPoint(), size());
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
}

void TFormJushoroku::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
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
    if (!settlePendingChanges()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TFormJushoroku::settlePendingChanges()
{
    if (!m_dataModule)
        return true;
    store::Dataset *tables[] = {&m_dataModule->DBTableGazou(), &m_dataModule->DBTableJushoroku()};
    bool pending = false;
    for (store::Dataset *table : tables)
        pending = pending || (table->isEditing() && table->isModified());
    if (!pending)
        return true;
    switch (m_prompter.confirmYesNoCancel(QStringLiteral("編集中のデータを保存しますか？"))) {
    case store::Prompter::Answer::Yes:
        for (store::Dataset *table : tables) {
            if (!table->post())
                return false;
        }
        return true;
    case store::Prompter::Answer::No:
        for (store::Dataset *table : tables)
            table->cancel();
        return true;
    case store::Prompter::Answer::Cancel:
        break;
    }
    return false;
}

void TFormJushoroku::FormClose()
{
    store::AppSettings settings;
    WindowPositionSetting position;
    position.isSave = m_keepPosition->isChecked();
    position.geometry = QRect(pos(), size());
    position.save(settings);
}

void TFormJushoroku::BitBtnFontClick()
{
    store::AppSettings settings;
    if (const auto chosen = m_prompter.chooseFont(font()))
        setFont(*chosen);
    WindowFontSetting{font().family(), pointSizeOf(font())}.save(settings);
}

void TFormJushoroku::SpeedButtonVersionClick()
{
    m_prompter.about(QStringLiteral("ハルニレ（住所録）\nバージョン %1\n\n"
                                    "作成: ハルニレ開発チーム\n"
                                    "Qt %2 と SQLite %3 で作成")
                         .arg(QStringLiteral(HARUNIRE_VERSION), QString::fromLatin1(qVersion()),
                              QString::fromLatin1(sqlite3_libversion())));
}

void TFormJushoroku::showHelp()
{
    const QWidget *focused = QApplication::focusWidget();
    m_prompter.openUrl(helpUrl(helpContextOf(focused && isAncestorOf(focused) ? focused : this)));
}

} // namespace mainwin

/*
 * Builds a fixed-size window that makes the postal-code table anew from a CSV file the user picks.
 * The constructor creates the controls first, then FormCreate() settles the table folder and shows
 * it in the title. Typing and browsing both end in a change of the file-name edit, which switches
 * the run button on or off. A click on that button asks first, then runImport() works on this
 * thread and its result decides which box follows. The file dialog, the browser and the program's
 * folder come through the Environment, questions and messages through the Prompter.
 */
#include "formyorimichi.h"

#include "kenallimport.h"
#include "linklabel.h"
#include "tabledirectory.h"
#include "version/harunireversion.h"

#include "store/guardedhandler.h"
#include "guisupport/overridecursor.h"
#include "guisupport/progressbarprogress.h"
#include "store/storeerror.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <exception>

namespace yorimichi {

// This is both the text the link label shows and, read back from the label, the address it opens,
// so it has to stay a complete URL.
const QString FormYorimichi::kDownloadPageUrl = QStringLiteral("https://www.post.japanpost.jp/zipcode/download.html");
const QString FormYorimichi::kFileFilter = QStringLiteral("CSVファイル (*.csv);;すべてのファイル (*)");

namespace {

const QString kCaption = QStringLiteral("郵便番号データの更新");

// The box that shows this has no scroll bars and wraps at its width, so text that needs more lines
// than fit would be cut off.
QString instructionText()
{
    return QStringList{
        QStringLiteral("郵便番号データは、日本郵便のページ（下のURL）からダウンロードできます。"),
        QStringLiteral("1. 「住所の郵便番号（全国一括）」の zip ファイルをダウンロードします。"),
        QStringLiteral("2. zip ファイルを展開して、中の KEN_ALL.CSV を適当なフォルダに保存します。"),
        QStringLiteral("3. 下の欄で KEN_ALL.CSV を選び、「更新実行」を押します。"),
        QStringLiteral("郵便番号テーブルは、タイトルバーに表示されているフォルダに作られます。"),
        QStringLiteral("すでにあるときは、新しいデータで置き換えられます。"),
    }
        .join(u'\n');
}

// The Windows faces first; on Linux the Japanese faces behind them stand in.
QFont pixelFont(const QStringList &families, int pixels, QFont::StyleHint hint = QFont::AnyStyle)
{
    QFont font(families);
    // Pixels, not points: the controls sit at fixed pixel positions, and a size in points would
    // change with the screen's resolution setting.
    font.setPixelSize(pixels);
    // The hint steers the choice of a substitute when none of the families is installed.
    font.setStyleHint(hint);
    return font;
}

// Questions the import asks in the middle of a run show the normal cursor.
class PausingPrompter final : public store::Prompter {
public:
    // Keeps only a reference, so the given prompter must outlive this one.
    explicit PausingPrompter(store::Prompter &prompter) : m_prompter(prompter) {}

    void warning(const QString &text) override
    {
        // The pause lives until the forwarded call has returned, so it covers the whole time the
        // box is open. The other methods work the same way, and a new kind of question needs its
        // own pause.
        const guisupport::OverrideCursorPause pause;
        m_prompter.warning(text);
    }
    bool confirmYesNo(const QString &text) override
    {
        const guisupport::OverrideCursorPause pause;
        return m_prompter.confirmYesNo(text);
    }
    bool confirmOkCancel(const QString &text) override
    {
        const guisupport::OverrideCursorPause pause;
        return m_prompter.confirmOkCancel(text);
    }
    Answer confirmYesNoCancel(const QString &text) override
    {
        const guisupport::OverrideCursorPause pause;
        return m_prompter.confirmYesNoCancel(text);
    }
    void information(const QString &text) override
    {
        const guisupport::OverrideCursorPause pause;
        m_prompter.information(text);
    }
    void error(const QString &text) override
    {
        const guisupport::OverrideCursorPause pause;
        m_prompter.error(text);
    }

private:
    store::Prompter &m_prompter;
};

// A label never cuts its text: where the text needs more room than its place
// gives, the label grows to the right.
void placeLabel(QLabel *label, int left, int top, int width, int height)
{
    // The size hint depends on text and font, so both must be set before this call. A label given
    // 353 pixels whose text needs 380 becomes 380 wide.
    label->setGeometry(left, top, qMax(width, label->sizeHint().width()), height);
}

} // namespace

FormYorimichi::Environment FormYorimichi::Environment::system()
{
    Environment environment;
    environment.programDirectory = QCoreApplication::applicationDirPath();
    environment.openUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    environment.chooseFile = [](QWidget *parent, const QString &directory, const QString &filter) {
        // A cancelled dialog returns an empty string, which LMDFileOpenEdit1Browse() takes as no
        // choice.
        return QFileDialog::getOpenFileName(parent, QString(), directory, filter);
    };
    return environment;
}

// CustomizeWindowHint drops the default title-bar set, so the hints after it name what the window
// has; there is no maximise button, as the size is fixed. The prompter is kept by reference and
// must outlive the window.
FormYorimichi::FormYorimichi(const QString &tableDirectoryArgument, store::Prompter &prompter,
                             Environment environment, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      m_prompter(prompter), m_environment(std::move(environment))
{
    setObjectName(QStringLiteral("FormYorimichi"));
    setWindowTitle(kCaption);
    // Set before the controls exist: those without a font of their own inherit this one, and their
    // size hints are measured with it.
    setFont(pixelFont({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPAexGothic"),
                       QStringLiteral("Noto Sans CJK JP")},
                      15));
    setFixedSize(659, 384);
    createControls();
    arrangeTabOrder();
    // Needs the final size: for 659 by 384 the centre of rect() is (329, 191), and taking it from
    // the screen's centre gives the top left corner. The available area leaves out task bars and
    // panels.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    // Comes last because it can put up a warning and sets the title again, with the folder added.
    FormCreate(tableDirectoryArgument);
}

void FormYorimichi::createControls()
{
    Editor1 = new QPlainTextEdit(this);
    Editor1->setObjectName(QStringLiteral("Editor1"));
    Editor1->setGeometry(16, 16, 625, 177);
    // IPA faces before Noto: eight lines of Noto's taller line spacing would not fit the box.
    Editor1->setFont(pixelFont({QStringLiteral("FixedSys"), QStringLiteral("IPAGothic"), QStringLiteral("IPAexGothic"),
                                QStringLiteral("Noto Sans Mono CJK JP")},
                               16, QFont::Monospace));
    {
        // Disabled, the box would grey its text; the instructions stay black.
        QPalette palette = Editor1->palette();
        palette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
        // The disabled box takes the window's background colour, so the instructions look printed
        // on the window instead of lying in an input field.
        palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Active, QPalette::Window));
        Editor1->setPalette(palette);
    }
    Editor1->setFrameShape(QFrame::NoFrame);
    Editor1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Editor1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Editor1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Editor1->setReadOnly(true);
    Editor1->setPlainText(instructionText());
    Editor1->setFocusPolicy(Qt::NoFocus);
    // Read-only text could still be selected with the mouse; a disabled box takes no input at all.
    // This is why the palette above sets the disabled colours.
    Editor1->setEnabled(false);

    LabelZipUrl = new LinkLabel(this);
    LabelZipUrl->setObjectName(QStringLiteral("LabelZipUrl"));
    LabelZipUrl->setText(kDownloadPageUrl);
    LabelZipUrl->setTextFormat(Qt::PlainText);
    LabelZipUrl->setFont(
        pixelFont({QStringLiteral("System"), QStringLiteral("IPAexGothic"), QStringLiteral("Noto Sans CJK JP")}, 19));
    {
        QPalette palette = LabelZipUrl->palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        LabelZipUrl->setPalette(palette);
    }
    placeLabel(LabelZipUrl, 16, 208, 353, 18);

    Label1 = new QLabel(QStringLiteral("読み込みたいKEN_ALL.CSVを選択してください。"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    placeLabel(Label1, 16, 248, 301, 15);

    // The edit and its browse button share one row, the button at its own size.
    ButtonBrowse = new QPushButton(QStringLiteral("参照(&R)…"), this);
    ButtonBrowse->setObjectName(QStringLiteral("ButtonBrowse"));
    ButtonBrowse->setAccessibleName(QStringLiteral("KEN_ALL.CSV を選ぶ"));
    const QSize browseSize = ButtonBrowse->sizeHint();
    constexpr int kRowTop = 268;
    // The same right edge as the instruction box, 16 + 625.
    constexpr int kRowRight = 641;
    ButtonBrowse->setGeometry(kRowRight - browseSize.width(), kRowTop, browseSize.width(), browseSize.height());

    LMDFileOpenEdit1 = new QLineEdit(this);
    LMDFileOpenEdit1->setObjectName(QStringLiteral("LMDFileOpenEdit1"));
    LMDFileOpenEdit1->setAccessibleName(QStringLiteral("KEN_ALL.CSV のファイル名"));
    const int editHeight = LMDFileOpenEdit1->sizeHint().height();
    // The edit is centred on the height of the button and stops 6 pixels before it. With a button
    // 90 wide, the button starts at 551, the edit is 529 wide and ends at 545.
    LMDFileOpenEdit1->setGeometry(16, kRowTop + (browseSize.height() - editHeight) / 2,
                                  ButtonBrowse->x() - 6 - 16, editHeight);
    Label1->setBuddy(LMDFileOpenEdit1);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 304, 625, 16);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    // A progress bar takes no focus by default; without this its place in arrangeTabOrder() would
    // have no effect.
    ProgressBar1->setFocusPolicy(Qt::TabFocus);

    Label2 = new QLabel(QStringLiteral("寄り道（郵便番号データ更新）\nバージョン %1").arg(QStringLiteral(HARUNIRE_VERSION)),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(
        pixelFont({QStringLiteral("MS Serif"), QStringLiteral("IPAexMincho"), QStringLiteral("Noto Serif CJK JP")}, 13,
                  QFont::Serif));
    placeLabel(Label2, 16, 337, 267, 32);

    BitBtnExecUpdate = new QPushButton(QStringLiteral("更新実行"), this);
    BitBtnExecUpdate->setObjectName(QStringLiteral("BitBtnExecUpdate"));
    BitBtnExecUpdate->setGeometry(360, 336, 131, 33);
    // Matches the empty edit: textChanged comes only with a first change, so nothing else would
    // switch the button off at the start.
    BitBtnExecUpdate->setEnabled(false);

    BitBtnClose = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    BitBtnClose->setObjectName(QStringLiteral("BitBtnClose"));
    BitBtnClose->setGeometry(512, 336, 131, 33);

    // A failure nobody foresaw ends the command in an error box.
    store::Prompter &p = m_prompter;
    // textChanged also comes when the program calls setText(), so a browsed name passes the same
    // check as a typed one; textEdited would miss it.
    store::connectGuarded(LMDFileOpenEdit1, &QLineEdit::textChanged, this, &FormYorimichi::LMDFileOpenEdit1Change, p);
    store::connectGuarded(ButtonBrowse, &QPushButton::clicked, this, &FormYorimichi::LMDFileOpenEdit1Browse, p);
    store::connectGuarded(BitBtnExecUpdate, &QPushButton::clicked, this, &FormYorimichi::BitBtnExecUpdateClick, p);
    store::connectGuarded(BitBtnClose, &QPushButton::clicked, this, &FormYorimichi::BitBtnCloseClick, p);
    store::connectGuarded(LabelZipUrl, &LinkLabel::clicked, this, &FormYorimichi::LabelZipUrlClick, p);
    store::connectGuarded(LabelZipUrl, &LinkLabel::mouseMoved, this, &FormYorimichi::LabelZipUrlMouseMove, p);
    store::connectGuarded(LabelZipUrl, &LinkLabel::mouseLeft, this, &FormYorimichi::LabelZipUrlMouseLeave, p);
}

void FormYorimichi::arrangeTabOrder()
{
    // Each call puts its second widget right after its first, so the pairs must form a chain in
    // this order, each starting with the widget the last one ended with.
    QWidget::setTabOrder(LMDFileOpenEdit1, ButtonBrowse);
    QWidget::setTabOrder(ButtonBrowse, BitBtnExecUpdate);
    QWidget::setTabOrder(BitBtnExecUpdate, BitBtnClose);
    QWidget::setTabOrder(BitBtnClose, ProgressBar1);
    // The window is not shown yet; Qt remembers the request and gives the edit the focus when the
    // window becomes active.
    LMDFileOpenEdit1->setFocus();
}

void FormYorimichi::FormCreate(const QString &tableDirectoryArgument)
{
    const QString given = tableDirectoryArgument.isEmpty() ? defaultTableDirectory(m_environment.programDirectory)
                                                           : tableDirectoryArgument;
    // An empty result means the name was refused, and the branch below falls back to the program's
    // directory.
    m_tableDirectory = normaliseTableDirectory(given);
    QString shown = m_tableDirectory;
    if (m_tableDirectory.isEmpty()) {
        m_prompter.warning(QStringLiteral("指定ディレクトリ名が不正です。"));
        // The program's own directory takes the table instead of an empty name.
        m_tableDirectory = m_environment.programDirectory;
        // The slash is added for the title only; m_tableDirectory keeps the program's directory as
        // it was given.
        shown = m_tableDirectory.endsWith(u'/') ? m_tableDirectory : m_tableDirectory + u'/';
    } else {
        // A directory that cannot be made is reported by the import, which needs it.
        QDir().mkpath(m_tableDirectory);
    }
    // The instruction text sends the user to the title bar for the folder, so it must show the one
    // the import will really use.
    setWindowTitle(kCaption + QStringLiteral(" - ") + shown);
}

void FormYorimichi::LMDFileOpenEdit1Change()
{
    // Checked again on each change, so a name that passed and was then edited into a wrong one
    // switches the button off again.
    BitBtnExecUpdate->setEnabled(isKenAllFileName(LMDFileOpenEdit1->text()));
}

void FormYorimichi::LMDFileOpenEdit1Browse()
{
    const QString current = LMDFileOpenEdit1->text();
    // Only the folder part goes to the dialog: "/data/KEN_ALL.CSV" opens it in /data, and a
    // relative name is resolved against the working directory. For an empty edit the dialog
    // chooses its own start.
    const QString directory = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    const QString chosen = m_environment.chooseFile(this, directory, kFileFilter);
    // After a cancelled dialog the edit keeps the name it had.
    if (!chosen.isEmpty())
        LMDFileOpenEdit1->setText(chosen);
}

void FormYorimichi::BitBtnExecUpdateClick()
{
    if (!m_prompter.confirmYesNo(QStringLiteral("郵便番号テーブルを更新します。\n実行してよろしいですか？")))
        return;
    QString failure;
    // By the time this returns, the busy cursor of the run has been taken back, so the boxes below
    // show the normal one.
    switch (runImport(failure)) {
    case RunEnd::Failed:
        // The window stays open after a failure, so the user can choose another file and run
        // again.
        m_prompter.error(store::errorBoxText(failure));
        return;
    case RunEnd::Kept:
        // The user kept the old table: as if the run had never started.
        ProgressBar1->setValue(0);
        return;
    case RunEnd::Replaced:
        m_prompter.information(QStringLiteral("完了しました。"));
        // Only after the message has been answered, so that its parent window does not vanish
        // beneath it.
        close();
        return;
    }
}

// Fills failure only when the result is Failed. Exceptions derived from std::exception and
// StoreError end here as text, so the click handler has three plain outcomes to deal with; an
// exception of another type passes on to the caller.
FormYorimichi::RunEnd FormYorimichi::runImport(QString &failure)
{
    // The run takes the thread: input that arrives meanwhile waits, and the
    // modal box that always follows a run turns it away.
    const guisupport::OverrideCursor busy(Qt::WaitCursor);
    // The import gets this wrapper in place of m_prompter; with the plain one its questions would
    // appear under the busy cursor set above.
    PausingPrompter prompter(m_prompter);
    guisupport::ProgressBarProgress progress(*ProgressBar1);
    try {
        // The file name is read from the edit at this moment, after the user's yes.
        return importKenAll(m_tableDirectory, LMDFileOpenEdit1->text(), progress, prompter).replaced ? RunEnd::Replaced
                                                                                                      : RunEnd::Kept;
    } catch (const store::StoreError &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        // what() gives plain bytes, which are read in the system's local encoding and copied, as
        // the exception is gone after this block.
        failure = QString::fromLocal8Bit(e.what());
    }
    return RunEnd::Failed;
}

void FormYorimichi::BitBtnCloseClick()
{
    close();
}

void FormYorimichi::LabelZipUrlClick()
{
    m_environment.openUrl(QUrl(LabelZipUrl->text()));
}

void FormYorimichi::LabelZipUrlMouseMove()
{
    // font() gives a copy, so the change shows only once it is set again. This runs for each mouse
    // movement over the link, and repeating it gives the same font.
    QFont font = LabelZipUrl->font();
    font.setUnderline(true);
    LabelZipUrl->setFont(font);
}

// The counterpart of LabelZipUrlMouseMove(); without it the link would stay underlined after the
// mouse had passed over it once.
void FormYorimichi::LabelZipUrlMouseLeave()
{
    QFont font = LabelZipUrl->font();
    font.setUnderline(false);
    LabelZipUrl->setFont(font);
}

} // namespace yorimichi

#include "updater/formyorimichi.h"
#include "updater/kenallimport.h"
#include "guisupport/progressbarprogress.h"
#include "tests/support/scriptedprompter.h"
#include "ziptablereader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using yorimichi::FormYorimichi;
using Answer = store::Prompter::Answer;

namespace {

// The macro must be a string literal, as it is joined to the file name at compile time. The file
// is not called KEN_ALL.CSV, so the tests that run it through the window copy it to that name
// first.
const QString kSample = QStringLiteral(HARUNIRE_SHARED_DATA "/ken_all_sample.csv");
const QString kCaption = u"郵便番号データの更新 - "_s;

// Counts the paints of a widget and notes the cursor each one happened under.
class PaintWatcher : public QObject {
public:
    // Only the watcher is installed, and nothing is owned. Qt drops the filter by itself when
    // either object is destroyed.
    explicit PaintWatcher(QWidget *widget) { widget->installEventFilter(this); }

    int paints = 0;
    // Stays true if no paint happens at all, so it says something only together with a check that
    // paints is above zero.
    bool busyCursorAtEveryPaint = true;

protected:
    // Returning false passes the event on. With true the widget would never paint itself.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            // Null when no override cursor is set, hence the test of the pointer before its shape.
            const QCursor *cursor = QGuiApplication::overrideCursor();
            busyCursorAtEveryPaint = busyCursorAtEveryPaint && cursor && cursor->shape() == Qt::WaitCursor;
        }
        return false;
    }
};

} // namespace

// Qt Test calls init() and cleanup() around each test function, and for a function with a _data
// partner around each of its rows.
class FormYorimichiTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensWaitingWithItsControls();
    void instructionsFollowTodaysDownload_data();
    void instructionsFollowTodaysDownload();
    void runButtonFollowsFileName_data();
    void runButtonFollowsFileName();
    void browseButtonFillsTheEdit();
    void captionShowsNormalisedDirectory_data();
    void captionShowsNormalisedDirectory();
    void emptyDirectoryNameIsRefused();
    void tabVisitsTheControlsInOrder();
    void linkLabelOpensDownloadPageAndUnderlinesOnHover();
    void noInConfirmationChangesNothing();
    void runRebuildsTableReportsAndCloses();
    void failedRunKeepsWindowAndAllowsAnotherRun();
    void shortFileAsksBeforeReplacing_data();
    void shortFileAsksBeforeReplacing();
    void closeButtonClosesTheWindow();
    void progressBarRepaintsAreThrottled();

private:
    FormYorimichi &open(const QString &argument);
    template <typename T>
    T *control(const char *name);
    void typeFileName(const QString &text);
    QString writeBrokenKenAll();

    // Optional, so that a directory can be made and deleted for each test while this object lives
    // on through all of them.
    std::optional<QTemporaryDir> m_root;
    QString m_programDirectory;
    QString m_tableDirectory;
    ScriptedPrompter m_prompter;
    QList<QUrl> m_openedUrls;
    QStringList m_dialogFilters;
    // What the replaced file dialog returns; empty stands for a cancelled dialog.
    QString m_dialogAnswer;
    // Declared last, so it is destroyed first. The window uses m_prompter and its callbacks write
    // to the lists above, which must therefore outlive it.
    std::unique_ptr<FormYorimichi> m_form;
};

void FormYorimichiTest::init()
{
    m_root.emplace();
    QVERIFY(m_root->isValid());
    m_programDirectory = m_root->filePath(u"bin"_s);
    QVERIFY(QDir().mkpath(m_programDirectory));
    // Only a name at this point. Creating the folder is left to the window, and tests that fill a
    // table before opening it create the folder themselves.
    m_tableDirectory = m_root->filePath(u"table"_s);
    // A fresh prompter also drops the onShow callback of the test before, which may hold
    // references to that test's local variables.
    m_prompter = ScriptedPrompter();
    m_openedUrls.clear();
    m_dialogFilters.clear();
    m_dialogAnswer.clear();
}

void FormYorimichiTest::cleanup()
{
    // The window goes before the directory it works in, which is deleted with all its contents by
    // the next line.
    m_form.reset();
    m_root.reset();
}

// The returned window belongs to m_form. A second call within one test would destroy the first
// window and leave its reference dangling.
FormYorimichi &FormYorimichiTest::open(const QString &argument)
{
    FormYorimichi::Environment environment;
    environment.programDirectory = m_programDirectory;
    environment.openUrl = [this](const QUrl &url) { m_openedUrls << url; };
    // Both callbacks capture this, since tests set the answer after the window is open and it must
    // be read at the time of the click.
    environment.chooseFile = [this](QWidget *, const QString &, const QString &filter) {
        m_dialogFilters << filter;
        return m_dialogAnswer;
    };
    m_form = std::make_unique<FormYorimichi>(argument, m_prompter, environment);
    m_form->show();
    // QVERIFY returns without a value and so cannot be used in a function that returns a
    // reference. qFatal ends the whole program instead.
    if (!QTest::qWaitForWindowExposed(m_form.get()))
        qFatal("the window was never shown");
    return *m_form;
}

template <typename T>
T *FormYorimichiTest::control(const char *name)
{
    // The search needs both the object name and the type to fit, so a control changed to another
    // class is reported as missing too.
    T *found = m_form->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// The old text is selected and deleted by keys, so the window sees the same signals as from a
// user. A failed comparison at the end only leaves this helper; the calling test is marked as
// failed but goes on.
void FormYorimichiTest::typeFileName(const QString &text)
{
    auto *edit = control<QLineEdit>("LMDFileOpenEdit1");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QCOMPARE(edit->text(), text);
}

// A KEN_ALL.CSV whose third line has too few fields.
QString FormYorimichiTest::writeBrokenKenAll()
{
    // The run button demands the name KEN_ALL.CSV, so the broken file lies in a folder of its own.
    // In the root directory it would block the good file later, as QFile::copy does not overwrite.
    QDir(m_root->path()).mkpath(u"broken"_s);
    const QString path = m_root->filePath(u"broken/KEN_ALL.CSV"_s);
    testsupport::writeCp932File(path, {testsupport::kenAllLine(u"1000001"_s, u"一"_s),
                                       testsupport::kenAllLine(u"1000002"_s, u"二"_s), u"13101,\"100  \",東京"_s});
    return path;
}

void FormYorimichiTest::opensWaitingWithItsControls()
{
    FormYorimichi &form = open(m_tableDirectory);
    QCOMPARE(form.size(), QSize(659, 384));
    // Equal minimum and maximum sizes mean that the window cannot be resized.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));

    auto *editor = control<QPlainTextEdit>("Editor1");
    QVERIFY(!editor->isEnabled());
    QVERIFY(!editor->font().underline());

    QCOMPARE(control<QLabel>("LabelZipUrl")->text(), u"https://www.post.japanpost.jp/zipcode/download.html"_s);
    QCOMPARE(control<QLabel>("Label1")->text(), u"読み込みたいKEN_ALL.CSVを選択してください。"_s);
    QVERIFY(control<QLabel>("Label2")->text().contains(u'\n'));
    QCOMPARE(control<QLineEdit>("LMDFileOpenEdit1")->text(), QString());
    // The browse button is a normal button beside the edit, not a sliver inside it.
    auto *browse = control<QPushButton>("ButtonBrowse");
    // The hint follows the font and style of the machine, so the fixed limits in the next check
    // add a lower bound that does not.
    QCOMPARE(browse->size(), browse->sizeHint());
    QVERIFY(browse->width() >= 40 && browse->height() >= 24);
    QVERIFY(!browse->geometry().intersects(control<QLineEdit>("LMDFileOpenEdit1")->geometry()));
    QVERIFY(form.rect().contains(browse->geometry()));
    QCOMPARE(control<QProgressBar>("ProgressBar1")->value(), 0);
    QCOMPARE(control<QPushButton>("BitBtnExecUpdate")->text(), u"更新実行"_s);
    QVERIFY(!control<QPushButton>("BitBtnExecUpdate")->isEnabled());
    QCOMPARE(control<QPushButton>("BitBtnClose")->text(), u"閉じる(&C)"_s);
    QVERIFY(m_prompter.messages.isEmpty());
}

// The steps as they are today: Japan Post's zip, KEN_ALL.CSV out of it, the run
// button, and the folder the title bar shows, all of it readable in the box.
void FormYorimichiTest::instructionsFollowTodaysDownload_data()
{
    // Qt Test runs a _data function before init(), when m_root holds no directory yet. Rows
    // therefore carry the placeholder <root>, which the test itself fills in.
    QTest::addColumn<QString>("argument");
    QTest::newRow("folderGiven") << u"<root>/given"_s;
    QTest::newRow("noFolder") << QString();
}

void FormYorimichiTest::instructionsFollowTodaysDownload()
{
    QFETCH(QString, argument);
    FormYorimichi &form = open(argument.replace(u"<root>"_s, m_root->path()));
    auto *editor = control<QPlainTextEdit>("Editor1");
    const QString text = editor->toPlainText();
    for (const QString &step : {u"日本郵便"_s, u"「住所の郵便番号（全国一括）」の zip ファイル"_s, u"展開"_s,
                                u"KEN_ALL.CSV"_s, u"「更新実行」"_s, u"タイトルバーに表示されているフォルダ"_s}) {
        QVERIFY2(text.contains(step), qPrintable(step));
    }
    // Words the text must not contain, in either case of letters. ZipTable is among them because
    // the folder can be another one, given as the argument.
    for (const QString &stale : {u"郵便事業"_s, u"lzh"_s, u"ZipTable"_s, u"このプログラムのあるフォルダ"_s})
        QVERIFY2(!text.contains(stale, Qt::CaseInsensitive), qPrintable(stale));
    // The folder the text points at is the one the table goes into.
    QVERIFY(form.windowTitle().endsWith(form.tableDirectory()));

    // No line is underlined, and the last one ends inside the box.
    for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange &range : block.textFormats())
            QVERIFY(!range.format.fontUnderline());
    }
    QVERIFY(!editor->font().underline());
    QTextCursor end(editor->document());
    end.movePosition(QTextCursor::End);
    // cursorRect() is in the coordinates of the viewport, so a bottom edge within its height means
    // the last line is seen without scrolling.
    QVERIFY2(editor->cursorRect(end).bottom() <= editor->viewport()->height(),
             qPrintable(u"the text ends at %1 of %2"_s.arg(editor->cursorRect(end).bottom()).arg(editor->viewport()->height())));
}

void FormYorimichiTest::runButtonFollowsFileName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("upper") << u"KEN_ALL.CSV"_s << true;
    QTest::newRow("lower") << u"ken_all.csv"_s << true;
    QTest::newRow("mixed") << u"Ken_All.Csv"_s << true;
    QTest::newRow("fullPath") << u"/x/KEN_ALL.CSV"_s << true;
    // Only the name decides, and the file need not exist. The next rows show that it must be the
    // whole last part of the path: /x/KEN_ALL.CSV/ has an empty last part, and OLD_KEN_ALL.CSV
    // merely ends in the name.
    QTest::newRow("missingFileStillCounts") << u"/nowhere/ken_all.CSV"_s << true;
    QTest::newRow("otherName") << u"KEN_ALL2.CSV"_s << false;
    QTest::newRow("businessCodes") << u"ZENKOKU.CSV"_s << false;
    QTest::newRow("directoryOfThatName") << u"/x/KEN_ALL.CSV/"_s << false;
    QTest::newRow("nameInsideAnother") << u"/x/OLD_KEN_ALL.CSV"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void FormYorimichiTest::runButtonFollowsFileName()
{
    QFETCH(QString, fileName);
    QFETCH(bool, enabled);
    open(m_tableDirectory);
    // A fitting name comes first, so that the button is enabled. The cases expecting false then
    // prove that it is switched off again, not just that it was never switched on.
    typeFileName(u"ken_all.csv"_s);
    QVERIFY(control<QPushButton>("BitBtnExecUpdate")->isEnabled());
    typeFileName(fileName);
    QCOMPARE(control<QPushButton>("BitBtnExecUpdate")->isEnabled(), enabled);
}

void FormYorimichiTest::browseButtonFillsTheEdit()
{
    open(m_tableDirectory);
    auto *edit = control<QLineEdit>("LMDFileOpenEdit1");
    auto *browse = control<QPushButton>("ButtonBrowse");

    m_dialogAnswer = kSample;
    QTest::mouseClick(browse, Qt::LeftButton);
    // The whole list is compared after the first click, so this also shows that one click opens
    // one dialog.
    QCOMPARE(m_dialogFilters, QStringList{u"CSVファイル (*.csv);;すべてのファイル (*)"_s});
    QCOMPARE(edit->text(), kSample);
    QVERIFY(!control<QPushButton>("BitBtnExecUpdate")->isEnabled()); // the sample is not named KEN_ALL.CSV

    m_dialogAnswer = u"/data/KEN_ALL.CSV"_s;
    QTest::mouseClick(browse, Qt::LeftButton);
    QCOMPARE(edit->text(), u"/data/KEN_ALL.CSV"_s);
    QVERIFY(control<QPushButton>("BitBtnExecUpdate")->isEnabled());

    // A cancelled dialog must leave the earlier choice in the edit and not clear it.
    m_dialogAnswer.clear(); // cancelled
    QTest::mouseClick(browse, Qt::LeftButton);
    QCOMPARE(edit->text(), u"/data/KEN_ALL.CSV"_s);
}

void FormYorimichiTest::captionShowsNormalisedDirectory_data()
{
    // Paths relative to the test's root directory; "<bin>" is the program's directory.
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("directory");
    QTest::newRow("asGiven") << u"<root>/a"_s << u"<root>/a"_s;
    QTest::newRow("trailingSlashes") << u"<root>/a/b//"_s << u"<root>/a/b"_s;
    QTest::newRow("blanksAtBothEnds") << u"  <root>/my dir \t"_s << u"<root>/my dir"_s;
    QTest::newRow("backslashes") << u"<root>\\c\\d\\"_s << u"<root>/c/d"_s;
    QTest::newRow("noArgument") << QString() << u"<bin>/ZipTable"_s;
}

void FormYorimichiTest::captionShowsNormalisedDirectory()
{
    QFETCH(QString, argument);
    QFETCH(QString, directory);
    const auto fill = [this](QString text, bool backslashes) {
        QString root = m_root->path();
        if (backslashes)
            root.replace(u'/', u'\\');
        return text.replace(u"<root>"_s, root).replace(u"<bin>"_s, m_programDirectory);
    };
    const bool backslashes = argument.contains(u'\\');
    FormYorimichi &form = open(fill(argument, backslashes));
    // The expected name is always built with forward slashes, however the argument was written.
    const QString expected = fill(directory, false);
    QCOMPARE(form.windowTitle(), kCaption + expected);
    QCOMPARE(form.tableDirectory(), expected);
    QVERIFY2(QFileInfo(expected).isDir(), qPrintable(expected)); // created with its parents
    QVERIFY(m_prompter.messages.isEmpty());
}

void FormYorimichiTest::emptyDirectoryNameIsRefused()
{
    // Blanks alone are a given but unusable name, unlike a null argument, which quietly means
    // ZipTable beside the program. Here the window warns once and falls back to the program's
    // directory itself. The caption shows that with a slash at the end, while tableDirectory() has
    // none.
    FormYorimichi &form = open(u" \t "_s);
    QCOMPARE(m_prompter.messages.size(), 1);
    QCOMPARE(m_prompter.messages[0].kind, u"warning"_s);
    QCOMPARE(m_prompter.messages[0].text, u"指定ディレクトリ名が不正です。"_s);
    QCOMPARE(form.windowTitle(), kCaption + m_programDirectory + u'/');
    QCOMPARE(form.tableDirectory(), m_programDirectory);
}

void FormYorimichiTest::tabVisitsTheControlsInOrder()
{
    FormYorimichi &form = open(m_tableDirectory);
    // Without an active window QApplication::focusWidget() is null, and the key clicks below would
    // have no target.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The name enables the run button. Tab skips disabled widgets, so without it BitBtnExecUpdate
    // would be missing from the order.
    typeFileName(u"KEN_ALL.CSV"_s);
    QCOMPARE(QApplication::focusWidget(), control<QWidget>("LMDFileOpenEdit1"));
    // The edit stands at the end again because the order is a ring.
    for (const char *next : {"ButtonBrowse", "BitBtnExecUpdate", "BitBtnClose", "ProgressBar1", "LMDFileOpenEdit1"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
    }
}

void FormYorimichiTest::linkLabelOpensDownloadPageAndUnderlinesOnHover()
{
    open(m_tableDirectory);
    auto *label = control<QLabel>("LabelZipUrl");
    QVERIFY(!label->font().underline());

    QTest::mouseMove(label, QPoint(5, 5));
    // The moved mouse reaches the label through the event loop, so this check is repeated for a
    // while. The Leave event below is sent directly and has taken effect when the call returns.
    QTRY_VERIFY(label->font().underline());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(label, &leave);
    QVERIFY(!label->font().underline());

    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_openedUrls, QList<QUrl>{QUrl(u"https://www.post.japanpost.jp/zipcode/download.html"_s)});
}

void FormYorimichiTest::noInConfirmationChangesNothing()
{
    // The import runs before there is a window, so nobody has created the folder yet.
    QVERIFY(QDir().mkpath(m_tableDirectory));
    store::NoProgress quiet;
    // The preparing import has its own progress and prompter. Its messages therefore do not count
    // among those checked in m_prompter.
    ScriptedPrompter unasked;
    testsupport::writeCp932File(m_root->filePath(u"KEN_ALL.CSV"_s), {testsupport::kenAllLine(u"1000001"_s, u"前"_s)});
    yorimichi::importKenAll(m_tableDirectory, m_root->filePath(u"KEN_ALL.CSV"_s), quiet, unasked);

    FormYorimichi &form = open(m_tableDirectory);
    // section() cuts off the sample's file name, so /d/ken_all_sample.csv gives /d/KEN_ALL.CSV.
    // That is enough to enable the button, and after the answer No the file is not needed.
    typeFileName(kSample.section(u'/', 0, -2) + u"/KEN_ALL.CSV"_s);
    m_prompter.answers = {Answer::No};
    QTest::mouseClick(control<QPushButton>("BitBtnExecUpdate"), Qt::LeftButton);

    QCOMPARE(m_prompter.messages.size(), 1);
    QCOMPARE(m_prompter.messages[0].kind, u"confirmYesNo"_s);
    QCOMPARE(m_prompter.messages[0].text, u"郵便番号テーブルを更新します。\n実行してよろしいですか？"_s);
    QVERIFY(form.isVisible());
    QVERIFY(control<QPushButton>("BitBtnExecUpdate")->isEnabled());
    QCOMPARE(control<QProgressBar>("ProgressBar1")->value(), 0);
    // The single row 前 from the import above is still there, so the table was not touched.
    const auto rows = testsupport::readZipRows(m_tableDirectory);
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows[0].tyoiki, u"前"_s);
}

void FormYorimichiTest::runRebuildsTableReportsAndCloses()
{
    // The run button asks for KEN_ALL.CSV; the sample goes in under that name.
    const QString path = m_root->filePath(u"KEN_ALL.CSV"_s);
    // QFile::copy returns false if the target exists, but the root directory is new for each test.
    QVERIFY(QFile::copy(kSample, path));
    FormYorimichi &form = open(m_tableDirectory);
    typeFileName(path);
    auto *bar = control<QProgressBar>("ProgressBar1");
    PaintWatcher barPaints(bar);
    // A value the bar never has, so a message that was never shown cannot pass for a finished bar.
    int barValueAtCompletion = -1;
    // Runs while the message is on show. The busy cursor must be gone by then, and the bar's value
    // is taken here because the window closes after it.
    m_prompter.onShow = [&](const ScriptedPrompter::Message &shown) {
        if (shown.kind == u"information") {
            QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
            barValueAtCompletion = bar->value();
        }
    };

    QTest::mouseClick(control<QPushButton>("BitBtnExecUpdate"), Qt::LeftButton);

    QCOMPARE(m_prompter.messages.size(), 2);
    QCOMPARE(m_prompter.messages[1].kind, u"information"_s);
    QCOMPARE(m_prompter.messages[1].text, u"完了しました。"_s);
    // Closing only hides the window. m_form still owns it, so the bar can be read below.
    QVERIFY(!form.isVisible());
    QCOMPARE(bar->maximum(), 2573);
    QCOMPARE(barValueAtCompletion, 2573);
    // Shows that the bar was painted during the run, without which the cursor check after it would
    // pass emptily.
    QVERIFY(barPaints.paints > 0);
    QVERIFY(barPaints.busyCursorAtEveryPaint);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(testsupport::readZipRows(m_tableDirectory).size(), size_t(2573));
}

void FormYorimichiTest::failedRunKeepsWindowAndAllowsAnotherRun()
{
    FormYorimichi &form = open(m_tableDirectory);
    typeFileName(writeBrokenKenAll());
    m_prompter.onShow = [](const ScriptedPrompter::Message &) { QCOMPARE(QGuiApplication::overrideCursor(), nullptr); };
    QTest::mouseClick(control<QPushButton>("BitBtnExecUpdate"), Qt::LeftButton);

    QCOMPARE(m_prompter.messages.size(), 2);
    QCOMPARE(m_prompter.messages[1].kind, u"error"_s);
    const QString message = m_prompter.messages[1].text;
    QCOMPARE(message, u"3 行目の項目が足りません (3 項目、15 項目必要): 13101,\"100  \",東京."_s);
    QVERIFY(form.isVisible());
    // The file has three lines, so the total is 3. The third fails, and the bar stays at the two
    // lines done before it.
    QCOMPARE(control<QProgressBar>("ProgressBar1")->maximum(), 3);
    QCOMPARE(control<QProgressBar>("ProgressBar1")->value(), 2);
    QVERIFY(control<QPushButton>("BitBtnExecUpdate")->isEnabled());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(!QFileInfo::exists(QDir(m_tableDirectory).filePath(u"ZipAddrs.db"_s)));
    // No entry at all may remain: neither a half-written table nor any helper file.
    QCOMPARE(testsupport::directoryEntries(m_tableDirectory), QStringList());

    const QString good = m_root->filePath(u"KEN_ALL.CSV"_s);
    QVERIFY(QFile::copy(kSample, good));
    typeFileName(good);
    QTest::mouseClick(control<QPushButton>("BitBtnExecUpdate"), Qt::LeftButton);
    // The prompter still holds the messages of the failed run, so the last one is looked at and
    // not a fixed index.
    QCOMPARE(m_prompter.messages.last().text, u"完了しました。"_s);
    QVERIFY(!form.isVisible());
    QCOMPARE(testsupport::readZipRows(m_tableDirectory).size(), size_t(2573));
}

void FormYorimichiTest::shortFileAsksBeforeReplacing_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

// A file with under 90 % of the table's rows, as a download cut at a line
// boundary gives: the run asks before the table is replaced.
void FormYorimichiTest::shortFileAsksBeforeReplacing()
{
    QFETCH(bool, replace);
    QVERIFY(QDir().mkpath(m_tableDirectory));
    store::NoProgress quiet;
    ScriptedPrompter unasked;
    yorimichi::importKenAll(m_tableDirectory, kSample, quiet, unasked);
    const QString table = QDir(m_tableDirectory).filePath(u"ZipAddrs.db"_s);
    QFile tableFile(table);
    QVERIFY(tableFile.open(QIODevice::ReadOnly));
    const QByteArray before = tableFile.readAll();
    // Closed before the run, since on Windows an open file can keep another from taking its place.
    // The object is opened again further down to read the table afterwards.
    tableFile.close();

    const QString path = m_root->filePath(u"KEN_ALL.CSV"_s);
    // Two rows against 2573 are far below the limit, as 90 % would be about 2316.
    testsupport::writeCp932File(path, {testsupport::kenAllLine(u"1000001"_s, u"一"_s),
                                       testsupport::kenAllLine(u"1000002"_s, u"二"_s)});
    FormYorimichi &form = open(m_tableDirectory);
    typeFileName(path);
    // The first answer starts the run, the second is for the question about the short file.
    m_prompter.answers = {Answer::Yes, replace ? Answer::Yes : Answer::No};
    m_prompter.onShow = [](const ScriptedPrompter::Message &) { QCOMPARE(QGuiApplication::overrideCursor(), nullptr); };
    QTest::mouseClick(control<QPushButton>("BitBtnExecUpdate"), Qt::LeftButton);

    // Checked before messages[1] is read, so that a question never asked fails the test and does
    // not index past the end.
    QVERIFY(m_prompter.messages.size() >= 2);
    QCOMPARE(m_prompter.messages[1].kind, u"confirmYesNo"_s);
    QVERIFY2(m_prompter.messages[1].text.contains(u"2 行"_s) && m_prompter.messages[1].text.contains(u"2573 行"_s),
             qPrintable(m_prompter.messages[1].text));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    if (replace) {
        QCOMPARE(m_prompter.messages.size(), 3);
        QCOMPARE(m_prompter.messages[2].text, u"完了しました。"_s);
        QVERIFY(!form.isVisible());
        QCOMPARE(testsupport::readZipRows(m_tableDirectory).size(), size_t(2));
    } else {
        QCOMPARE(m_prompter.messages.size(), 2);
        QVERIFY(form.isVisible());
        QVERIFY(control<QPushButton>("BitBtnExecUpdate")->isEnabled());
        // After a refusal the bar is back at its start, unlike after an error, where it stays at
        // the line reached.
        QCOMPARE(control<QProgressBar>("ProgressBar1")->value(), 0);
        QVERIFY(tableFile.open(QIODevice::ReadOnly));
        // Compared byte for byte, which would also notice a table rewritten with the same rows.
        QVERIFY(tableFile.readAll() == before);
    }
    // Holds for both answers: just the table is left, with no working copy beside it.
    QCOMPARE(testsupport::directoryEntries(m_tableDirectory), QStringList{u"ZipAddrs.db"_s});
}

void FormYorimichiTest::closeButtonClosesTheWindow()
{
    FormYorimichi &form = open(m_tableDirectory);
    QTest::mouseClick(control<QPushButton>("BitBtnClose"), Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QVERIFY(m_prompter.messages.isEmpty());
}

void FormYorimichiTest::progressBarRepaintsAreThrottled()
{
    QProgressBar bar;
    bar.resize(625, 16);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    PaintWatcher watcher(&bar);
    constexpr int kSteps = 200000;
    QElapsedTimer timer;
    timer.start();
    {
        // The block ends the life of the progress object before the paints are counted, so
        // whatever it does at its end is included.
        guisupport::ProgressBarProgress progress(bar);
        progress.setDone(0);
        progress.setTotal(kSteps);
        for (int i = 0; i < kSteps; ++i)
            progress.advance();
    }
    // At most one paint per 1/30 s of the run, plus those for start and end.
    const qint64 allowed = 3 + timer.elapsed() * 30 / 1000 + 1;
    // The allowance grows with the time the loop took: 500 ms give 3 + 15 + 1 = 19 paints, 2 s
    // give 64. A slow machine thus does not fail, while a paint for each of the 200000 steps
    // would.
    QVERIFY2(watcher.paints <= allowed, qPrintable(u"%1 paints, %2 allowed"_s.arg(watcher.paints).arg(allowed)));
    // Skipped repaints must not lose steps: the bar has to show the full count in the end.
    QCOMPARE(bar.value(), kSteps);
}

// Creates the QApplication that widgets need and runs the private slots as tests. The moc output
// is included below because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(FormYorimichiTest)
#include "formyorimichi_test.moc"

/*
 * Works the print page through its buttons and checks what would be printed, without showing a
 * real preview, dialog or designer. The window's prompter is scripted: a test queues file names
 * and answers, presses a button, then reads the prepared reports, messages and designer runs it
 * recorded. Two report objects run through the tests, frxReport1 for the current card and
 * frxReportAll for the shown records. Both keep their last loaded definition and file name between
 * presses, so the order of presses within a test matters. Recorded previews and messages add up
 * until a test clears them.
 */
#include "store/appsettings.h"
#include "printing/gui/designview.h"
#include "mainwin/helpcontext.h"
#include "printing/gui/reportdesignerdialog.h"
#include "printing/reportmodule.h"
#include "store/dtmjushoroku.h"
#include "store/nengaseason.h"
#include "printing/templateformat.h"
#include "printing/templateinstall.h"
#include "tests/support/testenvironment.h"
#include "windowsession.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using printing::PreparedReport;
using printing::TextBox;

namespace {

// The window on a private profile, on its print page.
struct Window : TestProfile, WindowSession {
    // The profile base is constructed first, so the session opens its book inside it. The
    // argument, when given, sets the data directory.
    explicit Window(const QString &argument = QString()) : WindowSession(argument)
    {
        show();
        find<QTabWidget>("cxPageControlJushoCard")->setCurrentIndex(3);
    }
    QString docDir() const { return dataModule->DocDir(); }
    void putTemplate(const QString &name, const QByteArray &content)
    {
        // Opening for writing empties an existing file, so a second call under the same name
        // replaces the template.
        QFile file(QDir(docDir()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    void putShipped(const QString &name, const QString &as = QString())
    {
        putTemplate(as.isEmpty() ? name : as, printing::shippedTemplate(name));
    }
    void printSubPage(int index) { find<QTabWidget>("cxPageControlPrint")->setCurrentIndex(index); }
    // The page follows from the button's name: "ButtonYokoKinmuAll", "Buttonlabeljitaku" and
    // "ButtonNengaList" give page 1, "ButtonSender" gives page 0. A new button on the second page
    // whose name fits none of the three tests has to be added here.
    void showSubPageOf(const char *button)
    {
        const QByteArray name(button);
        printSubPage(name.contains("All") || name.startsWith("Buttonlabel") || name == "ButtonNengaList" ? 1 : 0);
    }
    // Turns to the button's page before clicking. Tests use plain click() where the right page is
    // already showing.
    void press(const char *button)
    {
        showSubPageOf(button);
        click(button);
    }
    // A reference to the recorder's own list, so a test can empty it between presses.
    QList<PreparedReport> &previews() { return prompter.printing.previews; }
};

// Which layout a prepared page comes from: a shipped template sets the
// addressee as a name block, the built-in ones in Memo1 to Memo5.
QString layoutOf(const PreparedReport &report)
{
    // Only the first page is looked at and the first match decides. The sender is a name block as
    // well, so it is passed over by name; otherwise it could be taken for the addressee.
    for (const printing::ReportObject &object : report.pageAt(0).objects) {
        if (const auto *t = std::get_if<TextBox>(&object); t && t->name == QStringLiteral("Memo4"))
            return QStringLiteral("built-in");
        if (const auto *n = std::get_if<printing::NameBlock>(&object); n && n->name != QStringLiteral("SenderName"))
            return n->writing == printing::Writing::Vertical ? QStringLiteral("vertical") : QStringLiteral("horizontal");
    }
    // Differs from the three layout names, so a comparison fails with a visible mark when neither
    // kind of object is on the page.
    return QStringLiteral("?");
}

// Finds the addressee the same way as layoutOf(), for any page. A page without one gives an empty
// string.
QString nameOn(const PreparedReport &report, int page)
{
    for (const printing::ReportObject &object : report.pageAt(page).objects) {
        if (const auto *t = std::get_if<TextBox>(&object); t && t->name == QStringLiteral("Memo4"))
            return t->text.trimmed();
        if (const auto *n = std::get_if<printing::NameBlock>(&object); n && n->name != QStringLiteral("SenderName"))
            return n->nameText.trimmed();
    }
    return QString();
}

// These buttons print the current record alone, so one page is expected.
const char *kCurrentButtons[] = {"ButtonYokoJitaku", "ButtonTateJitaku", "ButtonYokoKinmu", "ButtonTateKinmu"};
// These print the records shown in the window, one page to a person in the built-in layout.
const char *kShownButtons[] = {"JvHTButtonYokoAll", "JvHTButtonTateAll", "ButtonYokoKinmuAll",
                               "ButtonTateKinmuAll", "Buttonlabeljitaku", "Buttonlabelkinmusaki"};

} // namespace

// Each test opens its own Window with its own profile, so templates, settings and loaded reports
// do not carry over from one test to the next.
class PrintPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void withoutTemplatesEveryButtonPrintsTheBuiltInLayout();
    void fixedButtonsLoadTheirTemplateAndAMissingOneKeepsWhatIsHeld();
    void aChosenTemplateStaysLoaded();
    void aDamagedTemplateGivesItsMessageAndNoPreview();
    void anEditTypedOnThePrintPageIsStoredAndPrinted();
    void templatesAreLookedForInTheDocumentFolderWhateverTheDataDirectory();
    void allRecordsRunsFollowTheSelection();
    void aRunAsksAboutCardsWithoutAnAddress();
    void cardsThatWentOutAreMarkedSentWhenTheUserSaysYes();
    void theDesignButtonsOpenTheDesignerOverTheirReportObject();
    void aNewTemplateFromATypedNameSavesToThatName();
    void aDamagedTemplateOpenedForDesignGivesItsMessageAndNoDesigner();
    void theSenderButtonsStoreTheSenderAndTheNextCardPrintsIt();
    void aBookThatCannotBeWrittenEndsTheRunInAnErrorBox();
    void f1OnAButtonOpensItsSectionOfTheGuide();
};

void PrintPageTest::withoutTemplatesEveryButtonPrintsTheBuiltInLayout()
{
    Window w;
    w.addPerson(QStringLiteral("渡辺"), QStringLiteral("ワタナベ"));
    w.addPerson(QStringLiteral("青木"), QStringLiteral("アオキ"));
    for (const char *button : kCurrentButtons) {
        // Emptied for each button, so that the size check counts this press alone.
        w.previews().clear();
        w.press(button);
        QCOMPARE(w.previews().size(), 1);
        const PreparedReport &report = w.previews().front();
        QCOMPARE(layoutOf(report), QStringLiteral("built-in"));
        QCOMPARE(report.pageCount(), 1);
        QCOMPARE(report.page.size(), QSizeF(148, 100)); // landscape postcard
        // 青木 was added last and is therefore the current record.
        QCOMPARE(nameOn(report, 0), QStringLiteral("青木"));
    }
    for (const char *button : kShownButtons) {
        w.previews().clear();
        w.press(button);
        QCOMPARE(w.previews().size(), 1);
        const PreparedReport &report = w.previews().front();
        QCOMPARE(layoutOf(report), QStringLiteral("built-in"));
        QCOMPARE(report.pageCount(), 2);
        QCOMPARE(report.page.size(), QSizeF(100, 148)); // portrait postcard
        // The order is by reading, not by entry: アオキ comes before ワタナベ although 渡辺 was added
        // first.
        QCOMPARE(nameOn(report, 0), QStringLiteral("青木"));
        QCOMPARE(nameOn(report, 1), QStringLiteral("渡辺"));
        QVERIFY(report.preview.maximized);
    }
    // Missing templates are no error: none of the eight buttons gave a message.
    QVERIFY(w.prompter.messages.messages.isEmpty());
}

void PrintPageTest::fixedButtonsLoadTheirTemplateAndAMissingOneKeepsWhatIsHeld()
{
    Window w;
    w.addPerson(QStringLiteral("青木"), QStringLiteral("アオキ"));
    w.putShipped(QStringLiteral("hagaki_tate_jitaku.fr3"));
    w.press("ButtonTateJitaku");
    w.press("ButtonYokoJitaku"); // its file is missing: the vertical layout is still held
    // The previews are not cleared in this test, so index 0 is the first press, 1 the second, and
    // so on.
    QCOMPARE(w.previews().size(), 2);
    QCOMPARE(layoutOf(w.previews()[0]), QStringLiteral("vertical"));
    QCOMPARE(layoutOf(w.previews()[1]), QStringLiteral("vertical"));
    // The file name also stays that of the template held, not of the file that was looked for in
    // vain.
    QCOMPARE(w.reports->frxReport1().FileName(), QDir(w.docDir()).filePath(QStringLiteral("hagaki_tate_jitaku.fr3")));

    // The other report object is untouched.
    w.press("JvHTButtonYokoAll");
    // Had both groups of buttons shared one report object, this would be the vertical layout
    // loaded above.
    QCOMPARE(layoutOf(w.previews()[2]), QStringLiteral("built-in"));

    // Once the horizontal file is there, its button loads it.
    w.putShipped(QStringLiteral("hagaki_yoko_jitaku.fr3"));
    w.press("ButtonYokoJitaku");
    QCOMPARE(layoutOf(w.previews()[3]), QStringLiteral("horizontal"));
}

void PrintPageTest::aChosenTemplateStaysLoaded()
{
    Window w;
    w.addPerson(QStringLiteral("青木"), QStringLiteral("アオキ"));
    // Outside the document folder on purpose, so the template can only be reached through the
    // dialog. putTemplate() writes to the document folder, so the file is made by hand.
    const QString chosen = w.profile() + QStringLiteral("/elsewhere/mine.fr3");
    QVERIFY(QDir().mkpath(QFileInfo(chosen).path()));
    {
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The surrounding block closes the file before the window reads it.
        file.write(printing::shippedTemplate(QStringLiteral("hagaki_tate_kinmusaki.fr3")));
    }
    // Cancelling the dialog does nothing.
    w.click("Button1Select");
    // With no file answer queued the dialog counts as cancelled, but the folder it opened on is
    // recorded.
    QCOMPARE(w.prompter.printing.fileDialogFolders, QStringList{w.docDir()});
    QVERIFY(w.previews().isEmpty());

    w.prompter.printing.fileAnswers = {chosen};
    w.click("Button1Select");
    QCOMPARE(w.previews().size(), 1);
    QCOMPARE(layoutOf(w.previews()[0]), QStringLiteral("vertical"));
    // The full path is kept, although it lies outside the document folder.
    QCOMPARE(w.reports->frxReport1().FileName(), chosen);
    // A fixed button whose file is missing prints the chosen template.
    w.click("ButtonYokoJitaku");
    QCOMPARE(layoutOf(w.previews()[1]), QStringLiteral("vertical"));

    // A typed name that does not exist: the name is remembered, the definition kept.
    const QString typed = QDir(w.docDir()).filePath(QStringLiteral("new.fr3"));
    w.prompter.printing.fileAnswers = {typed};
    w.click("Button1Select");
    QCOMPARE(w.previews().size(), 3);
    QCOMPARE(layoutOf(w.previews()[2]), QStringLiteral("vertical"));
    QCOMPARE(w.reports->frxReport1().FileName(), typed);
    // Choosing a new name only remembers it; no file is created.
    QVERIFY(!QFile::exists(typed));

    // The shown-records choose button serves its own object.
    w.printSubPage(1);
    w.prompter.printing.fileAnswers = {chosen};
    w.click("ButtonAllSelect");
    // The path goes to frxReportAll, while frxReport1 was last given the typed name.
    QCOMPARE(w.reports->frxReportAll().FileName(), chosen);
    QVERIFY(w.prompter.messages.messages.isEmpty());
}

void PrintPageTest::aDamagedTemplateGivesItsMessageAndNoPreview()
{
    Window w;
    w.addPerson(QStringLiteral("青木"), QStringLiteral("アオキ"));
    // The root element is never closed and the size is no number, so the reader recognises the
    // format but cannot finish.
    w.putTemplate(QStringLiteral("hagaki_yoko_jitaku.fr3"), "<harunire-report version=\"1\"><text size=\"big\"/>");
    w.press("ButtonYokoJitaku");
    QVERIFY(w.previews().isEmpty());
    QCOMPARE(w.prompter.messages.messages.size(), 1);
    QCOMPARE(w.prompter.messages.messages[0].kind, QStringLiteral("warning"));
    QVERIFY(w.prompter.messages.messages[0].text.startsWith(QStringLiteral("レポートテンプレート「hagaki_yoko_jitaku.fr3」が壊れています")));

    // The load cleared the definition: a button without a file has nothing to print.
    w.prompter.messages.clear();
    // frxReport1 was emptied by the failed load and this button's file is missing, so nothing is
    // held. The built-in layout does not come back by itself.
    w.press("ButtonTateKinmu");
    QVERIFY(w.previews().isEmpty());
    QCOMPARE(w.prompter.messages.texts(), QStringList{QStringLiteral("レポートに印刷するものがありません。")});

    // Another program's report file, chosen by hand.
    w.prompter.messages.clear();
    // This file is well-formed XML with another root element. It gets its own message, that it is
    // not a template of this program, instead of the one for damage.
    w.putTemplate(QStringLiteral("foreign.fr3"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Report><Page/></Report>");
    w.prompter.printing.fileAnswers = {QDir(w.docDir()).filePath(QStringLiteral("foreign.fr3"))};
    w.click("Button1Select");
    QVERIFY(w.previews().isEmpty());
    QCOMPARE(w.prompter.messages.texts(),
             QStringList{QStringLiteral("「foreign.fr3」はハルニレのレポートテンプレートではありません。")});
}

void PrintPageTest::anEditTypedOnThePrintPageIsStoredAndPrinted()
{
    Window w;
    w.addPerson(QStringLiteral("青木"), QStringLiteral("アオキ"));
    w.printSubPage(0);
    auto *line = w.find<QLineEdit>("DBEditPrintJusho1");
    line->setFocus();
    // Typing opens the edit; nothing is posted before the button is pressed.
    QTest::keyClicks(line, QStringLiteral("Sapporo"));
    QCOMPARE(w.addresses().state(), store::Dataset::State::Edit);
    w.click("ButtonYokoJitaku");
    // The run posts the pending edit before it prepares the page, so the stored record and the
    // printed card agree.
    QCOMPARE(w.addresses().state(), store::Dataset::State::Browse);
    QCOMPARE(w.addresses().text(u"Jusho1"), QStringLiteral("Sapporo"));
    QCOMPARE(w.previews().size(), 1);
    // Any text box with the typed words will do, so the check does not depend on which box holds
    // the address line.
    bool found = false;
    for (const printing::ReportObject &object : w.previews()[0].pageAt(0).objects) {
        if (const auto *t = std::get_if<TextBox>(&object))
            found = found || t->text == QStringLiteral("Sapporo");
    }
    QVERIFY(found);
}

void PrintPageTest::templatesAreLookedForInTheDocumentFolderWhateverTheDataDirectory()
{
    // Declared before the window, so it is removed only after the window has closed the book
    // inside it.
    QTemporaryDir elsewhere;
    Window w(elsewhere.path());
    QCOMPARE(w.dataModule->DataDir(), elsewhere.path());
    w.addPerson(QStringLiteral("青木"), QStringLiteral("アオキ"));
    w.putShipped(QStringLiteral("hagaki_tate_jitaku.fr3"));
    // Only the data directory moved. The document folder still lies in the private profile, and
    // the template is found there.
    QVERIFY(w.docDir().startsWith(w.profile()));
    w.press("ButtonTateJitaku");
    QCOMPARE(layoutOf(w.previews()[0]), QStringLiteral("vertical"));
}

void PrintPageTest::allRecordsRunsFollowTheSelection()
{
    Window w;
    // The third argument files 渡辺 under 勤務先, while the other two are added without it.
    w.addPerson(QStringLiteral("渡辺"), QStringLiteral("ワタナベ"), QStringLiteral("勤務先"));
    w.addPerson(QStringLiteral("青木"), QStringLiteral("アオキ"));
    w.addPerson(QStringLiteral("佐藤"), QStringLiteral("サトウ"));
    w.click("RadioButtonJitaku");
    w.press("JvHTButtonTateAll");
    // With 自宅 selected, 渡辺 drops out and two of three people remain, in order of reading.
    QCOMPARE(w.previews()[0].pageCount(), 2);
    QCOMPARE(nameOn(w.previews()[0], 0), QStringLiteral("青木"));
    QCOMPARE(nameOn(w.previews()[0], 1), QStringLiteral("佐藤"));
    w.putShipped(QStringLiteral("label_jitaku.fr3"));
    // This selection shows all three people again.
    w.click("RadioButtonHumon");
    w.press("Buttonlabeljitaku");
    const PreparedReport &labels = w.previews()[1];
    QVERIFY(labels.isLabelSheet());
    // On a label sheet the units are the labels, so three people make three units on a single
    // page. The cast matches the type of size(), which QCOMPARE requires.
    QCOMPARE(labels.units.size(), size_t(3));
    QCOMPARE(labels.pageCount(), 1);
}

void PrintPageTest::aRunAsksAboutCardsWithoutAnAddress()
{
    Window w;
    w.addPerson(QStringLiteral("渡辺"), QStringLiteral("ワタナベ"), QStringLiteral("勤務先"));
    w.addPerson(QStringLiteral("青木"), QStringLiteral("アオキ"), QStringLiteral("勤務先"));
    store::Dataset &t = w.addresses();
    QVERIFY(t.edit());
    // The current record is 青木, added last. The work postal code alone is enough for it not to
    // count as empty, which leaves 渡辺 as the one record in question.
    t.setText(u"KaishaYubin", QStringLiteral("060-0001"));
    QVERIFY(t.post());
    w.putShipped(QStringLiteral("hagaki_yoko_kinmusaki_all.fr3"));
    using Answer = printing::ReportPrompter::EmptyAddressAnswer;
    // One answer for each of the three runs, in order.
    w.prompter.printing.emptyAddressAnswers = {Answer::LeaveOut, Answer::PrintAnyway, Answer::Cancel};
    for (int run = 0; run < 3; ++run)
        w.press("ButtonYokoKinmuAll");
    // The answer is not remembered: each run asks again.
    QCOMPARE(w.prompter.printing.emptyAddressQuestions,
             QStringList(3, QStringLiteral("宛先の住所が空の住所が 1 件あります。")));
    // Leaving out gives one page, printing anyway gives two, and the cancelled run gives no
    // preview, so three runs make two previews.
    QCOMPARE(w.previews().size(), 2);
    QCOMPARE(w.previews()[0].pageCount(), 1);
    QCOMPARE(nameOn(w.previews()[0], 0), QStringLiteral("青木"));
    QCOMPARE(w.previews()[1].pageCount(), 2);
}

void PrintPageTest::cardsThatWentOutAreMarkedSentWhenTheUserSaysYes()
{
    Window w;
    w.addPerson(QStringLiteral("渡辺"), QStringLiteral("ワタナベ"));
    w.addPerson(QStringLiteral("青木"), QStringLiteral("アオキ"));
    QTemporaryDir out;
    QVERIFY(out.isValid());
    // Taken once, so that the questions and the counts below refer to the same season.
    const int season = store::seasonOf(QDate::currentDate());
    const store::NengaRecord &record = w.dataModule->nengaRecord();
    RecordedPrinting &printing = w.prompter.printing;
    ScriptedPrompter &messages = w.prompter.messages;
    // Picks out the yes-or-no questions from all recorded messages. The list grows over the test,
    // so the checks below compare running totals.
    const auto questions = [&messages] {
        QStringList asked;
        for (const ScriptedPrompter::Message &m : messages.messages) {
            if (m.kind == u"confirmYesNo")
                asked << m.text;
        }
        return asked;
    };

    // Only looked at: nothing is asked.
    w.press("JvHTButtonYokoAll");
    QCOMPARE(w.previews().size(), 1);
    QVERIFY(questions().isEmpty());

    // Exporting to PDF from the preview counts as the cards having gone out. The handler stays set
    // for the later runs.
    printing.onPreview = [&](printing::ReportPreview &preview) {
        QVERIFY(preview.exportPdf(out.filePath(QStringLiteral("cards.pdf"))).ok);
    };
    const QString question = QStringLiteral("印刷した 2 件に %1年の「出」を付けますか。").arg(season);
    messages.answers = {store::Prompter::Answer::No};
    w.press("JvHTButtonYokoAll");
    QCOMPARE(questions(), QStringList{question});
    // The question was asked, but No marks nobody.
    QCOMPARE(record.counts(season).sent, 0);

    messages.answers = {store::Prompter::Answer::Yes};
    w.press("Buttonlabeljitaku");
    // The same question twice: once for the run answered No, once for this one.
    QCOMPARE(questions(), QStringList(2, question));
    QCOMPARE(record.counts(season).sent, 2);
    // The season before stays untouched, so the mark went to one season only.
    QCOMPARE(record.counts(season - 1).sent, 0);

    // 年賀状リスト saved as PDF is no card run: nothing is asked.
    w.putShipped(QStringLiteral("nenga_list.fr3"));
    // Queued so that the list is printed whole should it ask about empty addresses; both people
    // are expected on it.
    printing.emptyAddressAnswers = {printing::ReportPrompter::EmptyAddressAnswer::PrintAnyway};
    w.press("ButtonNengaList");
    // The run only looked at, the two card runs and this list make four.
    QCOMPARE(w.previews().size(), 4);
    QCOMPARE(w.previews().back().units.size(), size_t(2));
    QCOMPARE(questions().size(), 2);

    // A cancelled run asks nothing.
    printing.emptyAddressAnswers = {printing::ReportPrompter::EmptyAddressAnswer::Cancel};
    w.press("JvHTButtonTateAll");
    QCOMPARE(questions().size(), 2);
    // The two recorded messages are the two questions above, so the cancelled run left no other
    // message either.
    QCOMPARE(messages.messages.size(), 2);

    // The season chosen in the window is the one marked, not the day's.
    auto *seasonBox = w.find<QSpinBox>("SpinEditNendo");
    seasonBox->setFocus();
    // One step up makes it next year's season, which cannot be confused with the one taken from
    // today's date.
    QTest::keyClick(seasonBox, Qt::Key_Up);
    QCOMPARE(seasonBox->value(), season + 1);
    // frxReportAll still holds the list template, and a button without a file of its own prints
    // what is held. With its file there, the button loads the label sheet, which is a card run.
    w.putShipped(QStringLiteral("label_jitaku.fr3"));
    messages.answers = {store::Prompter::Answer::Yes};
    w.press("Buttonlabeljitaku");
    QCOMPARE(questions().size(), 3);
    QCOMPARE(questions().back(), QStringLiteral("印刷した 2 件に %1年の「出」を付けますか。").arg(season + 1));
    QCOMPARE(record.counts(season + 1).sent, 2);
}

namespace {

// The designer the window opened, worked by keys: the named object moved one
// millimetre right, saved with Ctrl+S, then closed.
void moveRightAndSave(QDialog &window, const QString &objectName)
{
    // The cast is unchecked, so this may only be called with the dialog that the window's design
    // buttons open.
    auto &designer = static_cast<printing::ReportDesignerDialog &>(window);
    printing::DesignDocument &doc = designer.document();
    // Stays -1 when no object has the name. With several of that name the last one is taken.
    int index = -1;
    for (int i = 0; i < doc.objectCount(); ++i) {
        if (printing::objectName(doc.object(i)) == objectName)
            index = i;
    }
    QVERIFY(index >= 0);
    // The bounds are in the template's own units; viewportPoint() turns the centre into the pixel
    // to click.
    const QRectF r = printing::objectBounds(doc.object(index));
    printing::DesignView *view = designer.view();
    // The click selects the object and must come before the arrow key, which moves what is
    // selected. Mouse events go to the viewport, keys to the view itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->viewportPoint(r.center()));
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    // Closed only after Ctrl+S, so that no unsaved change is left when the window shuts.
    designer.close();
}

// An object that is missing gives a null rectangle. Moved by 1 it no longer equals a null one, so
// a name missing from both templates fails the comparison instead of passing it.
QRectF rectIn(const printing::ReportDefinition &def, const QString &objectName)
{
    for (const printing::ReportObject &object : def.objects) {
        if (printing::objectName(object) == objectName)
            return printing::objectBounds(object);
    }
    return QRectF();
}

} // namespace

void PrintPageTest::theDesignButtonsOpenTheDesignerOverTheirReportObject()
{
    Window w;
    w.addPerson(QStringLiteral("青木"), QStringLiteral("アオキ"));
    // Cancelling the dialog does nothing.
    w.click("ButtonFR3Design");
    QCOMPARE(w.prompter.printing.fileDialogFolders, QStringList{w.docDir()});
    QCOMPARE(w.prompter.designerRuns, 0);

    w.putShipped(QStringLiteral("hagaki_tate_jitaku.fr3"));
    const QString path = QDir(w.docDir()).filePath(QStringLiteral("hagaki_tate_jitaku.fr3"));
    // Read before the designer opens, because saving will overwrite the same file.
    const QRectF before = rectIn(*printing::readTemplateFile(path).definition, QStringLiteral("Atena"));
    w.prompter.printing.fileAnswers = {path};
    // Set inside the handler and compared after the click, where a failed check ends the test
    // itself and not just the handler.
    int helpContext = 0;
    w.prompter.onDesigner = [&](QDialog &designer) {
        helpContext = mainwin::helpContextOf(&designer);
        QVERIFY(designer.isModal());
        // F1 opens the guide at the designer's section.
        QTest::keyClick(&designer, Qt::Key_F1);
        // Last in the handler, since it closes the designer.
        moveRightAndSave(designer, QStringLiteral("Atena"));
    };
    w.click("ButtonFR3Design");
    QCOMPARE(w.prompter.designerRuns, 1);
    // The same number that the design buttons themselves lead to in the guide.
    QCOMPARE(helpContext, 28);
    QCOMPARE(w.prompter.openedUrls.size(), 1);
    QCOMPARE(w.prompter.openedUrls[0].fragment(), QStringLiteral("ctx-28"));
    QCOMPARE(w.reports->frxReport1().FileName(), path);
    const printing::ReportDefinition saved = *printing::readTemplateFile(path).definition;
    // One arrow key press moved the object by one millimetre, and the file on disk has it.
    QCOMPARE(rectIn(saved, QStringLiteral("Atena")), before.translated(1, 0));
    // The report object holds what was designed; its button prints it.
    QCOMPARE(w.reports->frxReport1().definition(), saved);
    w.press("ButtonYokoJitaku"); // its file is missing
    QCOMPARE(layoutOf(w.previews().back()), QStringLiteral("vertical"));
    // The other report object was not involved, so it has no file name yet.
    QCOMPARE(w.reports->frxReportAll().FileName(), QString());
    QVERIFY(w.prompter.messages.messages.isEmpty());

    // The shown-records design button serves the other report object.
    w.putShipped(QStringLiteral("label_jitaku.fr3"));
    const QString labels = QDir(w.docDir()).filePath(QStringLiteral("label_jitaku.fr3"));
    w.prompter.printing.fileAnswers = {labels};
    // Replaces the handler above, which would look for "Atena" in the label template; this one
    // just closes the designer.
    w.prompter.onDesigner = [](QDialog &designer) { designer.close(); };
    w.printSubPage(1);
    w.click("ButtonFR3AllDesign");
    QCOMPARE(w.prompter.designerRuns, 2);
    QCOMPARE(w.reports->frxReportAll().FileName(), labels);
    // The definition loaded is that of a label sheet.
    QVERIFY(w.reports->frxReportAll().definition().labels);
}

void PrintPageTest::aNewTemplateFromATypedNameSavesToThatName()
{
    Window w;
    w.addPerson(QStringLiteral("青木"), QStringLiteral("アオキ"));
    const QString typed = QDir(w.docDir()).filePath(QStringLiteral("mine.fr3"));
    w.prompter.printing.fileAnswers = {typed};
    // Filled when the designer opens and compared afterwards, to see what it started from.
    printing::ReportDefinition opened;
    w.prompter.onDesigner = [&](QDialog &designer) {
        // A copy taken before the object is moved, so it can serve as the position to compare
        // with.
        opened = static_cast<printing::ReportDesignerDialog &>(designer).document().definition();
        QVERIFY(!QFile::exists(typed)); // nothing written before saving
        moveRightAndSave(designer, QStringLiteral("Memo4"));
    };
    w.click("ButtonFR3Design");
    // The designer opened on the definition held: the built-in postcard.
    QCOMPARE(opened.page.size(), QSizeF(148, 100));
    QCOMPARE(w.reports->frxReport1().FileName(), typed);
    const printing::TemplateReadResult saved = printing::readTemplateFile(typed);
    QVERIFY(saved.definition);
    // Memo4 is in the built-in layout. In the saved file it lies one millimetre further right than
    // when the designer opened.
    QCOMPARE(rectIn(*saved.definition, QStringLiteral("Memo4")), rectIn(opened, QStringLiteral("Memo4")).translated(1, 0));
    QVERIFY(w.prompter.saveDialogs.isEmpty()); // saved to the typed name without asking
    // The button that chooses a template prints it.
    w.prompter.printing.fileAnswers = {typed};
    w.click("Button1Select");
    QCOMPARE(layoutOf(w.previews().back()), QStringLiteral("built-in"));

    // A new name typed without an extension is a template with ".fr3"; so is
    // the designer's save as; typed so again, the template of that name is opened.
    const QString bare = QDir(w.docDir()).filePath(QStringLiteral("nenga"));
    const QString other = QDir(w.docDir()).filePath(QStringLiteral("nenga-copy"));
    w.prompter.printing.fileAnswers = {bare};
    // Answers the save-as dialog, again with a name that has no extension.
    w.prompter.saveFileAnswer = other;
    w.prompter.onDesigner = [](QDialog &window) {
        auto &designer = static_cast<printing::ReportDesignerDialog &>(window);
        // This saves under the typed name; the save-as that follows writes a second file.
        QTest::keyClick(designer.view(), Qt::Key_S, Qt::ControlModifier);
        designer.action(QStringLiteral("ActionSaveAs"))->trigger();
        designer.close();
    };
    w.click("ButtonFR3Design");
    // Ctrl+S already had its name, so the one dialog is that of save as.
    QCOMPARE(w.prompter.saveDialogs.size(), 1);
    QCOMPARE(w.prompter.saveDialogs[0].second, QStringLiteral("fr3"));
    QVERIFY(printing::readTemplateFile(bare + QStringLiteral(".fr3")).definition);
    QVERIFY(printing::readTemplateFile(other + QStringLiteral(".fr3")).definition);
    // The extension was added to the name itself: no second file lies under the bare name.
    QVERIFY(!QFile::exists(bare));
    QVERIFY(!QFile::exists(other));
    // The report object follows the designer's last save, so it names the copy.
    QCOMPARE(w.reports->frxReport1().FileName(), other + QStringLiteral(".fr3"));
    // Typing the bare name again reaches the file written by Ctrl+S and leads away from the copy.
    w.prompter.printing.fileAnswers = {bare};
    w.click("Button1Select");
    QCOMPARE(w.reports->frxReport1().FileName(), bare + QStringLiteral(".fr3"));
    QVERIFY(w.prompter.messages.messages.isEmpty());
}

void PrintPageTest::aDamagedTemplateOpenedForDesignGivesItsMessageAndNoDesigner()
{
    Window w;
    w.addPerson(QStringLiteral("青木"), QStringLiteral("アオキ"));
    w.putTemplate(QStringLiteral("broken.fr3"), "<harunire-report version=\"1\"><text size=\"big\"/>");
    const QString path = QDir(w.docDir()).filePath(QStringLiteral("broken.fr3"));
    w.prompter.printing.fileAnswers = {path};
    w.click("ButtonFR3Design");
    // The template is read before the designer is opened, so a failed read never gets that far.
    QCOMPARE(w.prompter.designerRuns, 0);
    QCOMPARE(w.prompter.messages.messages.size(), 1);
    QCOMPARE(w.prompter.messages.messages[0].kind, QStringLiteral("warning"));
    QVERIFY(w.prompter.messages.messages[0].text.startsWith(QStringLiteral("レポートテンプレート「broken.fr3」が壊れています")));
    // As a failed load leaves it: the definition cleared, the name remembered, the file untouched.
    QVERIFY(w.reports->frxReport1().definition().isEmpty());
    QCOMPARE(w.reports->frxReport1().FileName(), path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("<harunire-report version=\"1\"><text size=\"big\"/>"));
    w.prompter.messages.clear();
    // Its own file is missing and the definition held is empty, so the button says so instead of
    // printing the built-in card.
    w.press("ButtonYokoJitaku");
    QCOMPARE(w.prompter.messages.texts(), QStringList{QStringLiteral("レポートに印刷するものがありません。")});
}

void PrintPageTest::theSenderButtonsStoreTheSenderAndTheNextCardPrintsIt()
{
    Window w;
    store::Sender sender;
    sender.name = QStringLiteral("山田　一郎");
    sender.postalCode = QStringLiteral("100-8994");
    sender.address1 = QStringLiteral("東京都千代田区霞が関1-2-3");
    w.prompter.senderAnswer = sender;
    QCOMPARE(w.find<QPushButton>("ButtonSender")->text(), QStringLiteral("差出人の設定"));
    w.press("ButtonSender");
    QCOMPARE(w.prompter.sendersShown.size(), 1);
    // Nothing was stored before, so the dialog was shown an empty sender.
    QVERIFY(w.prompter.sendersShown.front().isEmpty());
    // Read back through a fresh settings object, so the value comes from what was stored and not
    // from the window.
    QCOMPARE(store::readSender(store::AppSettings()), sender);

    // The card printed next carries it.
    w.addPerson(QStringLiteral("青木"), QStringLiteral("アオキ"));
    w.putShipped(QStringLiteral("hagaki_tate_jitaku.fr3"));
    w.press("ButtonTateJitaku");
    QCOMPARE(w.previews().size(), 1);
    // Stays empty when the page has no sender block, which then fails the comparison below.
    QString printedName;
    for (const printing::ReportObject &object : w.previews().back().pageAt(0).objects) {
        if (const auto *block = std::get_if<printing::NameBlock>(&object); block && block->name == QStringLiteral("SenderName"))
            printedName = block->nameText;
    }
    QCOMPARE(printedName, QStringLiteral("山田　一郎"));

    // The other page's button shows what is stored; キャンセル changes nothing.
    w.prompter.senderAnswer.reset();
    w.press("ButtonSenderAll");
    QCOMPARE(w.prompter.sendersShown.size(), 2);
    // The second button on the other page is given the sender stored by the first, so both share
    // one setting.
    QCOMPARE(w.prompter.sendersShown.back(), sender);
    QCOMPARE(store::readSender(store::AppSettings()), sender);
}

void PrintPageTest::aBookThatCannotBeWrittenEndsTheRunInAnErrorBox()
{
    Window w;
    w.addPerson(QStringLiteral("青木"), QStringLiteral("アオキ"));
    // Left unposted, so that printing has a change to store first.
    QVERIFY(w.addresses().edit());
    w.addresses().setText(u"Simei", QStringLiteral("青木 太郎"));
    // The disk under the book turns read-only while the change is pending: the
    // run stores it first, and SQLite refuses.
    w.dataModule->database().exec(QStringLiteral("PRAGMA query_only = ON"));
    int heard = 0;
    // Qt calls slots in the order they were connected, so this one runs after the window's own. It
    // would not be reached if the database error escaped from that slot.
    connect(w.find<QPushButton>("ButtonYokoJitaku"), &QPushButton::clicked, [&heard] { ++heard; });
    w.press("ButtonYokoJitaku");
    // The run stops at the failed post, so no card is prepared from a change that was not stored.
    QVERIFY(w.previews().isEmpty());
    QCOMPARE(w.prompter.messages.messages.size(), 1);
    QCOMPARE(w.prompter.messages.messages[0].kind, QStringLiteral("error"));
    const QString shown = w.prompter.messages.messages[0].text;
    // The message shown is printed when the check fails, since the rest of it depends on the
    // database.
    QVERIFY2(shown.startsWith(QStringLiteral("データベースの操作に失敗しました")), qPrintable(shown));
    // The click's other slot still ran, and the window goes on.
    QCOMPARE(heard, 1);
    QVERIFY(w.form->isVisible());
}

// Each button keeps its section of the guide: the choose and design buttons
// their own, the others the print page's.
void PrintPageTest::f1OnAButtonOpensItsSectionOfTheGuide()
{
    Window w;
    // Both pages are covered, with the choose, design and sender buttons of each and one print
    // button from either side.
    const struct {
        const char *button;
        int context;
    } cases[] = {{"Button1Select", 29},    {"ButtonAllSelect", 29}, {"ButtonFR3Design", 28},
                 {"ButtonFR3AllDesign", 28}, {"ButtonSender", 27},    {"ButtonSenderAll", 27},
                 {"ButtonYokoJitaku", 27},   {"Buttonlabelkinmusaki", 27}};
    for (const auto &c : cases) {
        // A button on a hidden page cannot take the focus, so its page is turned up first.
        w.showSubPageOf(c.button);
        QWidget *button = w.find(c.button);
        button->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(button, Qt::Key_F1);
        const QList<QUrl> &opened = w.prompter.openedUrls;
        // The list grows with each key press, so the last entry belongs to this button. It is
        // tested for emptiness before back() is called, and the button's name is printed on
        // failure.
        QVERIFY2(!opened.isEmpty() && opened.back() == mainwin::helpUrl(c.context), c.button);
    }
}

QTEST_MAIN(PrintPageTest)
#include "printpage_test.moc"

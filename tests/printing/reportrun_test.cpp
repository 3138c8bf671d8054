/*
 * Runs reports over a real address database and checks what they prepare, ask, warn about and
 * count as printed. Tests add records through the fixture and call ShowReport on frxReport1 for
 * the current record or frxReportAll for the shown ones. They then read the pages from the
 * previews that the scripted prompter collected, and the messages from the same prompter. That
 * prompter lives through a whole test, so answers and onPreview must be set before the run they
 * are for, and its lists cleared where a later check expects only new entries. Some tests skip
 * ShowReport and call prepareReport, addressesOnPages or offerToMarkSent directly.
 */
#include "printing/builtinreports.h"
#include "tests/support/declaredsize.h"
#include "store/dtmjushoroku.h"
#include "printing/fieldexpression.h"
#include "printing/marksent.h"
#include "printing/preparation.h"
#include "qtprinters.h"
#include "printing/reportmodule.h"
#include "tests/support/scriptedreportprompter.h"
#include "store/sqlitedb.h"
#include "printing/templateformat.h"
#include "printing/templateinstall.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace printing;

namespace {

// Returns the first text box with that name, or null; objects of other kinds are passed over even
// if their name matches. The pointer leads into page.objects, so it is valid only as long as the
// page given.
const TextBox *textNamed(const PreparedPage &page, const QString &name)
{
    for (const ReportObject &object : page.objects) {
        if (const auto *t = std::get_if<TextBox>(&object); t && t->name == name)
            return t;
    }
    return nullptr;
}

QString textOf(const PreparedReport &report, int page, const char *box)
{
    // pageAt returns the page by value: the box must be read while it lives.
    const PreparedPage shown = report.pageAt(page);
    const TextBox *t = textNamed(shown, QString::fromLatin1(box));
    return t ? t->text : QStringLiteral("<none>");
}

} // namespace

// The report objects over a real data module on a private profile.
class ReportRunTest : public ::testing::Test {
protected:
    ReportRunTest() : dm(prompter.messages, QString()), reports(dm)
    {
        // A fixed day makes dates the program fills in predictable: the test that prints all
        // fields expects Sakuseibi to be 2026/12/16.
        dm.setToday([] { return QDate(2026, 12, 16); });
    }

    store::Dataset &addresses() { return dm.DBTableJushoroku(); }

    // Appends and posts one record, which is then the current one; tests rely on that when they
    // read Counter straight after the call or print with frxReport1. The extra values are set
    // after name and reading, before the post, so the record is stored in one step. A failed
    // ASSERT leaves only this helper, not the calling test.
    void add(const QString &name, const QString &reading, std::initializer_list<std::pair<const char *, QVariant>> values = {})
    {
        ASSERT_TRUE(addresses().append());
        addresses().setText(u"Simei", name);
        addresses().setText(u"Hurigana", reading);
        for (const auto &[column, value] : values)
            addresses().setValue(QString::fromLatin1(column), value);
        ASSERT_TRUE(addresses().post());
    }

    // Opening with WriteOnly truncates, so a name used twice in a test holds just the latest
    // content. The QFile closes on return, which flushes the bytes before the caller loads the
    // path.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = dm.DocDir() + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // Reads the current record's column by SQL, past the dataset, so that it shows what reached
    // the database and not what is still being edited. A column name can't be a bound parameter
    // and is therefore pasted in, between quotes; only the Counter is bound. No matching row gives
    // an empty string.
    QString storedText(const QString &column)
    {
        store::SqliteStatement query =
            dm.database().prepare(QStringLiteral("SELECT \"%1\" FROM \"Jusho\".\"Jusho\" WHERE \"Counter\" = ?").arg(column));
        query.bind(1, addresses().value(u"Counter"));
        return query.step() ? query.columnValue(0).toString() : QString();
    }

    // The order of these members matters: dm is constructed from prompter.messages and reports
    // from dm, and C++ constructs members in the order they are declared. Destruction runs in
    // reverse, so reports goes before dm, and dm before the prompter it was given.
    TestProfile profile;
    ScriptedReportPrompter prompter;
    store::TDtmJushoroku dm;
    ReportModule reports;
};

TEST_F(ReportRunTest, TheShownRecordsObjectPrintsOnePagePerShownRecordInReadingOrder)
{
    // The records are added out of reading order, ワタナベ before アオキ and サトウ, so pages in the order
    // of entry would fail the checks below. The one with IsDispData false must take no page: four
    // records, three pages.
    add(QStringLiteral("渡辺"), QStringLiteral("ワタナベ"));
    add(QStringLiteral("青木"), QStringLiteral("アオキ"));
    add(QStringLiteral("隠れ"), QStringLiteral("カクレ"), {{"IsDispData", false}});
    add(QStringLiteral("佐藤"), QStringLiteral("サトウ"));
    ASSERT_TRUE(addresses().locate(addresses().rowIdAt(1)));
    // Kept for the comparison at the end, since a run over several records has to put the cursor
    // back where it was.
    const qint64 before = *addresses().currentRowId();

    ASSERT_TRUE(reports.frxReportAll().ShowReport(prompter));
    ASSERT_EQ(prompter.printing.previews.size(), 1);
    const PreparedReport &report = prompter.printing.previews.front();
    ASSERT_EQ(report.pageCount(), 3);
    // The box joins the name and SimeiKeisho with three spaces. These records have no SimeiKeisho,
    // so the spaces stay at the end; with one, the text reads "佐藤   御中", as the next test expects.
    EXPECT_EQ(textOf(report, 0, "Memo4"), QStringLiteral("青木   "));
    EXPECT_EQ(textOf(report, 1, "Memo4"), QStringLiteral("佐藤   "));
    EXPECT_EQ(textOf(report, 2, "Memo4"), QStringLiteral("渡辺   "));
    // The built-in portrait postcard, its preview maximised.
    EXPECT_EQ(report.page.size(), QSizeF(100, 148));
    EXPECT_TRUE(report.preview.maximized);
    // The user is back on the record they were on.
    EXPECT_EQ(*addresses().currentRowId(), before);
}

TEST_F(ReportRunTest, TheCurrentRecordObjectPrintsTheCurrentRecordOnce)
{
    add(QStringLiteral("青木"), QStringLiteral("アオキ"), {{"SimeiKeisho", QStringLiteral("様")}, {"YubinBango", QStringLiteral("100-0001")}});
    // Added last, so this is the record frxReport1 prints. Its values differ from those of 青木,
    // which shows a page taken from the wrong record.
    add(QStringLiteral("佐藤"), QStringLiteral("サトウ"),
        {{"SimeiKeisho", QStringLiteral("御中")}, {"Renmei", QStringLiteral("花子")}, {"RenmeiKeisho", QStringLiteral("様")}});
    ASSERT_TRUE(reports.frxReport1().ShowReport(prompter));
    const PreparedReport &report = prompter.printing.previews.front();
    ASSERT_EQ(report.pageCount(), 1);
    EXPECT_EQ(textOf(report, 0, "Memo4"), QStringLiteral("佐藤   御中"));
    EXPECT_EQ(textOf(report, 0, "Memo5"), QStringLiteral("花子  様"));
    EXPECT_EQ(textOf(report, 0, "Memo1"), QString());
    EXPECT_EQ(report.page.size(), QSizeF(148, 100));
    EXPECT_FALSE(report.preview.maximized);
    // Placed in the printable area, 10 mm from the edges.
    EXPECT_EQ(textNamed(report.pageAt(0), QStringLiteral("Memo2"))->rect, QRectF(10, 17, 106, 5));
    EXPECT_EQ(addresses().text(u"Simei"), QStringLiteral("佐藤"));
}

TEST_F(ReportRunTest, APendingEditIsStoredBeforeTheRunOrStopsItWhenRefused)
{
    add(QStringLiteral("青木"), QStringLiteral("アオキ"));
    // The dataset is left in the middle of an edit on purpose. ShowReport has to post it first:
    // the new Jusho1 must be in the database and on the page, and the dataset back in Browse.
    ASSERT_TRUE(addresses().edit());
    addresses().setText(u"Jusho1", QStringLiteral("札幌市"));
    ASSERT_TRUE(reports.frxReport1().ShowReport(prompter));
    EXPECT_EQ(storedText(QStringLiteral("Jusho1")), QStringLiteral("札幌市"));
    EXPECT_EQ(textOf(prompter.printing.previews.back(), 0, "Memo2"), QStringLiteral("札幌市"));
    EXPECT_EQ(addresses().state(), store::Dataset::State::Browse);

    // A new record without a name: the record rule refuses, nothing is shown.
    ASSERT_TRUE(addresses().append());
    addresses().setText(u"Jusho1", QStringLiteral("名無し"));
    // A refused post stops either report with the same message. The state stays Insert, so what
    // the user typed isn't lost, and the second report meets the same pending record as the first.
    for (Report *report : {&reports.frxReport1(), &reports.frxReportAll()}) {
        prompter.messages.clear();
        EXPECT_FALSE(report->ShowReport(prompter));
        EXPECT_EQ(prompter.messages.texts(), QStringList{QStringLiteral("「氏名」が入力されていません。")});
        EXPECT_EQ(addresses().state(), store::Dataset::State::Insert);
    }
    // The one preview is from the run that succeeded above; neither refused run added another.
    EXPECT_EQ(prompter.printing.previews.size(), 1);
}

TEST_F(ReportRunTest, EveryFieldOfBothTablesCanBePrinted)
{
    add(QStringLiteral("青木"), QStringLiteral("アオキ"),
        {{"Tanjobi", QDate(1980, 4, 1)}, {"IsInsatu", true}, {"Bikou", QStringLiteral("一行目\n二行目")}});
    // Two photos for the one address, the second without a Satueibi, so that the page count and
    // the printing of an empty date can both be checked.
    ASSERT_TRUE(dm.DBTableGazou().append());
    dm.DBTableGazou().setText(u"Oboegaki", QStringLiteral("海で"));
    dm.DBTableGazou().setDate(u"Satueibi", QDate(2026, 8, 1));
    ASSERT_TRUE(dm.DBTableGazou().post());
    ASSERT_TRUE(dm.DBTableGazou().append());
    dm.DBTableGazou().setText(u"Oboegaki", QStringLiteral("山で"));
    ASSERT_TRUE(dm.DBTableGazou().post());

    ReportDefinition def;
    // With the photos as main source the report makes a page for each photo, while fields of
    // frxDBDataset1 still come from the address they belong to.
    def.mainDataSource = QStringLiteral("frxDBDatasetGazou");
    QString everything;
    // Puts each column of the table into one text as name=value;, taking the names from the layout
    // so that a column added later is covered without a change here. The Simei column, for
    // example, prints as "Simei=青木;". The closing semicolon lets the check below tell an empty
    // value from one that has text.
    for (const store::Column &column : addresses().layout().columns)
        everything += column.name + u'=' + fieldExpression(QStringLiteral("frxDBDataset1"), column.name) + u';';
    def.objects.push_back(TextBox{QStringLiteral("All"), QRectF(0, 0, 100, 100), everything, TextStyle{}});
    def.objects.push_back(TextBox{QStringLiteral("Photo"), QRectF(0, 0, 100, 100),
                                  QStringLiteral("[frxDBDatasetGazou.\"Satueibi\"] [frxDBDatasetGazou.\"Oboegaki\"] "
                                                 "[frxDBDatasetGazou.\"MasterCounter\"]"),
                                  TextStyle{}});
    // The definition must pass the template reader's field check too.
    ASSERT_TRUE(parseTemplate(writeTemplate(def), QStringLiteral("t")).definition);
    reports.frxReport1().setDefinition(def);
    ASSERT_TRUE(reports.frxReport1().ShowReport(prompter));
    const PreparedReport &report = prompter.printing.previews.front();
    ASSERT_EQ(report.pageCount(), 2); // one per photo of the record
    const QString counter = QString::number(addresses().integer(u"Counter"));
    const QString all = textOf(report, 0, "All");
    // These parts fix how each kind of value prints: a boolean as True, a date as 1980/04/01, a
    // line break as it is, and an unset date, text or picture as nothing. Sohusaki and Sakuseibi
    // were not given to add; the record gets them by itself.
    for (const QString &part : {QStringLiteral("Counter=") + counter + u';', QStringLiteral("IsDispData=True;"),
                                QStringLiteral("Simei=青木;"), QStringLiteral("Hurigana=アオキ;"),
                                QStringLiteral("Sohusaki=自宅;"), QStringLiteral("Tanjobi=1980/04/01;"),
                                QStringLiteral("IsInsatu=True;"), QStringLiteral("Bikou=一行目\n二行目;"),
                                QStringLiteral("Sakuseibi=2026/12/16;"), QStringLiteral("Kosinbi=;"),
                                QStringLiteral("Gazou=;"), QStringLiteral("Jusho1=;")})
        EXPECT_TRUE(all.contains(part)) << part.toStdString() << " in " << all.toStdString();
    EXPECT_EQ(textOf(report, 0, "Photo"), QStringLiteral("2026/08/01 海で ") + counter);
    // The leading space is the one the template has between date and note: this photo's date is
    // empty, the space stays.
    EXPECT_EQ(textOf(report, 1, "Photo"), QStringLiteral(" 山で ") + counter);
}

TEST_F(ReportRunTest, LoadingFollowsTheFailureRules)
{
    add(QStringLiteral("青木"), QStringLiteral("アオキ"));
    Report &report = reports.frxReport1();
    // A copy, not a reference, because the loads below replace the report's own definition.
    const ReportDefinition builtIn = report.definition();

    // A missing file changes nothing.
    EXPECT_FALSE(report.LoadFromFile(dm.DocDir() + QStringLiteral("/none.fr3"), prompter));
    EXPECT_TRUE(report.definition() == builtIn);
    EXPECT_TRUE(report.FileName().isEmpty());
    EXPECT_TRUE(prompter.messages.messages.isEmpty());

    // A template: loaded whole, its name remembered.
    const QString good = writeFile(QStringLiteral("mine.fr3"), shippedTemplate(QStringLiteral("hagaki_tate_jitaku.fr3")));
    EXPECT_TRUE(report.LoadFromFile(good, prompter));
    EXPECT_EQ(report.FileName(), good);
    // The built-in definition of frxReport1 prints on 148 x 100, wider than high, so Portrait
    // shows that the page setup came from the file as well.
    EXPECT_EQ(report.definition().page.orientation, Orientation::Portrait);

    // Another program's report: its message, the definition cleared, and so nothing to print.
    const QString foreign = writeFile(QStringLiteral("other.fr3"), "<?xml version=\"1.0\"?><Report><Page/></Report>");
    EXPECT_FALSE(report.LoadFromFile(foreign, prompter));
    ASSERT_EQ(prompter.messages.messages.size(), 1);
    EXPECT_EQ(prompter.messages.messages[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(prompter.messages.messages[0].text, QStringLiteral("「other.fr3」はハルニレのレポートテンプレートではありません。"));
    EXPECT_TRUE(report.definition().isEmpty());
    // Unlike the missing file, which left name and definition alone, a file that was read and
    // rejected does become the report's FileName, though its definition is now empty.
    EXPECT_EQ(report.FileName(), foreign);
    // Cleared so that the next check sees only what ShowReport says about the empty definition,
    // without the warning from loading.
    prompter.messages.clear();
    EXPECT_FALSE(report.ShowReport(prompter));
    EXPECT_EQ(prompter.messages.texts(), QStringList{QStringLiteral("レポートに印刷するものがありません。")});
    EXPECT_TRUE(prompter.printing.previews.isEmpty());

    // A file that cannot be read: the system's text in an error box.
    prompter.messages.clear();
    // A folder with a template's name exists but can't be read as a file, which sets it apart from
    // the missing file at the start: that one fails silently, this one with a message.
    const QString folder = dm.DocDir() + QStringLiteral("/folder.fr3");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(report.LoadFromFile(folder, prompter));
    ASSERT_EQ(prompter.messages.messages.size(), 1);
    EXPECT_EQ(prompter.messages.messages[0].kind, QStringLiteral("error"));
    // The warning for a foreign report names ハルニレ, so a text without it shows that this failure
    // wasn't taken for a foreign report.
    EXPECT_FALSE(prompter.messages.messages[0].text.contains(QStringLiteral("ハルニレ")));
}

TEST_F(ReportRunTest, VerticalCardsPrintChomeNumbersAsReadAndHouseNumbersDigitByDigit)
{
    add(QStringLiteral("青木"), QStringLiteral("アオキ"),
        {{"Jusho1", QStringLiteral("北海道札幌市中央区大通西21丁目1-3")}, {"Jusho2", QStringLiteral("ハルニレ荘103号")},
         {"KaishaJusho1", QStringLiteral("千代田区丸の内2丁目10-1")}});
    // The number before 丁目 is written as it is spoken, 21 becoming 二十一. Other numbers go digit by
    // digit, 10 becoming 一〇 and not 十, and the hyphen between them turns into ー. So "2丁目10-1"
    // prints as "二丁目一〇ー一".
    const struct {
        const char *file;
        const char *line1Box;
        const char *line1;
    } cards[] = {
        {"hagaki_tate_jitaku.fr3", "Jusho1", "北海道札幌市中央区大通西二十一丁目一ー三"},
        {"hagaki_tate_kinmusaki.fr3", "KaishaJusho1", "千代田区丸の内二丁目一〇ー一"},
    };
    for (const auto &card : cards) {
        Report &report = reports.frxReport1();
        const QString path = writeFile(QString::fromLatin1(card.file), shippedTemplate(QString::fromLatin1(card.file)));
        ASSERT_TRUE(report.LoadFromFile(path, prompter)) << card.file;
        // Emptied for each card so that front() is the preview of this run and not of the card
        // before.
        prompter.printing.previews.clear();
        ASSERT_TRUE(report.ShowReport(prompter)) << card.file;
        const PreparedReport &prepared = prompter.printing.previews.front();
        EXPECT_EQ(textOf(prepared, 0, card.line1Box), QString::fromUtf8(card.line1)) << card.file;
        // Only the home card is checked for this second line: 103 turns into 一〇三, digit by digit.
        if (QString::fromLatin1(card.line1Box) == u"Jusho1") {
            EXPECT_EQ(textOf(prepared, 0, "Jusho2"), QStringLiteral("ハルニレ荘一〇三号"));
        }
    }
    EXPECT_EQ(textOf(prompter.printing.previews.front(), 0, "KaishaJusho2"), QString());
    // The record itself keeps the digits as typed.
    EXPECT_EQ(storedText(QStringLiteral("Jusho1")), QStringLiteral("北海道札幌市中央区大通西21丁目1-3"));
}

TEST_F(ReportRunTest, NothingToPrintIsSaidInsteadOfAnEmptyPreview)
{
    // The database has no records yet. Each report returns false and gives its own message, so the
    // same text is expected twice.
    EXPECT_FALSE(reports.frxReport1().ShowReport(prompter));
    EXPECT_FALSE(reports.frxReportAll().ShowReport(prompter));
    // The extra parentheses keep the comma between the two strings from splitting the macro's
    // argument, since the preprocessor doesn't treat braces as grouping.
    EXPECT_EQ(prompter.messages.texts(),
              (QStringList{QStringLiteral("印刷する住所がありません。"), QStringLiteral("印刷する住所がありません。")}));
    EXPECT_TRUE(prompter.printing.previews.isEmpty());
}

TEST_F(ReportRunTest, ALongRunShowsProgressAndCanBeCancelled)
{
    for (int i = 0; i < 45; ++i)
        add(QStringLiteral("人%1").arg(i), QStringLiteral("ヒト%1").arg(i, 2, 10, QLatin1Char('0')));
    // Forty-five records are enough for progress to appear: one label for the run, one step and
    // one page for each record.
    ASSERT_TRUE(reports.frxReportAll().ShowReport(prompter));
    EXPECT_EQ(prompter.printing.progressLabels.size(), 1);
    EXPECT_EQ(prompter.printing.progressSteps, 45);
    EXPECT_EQ(prompter.printing.previews.front().pageCount(), 45);

    prompter.printing.progressSteps = 0;
    // Cancelling after 10 of the 45 steps makes ShowReport return false and drops the pages
    // prepared so far, so the preview count stays at the one from the full run.
    prompter.printing.cancelProgressAfter = 10;
    EXPECT_FALSE(reports.frxReportAll().ShowReport(prompter));
    EXPECT_EQ(prompter.printing.previews.size(), 1);
    // A few rows do without.
    prompter.printing.progressLabels.clear();
    // The cancel setting is still in place, but a run over a single record shows no progress and
    // so can't be cancelled by it.
    EXPECT_TRUE(reports.frxReport1().ShowReport(prompter));
    EXPECT_TRUE(prompter.printing.progressLabels.isEmpty());
}

// A run over the shown records asks about the cards that would go nowhere,
// and a workplace card closes up its department lines and has no joint name.
TEST_F(ReportRunTest, CardsWithoutAnAddressAreLeftOutWhenTheUserSaysSo)
{
    // Has a workplace address and only the second of the two department lines, which is the case
    // where the lines close up. The joint name is set so that a Renmei box on the workplace cards
    // would have something to print.
    add(QStringLiteral("青木"), QStringLiteral("アオキ"),
        {{"KaishaJusho1", QStringLiteral("札幌市中央区北一条西2-1")}, {"Kaishamei", QStringLiteral("コバルティア")},
         {"Busho2", QStringLiteral("第二営業部")}, {"Renmei", QStringLiteral("花子")}, {"RenmeiKeisho", QStringLiteral("様")}});
    // A company name alone is no address: this is the one record counted in the question below.
    add(QStringLiteral("佐藤"), QStringLiteral("サトウ"), {{"Kaishamei", QStringLiteral("名ばかり商事")}});
    // Has KaishaYubin but no KaishaJusho1 and isn't counted, so a postal code is enough for a card
    // not to be taken as having no address.
    add(QStringLiteral("鈴木"), QStringLiteral("スズキ"),
        {{"KaishaYubin", QStringLiteral("060-0001")}, {"Busho1", QStringLiteral("総務部")}, {"Busho2", QStringLiteral("庶務課")}});

    using Answer = ReportPrompter::EmptyAddressAnswer;
    Report &report = reports.frxReportAll();
    for (const char *name : {"hagaki_yoko_kinmusaki_all.fr3", "hagaki_tate_kinmusaki_all.fr3"}) {
        const QString fileName = QString::fromLatin1(name);
        ASSERT_TRUE(report.LoadFromFile(writeFile(fileName, shippedTemplate(fileName)), prompter));
        prompter.printing.previews.clear();
        prompter.printing.emptyAddressQuestions.clear();
        // One answer is used up by each ShowReport below, in this order: LeaveOut gives 2 pages,
        // PrintAnyway gives 3, and Cancel returns false without adding a preview. The list is set
        // again for each template.
        prompter.printing.emptyAddressAnswers = {Answer::LeaveOut, Answer::PrintAnyway, Answer::Cancel};

        ASSERT_TRUE(report.ShowReport(prompter)) << name;
        // Checked right after the first run, because the next two runs ask the same question again
        // and the list grows.
        EXPECT_EQ(prompter.printing.emptyAddressQuestions, QStringList{QStringLiteral("宛先の住所が空の住所が 1 件あります。")});
        ASSERT_EQ(prompter.printing.previews.size(), 1);
        const PreparedReport &leftOut = prompter.printing.previews.back();
        ASSERT_EQ(leftOut.pageCount(), 2) << name;
        // 青木: the second department line moves up into the first's place.
        EXPECT_NE(textOf(leftOut, 0, "Busho1"), QString()) << name;
        EXPECT_EQ(textOf(leftOut, 0, "Busho2"), QString()) << name;
        // 鈴木: both lines where they were.
        EXPECT_NE(textOf(leftOut, 1, "Busho1"), textOf(leftOut, 1, "Busho2")) << name;
        EXPECT_NE(textOf(leftOut, 1, "Busho2"), QString()) << name;
        for (int page = 0; page < 2; ++page) {
            EXPECT_EQ(textOf(leftOut, page, "Renmei"), QStringLiteral("<none>")) << name;
            EXPECT_EQ(textOf(leftOut, page, "RenmeiKeisho"), QStringLiteral("<none>")) << name;
        }

        ASSERT_TRUE(report.ShowReport(prompter));
        EXPECT_EQ(prompter.printing.previews.back().pageCount(), 3) << name;
        EXPECT_FALSE(report.ShowReport(prompter));
        EXPECT_EQ(prompter.printing.previews.size(), 2) << name;
    }

    // A home card's address is the home's: none of the three has one.
    const QString home = QStringLiteral("label_jitaku.fr3");
    ASSERT_TRUE(report.LoadFromFile(writeFile(home, shippedTemplate(home)), prompter));
    prompter.printing.emptyAddressQuestions.clear();
    prompter.printing.emptyAddressAnswers = {Answer::LeaveOut};
    // Leaving out all three cards leaves nothing to print, so the run ends like one over an empty
    // book, with the same message and no preview.
    EXPECT_FALSE(report.ShowReport(prompter));
    EXPECT_EQ(prompter.printing.emptyAddressQuestions, QStringList{QStringLiteral("宛先の住所が空の住所が 3 件あります。")});
    EXPECT_TRUE(prompter.messages.texts().contains(QStringLiteral("印刷する住所がありません。")))
        << prompter.messages.texts().join(u'\n').toStdString();

    // The current record's card is printed as asked, without a question.
    prompter.printing.emptyAddressQuestions.clear();
    EXPECT_TRUE(reports.frxReport1().ShowReport(prompter));
    EXPECT_TRUE(prompter.printing.emptyAddressQuestions.isEmpty());
}

// A picture file a template names is read only when it is a regular file of a
// sane size whose picture declares a sane size; otherwise the picture is left
// out and the preview says why, once per file. Nothing hangs on a pipe or
// fills memory from a device.
TEST_F(ReportRunTest, PictureFilesAreReadWithinLimitsOrLeftOutWithAWarning)
{
    add(QStringLiteral("青木"), QStringLiteral("アオキ"));
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.png"));
    // Opening a pipe for reading blocks until something writes to it, and nothing here does. If
    // the kind of file weren't checked before the open, this test would hang instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString large = dir.filePath(QStringLiteral("large.png"));
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One byte over the limit: 64 x 1,048,576 + 1 = 67,108,865 bytes. Resizing without writing
        // sets the length while taking next to no disk space.
        ASSERT_TRUE(file.resize((qint64(64) << 20) + 1)); // sparse
    }
    auto write = [&dir](const char *name, const QByteArray &data) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
    };
    const QByteArray logo = declaredsize::pngDeclaring(2, 2);
    write("logo.png", logo);
    // 20000 x 20000 is 400 million pixels, about 1.6 GB at four bytes each once decoded. The
    // refusal has to come from the size the header declares, before any decoding, and must work
    // for PNG and JPEG alike.
    write("claims.png", declaredsize::pngDeclaring(20000, 20000));
    write("claims.jpg", declaredsize::jpegDeclaring(20000, 20000));

    struct Case {
        QString file;
        bool kept;
        QString warning;
    };
    // Plain names are looked up in the template's folder, absolute paths are taken as they are,
    // and the warning repeats the name as the template has it. For the folder and the missing file
    // the reason is the system's own text; the other reasons are the program's.
    const Case cases[] = {
        {QStringLiteral("logo.png"), true, QString()},
        {QStringLiteral("/dev/zero"), false, QStringLiteral("画像ファイル「/dev/zero」は印刷しません：普通のファイルではありません")},
        {QStringLiteral("pipe.png"), false, QStringLiteral("画像ファイル「pipe.png」は印刷しません：普通のファイルではありません")},
        {dir.path(), false, QStringLiteral("画像ファイル「%1」は印刷しません：Is a directory").arg(dir.path())},
        {QStringLiteral("large.png"), false, QStringLiteral("画像ファイル「large.png」は印刷しません：64 MB より大きいファイルです")},
        {QStringLiteral("claims.png"), false, QStringLiteral("画像ファイル「claims.png」は印刷しません：画像が大きすぎます")},
        {QStringLiteral("claims.jpg"), false, QStringLiteral("画像ファイル「claims.jpg」は印刷しません：画像が大きすぎます")},
        {QStringLiteral("gone.png"), false, QStringLiteral("画像ファイル「gone.png」は印刷しません：No such file or directory")},
    };
    ReportDefinition def;
    QStringList warnings;
    for (const Case &c : cases) {
        // Twice: a file is read once, and its warning said once.
        for (int copy = 0; copy < 2; ++copy)
            def.objects.push_back(Picture{c.file, QRectF(0, 0, 10, 10), QString(), c.file, true, {}});
        if (!c.warning.isEmpty())
            warnings << c.warning;
    }
    PrepareOptions options;
    // Without this folder the relative names above would not lead to the files in the temporary
    // directory.
    options.templateFolder = dir.path();
    const PrepareResult prepared = prepareReport(def, reports.sources(), options);
    ASSERT_EQ(prepared.report.units.size(), 1u);
    const PreparedPage &page = prepared.report.units[0];
    // Each case put in two pictures in a row, so objects 0 and 1 belong to case 0, and 14 and 15
    // to case 7. A refused picture stays on the page as an object with empty data, which keeps
    // this count right.
    for (size_t i = 0; i < page.objects.size(); ++i) {
        const auto &picture = std::get<Picture>(page.objects[i]);
        SCOPED_TRACE(picture.file.toStdString());
        EXPECT_EQ(picture.data.isEmpty(), !cases[i / 2].kept);
    }
    EXPECT_EQ(std::get<Picture>(page.objects[0]).data, logo);
    // Sixteen pictures, seven refused files, seven warnings: the second copy of a file adds none,
    // and they come in the order in which the files appear.
    EXPECT_EQ(prepared.warnings, warnings);

    // The window's preview shows the page after the warnings.
    const QString path = dir.filePath(QStringLiteral("pictures.fr3"));
    def.page = PageSetup{100, 148, Orientation::Portrait, Margins{0, 0, 0, 0}};
    QString error;
    // Saved next to the pictures, because this time no options are passed: the run has to find the
    // relative names from the folder of the loaded template.
    ASSERT_TRUE(saveTemplateFile(path, def, &error));
    Report &report = reports.frxReport1();
    ASSERT_TRUE(report.LoadFromFile(path, prompter));
    EXPECT_TRUE(report.ShowReport(prompter));
    EXPECT_EQ(prompter.messages.texts(), warnings);
    EXPECT_EQ(prompter.printing.previews.size(), 1);
}

// A photo whose header claims a huge size is left out of the print, with a
// warning; the photos that fit print.
TEST_F(ReportRunTest, APhotoClaimingAHugeSizeIsLeftOut)
{
    add(QStringLiteral("青木"), QStringLiteral("アオキ"));
    store::Dataset &photos = dm.DBTableGazou();
    // One photo that fits and one whose header claims too much, each its own record and so its own
    // page.
    for (const QByteArray &picture : {declaredsize::pngDeclaring(2, 2), declaredsize::jpegDeclaring(20000, 20000)}) {
        ASSERT_TRUE(photos.append());
        photos.setBlob(u"Gazou", picture);
        ASSERT_TRUE(photos.post());
    }
    ReportDefinition def;
    def.mainDataSource = QStringLiteral("frxDBDatasetGazou");
    def.objects.push_back(Picture{QStringLiteral("Photo"), QRectF(0, 0, 10, 10),
                                  QStringLiteral("[frxDBDatasetGazou.\"Gazou\"]"), QString(), true, {}});
    const PrepareResult prepared = prepareReport(def, reports.sources());
    // The page of the refused photo is kept; only its picture is missing.
    ASSERT_EQ(prepared.report.units.size(), 2u);
    // Counted over the pages instead of looked up by index, so the check doesn't depend on the
    // order of the photos.
    int printed = 0;
    for (const PreparedPage &page : prepared.report.units)
        printed += !std::get<Picture>(page.objects[0]).data.isEmpty();
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(prepared.warnings, QStringList{QStringLiteral("写真を印刷しません：画像が大きすぎます")});
}

// A run tells which addresses went out: only cards or labels that reached a
// printer or a PDF file whole, never a run that was only looked at, a
// cancelled or failed output, nor pages left out of the range printed.
TEST_F(ReportRunTest, TheAddressesPrintedAreThoseWhoseCardsWentOut)
{
    // Both shown records have a home address, so that the label run further down asks no question
    // about empty ones. The hidden record must not turn up in any of the lists.
    add(QStringLiteral("青木"), QStringLiteral("アオキ"), {{"Jusho1", QStringLiteral("札幌市")}});
    const qint64 aoki = addresses().value(u"Counter").toLongLong();
    add(QStringLiteral("佐藤"), QStringLiteral("サトウ"), {{"Jusho1", QStringLiteral("函館市")}});
    const qint64 sato = addresses().value(u"Counter").toLongLong();
    add(QStringLiteral("隠れ"), QStringLiteral("カクレ"), {{"IsDispData", false}});
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString pdf = out.filePath(QStringLiteral("cards.pdf"));

    struct Case {
        const char *what;
        std::function<void(ReportPreview &)> onPreview;
        std::vector<qint64> printed;
    };
    // An empty function means that the preview is only looked at. Saving twice must not list an
    // address twice. The failed and the cancelled output come after successful ones, so a list
    // left over from an earlier run would show up as a wrong result.
    const std::vector<Case> cases = {
        {"only looked at", {}, {}},
        {"saved as PDF", [&](ReportPreview &p) { EXPECT_TRUE(p.exportPdf(pdf).ok); }, {aoki, sato}},
        {"saved twice", [&](ReportPreview &p) { p.exportPdf(pdf); p.exportPdf(pdf); }, {aoki, sato}},
        {"PDF failed", [&](ReportPreview &p) { EXPECT_FALSE(p.exportPdf(out.filePath(QStringLiteral("no/such/dir/x.pdf"))).ok); }, {}},
        {"PDF cancelled", [&](ReportPreview &p) { p.exportPdf(pdf, [](int, int) { return false; }); }, {}},
    };
    for (const Case &c : cases) {
        prompter.printing.onPreview = c.onPreview;
        ASSERT_TRUE(reports.frxReportAll().ShowReport(prompter)) << c.what;
        EXPECT_EQ(reports.frxReportAll().addressesPrinted(), c.printed) << c.what;
    }

    // A label sheet started at a later cell still prints every label.
    const QString labels = QStringLiteral("label_jitaku.fr3");
    ASSERT_TRUE(reports.frxReportAll().LoadFromFile(writeFile(labels, shippedTemplate(labels)), prompter));
    // Starting at a later cell moves the labels on the sheet but not the set of labels, so both
    // addresses are still expected.
    prompter.printing.onPreview = [&](ReportPreview &p) {
        p.setStartCell(5);
        EXPECT_TRUE(p.exportPdf(pdf).ok);
    };
    ASSERT_TRUE(reports.frxReportAll().ShowReport(prompter));
    EXPECT_EQ(reports.frxReportAll().addressesPrinted(), (std::vector<qint64>{aoki, sato}));

    // The current record's card is the one address.
    prompter.printing.onPreview = [&](ReportPreview &p) { EXPECT_TRUE(p.exportPdf(pdf).ok); };
    ASSERT_TRUE(reports.frxReport1().ShowReport(prompter));
    EXPECT_EQ(reports.frxReport1().addressesPrinted().size(), 1u);

    // A run that stops before its preview forgets the last one's.
    prompter.printing.emptyAddressAnswers = {ReportPrompter::EmptyAddressAnswer::Cancel};
    ASSERT_TRUE(reports.frxReportAll().LoadFromFile(writeFile(labels, shippedTemplate(labels)), prompter));
    // This record has no home address, so the label run has to ask and the scripted Cancel is
    // used. The run before it had listed two addresses, which makes the empty list below
    // meaningful.
    add(QStringLiteral("鈴木"), QStringLiteral("スズキ"));
    EXPECT_FALSE(reports.frxReportAll().ShowReport(prompter));
    EXPECT_TRUE(reports.frxReportAll().addressesPrinted().empty());
}

// Pages printed from a range carry only their own addresses.
TEST(PreparedReportAddresses, APageRangeGivesTheAddressesOnItsPages)
{
    PreparedReport cards;
    // Counter 7 comes twice, and 0 stands for a page that belongs to no address.
    for (qint64 counter : {7, 3, 7, 0, 9})
        cards.units.push_back(PreparedPage{{}, counter});
    // The arguments are the first page and the number of pages. All five give 7, 3, 7, 0, 9, of
    // which the repeated 7 and the 0 are dropped, leaving the order of first appearance.
    EXPECT_EQ(cards.addressesOnPages(0, 5), (std::vector<qint64>{7, 3, 9}));
    EXPECT_EQ(cards.addressesOnPages(1, 2), (std::vector<qint64>{3, 7}));
    // Only page 4 exists from here on; a count reaching past the end is cut off there.
    EXPECT_EQ(cards.addressesOnPages(4, 9), (std::vector<qint64>{9}));

    PreparedReport sheet = cards;
    sheet.labels = LabelSheet{};
    // Two cells to a sheet. The third argument below is the number of cells skipped on the first
    // sheet, so with 1 skipped, page 0 has room for one unit and page 1 for the next two.
    sheet.labels->columns = 2;
    sheet.labels->rows = 1;
    // Started at the second cell: page 0 holds unit 0, page 1 units 1 and 2.
    EXPECT_EQ(sheet.addressesOnPages(0, 1, 1), (std::vector<qint64>{7}));
    EXPECT_EQ(sheet.addressesOnPages(1, 1, 1), (std::vector<qint64>{3, 7}));
}

// The question after a run, and what each answer does to the record.
TEST_F(ReportRunTest, PrintedCardsAreMarkedSentOnlyWhenTheUserSaysYes)
{
    add(QStringLiteral("青木"), QStringLiteral("アオキ"));
    const qint64 aoki = addresses().value(u"Counter").toLongLong();
    add(QStringLiteral("佐藤"), QStringLiteral("サトウ"));
    const qint64 sato = addresses().value(u"Counter").toLongLong();
    store::NengaRecord &record = dm.nengaRecord();

    // Picks out the yes/no questions, so that errors and other messages among those collected
    // don't disturb the comparison.
    const auto questions = [this] {
        QStringList asked;
        for (const ScriptedPrompter::Message &m : prompter.messages.messages) {
            if (m.kind == u"confirmYesNo")
                asked << m.text;
        }
        return asked;
    };
    // With no addresses there is nothing to ask about: the result is 0 and the prompter isn't
    // troubled.
    EXPECT_EQ(offerToMarkSent(prompter, record, {}, 2027), 0);
    EXPECT_TRUE(questions().isEmpty());

    prompter.messages.answers = {store::Prompter::Answer::No};
    // The return value is the number of records marked. On No that is 0, although the question
    // spoke of 2.
    EXPECT_EQ(offerToMarkSent(prompter, record, {aoki, sato}, 2027), 0);
    EXPECT_EQ(questions(), QStringList{QStringLiteral("印刷した 2 件に 2027年の「出」を付けますか。")});
    EXPECT_FALSE(record.marks(aoki, 2027).sent);

    prompter.messages.answers = {store::Prompter::Answer::Yes};
    // Only the address and the year passed in may change, hence the checks on the other address
    // and on the year before.
    EXPECT_EQ(offerToMarkSent(prompter, record, {aoki}, 2027), 1);
    EXPECT_TRUE(record.marks(aoki, 2027).sent);
    EXPECT_FALSE(record.marks(sato, 2027).sent);
    EXPECT_FALSE(record.marks(aoki, 2026).sent);

    // A book that cannot be written says so and marks nothing.
    record.refuseWrites(QStringLiteral("読み取り専用です。"));
    prompter.messages.clear();
    prompter.messages.answers = {store::Prompter::Answer::Yes};
    EXPECT_EQ(offerToMarkSent(prompter, record, {sato}, 2027), 0);
    // The question comes first among the messages, so the error is looked for at the end. The
    // reason given to refuseWrites is shown to the user unchanged.
    EXPECT_EQ(prompter.messages.messages.back().kind, QStringLiteral("error"));
    EXPECT_EQ(prompter.messages.messages.back().text, QStringLiteral("読み取り専用です。"));
    EXPECT_FALSE(record.marks(sato, 2027).sent);
}

// 「年賀状リスト」: one line per shown address with its name, postal code,
// address and a ○ in the columns 出 受 喪 of the three years up to the
// season, oldest first, under a heading with the season and the years on
// every sheet; printing it marks nobody sent.
TEST_F(ReportRunTest, TheNengaListPrintsTheLastThreeYearsOfEachAddress)
{
    add(QStringLiteral("青木"), QStringLiteral("アオキ"),
        {{"YubinBango", QStringLiteral("060-0001")}, {"Jusho1", QStringLiteral("札幌市中央区")}, {"Jusho2", QStringLiteral("北一条")}});
    const qint64 aoki = addresses().value(u"Counter").toLongLong();
    add(QStringLiteral("佐藤"), QStringLiteral("サトウ"), {{"Jusho1", QStringLiteral("函館市")}});
    store::NengaRecord &record = dm.nengaRecord();
    // The flags are sent, received and mourning, in that order. With the season 2027 the list
    // covers 2025 to 2027 as years 1 to 3, so this record fills the first year, 2026 stays blank,
    // and the marks of 2024 would show only if the span were too long.
    record.setMarks(aoki, 2025, {true, true, false, {}});
    record.setMarks(aoki, 2027, {false, false, true, {}});
    record.setMarks(aoki, 2024, {true, true, true, {}}); // older than the three years
    reports.nenga().setSeason(2027);

    const QString list = QStringLiteral("nenga_list.fr3");
    Report &report = reports.frxReportAll();
    ASSERT_TRUE(report.LoadFromFile(writeFile(list, shippedTemplate(list)), prompter));
    QTemporaryDir out;
    prompter.printing.onPreview = [&](ReportPreview &p) { EXPECT_TRUE(p.exportPdf(out.filePath(QStringLiteral("l.pdf"))).ok); };
    ASSERT_TRUE(report.ShowReport(prompter));
    const PreparedReport &prepared = prompter.printing.previews.back();
    // Two addresses make two units on one sheet: here a unit is a line of the list, not a page.
    ASSERT_EQ(prepared.units.size(), 2u);
    ASSERT_EQ(prepared.pageCount(), 1);
    EXPECT_EQ(prepared.page.size(), QSizeF(210, 297));
    // Reads a line from its unit instead of from the finished page, where both lines have boxes of
    // the same names and textNamed would find just the first.
    const auto line = [&](int unit, const char *box) {
        const TextBox *t = textNamed(prepared.units[size_t(unit)], QString::fromLatin1(box));
        return t ? t->text : QStringLiteral("<none>");
    };
    // A year's three columns, 「・」 standing for a blank one.
    const auto marks = [&](int unit, int year) {
        QString shown;
        // The box name is the column plus the number of the year in the list, 1 for the oldest:
        // "SentMark" and 1 give "SentMark1".
        for (const char *column : {"SentMark", "ReceivedMark", "MourningMark"}) {
            const QString text = line(unit, (QByteArray(column) + QByteArray::number(year)).constData());
            shown += text.isEmpty() ? QStringLiteral("・") : text;
        }
        return shown;
    };
    EXPECT_EQ(line(0, "Simei"), QStringLiteral("青木"));
    EXPECT_EQ(line(0, "YubinBango"), QStringLiteral("060-0001"));
    EXPECT_EQ(line(0, "Jusho"), QStringLiteral("札幌市中央区 北一条"));
    EXPECT_EQ(marks(0, 1), QStringLiteral("○○・"));
    EXPECT_EQ(marks(0, 2), QStringLiteral("・・・"));
    EXPECT_EQ(marks(0, 3), QStringLiteral("・・○"));
    EXPECT_EQ(line(1, "Simei"), QStringLiteral("佐藤"));
    EXPECT_EQ(marks(1, 1), QStringLiteral("・・・"));
    EXPECT_EQ(marks(1, 3), QStringLiteral("・・・"));
    // Held in a variable because pageAt returns by value and heading looks into it several times.
    const PreparedPage sheet = prepared.pageAt(0);
    const auto heading = [&](const char *box) {
        const TextBox *t = textNamed(sheet, QString::fromLatin1(box));
        return t ? t->text : QStringLiteral("<none>");
    };
    EXPECT_EQ(heading("Title"), QStringLiteral("年賀状リスト　2027年（令和9年）"));
    EXPECT_EQ(heading("NameHeading"), QStringLiteral("氏名"));
    EXPECT_EQ(heading("YearHeading1"), QStringLiteral("2025年"));
    EXPECT_EQ(heading("YearHeading3"), QStringLiteral("2027年"));
    // The first digit is the year's place and the second the column's: year 3, column 2 of 出 受 喪.
    EXPECT_EQ(heading("MarkHeading32"), QStringLiteral("受"));
    // The list did go out as a PDF, but a line in a list is no card sent, so there is nobody to
    // offer for marking.
    EXPECT_TRUE(report.addressesPrinted().empty());

    // The typed fields, as a template may name them one by one.
    NengaSource &nenga = reports.nenga();
    // The source answers for the address the cursor is on, so it has to be moved there before the
    // values are read.
    ASSERT_TRUE(addresses().locate(aoki));
    EXPECT_EQ(nenga.value(QStringLiteral("Season")), QVariant(QStringLiteral("2027年（令和9年）")));
    EXPECT_EQ(nenga.value(QStringLiteral("Nendo1")), QVariant(2025));
    EXPECT_EQ(nenga.value(QStringLiteral("Sent1")), QVariant(true));
    EXPECT_EQ(nenga.value(QStringLiteral("Received2")), QVariant(false));
    EXPECT_EQ(nenga.value(QStringLiteral("Mourning3")), QVariant(true));
    // Marks3 puts a whole year into one text with each mark's own character, 喪 here, where the
    // single columns show ○.
    EXPECT_EQ(nenga.value(QStringLiteral("Marks3")), QVariant(QStringLiteral("・・喪")));
    EXPECT_EQ(nenga.value(QStringLiteral("SentMark1")), QVariant(QStringLiteral("○")));
    EXPECT_EQ(nenga.value(QStringLiteral("ReceivedMark2")), QVariant(QString()));
    EXPECT_EQ(nenga.value(QStringLiteral("MourningMark3")), QVariant(QStringLiteral("○")));
    // A name counts only with exactly one digit from 1 to 3 behind a known field, and Season takes
    // none. Anything else gives an invalid value, which differs from the valid but empty text of a
    // blank mark.
    for (const char *none : {"Sent0", "Sent4", "Sent", "Nendo12", "Memo1", "SentMark4", "Seasons", "Season1"})
        EXPECT_FALSE(nenga.value(QString::fromLatin1(none)).isValid()) << none;
    // The season named by the window, whatever the record holds.
    nenga.setSeason(2019);
    // 2019 began as 平成31年, and the new era started only in May, so a New Year season takes the old
    // name. For 2027 the count is 2027 - 2018 = 9.
    EXPECT_EQ(nenga.value(QStringLiteral("Season")), QVariant(QStringLiteral("2019年（平成31年）")));
    nenga.setSeason(2027);
    // A mark set after a line was read shows on the next run.
    record.setMark(aoki, 2026, store::NengaMark::Received, true);
    // frxReport1 prints the current record, so the cursor must be on the address whose mark was
    // just changed. Its values were already read above, and a copy kept from then would leave
    // ReceivedMark2 blank.
    ASSERT_TRUE(addresses().locate(aoki));
    ASSERT_TRUE(reports.frxReport1().LoadFromFile(writeFile(list, shippedTemplate(list)), prompter));
    ASSERT_TRUE(reports.frxReport1().ShowReport(prompter));
    EXPECT_EQ(textNamed(prompter.printing.previews.back().units[0], QStringLiteral("ReceivedMark2"))->text,
              QStringLiteral("○"));
}

/*
 * Drives the report preview window as a user would, by triggering its actions and typing into its
 * boxes, which are found by object name. A shipped template is prepared with repeated rows,
 * wrapped in a ReportPreview and shown by a ReportPreviewDialog. The questions that dialog would
 * put to the user go to a scripted object, which answers from its fields and records what it was
 * asked. The preview and the script are declared before the dialog that works on them, so they
 * outlive it. Printing and PDF export both end in files whose pages are counted.
 */
#include "fakesources.h"
#include "printing/fontcache.h"
#include "printing/preparation.h"
#include "printing/gui/previewdialogs.h"
#include "printing/reportpreview.h"
#include "printing/gui/reportpreviewdialog.h"
#include "printing/templateformat.h"
#include "printing/templateinstall.h"
#include "tests/support/testenvironment.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QSpinBox>
#include <QScreen>
#include <QTest>
#include <QToolBar>

using namespace printing;

namespace {

// The preview's dialogs answered from a script.
struct ScriptedDialogs : PreviewDialogs {
    // Empty, as at the start, stands for a cancelled file dialog.
    QString pdfAnswer;
    QString printToFile; // empty: the print dialog is cancelled
    QStringList suggested;
    QStringList errors;
    // Records the suggestion before answering, so a cancelled export can be checked too.
    QString choosePdfFile(const QString &name) override
    {
        suggested << name;
        return pdfAnswer;
    }
    // Turns the printer into a PDF writer, so printing needs no device and its result can be
    // counted like an export.
    bool setUpPrinter(QPrinter &printer) override
    {
        if (printToFile.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printToFile);
        return true;
    }
    bool pageSetup(QPrinter &) override { return false; }
    // Without a progress object to report to, exporting and printing still have to run to their
    // end.
    std::unique_ptr<store::Progress> beginProgress(const QString &) override { return nullptr; }
    void error(const QString &text) override { errors << text; }
};

// A template that does not parse gives an empty definition, so the calling test fails on its own
// checks and not on an empty optional.
ReportDefinition shipped(const QString &name)
{
    return parseTemplate(shippedTemplate(name), name).definition.value_or(ReportDefinition{});
}

// Repeats one record, since the tests count pages and never tell rows apart. The title is set
// afterwards because the suggested PDF name is made from it.
PreparedReport prepared(const QString &templateName, int rows)
{
    const QMap<QString, QVariant> record{{QStringLiteral("Simei"), QStringLiteral("山田太郎")},
                                         {QStringLiteral("Jusho1"), QStringLiteral("東京都千代田区")},
                                         {QStringLiteral("YubinBango"), QStringLiteral("100-0001")}};
    FakeAddressBook book(std::vector<QMap<QString, QVariant>>(size_t(rows), record));
    PreparedReport report = prepareReport(shipped(templateName), book.sources).report;
    report.title = QStringLiteral("ラベル");
    return report;
}

// Reads the first "/Count " entry in the raw bytes: seven characters are skipped and at most four
// read, up to a line end. Gives -1 when the file cannot be opened or has no such entry.
int pdfPages(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = file.readAll();
    const qsizetype at = pdf.indexOf("/Count ");
    return at < 0 ? -1 : pdf.mid(at + 7, 4).trimmed().split('\n').first().toInt();
}

} // namespace

class PreviewDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these slots in the order they are declared, all on one object, so the profile
    // and the font cache below are shared between them.
    void opensAtTheReportsZoomAndPagesThrough();
    void aLabelSheetStartsAtTheChosenLabel();
    void savesAsPdfAndPrintsToTheChosenPrinter();
    void feedCorrectionIsKeptPerPrinter();
    void theOneRecordPreviewShowsEveryTool();

private:
    TestProfile m_profile;
    FontCache m_fonts;
};

void PreviewDialogTest::opensAtTheReportsZoomAndPagesThrough()
{
    ReportPreview preview(prepared(QStringLiteral("hagaki_tate_jitaku_all.fr3"), 3), m_fonts);
    ScriptedDialogs dialogs;
    ReportPreviewDialog dialog(preview, dialogs);
    dialog.showAsReportAsks();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.windowState() & Qt::WindowMaximized); // the all-records preview
    QCOMPARE(dialog.previewWidget()->zoomFactor(), 1.0);
    QCOMPARE(dialog.previewWidget()->pageCount(), 3);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("LabelPageCount"))->text(), QStringLiteral(" / 3 "));
    // A report without a label sheet has no start cell to choose, so the box is not built at all.
    QVERIFY(!dialog.findChild<QSpinBox *>(QStringLiteral("SpinBoxStartCell")));
    dialog.findChild<QAction *>(QStringLiteral("ActionNextPage"))->trigger();
    // Pages count from 1 in the widget and in the page box, and both have to follow the action.
    QCOMPARE(dialog.previewWidget()->currentPage(), 2);
    QCOMPARE(dialog.findChild<QSpinBox *>(QStringLiteral("SpinBoxPage"))->value(), 2);
    dialog.findChild<QAction *>(QStringLiteral("ActionLastPage"))->trigger();
    QCOMPARE(dialog.previewWidget()->currentPage(), 3);
    dialog.findChild<QAction *>(QStringLiteral("ActionZoomIn"))->trigger();
    QVERIFY(dialog.previewWidget()->zoomFactor() > 1.0);
    dialog.findChild<QAction *>(QStringLiteral("ActionClose"))->trigger();
    QVERIFY(!dialog.isVisible());

    ReportPreview single(prepared(QStringLiteral("hagaki_tate_jitaku.fr3"), 1), m_fonts);
    ReportPreviewDialog normal(single, dialogs);
    normal.showAsReportAsks();
    QVERIFY(!(normal.windowState() & Qt::WindowMaximized));
}

void PreviewDialogTest::aLabelSheetStartsAtTheChosenLabel()
{
    ReportPreview preview(prepared(QStringLiteral("label_jitaku.fr3"), 14), m_fonts);
    ScriptedDialogs dialogs;
    ReportPreviewDialog dialog(preview, dialogs);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.previewWidget()->pageCount(), 2);
    auto *start = dialog.findChild<QSpinBox *>(QStringLiteral("SpinBoxStartCell"));
    QVERIFY(start);
    QCOMPARE(start->maximum(), 12);
    // Selecting the old number first makes the typed digits replace it. Enter then commits the
    // value.
    start->setFocus();
    start->selectAll();
    QTest::keyClicks(start, QStringLiteral("12"));
    QTest::keyClick(start, Qt::Key_Enter);
    // The box counts labels from 1, the preview from 0. Eleven skipped cells and 14 labels take 25
    // places, so three sheets of twelve.
    QCOMPARE(preview.startCell(), 11);
    QCOMPARE(dialog.previewWidget()->pageCount(), 3);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("LabelPageCount"))->text(), QStringLiteral(" / 3 "));
    // The first sheet now holds a single label in its last cell, hence as many objects as the
    // template has.
    QCOMPARE(preview.page(0).objects.size(), shipped(QStringLiteral("label_jitaku.fr3")).objects.size());
}

void PreviewDialogTest::savesAsPdfAndPrintsToTheChosenPrinter()
{
    ReportPreview preview(prepared(QStringLiteral("label_jitaku.fr3"), 14), m_fonts);
    preview.setStartCell(11);
    ScriptedDialogs dialogs;
    ReportPreviewDialog dialog(preview, dialogs);

    dialog.exportPdf(); // cancelled
    // Has to come before the next export, which adds its own suggestion to the list.
    QCOMPARE(dialogs.suggested, QStringList{QStringLiteral("ラベル.pdf")});
    dialogs.pdfAnswer = m_profile.path(QStringLiteral("labels.pdf"));
    dialog.findChild<QAction *>(QStringLiteral("ActionPdf"))->trigger();
    QCOMPARE(pdfPages(dialogs.pdfAnswer), 3);

    dialog.printReport(); // the print dialog cancelled
    dialogs.printToFile = m_profile.path(QStringLiteral("printed.pdf"));
    dialog.findChild<QAction *>(QStringLiteral("ActionPrint"))->trigger();
    QCOMPARE(pdfPages(dialogs.printToFile), 3);
    // Neither cancelling nor succeeding may report an error. The failure below then is the first
    // entry.
    QVERIFY(dialogs.errors.isEmpty());

    dialogs.pdfAnswer = m_profile.path(QStringLiteral("missing/labels.pdf"));
    dialog.exportPdf();
    QCOMPARE(dialogs.errors.size(), 1);
    // Only the beginning is compared, because the text after the line break depends on the system.
    QVERIFY(dialogs.errors[0].startsWith(QStringLiteral("PDFファイル「%1」に保存できませんでした。\n").arg(dialogs.pdfAnswer)));
}

void PreviewDialogTest::feedCorrectionIsKeptPerPrinter()
{
    ReportPreview preview(prepared(QStringLiteral("hagaki_tate_jitaku.fr3"), 1), m_fonts);
    ScriptedDialogs dialogs;
    ReportPreviewDialog dialog(preview, dialogs);
    auto *right = dialog.findChild<QDoubleSpinBox *>(QStringLiteral("DoubleSpinBoxOffsetRight"));
    auto *down = dialog.findChild<QDoubleSpinBox *>(QStringLiteral("DoubleSpinBoxOffsetDown"));
    QVERIFY(right && down);
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        // Nothing to correct without a printer.
        QVERIFY(!right->isEnabled());
        QVERIFY(!down->isEnabled());
        return;
    }
    right->setValue(1.5);
    down->setValue(-0.7);
    // The first dialog is still alive, so the values must have been stored when they changed and
    // not on closing.
    ReportPreviewDialog again(preview, dialogs);
    QCOMPARE(again.findChild<QDoubleSpinBox *>(QStringLiteral("DoubleSpinBoxOffsetRight"))->value(), 1.5);
    QCOMPARE(again.findChild<QDoubleSpinBox *>(QStringLiteral("DoubleSpinBoxOffsetDown"))->value(), -0.7);
}

// No tool is left behind the tool bar's overflow button: the dialog opens as
// wide as its bars (the test's screen, a laptop's, has the room).
void PreviewDialogTest::theOneRecordPreviewShowsEveryTool()
{
    ReportPreview preview(prepared(QStringLiteral("hagaki_tate_jitaku.fr3"), 1), m_fonts);
    ScriptedDialogs dialogs;
    ReportPreviewDialog dialog(preview, dialogs);
    dialog.showAsReportAsks();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!(dialog.windowState() & Qt::WindowMaximized));
    QVERIFY(dialog.width() <= dialog.screen()->availableGeometry().width());
    const QList<QToolBar *> bars = dialog.findChildren<QToolBar *>();
    QCOMPARE(bars.size(), 2);
    for (QToolBar *bar : bars) {
        for (QAction *action : bar->actions()) {
            if (action->isSeparator())
                continue;
            // An action that does not fit on a tool bar keeps its widget, but hidden, so both
            // existence and visibility are checked. Separators have nothing to show and are
            // skipped.
            const QWidget *shown = bar->widgetForAction(action);
            QVERIFY2(shown && shown->isVisible(), qPrintable(bar->objectName() + QStringLiteral(": ") + action->text()));
        }
    }
}

// Q_OBJECT is used in a source file here, so the moc file has to be included after the class.
QTEST_MAIN(PreviewDialogTest)
#include "previewdialog_test.moc"

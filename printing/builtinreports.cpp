/*
 * Builds report definitions in code, without reading a template file. The two built-in reports
 * share one postcard layout and differ in orientation, in the source that supplies their rows and
 * in whether the preview opens maximised.
 */
#include "builtinreports.h"

#include "reportfields.h"

namespace printing {

namespace {

// The boxes name the same dataset for either report; mainSource alone decides which rows the
// report runs over.
ReportDefinition builtInPostcard(Orientation orientation, const QString &mainSource)
{
    ReportDefinition def;
    def.page.paperWidth = kPostcardWidth;
    def.page.paperHeight = kPostcardHeight;
    def.page.orientation = orientation;
    def.page.margins = Margins{10, 10, 10, 10};
    def.mainDataSource = mainSource;

    // The engine's default text: a plain Japanese sans, 10 points.
    TextStyle style;
    style.fontFamily = QStringLiteral("IPAexゴシック");
    style.pointSize = 10;
    struct Box {
        const char *name;
        double top;
        double width;
        const char *text;
    };
    // Each box is 5 high and the tops lie 5 or 6 apart, so none overlap: Memo3 covers 13 to 18,
    // where Memo4 begins.
    const Box boxes[] = {
        {"Memo1", 1, 51, "[frxDBDataset1.\"YubinBango\"]"},
        {"Memo2", 7, 106, "[frxDBDataset1.\"Jusho1\"]"},
        {"Memo3", 13, 106, "[frxDBDataset1.\"Jusho2\"]"},
        {"Memo4", 18, 91, "[frxDBDataset1.\"Simei\"]   [frxDBDataset1.\"SimeiKeisho\"]"},
        {"Memo5", 24, 96, "[frxDBDataset1.\"Renmei\"]  [frxDBDataset1.\"RenmeiKeisho\"]"},
    };
    for (const Box &b : boxes) {
        def.objects.push_back(TextBox{QString::fromLatin1(b.name), QRectF(0, b.top, b.width, 5),
                                      QString::fromUtf8(b.text), style});
    }
    return def;
}

} // namespace

ReportDefinition builtInCurrentRecordReport()
{
    return builtInPostcard(Orientation::Landscape, kCurrentRecordSource);
}

ReportDefinition builtInShownRecordsReport()
{
    ReportDefinition def = builtInPostcard(Orientation::Portrait, kShownRecordsSource);
    def.preview.maximized = true;
    return def;
}

ReportDefinition newReportDefinition()
{
    ReportDefinition def;
    // Paper and margins come from PageSetup's defaults, so changing those changes new reports.
    def.page = PageSetup{};
    return def;
}

TextStyle designerTextStyle()
{
    TextStyle style;
    // Meiryo UI where it exists; the font fallback picks a Japanese sans elsewhere.
    style.fontFamily = QStringLiteral("Meiryo UI");
    style.pointSize = 11;
    return style;
}

} // namespace printing

/*
 * Checks how a prepared report turns its units into pages, and that the sender source answers for
 * its listed fields. Label reports are either built by hand, one marked rectangle to a cell, or
 * prepared from a definition and rows in memory. The tests then ask for a page count and for
 * single pages, with or without a start cell, and compare object positions in millimetres. Reports
 * without a label sheet take the other path, where a unit is a page and the start cell has no
 * effect.
 */
#include "fakesources.h"
#include "printing/preparation.h"
#include "printing/preparedreport.h"
#include "printing/sendersource.h"
#include "store/tablelayout.h"

#include <gtest/gtest.h>

using namespace printing;

namespace {

// Builds a sheet of two columns and six rows, twelve cells, whose neighbours lie 89 mm apart
// across and 42.3 mm down. The cells are filled without data sources, so a failure here points at
// the paging and not at the preparation.
PreparedReport labelRun(int cells)
{
    PreparedReport report;
    report.labels = LabelSheet{2, 6, QPointF(18.6, 21.6), QSizeF(89, 42.3), QSizeF(83.8, 42.3)};
    for (int i = 0; i < cells; ++i) {
        PreparedPage cell;
        // The corner at (1, 2) differs in x and y, so swapped axes or a forgotten cell offset
        // would show in the compared positions.
        cell.objects.push_back(Rectangle{QString::number(i), QRectF(1, 2, 10, 5), 0.1, Qt::black, Qt::transparent});
        report.units.push_back(cell);
    }
    return report;
}

// Works for whichever kind of object the variant holds. For these rectangles it has to give the
// plain corner, without the line's thickness, or the comparisons with the cell's corner would
// fail.
QPointF cornerOf(const ReportObject &object)
{
    return objectBounds(object).topLeft();
}

} // namespace

TEST(PreparedReport, LabelCellsFillSheetsFromTheStartCell)
{
    struct Case {
        int cells;
        int start;
        int pages;
        int onFirstPage;
        int firstCell; // where the first label lands on the first sheet
    };
    // Pages are the start plus the cells, divided by twelve and rounded up: 13 cells from 5 take
    // 18 places, so two sheets with 12 - 5 = 7 labels on the first. A start of 99 is held to the
    // last cell, 11, leaving one label there and two on the next sheet. Without labels there is no
    // sheet.
    const Case cases[] = {
        {1, 0, 1, 1, 0}, {12, 0, 1, 12, 0}, {13, 0, 2, 12, 0}, {13, 5, 2, 7, 5},
        {7, 5, 1, 7, 5}, {8, 5, 2, 7, 5},   {3, 99, 2, 1, 11}, {0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const PreparedReport report = labelRun(c.cells);
        EXPECT_EQ(report.pageCount(c.start), c.pages) << c.cells << " from " << c.start;
        if (c.pages == 0)
            continue;
        const PreparedPage first = report.pageAt(0, c.start);
        ASSERT_EQ(int(first.objects.size()), c.onFirstPage);
        const QRectF cell = report.labels->cellRect(c.firstCell);
        EXPECT_EQ(cornerOf(first.objects.front()), cell.topLeft() + QPointF(1, 2));
    }
}

TEST(PreparedReport, CellsLieOnTheSheetsGrid)
{
    const PreparedReport report = labelRun(12);
    const PreparedPage page = report.pageAt(0);
    // Left to right, then down.
    EXPECT_EQ(cornerOf(page.objects[0]), QPointF(18.6 + 1, 21.6 + 2));
    // Points compare with Qt's tolerance, so the sums need no margin here. The single coordinates
    // below are plain doubles and get one. Cell 11 is the second column of the sixth row, hence
    // one step across and five down.
    EXPECT_EQ(cornerOf(page.objects[1]), QPointF(18.6 + 89 + 1, 21.6 + 2));
    EXPECT_NEAR(cornerOf(page.objects[11]).x(), 18.6 + 89 + 1, 1e-9);
    EXPECT_NEAR(cornerOf(page.objects[11]).y(), 21.6 + 5 * 42.3 + 2, 1e-9);
    // The last row ends inside the A4 sheet.
    EXPECT_LT(report.labels->cellRect(11).bottom(), 297);
    EXPECT_LT(report.labels->cellRect(11).right(), 210);
}

// A label sheet's heading: on every sheet, where the template puts it on the
// paper, its fields read once from the first row; a label's size group is
// renamed per cell, the heading's is not.
TEST(PreparedReport, ASheetsHeadingIsOnEverySheetAndReadFromTheFirstRow)
{
    const auto row = [](const char *name) {
        return QMap<QString, QVariant>{{QStringLiteral("Simei"), QString::fromUtf8(name)}};
    };
    FakeAddressBook book({row("青木"), row("佐藤"), row("鈴木")});
    ReportDefinition def;
    def.page = PageSetup{210, 297, Orientation::Portrait, Margins{15, 15, 15, 15}};
    def.mainDataSource = QStringLiteral("frxDBDatasetAll");
    // One column of two cells, so three rows fill two sheets: two labels on the first and one on
    // the second.
    def.labels = LabelSheet{1, 2, QPointF(15, 40), QSizeF(180, 8), QSizeF(180, 8)};
    TextStyle grouped;
    grouped.sizeGroup = QStringLiteral("g");
    def.objects.push_back(TextBox{QStringLiteral("Line"), QRectF(1, 0.5, 50, 7), QStringLiteral("[frxDBDatasetAll.\"Simei\"]"), grouped});
    def.sheetObjects.push_back(TextBox{QStringLiteral("Title"), QRectF(15, 12, 180, 9),
                                       QStringLiteral("一覧 [frxDBDatasetAll.\"Simei\"]から"), grouped});
    def.sheetObjects.push_back(Line{QStringLiteral("Rule"), QPointF(15, 39), QPointF(195, 39), 0.3, Qt::black});

    const PreparedReport report = prepareReport(def, book.sources).report;
    ASSERT_EQ(report.units.size(), 3u);
    ASSERT_EQ(report.pageCount(), 2);
    for (int page = 0; page < 2; ++page) {
        const PreparedPage drawn = report.pageAt(page);
        // Two heading objects come first, then the labels: 2 + 2 on the first sheet and 2 + 1 on
        // the second. The indexes below rely on that order.
        ASSERT_EQ(drawn.objects.size(), page == 0 ? 4u : 3u) << page;
        const auto &title = std::get<TextBox>(drawn.objects[0]);
        EXPECT_EQ(title.text, QStringLiteral("一覧 青木から")) << page;
        EXPECT_EQ(title.rect, QRectF(15, 12, 180, 9)) << page;
        EXPECT_EQ(title.style.sizeGroup, QStringLiteral("g")) << page;
        EXPECT_EQ(std::get<Line>(drawn.objects[1]).from, QPointF(15, 39)) << page;
        const auto &line = std::get<TextBox>(drawn.objects[2]);
        EXPECT_EQ(line.text, page == 0 ? QStringLiteral("青木") : QStringLiteral("鈴木"));
        EXPECT_EQ(line.rect.topLeft(), QPointF(16, 40.5));
        EXPECT_NE(line.style.sizeGroup, title.style.sizeGroup);
    }
    // Started at the second line, the first sheet is headed all the same.
    EXPECT_EQ(std::get<TextBox>(report.pageAt(0, 1).objects[0]).text, QStringLiteral("一覧 青木から"));

    // A page layout has no sheets to head.
    ReportDefinition pages = def;
    // The heading objects stay in the definition. Dropping the sheet alone must be enough to keep
    // them out of the report, leaving one text box to a page.
    pages.labels.reset();
    const PreparedReport cards = prepareReport(pages, book.sources).report;
    EXPECT_TRUE(cards.sheetObjects.empty());
    EXPECT_EQ(cards.pageAt(0).objects.size(), 1u);
    // Nothing to list: no sheet, no heading.
    FakeAddressBook none({});
    const PreparedReport empty = prepareReport(def, none.sources).report;
    EXPECT_EQ(empty.pageCount(), 0);
}

TEST(PreparedReport, PageLayoutsArePagesAsTheyAre)
{
    PreparedReport report;
    report.units.resize(3);
    EXPECT_EQ(report.pageCount(), 3);
    EXPECT_EQ(report.pageCount(7), 3);
}

// Every field the designer lists for the sender prints that field, and only
// the listed ones print anything.
TEST(SenderSource, EachListedFieldGivesItsOwnValue)
{
    // Six values that differ from one another, so a field answering with its neighbour's value
    // cannot pass.
    const store::Sender sender{QStringLiteral("春楡　太郎"), QStringLiteral("花子"), QStringLiteral("150-0001"),
                               QStringLiteral("渋谷区神宮前3-12-8"), QStringLiteral("ハイツ201"), QStringLiteral("03-1234-5678")};
    const printing::SenderSource source(sender);
    QStringList values;
    for (const store::Column &column : printing::senderLayout().columns)
        values << source.value(column.name).toString();
    // Comparing whole lists in the layout's column order also catches a column added to or taken
    // from the layout.
    EXPECT_EQ(values, (QStringList{sender.name, sender.jointNames, sender.postalCode, sender.address1, sender.address2,
                                   sender.phone}));
    EXPECT_FALSE(source.value(QStringLiteral("Nickname")).isValid());
}

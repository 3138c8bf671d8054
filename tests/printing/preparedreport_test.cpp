#include "preparedreport.h"

#include <gtest/gtest.h>

using namespace printing;

namespace {

PreparedReport labelRun(int cells)
{
    PreparedReport report;
    report.labels = LabelSheet{2, 6, QPointF(18.6, 21.6), QSizeF(89, 42.3), QSizeF(83.8, 42.3)};
    for (int i = 0; i < cells; ++i) {
        PreparedPage cell;
        cell.objects.push_back(Rectangle{QString::number(i), QRectF(1, 2, 10, 5), 0.1, Qt::black, Qt::transparent});
        report.units.push_back(cell);
    }
    return report;
}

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
    EXPECT_EQ(cornerOf(page.objects[1]), QPointF(18.6 + 89 + 1, 21.6 + 2));
    EXPECT_NEAR(cornerOf(page.objects[11]).x(), 18.6 + 89 + 1, 1e-9);
    EXPECT_NEAR(cornerOf(page.objects[11]).y(), 21.6 + 5 * 42.3 + 2, 1e-9);
    // The last row ends inside the A4 sheet.
    EXPECT_LT(report.labels->cellRect(11).bottom(), 297);
    EXPECT_LT(report.labels->cellRect(11).right(), 210);
}

TEST(PreparedReport, PageLayoutsArePagesAsTheyAre)
{
    PreparedReport report;
    report.units.resize(3);
    EXPECT_EQ(report.pageCount(), 3);
    EXPECT_EQ(report.pageCount(7), 3);
}

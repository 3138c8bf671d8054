/*
 * Checks the rules beneath the grids without building a widget: stored column widths, fitting
 * columns into a band, the column lists, reading typed dates, and which navigator buttons are
 * enabled. The width tests write raw text into the settings, load it through GridColumnWidths, and
 * read the raw text again after a save. The other parts are plain functions and tables, mostly run
 * through lists of cases. The column lists and the width table depend on each other's order and
 * names, which one test ties together.
 */
#include "mainwin/grid/addressgridcolumns.h"
#include "store/appsettings.h"
#include "mainwin/grid/datetext.h"
#include "mainwin/grid/gridcolumnwidths.h"
#include "mainwin/grid/navigatorbuttons.h"
#include "tests/support/testenvironment.h"

#include <QDate>
#include <QSettings>
#include <gtest/gtest.h>
#include <numeric>

using namespace mainwin;
using State = store::Dataset::State;

namespace {

// Opens the store that AppSettings uses, but without its checks, so tests can plant damaged text
// and see exactly what was saved. QSettings cannot be copied; returning it by value works because
// the object is built directly in the caller.
QSettings rawSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kobaltia"),
                     store::AppSettings::applicationKey());
}

QStringList fieldsOf(const GridColumns &columns)
{
    QStringList fields;
    for (const GridColumn &c : columns)
        fields << c.field;
    return fields;
}

} // namespace

TEST(GridColumnWidths, FirstStartGivesTheDefaults)
{
    TestProfile profile;
    const GridColumnWidths widths = GridColumnWidths::load(store::AppSettings());
    // Band 0 holds its columns at their widths instead of stretching them.
    EXPECT_EQ(widths.band0(), 36 + 35 + 120);
    // With nothing stored the second band reads as 0, whereas the first is the sum of its three
    // columns, 191.
    EXPECT_EQ(widths.band1(), 0);
    EXPECT_EQ(widths.width(u"IsDispData"), 36);
    EXPECT_EQ(widths.width(u"Sohusaki"), 51);
    EXPECT_EQ(widths.width(u"Kosinbi"), 92);
    // A field that has no saved width gives -1.
    EXPECT_EQ(widths.width(u"Counter"), -1);
}

TEST(GridColumnWidths, SavedValuesComeBackAndUnreadableOnesFallBack)
{
    TestProfile profile;
    {
        QSettings raw = rawSettings();
        raw.setValue(QStringLiteral("Grid/DispData"), QStringLiteral("44"));
        // Not a number, so it reads as the default of 120; the good values beside it are still
        // used.
        raw.setValue(QStringLiteral("Grid/Simei"), QStringLiteral("abc"));
        raw.setValue(QStringLiteral("Grid/Hurigana"), QString());
        raw.setValue(QStringLiteral("Grid/Band1"), QStringLiteral("900"));
    }
    GridColumnWidths widths = GridColumnWidths::load(store::AppSettings());
    EXPECT_EQ(widths.width(u"IsDispData"), 44);
    EXPECT_EQ(widths.width(u"Simei"), 120);
    EXPECT_EQ(widths.width(u"Hurigana"), 105);
    EXPECT_EQ(widths.band1(), 900);

    // The band is stored on its own and not worked out again: its columns add up to 44 + 35 + 120
    // = 199, yet 250 is what gets saved.
    widths.setBand0(250);
    widths.setWidth(u"Sohusaki", 80);
    {
        store::AppSettings settings;
        widths.save(settings);
    }
    QSettings raw = rawSettings();
    EXPECT_EQ(raw.value(QStringLiteral("Grid/Band0")).toString(), QStringLiteral("250"));
    EXPECT_EQ(raw.value(QStringLiteral("Grid/DispData")).toString(), QStringLiteral("44"));
    EXPECT_EQ(raw.value(QStringLiteral("Grid/Sohusaki")).toString(), QStringLiteral("80"));
    EXPECT_EQ(raw.value(QStringLiteral("Grid/Simei")).toString(), QStringLiteral("120"));
    // Saving writes the whole set and not just the changed values: 32 column widths and 2 bands
    // make 34 keys.
    EXPECT_EQ(raw.allKeys().filter(QStringLiteral("Grid/")).size(), 34);
    EXPECT_EQ(GridColumnWidths::load(store::AppSettings()).width(u"Sohusaki"), 80);
}

// A damaged value would hide its column for good; it reads as the default.
TEST(GridColumnWidths, WidthsOutOfRangeReadAsTheDefault)
{
    TestProfile profile;
    {
        QSettings raw = rawSettings();
        raw.setValue(QStringLiteral("Grid/DispData"), QStringLiteral("-5"));
        raw.setValue(QStringLiteral("Grid/IsInsatu"), QStringLiteral("0"));
        raw.setValue(QStringLiteral("Grid/Simei"), QStringLiteral("99999"));
        // 10 and 2000 are both kept as they are, while 0, -5 and 99999 are refused.
        raw.setValue(QStringLiteral("Grid/Hurigana"), QStringLiteral("10"));
        raw.setValue(QStringLiteral("Grid/Renmei"), QStringLiteral("2000"));
        raw.setValue(QStringLiteral("Grid/Band0"), QStringLiteral("-1"));
        raw.setValue(QStringLiteral("Grid/Band1"), QStringLiteral("-300"));
    }
    GridColumnWidths::Widths defaults = GridColumnWidths::defaults();
    // The caller's defaults replace the built-in ones, so the refused 99999 becomes 150 rather
    // than 120, and the refused band becomes 36 + 35 + 150 = 221.
    defaults[2] = 150; // a font-fitted default
    const GridColumnWidths widths = GridColumnWidths::load(store::AppSettings(), defaults);
    EXPECT_EQ(widths.width(u"IsDispData"), 36);
    EXPECT_EQ(widths.width(u"IsInsatu"), 35);
    EXPECT_EQ(widths.width(u"Simei"), 150);
    EXPECT_EQ(widths.width(u"Hurigana"), 10);
    EXPECT_EQ(widths.width(u"Renmei"), 2000);
    EXPECT_EQ(widths.band0(), 36 + 35 + 150);
    EXPECT_EQ(widths.band1(), 0);
}

TEST(GridColumnWidths, EveryColumnOfBothListsHasAValue)
{
    QStringList sized;
    for (const auto &value : GridColumnWidths::values())
        sized << value.column;
    // The record's marks close the list and have no saved width.
    const QStringList listed = fieldsOf(addressListColumns());
    QStringList marks;
    for (const RecordMarkColumn &mark : kRecordMarkColumns)
        marks << QString::fromUtf8(mark.name);
    // The width table must run in the same order as the address list, with the mark columns after
    // it. A column added to one and not the other fails here.
    EXPECT_EQ(listed.mid(sized.size()), marks);
    EXPECT_EQ(sized, listed.mid(0, sized.size()));
    QStringList printed = fieldsOf(printListColumns());
    // The print list has its own column order, so both sides are sorted and just the names are
    // compared.
    printed.sort();
    sized.sort();
    EXPECT_EQ(printed, sized);
}

struct BandCase {
    std::vector<int> widths;
    int band;
    std::vector<int> expected;
};

class FitColumnsToBand : public testing::TestWithParam<BandCase> {};

TEST_P(FitColumnsToBand, FillsTheBandInProportion)
{
    const BandCase &c = GetParam();
    const std::vector<int> fitted = fitColumnsToBand(c.widths, c.band);
    EXPECT_EQ(fitted, c.expected);
    // The total is checked when something was really fitted. A band of 0 means no fitting, and
    // columns that are all 0 have nothing to scale, so they come back unchanged and do not fill
    // the band.
    if (c.band > 0 && fitted != c.widths) {
        EXPECT_EQ(std::accumulate(fitted.begin(), fitted.end(), 0), c.band);
    }
}

// In the first case 191 is stretched to 220. Rounding each share alone gives 41 + 40 + 138 = 219,
// one short; the rounded running totals 41, 82 and 220 give the expected 41, 41 and 138. In the
// last case the negative width counts as 0, so the other column takes all 20.
INSTANTIATE_TEST_SUITE_P(Bands, FitColumnsToBand,
                         testing::Values(BandCase{{36, 35, 120}, 220, {41, 41, 138}},
                                         BandCase{{36, 35, 120}, 191, {36, 35, 120}},
                                         BandCase{{100, 100}, 101, {51, 50}},
                                         BandCase{{200, 200}, 100, {50, 50}},
                                         BandCase{{36, 35, 120}, 0, {36, 35, 120}},
                                         BandCase{{0, 0}, 300, {0, 0}},
                                         BandCase{{-5, 10}, 20, {0, 20}}));

TEST(GridColumns, PrintListMovesTheDestinationAndOffersDropDowns)
{
    const GridColumns &list = addressListColumns();
    const GridColumns &print = printListColumns();
    ASSERT_EQ(list.size(), 32u + std::size(kRecordMarkColumns));
    ASSERT_EQ(print.size(), 32u);
    const QStringList printFields = fieldsOf(print);
    const qsizetype destination = printFields.indexOf(QStringLiteral("Sohusaki"));
    EXPECT_EQ(printFields.at(destination - 1), QStringLiteral("KaishaFaxNumber"));
    EXPECT_EQ(printFields.at(destination + 1), QStringLiteral("Aidagara"));
    // Cuts off the mark columns, then drops Sohusaki from both lists. What is left must agree in
    // order, which proves that Sohusaki is the one column that moved.
    QStringList withoutDestination = fieldsOf(list).mid(0, 32);
    withoutDestination.removeOne(QStringLiteral("Sohusaki"));
    QStringList printWithout = printFields;
    printWithout.removeOne(QStringLiteral("Sohusaki"));
    EXPECT_EQ(printWithout, withoutDestination);

    // Use names that exist in the print list: a missing one gives -1, which turns into a huge
    // index outside the vector.
    auto column = [&](const char *field) { return print[size_t(printFields.indexOf(QLatin1String(field)))]; };
    EXPECT_EQ(column("IsInsatu").caption, QStringLiteral("印刷"));
    EXPECT_EQ(column("Jusho1").caption, QStringLiteral("住所１"));
    EXPECT_EQ(column("KaishaYubin").caption, QStringLiteral("勤務先〒"));
    const QStringList honorifics = {QStringLiteral("様"), QStringLiteral("御中")};
    EXPECT_EQ(column("SimeiKeisho").items, honorifics);
    EXPECT_EQ(column("RenmeiKeisho").items, honorifics);
    EXPECT_EQ(column("Sohusaki").items, QStringList({QStringLiteral("自宅"), QStringLiteral("勤務先")}));
    EXPECT_EQ(column("Tanjobi").editor, CellEditor::Date);
}

// Three outcomes are covered: text refused, text accepted as a date, and blank text accepted as no
// date. For refused text the date member is not looked at.
struct DateTextCase {
    const char *text;
    bool accepted;
    QDate date; // invalid: a cleared date
};

class ParseDateText : public testing::TestWithParam<DateTextCase> {};

TEST_P(ParseDateText, ReadsDatesAndBlanks)
{
    const DateTextCase &c = GetParam();
    const auto value = parseDateText(QString::fromUtf8(c.text));
    // Has to stop the test on a mismatch, because the lines below read the optional's value, which
    // must not be done when it is empty.
    ASSERT_EQ(value.has_value(), c.accepted);
    if (!c.accepted)
        return;
    if (c.date.isValid())
        EXPECT_EQ(value->toDate(), c.date);
    else
        EXPECT_TRUE(value->isNull());
}

// Blanks around a date, single digits, dashes and eight bare digits are accepted. Refused are a
// day that does not exist, a Japanese era year, and a date without its day.
INSTANTIATE_TEST_SUITE_P(Texts, ParseDateText,
                         testing::Values(DateTextCase{"1990/05/03", true, QDate(1990, 5, 3)},
                                         DateTextCase{" 1990/5/3 ", true, QDate(1990, 5, 3)},
                                         DateTextCase{"1990-05-03", true, QDate(1990, 5, 3)},
                                         DateTextCase{"19900503", true, QDate(1990, 5, 3)},
                                         DateTextCase{"", true, QDate()},
                                         DateTextCase{"   ", true, QDate()},
                                         DateTextCase{"1990/02/30", false, QDate()},
                                         DateTextCase{"平成2年", false, QDate()},
                                         DateTextCase{"1990/05", false, QDate()}));

struct NavigatorCase {
    const char *what;
    CursorPosition position;
    QString enabled; // one letter per button: F P N L I D E O(post) C R
};

class NavigatorEnabling : public testing::TestWithParam<NavigatorCase> {};

TEST_P(NavigatorEnabling, FollowsStateAndPosition)
{
    const NavigatorCase &c = GetParam();
    // Letter i stands for button i, so this string must keep the order and the length of
    // kNavigatorButtons. The letters in a case may come in any order, since they are just searched
    // for.
    const QString letters = QStringLiteral("FPNLIDEOCR");
    for (size_t i = 0; i < kNavigatorButtons.size(); ++i) {
        const bool expected = c.enabled.contains(letters[qsizetype(i)]);
        EXPECT_EQ(isNavigatorButtonEnabled(kNavigatorButtons[i], c.position), expected)
            << c.what << ": " << navigatorButtonName(kNavigatorButtons[i]).toStdString();
    }
}

// Both "editing first" and "new among three" stand at index 0, but just the new record can go
// back, because it is not yet one of the three stored ones. Editing or inserting turns Edit off
// and Post and Cancel on. Read-only leaves the four moves and Refresh.
INSTANTIATE_TEST_SUITE_P(
    States, NavigatorEnabling,
    testing::Values(NavigatorCase{"closed", {false, State::Inactive, 0, -1}, QString()},
                    NavigatorCase{"empty", {true, State::Browse, 0, -1}, QStringLiteral("IER")},
                    NavigatorCase{"only record", {true, State::Browse, 1, 0}, QStringLiteral("IDER")},
                    NavigatorCase{"first of three", {true, State::Browse, 3, 0}, QStringLiteral("NLIDER")},
                    NavigatorCase{"middle", {true, State::Browse, 3, 1}, QStringLiteral("FPNLIDER")},
                    NavigatorCase{"last", {true, State::Browse, 3, 2}, QStringLiteral("FPIDER")},
                    NavigatorCase{"editing first", {true, State::Edit, 3, 0}, QStringLiteral("NLIDOCR")},
                    NavigatorCase{"new into empty", {true, State::Insert, 0, 0}, QStringLiteral("IDOCR")},
                    NavigatorCase{"new among three", {true, State::Insert, 3, 0}, QStringLiteral("FPNLIDOCR")},
                    NavigatorCase{"read-only", {true, State::Browse, 3, 1, true}, QStringLiteral("FPNLR")}));

// Edit and Refresh are left out of the shown row but still have captions, so they are asked for
// separately.
TEST(Navigator, CaptionsAndHiddenButtons)
{
    QStringList shown;
    for (NavigatorButton b : kNavigatorButtons) {
        if (isNavigatorButtonShown(b))
            shown << navigatorCaption(b);
    }
    EXPECT_EQ(shown.join(u','), QStringLiteral("最初,前,次,最後,追加,削除,登録,取消"));
    EXPECT_EQ(navigatorCaption(NavigatorButton::Edit), QStringLiteral("編集"));
    EXPECT_EQ(navigatorCaption(NavigatorButton::Refresh), QStringLiteral("更新"));
}

// The CUPS end-to-end test's helper:
//   helper write-book        writes a one-person address book into the
//                            profile that USERPROFILE names;
//   helper check-page <png>  checks a postcard page rendered at 254 dpi: the
//                            postal digits in Japan Post's frame, and ink
//                            where the address and the name go.
#include "store/dtmjushoroku.h"
#include "tests/printing/inkbounds.h"
#include "tests/support/scriptedprompter.h"

#include <QCoreApplication>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <cstdio>

namespace {

// Returns 0 only if the record posts and the prompter has collected no messages, so a message
// fails the run even when post() succeeds.
int writeBook()
{
    ScriptedPrompter prompter;
    store::TDtmJushoroku dm(prompter, QString());
    store::Dataset &t = dm.DBTableJushoroku();
    if (!t.append())
        return 1;
    t.setText(u"Simei", QStringLiteral("山田太郎"));
    t.setText(u"SimeiKeisho", QStringLiteral("様"));
    t.setText(u"Hurigana", QStringLiteral("ヤマダタロウ"));
    t.setText(u"YubinBango", QStringLiteral("100-8994"));
    t.setText(u"Jusho1", QStringLiteral("東京都千代田区ハルニレ町1-2-3"));
    if (!t.post() || !prompter.messages.isEmpty()) {
        for (const auto &m : prompter.messages)
            std::fprintf(stderr, "%s\n", qPrintable(m.text));
        return 1;
    }
    return 0;
}

int checkPage(const QString &path)
{
    const QImage image(path);
    if (image.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    int failures = 0;
    // Counts the failure instead of returning, so one run can report several faults. What a and b
    // mean depends on the check.
    auto fail = [&failures](const char *what, double a = 0, double b = 0) {
        std::fprintf(stderr, "FAIL: %s (%.2f, %.2f)\n", what, a, b);
        ++failures;
    };
    const double widthMm = image.width() / kPxPerMm;
    const double heightMm = image.height() / kPxPerMm;
    if (std::abs(widthMm - 100) > 1 || std::abs(heightMm - 148) > 1)
        fail("the page is not a postcard", widthMm, heightMm);
    // Left edges in mm: the first three boxes are 7.0 apart, the last four 6.8, with a 7.6 step
    // between the groups.
    const double lefts[] = {44.3, 51.3, 58.3, 65.9, 72.7, 79.5, 86.3};
    for (double left : lefts) {
        const QRectF box(left, 12.0, 5.7, 8.0);
        // Search beyond the box, or ink running over its edge would go unseen. Boxes lie at least
        // 1.1 mm apart, so 0.6 mm sideways stops short of the neighbouring box.
        const QRectF ink = inkBounds(image, box.adjusted(-0.6, -2, 0.6, 2));
        if (ink.isEmpty()) {
            fail("no digit in a postal box", left);
            // Without ink there is no position to measure, so the remaining checks are skipped for
            // this box.
            continue;
        }
        if (!box.adjusted(-0.15, -0.15, 0.15, 0.15).contains(ink))
            fail("a digit runs out of its box", left, ink.left());
        // Straight-line distance, so offsets on both axes add up: 0.4 mm across and 0.4 mm down
        // give 0.57 and fail.
        const double off = QLineF(ink.center(), box.center()).length();
        std::printf("postal box at %.1f mm: ink centre %.2f mm from the box centre\n", left, off);
        if (off > 0.5)
            fail("a digit is off centre", left, off);
    }
    if (inkBounds(image, QRectF(10, 26, 85, 22)).isEmpty())
        fail("no address line");
    // Requiring 20 mm of width keeps a stray speck from passing as the name.
    if (inkBounds(image, QRectF(8, 52, 86, 84)).width() < 20)
        fail("no name");
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 2 && args[1] == QStringLiteral("write-book"))
        return writeBook();
    if (args.size() == 3 && args[1] == QStringLiteral("check-page"))
        return checkPage(args[2]);
    std::fprintf(stderr, "usage: helper write-book | check-page <png>\n");
    // Status 2 tells wrong usage apart from a failed command, which returns 1.
    return 2;
}

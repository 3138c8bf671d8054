// Times the report engine on the vertical home postcard for 1,000 shown
// records into a PDF file, against a bare QPdfWriter loop that draws the same
// strings with the same shaping (HarfBuzz, vertical forms) and nothing else.
// Prints both, their ratio, and the process's peak memory.
#include "bench/support/benchmeasures.h"
#include "bench/support/benchaddressbook.h"
#include "store/dtmjushoroku.h"
#include "printing/fieldexpression.h"
#include "printing/fontcache.h"
#include "printing/nameblocklayout.h"
#include "printing/pageoutput.h"
#include "printing/preparation.h"
#include "printing/reportmodule.h"
#include "printing/templateformat.h"
#include "printing/templateinstall.h"
#include "printing/textlayout.h"
#include "printing/verticalconversion.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

// The strings of one page, as the template resolves them.
struct PageStrings {
    QString postal;
    // Consumed by position: the bare loop takes the next entry at each text box it meets, so this
    // must be filled by walking the same object list in the same order.
    std::vector<QString> texts; // one per text box of the template, in its order
    // Full copies of the template's blocks rather than bare strings, because the layout call needs
    // their other settings along with the four texts.
    std::vector<printing::NameBlock> blocks; // likewise, their texts resolved
};

// Draws what the template's objects would, straight from ready strings.
void bareLoop(const printing::ReportDefinition &def, const std::vector<PageStrings> &pages, const QString &path,
              printing::FontCache &fonts)
{
    // Declared before the painter, so the painter ends first and the file is completed on return,
    // inside the time the caller measures.
    QPdfWriter writer(path);
    writer.setPageLayout(printing::pageLayoutFor(def.page));
    QPainter painter(&writer);
    // Device units per millimetre: at 1200 dpi, 1200 / 25.4 is about 47.24. Scaling by it lets the
    // layouts be drawn in the template's millimetres.
    const double units = writer.logicalDpiX() / 25.4;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(units, units);
    for (size_t i = 0; i < pages.size(); ++i) {
        // The writer opens with a page already begun, so a break comes only before the second and
        // later records; 1,000 records give 1,000 pages.
        if (i > 0)
            writer.newPage();
        // Both counters restart for each page and advance separately. For text, name block, text,
        // the loop reads texts[0], blocks[0], texts[1].
        size_t text = 0;
        size_t block = 0;
        for (const printing::ReportObject &object : def.objects) {
            printing::TextLayout layout;
            if (const auto *box = std::get_if<printing::TextBox>(&object)) {
                layout = printing::layoutText(fonts, pages[i].texts[text++], box->style, box->rect);
            } else if (const auto *postal = std::get_if<printing::PostalCodeBoxes>(&object)) {
                // The definition is const and shared by all pages, so the digits go into a copy.
                printing::PostalCodeBoxes withDigits = *postal;
                withDigits.text = pages[i].postal;
                layout = printing::layoutPostalCode(fonts, withDigits);
            } else if (std::holds_alternative<printing::NameBlock>(object)) {
                layout = printing::layoutNameBlock(fonts, pages[i].blocks[block++]);
            }
            // Runs are drawn with no offset, so their glyph positions must already be page
            // positions. An object of another kind leaves the layout empty and draws nothing.
            for (const QGlyphRun &run : layout.runs)
                painter.drawGlyphRun(QPointF(), run);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Qt's font handling needs a QGuiApplication; a QCoreApplication would not do.
    QGuiApplication app(argc, argv);
    const int records = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 3;
    const QString templateName = QStringLiteral("hagaki_tate_jitaku_all.fr3");

    QTemporaryDir profile;
    const QString dataDir = bench::usePrivateProfile(profile.path());
    // The records are written before the data module below is created on them.
    bench::fillAddressBook(dataDir, records);

    bench::ConsolePrompter prompter;
    store::TDtmJushoroku dataModule(prompter, QString());
    store::Dataset &addresses = dataModule.DBTableJushoroku();
    addresses.setFilter(QString(), true); // every record shown
    printing::ReportModule reports(dataModule);
    const printing::ReportDefinition def =
        *printing::parseTemplate(printing::shippedTemplate(templateName), templateName).definition;
    std::printf("records shown: %d, template %s\n", addresses.recordCount(), qPrintable(templateName));
    // VmHWM is the highest resident size so far and does not fall, so this figure already includes
    // filling and opening the address book.
    const double baseline = (bench::statusKiB("VmHWM") / 1024.0);

    std::vector<double> prepareTimes, engineTimes, bareTimes;
    int pages = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        printing::PrepareResult prepared = printing::prepareReport(def, reports.sources());
        prepareTimes.push_back(bench::elapsedMs(timer));
        const printing::OutputResult written =
            printing::writePdf(prepared.report, 0, reports.fonts(), profile.filePath(QStringLiteral("engine.pdf")));
        // The timer was not restarted after preparation, so this is the sum: 300 ms to prepare and
        // 500 ms to write are recorded as 300 and 800.
        engineTimes.push_back(bench::elapsedMs(timer));
        pages = written.pages;
    }
    // Read before the strings are collected, so that their memory does not count towards the
    // engine's peak.
    const double enginePeak = (bench::statusKiB("VmHWM") / 1024.0);

    // The same strings, read and converted beforehand: the bare loop only shapes and draws.
    std::vector<PageStrings> strings;
    for (int row = 0; row < addresses.recordCount(); ++row) {
        PageStrings page;
        for (const printing::ReportObject &object : def.objects) {
            // Replaces each field reference in a text with the current row's value, looking the
            // column up by name. The cost of this stays outside the bare loop's timing.
            auto resolve = [&](const QString &text) {
                return printing::resolveFields(text, [&](const printing::FieldRef &ref) {
                    return addresses.valueAt(row, addresses.layout().columnIndex(ref.field)).toString();
                });
            };
            if (const auto *box = std::get_if<printing::TextBox>(&object)) {
                QString text = resolve(box->text);
                // Text boxes are converted only where their style asks for it, whereas the name
                // block's texts below are converted in every case.
                if (box->style.verticalConversion)
                    text = printing::convertForVertical(text);
                page.texts.push_back(text);
            } else if (const auto *postal = std::get_if<printing::PostalCodeBoxes>(&object)) {
                page.postal = printing::postalDigits(resolve(postal->text));
            } else if (const auto *name = std::get_if<printing::NameBlock>(&object)) {
                printing::NameBlock resolved = *name;
                // Overwrites the four texts of the copy in place, leaving the template's block
                // untouched for the next row.
                for (QString *t : {&resolved.nameText, &resolved.honorific, &resolved.jointNames, &resolved.jointHonorific})
                    *t = printing::convertForVertical(resolve(*t));
                page.blocks.push_back(std::move(resolved));
            }
        }
        strings.push_back(std::move(page));
    }
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        // Uses the font cache the engine rounds have already worked with, so fonts cached there
        // need not be loaded again here.
        bareLoop(def, strings, profile.filePath(QStringLiteral("bare.pdf")), reports.fonts());
        bareTimes.push_back(bench::elapsedMs(timer));
    }

    const double engine = bench::median(engineTimes);
    const double bare = bench::median(bareTimes);
    std::printf("pages: %d\n", pages);
    std::printf("engine (prepare, stepping the cursor): %.1f ms\n", bench::median(prepareTimes));
    std::printf("engine (prepare + render to PDF):      %.1f ms\n", engine);
    std::printf("bare QPdfWriter loop, same shaping:    %.1f ms\n", bare);
    // Engine time includes preparation, while the bare time leaves out reading and converting the
    // strings: 900 ms against 600 ms prints 1.50.
    std::printf("ratio engine / bare:                   %.2f\n", engine / bare);
    std::printf("peak memory: %.1f MB (%.1f MB before the runs; %.1f MB after the bare loop)\n", enginePeak, baseline,
                (bench::statusKiB("VmHWM") / 1024.0));
    // Every round writes to the same two paths, so these are the sizes from the last round.
    std::printf("PDF sizes: engine %lld bytes, bare %lld bytes\n",
                QFileInfo(profile.filePath(QStringLiteral("engine.pdf"))).size(),
                QFileInfo(profile.filePath(QStringLiteral("bare.pdf"))).size());
    return 0;
}

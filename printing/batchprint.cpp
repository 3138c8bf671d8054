/*
 * Prints from the command line without opening a window. isBatchInvocation() decides whether the
 * arguments belong here, parseBatchArguments() turns them into BatchOptions or a message, and
 * runBatchPrint() carries them out. The run opens the address data, finds the template, filters or
 * positions the address cursor, prepares the report and sends it to a PDF file or a printer.
 * Preparation reads the rows through that cursor, so the selection has to come first. Marking the
 * cards as sent comes last, once the output has succeeded.
 */
#include "batchprint.h"

#include "store/appsettings.h"
#include "store/dtmjushoroku.h"
#include "emptyaddresses.h"
#include "pageoutput.h"
#include "preparation.h"
#include "printeroffset.h"
#include "store/nengaseason.h"
#include "store/prompter.h"
#include "store/streamprompter.h"
#include "store/storeerror.h"
#include "reportfields.h"
#include "reportmodule.h"
#include "templateformat.h"
#include "templateinstall.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextStream>

#include <algorithm>

namespace printing {

namespace {

// Options that take the next argument as their value. The parser tests this list before its own
// branches, so a name added here without a branch would use up its value and have no effect.
const QStringList kValueOptions = {QStringLiteral("--print"), QStringLiteral("--pdf"), QStringLiteral("--printer"),
                                   QStringLiteral("--record"), QStringLiteral("--start"), QStringLiteral("--destination")};
// Only isBatchInvocation() reads this list; the parser compares each flag by itself. The names
// with two dashes would be recognised by their prefix anyway, but "-h" depends on being listed.
const QStringList kFlagOptions = {QStringLiteral("--all"), QStringLiteral("--help"), QStringLiteral("-h"),
                                  QStringLiteral("--marked"), QStringLiteral("--include-hidden"),
                                  QStringLiteral("--mark-sent"), QStringLiteral("--include-mourning")};

// A name with a slash is a path and is used as it stands. A bare name is looked for in docDir
// first and then in the working directory. When neither has it, the docDir path is returned, so
// the caller's message names the place where the template is expected.
QString templatePath(const QString &name, const QString &docDir)
{
    if (name.contains(u'/'))
        return name;
    const QString inDocDir = QDir(docDir).filePath(name);
    if (QFileInfo::exists(inDocDir) || !QFileInfo::exists(name))
        return inDocDir;
    return name;
}

} // namespace

bool isBatchInvocation(const QStringList &arguments)
{
    // An unknown long option goes to the parser too, which refuses it: taken
    // for the data directory it would open an empty book in a folder named so.
    return std::any_of(arguments.begin(), arguments.end(), [](const QString &argument) {
        return kValueOptions.contains(argument) || kFlagOptions.contains(argument) || argument.startsWith(u"--");
    });
}

// Reads from left to right and stops at the first wrong argument; a repeated value option
// overwrites the earlier one. Rules that involve several options are checked after the loop, when
// their order no longer matters.
std::variant<BatchOptions, QString> parseBatchArguments(const QStringList &arguments)
{
    BatchOptions options;
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == u"--help" || a == u"-h") {
            // Returns at once, so that help needs neither --print nor an output. Only arguments
            // standing before it can still be refused.
            options.help = true;
            return options;
        }
        if (a == u"--all") {
            options.all = true;
            continue;
        }
        if (a == u"--marked") {
            options.selection.insatuOnly = true;
            continue;
        }
        if (a == u"--mark-sent") {
            options.markSent = true;
            continue;
        }
        if (a == u"--include-hidden") {
            options.selection.dispDataOnly = false;
            continue;
        }
        if (a == u"--include-mourning") {
            options.selection.excludeMourning = false;
            continue;
        }
        if (kValueOptions.contains(a)) {
            // The next argument becomes the value whatever it looks like, even with leading
            // dashes; only the end of the list counts as a missing value.
            if (i + 1 >= arguments.size())
                return QStringLiteral("%1 の後に値がありません。").arg(a);
            const QString value = arguments[++i];
            if (a == u"--print") {
                options.templateName = value;
            } else if (a == u"--pdf") {
                options.pdfPath = value;
            } else if (a == u"--printer") {
                options.printerName = value;
            } else if (a == u"--record") {
                bool ok = false;
                const qint64 counter = value.toLongLong(&ok);
                if (!ok)
                    return QStringLiteral("--record には住所の Counter（整数）を指定します: %1").arg(value);
                options.record = counter;
            } else if (a == u"--destination") {
                if (value == u"home")
                    options.selection.destination = store::Destination::Jitaku;
                else if (value == u"work")
                    options.selection.destination = store::Destination::Kinmusaki;
                else
                    return QStringLiteral("--destination には home か work を指定します: %1").arg(value);
            } else if (a == u"--start") {
                bool ok = false;
                // Labels count from 1 for the user and from 0 here: "3" gives cell 2, while "0"
                // gives -1 and is refused below. The upper limit depends on the template, so
                // runBatchPrint() checks it.
                options.startCell = value.toInt(&ok) - 1;
                if (!ok || options.startCell < 0)
                    return QStringLiteral("--start にはラベルの開始位置（1から）を指定します: %1").arg(value);
            }
            continue;
        }
        if (a.startsWith(QStringLiteral("--")))
            return QStringLiteral("知らないオプションです: %1").arg(a);
        positional << a;
    }
    if (options.templateName.isEmpty())
        return QStringLiteral("--print でテンプレートを指定してください。");
    // Equal emptiness means that both outputs were given or neither was; exactly one must be.
    if (options.pdfPath.isEmpty() == options.printerName.isEmpty())
        return QStringLiteral("--pdf か --printer のどちらか一つを指定してください。");
    if (options.all && options.record)
        return QStringLiteral("--record と --all は一緒に使えません。");
    // Comparing with a default Selection catches every option that moved a field from its default.
    // --record finds its row without the selection, so such an option would be ignored.
    if (options.record && !(options.selection == store::Selection{}))
        return QStringLiteral(
            "--record は --marked・--destination・--include-hidden・--include-mourning と一緒に使えません。");
    if (positional.size() > 1)
        return QStringLiteral("データフォルダーは一つだけ指定できます。");
    if (!positional.isEmpty())
        options.dataDirectory = positional.first();
    return options;
}

// This text is kept in step with the option lists and the parser by hand. Its last line promises
// the exit codes, so a new failure in runBatchPrint() has to return the one that fits: 1 for a
// problem with the data, template or output, 2 for a wrong option.
QString batchUsage()
{
    return QStringLiteral(
        "使い方:\n"
        "  harunire [データフォルダー]\n"
        "      住所録のウィンドウを開きます。\n"
        "  harunire --print <テンプレート> (--pdf <出力.pdf> | --printer <プリンター>)\n"
        "           [--record <Counter> | --all] [--marked] [--destination home|work]\n"
        "           [--include-hidden] [--include-mourning] [--start <位置>] [--mark-sent]\n"
        "           [データフォルダー]\n"
        "      ウィンドウを開かずに印刷します。\n"
        "  harunire --import <ファイル> [--mapping <型>] [--duplicates skip|add|update]\n"
        "           [データフォルダー]\n"
        "      ウィンドウを開かずに住所を読み込みます（下の「読み込み」を参照）。\n"
        "  harunire --version\n"
        "      バージョンを表示します。\n"
        "\n"
        "  --print <テンプレート>  文書フォルダー（~/Documents/Ostrel/Harunire）のファイル名、またはパス\n"
        "  --pdf <ファイル>        PDFファイルに書き出します\n"
        "  --printer <名前>        CUPSのプリンター（キュー）で印刷します。プリンターごとの印刷位置の補正を使います\n"
        "  --record <Counter>      この Counter の住所を1件印刷します\n"
        "  --all                   選ばれた住所（ふつうは表示対象のみ）をすべて、フリガナ順に印刷します\n"
        "                          どちらもないときは、選ばれた住所の先頭の1件を印刷します\n"
        "  --marked                印刷対象の住所だけにします（ウィンドウの「印刷対象のみ」）\n"
        "  --destination <先>      送付先が home（自宅）か work（勤務先）の住所だけにします\n"
        "  --include-hidden        表示対象でない住所も含めます（「表示対象のみ」を外す）\n"
        "                          すべてを印刷するとき、宛先（テンプレートが印刷する自宅か勤務先）の\n"
        "                          郵便番号も住所1もない住所は除き、その Counter を標準エラーに書きます\n"
        "  --include-mourning      今の年度に喪中の住所も含めます（ウィンドウの「喪中を除く」を外す）\n"
        "  --start <位置>          ラベル用紙で、この番目のラベルから印刷します（1から）\n"
        "  --mark-sent             印刷がすべて終わったら、印刷した住所に今の年度（10月からは翌年）の\n"
        "                          年賀状の「出」を付けます。失敗したときは何も付けません\n"
        "  --version               バージョンを表示します\n"
        "  -h, --help              この説明を表示します\n"
        "\n"
        "\n"
        "読み込み:\n"
        "  --import <ファイル>     CSVファイル（.csv・.txt）かvCardファイル（.vcf）の住所を読み込みます。\n"
        "                          文字コード（UTF-8・Shift_JIS・UTF-16・Windows-1252）と区切り（カンマ・タブ）は自動で判断します\n"
        "  --mapping <型>          CSVの列の割り当て: harunire（ハルニレのCSV出力）・japanese（氏名・住所などの\n"
        "                          見出し）・google・outlook・thunderbird。ないときは見出しから選びます\n"
        "  --duplicates <扱い>     登録済みの住所と同じ（氏名と郵便番号、またはフリガナと電話が同じ）とき:\n"
        "                          skip（読み込まない、既定）・add（追加する）・update（登録済みの住所を更新する）\n"
        "                          読み込みは全部か無しかで、結果を標準出力に書きます\n"
        "\n"
        "成功すると 0、テンプレート・住所・出力先・読み込むファイルに問題があると 1、指定が正しくないと 2 で終わります。\n");
}

// Everything that can be checked beforehand is checked before the output starts: the folder, the
// template, the start cell, the record of sent cards and the rows. Besides 0 and 1 it returns 2
// when --start or --mark-sent does not fit the template, which the parser cannot know.
int runBatchPrint(const BatchOptions &options, QTextStream &out, QTextStream &err)
{
    // A mistyped folder would otherwise become a new, empty book.
    if (!options.dataDirectory.isEmpty() && !QFileInfo(options.dataDirectory).isDir()) {
        err << QStringLiteral("データフォルダー「%1」がありません。").arg(options.dataDirectory) << Qt::endl;
        return 1;
    }
    store::StreamPrompter prompter(err);
    store::TDtmJushoroku dataModule(prompter, options.dataDirectory);
    if (dataModule.quitRequested())
        return 1;
    // Comes before templatePath() looks into the folder, so a template installed now can already
    // be named in this run.
    installMissingTemplates(dataModule.DocDir());
    ReportModule reports(dataModule);

    const QString path = templatePath(options.templateName, dataModule.DocDir());
    if (!QFileInfo::exists(path)) {
        err << QStringLiteral("テンプレート「%1」が見つかりません。").arg(path) << Qt::endl;
        return 1;
    }
    TemplateReadResult read = readTemplateFile(path);
    if (!read.definition) {
        err << QStringLiteral("テンプレート「%1」を読めません: %2").arg(path, read.error.message) << Qt::endl;
        return 1;
    }
    const ReportDefinition &definition = *read.definition;
    // A template without labels counts as one cell a sheet, so only the default start passes. With
    // 12 cells a sheet, --start 12 is cell 11 and is accepted; --start 13 is cell 12 and is
    // refused.
    const int cellsPerSheet = definition.labels ? definition.labels->cellsPerSheet() : 1;
    if (options.startCell >= cellsPerSheet) {
        err << QStringLiteral("--start には 1 から %1 までを指定します（「%2」は1枚に %1 件です）。")
                   .arg(cellsPerSheet)
                   .arg(QFileInfo(path).fileName())
            << Qt::endl;
        return 2;
    }

    // Worked out once and used for both the mourning selection and the sent mark, so a run that
    // passes midnight cannot mix two seasons.
    const int season = options.nengaSeason.value_or(store::seasonOf(QDate::currentDate()));
    if (options.markSent) {
        if (!printsCards(definition)) {
            err << QStringLiteral("--mark-sent は、はがきやラベルのテンプレートでだけ使えます（「%1」は年賀状の記録を印刷します）。")
                       .arg(QFileInfo(path).fileName())
                << Qt::endl;
            return 2;
        }
        // Refused before anything prints, so the run can be repeated whole.
        try {
            dataModule.nengaRecord().requireWritable();
        } catch (const store::StoreError &e) {
            // Line breaks become spaces so that the message stays on one line of err.
            err << QString(e.message()).replace(u'\n', u' ') << Qt::endl;
            return 1;
        }
    }

    // A reference to the data module's own cursor, not a copy. The filter and position set below
    // are what the report sources find when prepareReport() reads them.
    store::Dataset &addresses = dataModule.DBTableJushoroku();
    if (options.record) {
        // A record is found by its number whatever the display mark says.
        if (!addresses.isActive() || !addresses.setFilter(QString(), false) || !addresses.locate(*options.record)) {
            err << QStringLiteral("Counter %1 の住所はありません。").arg(*options.record) << Qt::endl;
            return 1;
        }
    } else if (addresses.isActive()) {
        // As in the window, an address in mourning this season gets no card.
        store::Selection selection = options.selection;
        // The parser leaves the season out of the selection, so it is filled in on a copy before
        // applySelection().
        selection.nendo = season;
        if (!store::applySelection(addresses, selection))
            return 1;
    }
    PrepareOptions prepare;
    prepare.templateFolder = QFileInfo(path).absolutePath();
    // The options choose the rows for templates that read the address table.
    if (definition.mainDataSource == kCurrentRecordSource || definition.mainDataSource == kShownRecordsSource)
        prepare.mainSourceOverride = options.all ? kShownRecordsSource : kCurrentRecordSource;
    // A run over the chosen records leaves out the cards that would go nowhere.
    const QString mainSource = prepare.mainSourceOverride.isEmpty() ? definition.mainDataSource : prepare.mainSourceOverride;
    // Only a run over the shown records asks for empty addresses to be noted; a single record is
    // not checked for them. mainSource falls back to the template's own source when the options
    // did not override it.
    if (mainSource == kShownRecordsSource)
        prepare.noteEmptyAddresses = destinationFields(definition);
    PrepareResult prepared = prepareReport(definition, reports.sources(), prepare);
    if (!prepared.emptyAddresses.empty()) {
        QStringList counters;
        for (const EmptyAddress &empty : prepared.emptyAddresses)
            counters << QString::number(empty.counter);
        // Nobody is there to answer, so the run settles it itself: it lists the Counters on err
        // and goes on without those cards.
        err << emptyAddressQuestion(prepared.emptyAddresses.size())
            << QStringLiteral("除いて印刷します（Counter: %1）。").arg(counters.join(QStringLiteral(", "))) << Qt::endl;
        leaveOut(prepared.report, prepared.emptyAddresses);
    }
    // Counted after leaveOut(), so a run in which every address was empty also ends here, before a
    // file or print job is started. The start cell is passed because it shifts the cards over the
    // pages.
    if (prepared.outcome != PrepareResult::Outcome::Done || prepared.report.pageCount(options.startCell) == 0) {
        err << QStringLiteral("印刷する住所がありません。") << Qt::endl;
        return 1;
    }
    // Only the last suffix is dropped: "card.2.xml" gives the title "card.2".
    prepared.report.title = QFileInfo(path).completeBaseName();
    for (const QString &warning : prepared.warnings)
        err << warning << Qt::endl;

    OutputResult result;
    QString target;
    if (!options.pdfPath.isEmpty()) {
        target = options.pdfPath;
        result = writePdf(prepared.report, options.startCell, reports.fonts(), options.pdfPath);
        if (!result.ok) {
            err << QStringLiteral("PDFファイル「%1」に書き込めません: %2").arg(options.pdfPath, result.error) << Qt::endl;
            return 1;
        }
    } else {
        target = options.printerName;
        // Qt gives a null info for a name it does not know, so this is tested before a QPrinter is
        // made from it.
        const QPrinterInfo info = QPrinterInfo::printerInfo(options.printerName);
        if (info.isNull()) {
            err << QStringLiteral("プリンター「%1」がありません。").arg(options.printerName) << Qt::endl;
            return 1;
        }
        QPrinter printer(info, QPrinter::HighResolution);
        const store::AppSettings settings;
        // The correction is stored under the printer's name and belongs to that device; the PDF
        // branch prints without one.
        const PrinterOffset offset = PrinterOffset::load(settings, options.printerName);
        result = printPages(prepared.report, options.startCell, reports.fonts(), printer, offset.asPoint());
        if (!result.ok) {
            err << result.error << Qt::endl;
            return 1;
        }
    }
    out << QStringLiteral("%1 ページを %2 に出力しました。").arg(result.pages).arg(target) << Qt::endl;
    if (options.markSent) {
        // Taken from the pages that were really output, not from the selection, so addresses left
        // out get no mark. The start cell must be the one used for printing: with 10 cells a sheet
        // and start cell 3, the first page holds 7 addresses, not 10.
        const std::vector<qint64> printed = prepared.report.addressesOnPages(result.firstPage, result.pages, options.startCell);
        try {
            // Failed output has already returned above, so no address is marked for a page that
            // did not come out. The message gives the newly marked number beside the printed one,
            // as some addresses may have had the mark before.
            const int marked = dataModule.nengaRecord().markSent(printed, season);
            out << QStringLiteral("印刷した %1 件に %2年の「出」を付けました（新たに %3 件）。")
                       .arg(printed.size())
                       .arg(season)
                       .arg(marked)
                << Qt::endl;
        } catch (const store::StoreError &e) {
            // The pages are already out at this point, so here exit code 1 does not mean that
            // nothing was printed.
            err << QString(e.message()).replace(u'\n', u' ') << Qt::endl;
            return 1;
        }
    }
    return 0;
}

} // namespace printing

/*
 * Runs an address import from the command line in two stages. The arguments become either a
 * BatchImportOptions or, at the first mistake, a message for the user, with no file touched yet.
 * The run then checks the data folder, opens the book, inspects the source file and hands both to
 * runImport, so a refusal at an earlier step comes before the import has begun. The outcome is an
 * exit code, with the summary and the error messages on separate streams.
 */
#include "batchimport.h"

#include "importerror.h"
#include "importsource.h"
#include "store/dtmjushoroku.h"
#include "store/prompter.h"
#include "store/streamprompter.h"
#include "store/storeerror.h"

#include <QFileInfo>
#include <QTextStream>

namespace importing {

namespace {

QStringList presetKeys()
{
    QStringList keys;
    for (CsvPreset preset : kAllPresets)
        keys << presetKey(preset);
    return keys;
}

} // namespace

bool isImportInvocation(const QStringList &arguments)
{
    return arguments.contains(QStringLiteral("--import"));
}

std::variant<BatchImportOptions, QString> parseImportArguments(const QStringList &arguments)
{
    BatchImportOptions options;
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // Stays bound to the option's name after ++i below has moved on to its value, so the later
        // comparisons still test the option. An option given twice keeps its last value.
        const QString &a = arguments[i];
        if (a == u"--import" || a == u"--mapping" || a == u"--duplicates") {
            if (i + 1 >= arguments.size())
                return QStringLiteral("%1 の後に値がありません。").arg(a);
            const QString value = arguments[++i];
            if (a == u"--import") {
                options.file = value;
            } else if (a == u"--mapping") {
                options.preset = presetForKey(value);
                if (!options.preset)
                    return QStringLiteral("--mapping には %1 のどれかを指定します: %2")
                        .arg(presetKeys().join(QStringLiteral("・")), value);
            } else if (value == u"skip") {
                options.duplicates = DuplicatePolicy::Skip;
            } else if (value == u"add") {
                options.duplicates = DuplicatePolicy::AddAnyway;
            } else if (value == u"update") {
                options.duplicates = DuplicatePolicy::UpdateExisting;
            } else {
                return QStringLiteral("--duplicates には skip・add・update のどれかを指定します: %1").arg(value);
            }
            continue;
        }
        // Options with a value have already continued, so what arrives here is either an unknown
        // option or the data folder.
        if (a.startsWith(QStringLiteral("--")))
            return QStringLiteral("--import と一緒に使えないオプションです: %1").arg(a);
        positional << a;
    }
    if (positional.size() > 1)
        return QStringLiteral("データフォルダーは一つだけ指定できます。");
    if (!positional.isEmpty())
        options.dataDirectory = positional.first();
    return options;
}

int runBatchImport(const BatchImportOptions &options, int photoWidth, QTextStream &out, QTextStream &err)
{
    // An empty name passes on to the book's constructor; a named folder must already exist.
    if (!options.dataDirectory.isEmpty() && !QFileInfo(options.dataDirectory).isDir()) {
        err << QStringLiteral("データフォルダー「%1」がありません。").arg(options.dataDirectory) << Qt::endl;
        return 1;
    }
    // Declared before the book it is handed to, and so destroyed after it.
    store::StreamPrompter prompter(err);
    store::TDtmJushoroku book(prompter, options.dataDirectory);
    if (book.quitRequested())
        return 1;
    try {
        ImportSource source = inspectFile(options.file);
        if (options.preset) {
            if (source.kind != FileKind::Csv) {
                err << QStringLiteral("--mapping はCSVファイルにだけ使えます。") << Qt::endl;
                return 2;
            }
            // Replaces the mapping that came with the inspected source, so a preset named on the
            // command line wins over a remembered one.
            source.mapping = mappingFor(*options.preset, source.header);
        }
        ImportOptions importOptions;
        importOptions.duplicates = options.duplicates;
        importOptions.photoWidth = photoWidth;
        const ImportResult result = runImport(book, source, importOptions);
        out << importSummary(result.counts) << Qt::endl;
        return 0;
    } catch (const ImportError &e) {
        // Line breaks become blanks to keep the message on one line. Both handlers then fall
        // through to the closing message and exit code 1.
        err << QString(e.message()).replace(u'\n', u' ') << Qt::endl;
    } catch (const store::StoreError &e) {
        err << QString(e.message()).replace(u'\n', u' ') << Qt::endl;
    }
    err << QStringLiteral("住所録は変わっていません。") << Qt::endl;
    return 1;
}

} // namespace importing

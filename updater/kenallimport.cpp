#include "kenallimport.h"

#include "kenallrecord.h"
#include "kenallzip.h"
#include "pendingtablefile.h"
#include "textlines.h"
#include "zipaddrswriter.h"

#include "store/cp932.h"
#include "store/sqlitedb.h"
#include "store/storeerror.h"
#include "store/ziptablelayout.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace yorimichi {

namespace {

using store::StoreError;

constexpr int kQuotedLineLength = 30;

QString startOfLine(QStringView line)
{
    if (line.size() <= kQuotedLineLength)
        return line.toString();
    return line.left(kQuotedLineLength).toString() + u'…';
}

QString startOfLine(QByteArrayView bytes)
{
    // Enough bytes for the quoted characters, even if all of them take two.
    return startOfLine(store::cp932::decode(bytes.first(qMin<qsizetype>(bytes.size(), 2 * kQuotedLineLength + 2))));
}

void openKenAllFile(QFile &file)
{
    const QString path = file.fileName();
    const bool isDirectory = QFileInfo(path).isDir();
    if (isDirectory || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        const QString reason = isDirectory ? QStringLiteral("フォルダです") : file.errorString();
        throw StoreError(QStringLiteral("郵便番号データのファイルを開けませんでした: %1 (%2)").arg(path, reason));
    }
}

// Runs f, and turns a failure of the database or the file into one that says
// what was being done; what() builds that text only when it is needed.
template <typename Describe, typename F>
auto withContext(Describe &&what, F &&f) -> decltype(f())
{
    try {
        return f();
    } catch (const StoreError &e) {
        throw StoreError(QStringLiteral("%1 (%2)").arg(what(), e.message()));
    }
}

// Counts the lines for the progress maximum. A file that is empty or does not
// end with a whole line was cut short (or is no KEN_ALL.CSV): it fails here,
// before anything is built.
int countLines(QIODevice &file, const QString &name)
{
    const auto readFailure = [&] { return QStringLiteral("郵便番号データのファイルを読めませんでした: %1").arg(name); };
    int count = 0;
    QString cutLine;
    withContext(readFailure, [&] {
        TextLines lines(file);
        QByteArrayView line;
        while (lines.next(line)) {
            ++count;
            if (!lines.lineEnded())
                cutLine = startOfLine(line);
        }
    });
    if (count == 0)
        throw StoreError(QStringLiteral("郵便番号データのファイルが空です: %1").arg(name));
    if (!cutLine.isNull()) {
        throw StoreError(QStringLiteral("%1 行目 (最後の行) が改行で終わっていません。ファイルが途中で切れているようです: %2")
                             .arg(count)
                             .arg(cutLine));
    }
    if (!file.seek(0))
        throw StoreError(QStringLiteral("%1 (%2)").arg(readFailure(), file.errorString()));
    return count;
}

// Rows of the table a run would replace; 0 when there is none or it cannot be read.
int rowsOfTable(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return 0;
    try {
        store::SqliteDb db(path, false);
        store::SqliteStatement count =
            db.prepare(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(store::zipAddrsLayout().name));
        return count.step() ? int(count.columnInt(0)) : 0;
    } catch (const StoreError &) {
        return 0;
    }
}

bool confirmShrink(store::Prompter &prompter, int rows, int previousRows)
{
    // In whole numbers: rows / previousRows < 90 %.
    if (qint64(rows) * 10 >= qint64(previousRows) * 9)
        return true;
    return prompter.confirmYesNo(
        QStringLiteral("新しいファイルの郵便番号は %1 行で、今の郵便番号テーブル (%2 行) の 9 割に足りません。\n"
                       "ダウンロードが途中で切れたファイルかもしれません。\n"
                       "このファイルで郵便番号テーブルを置き換えてよろしいですか？")
            .arg(rows)
            .arg(previousRows));
}

// The run itself, on a file already opened at its start; csvName names it in messages.
ImportResult importOpened(const QString &tableDirectory, QIODevice &file, const QString &csvName,
                          store::Progress &progress, store::Prompter &prompter)
{
    const QString tableFileName = QString::fromLatin1(store::kZipAddrsFileName);
    const int lineCount = countLines(file, csvName);
    progress.setDone(0);
    progress.setTotal(lineCount);

    PendingTableFile pending(tableDirectory, tableFileName);
    int rows = 0;
    {
        std::optional<ZipAddrsWriter> writer;
        withContext([&] { return QStringLiteral("郵便番号テーブルを作成できませんでした: %1").arg(pending.path()); },
                    [&] { writer.emplace(pending.path()); });

        // Decoded line by line: one decoding of the whole file costs several times more.
        TextLines lines(file);
        QByteArrayView lineBytes;
        std::vector<QStringView> fields;
        QString unquoted;
        int lineNumber = 0;
        while (withContext([&] { return QStringLiteral("郵便番号データのファイルを読めませんでした: %1").arg(csvName); },
                           [&] { return lines.next(lineBytes); })) {
            ++lineNumber;
            const QString line = store::cp932::decode(lineBytes);
            if (const std::optional<QString> problem = kenAllLineProblem(lineBytes, line, fields, unquoted)) {
                throw StoreError(QStringLiteral("%1 行目%2: %3").arg(lineNumber).arg(*problem, startOfLine(line)));
            }
            if (!fields.empty()) {
                withContext(
                    [&] {
                        return QStringLiteral("%1 行目を郵便番号テーブルに書き込めませんでした: %2")
                            .arg(lineNumber)
                            .arg(startOfLine(line));
                    },
                    [&] { writer->append(fields); });
                ++rows;
            }
            if (!progress.advance())
                throw StoreError(QStringLiteral("中止しました。"));
        }
        if (rows == 0)
            throw StoreError(QStringLiteral("郵便番号データのファイルに郵便番号の行がありません: %1").arg(csvName));
        withContext([&] { return QStringLiteral("郵便番号テーブルを保存できませんでした: %1").arg(pending.path()); },
                    [&] { writer->commit(); });
    }
    if (!confirmShrink(prompter, rows, rowsOfTable(pending.targetPath())))
        return {rows, false};
    pending.commit();
    return {rows, true};
}

// The directory is checked, and killed runs' leftovers go, before the file is read.
void prepareTableDirectory(const QString &tableDirectory)
{
    if (tableDirectory.isEmpty() || !QFileInfo(tableDirectory).isDir())
        throw StoreError(QStringLiteral("郵便番号テーブルのディレクトリがありません: %1").arg(tableDirectory));
    PendingTableFile::removeLeftovers(tableDirectory, QString::fromLatin1(store::kZipAddrsFileName));
}

} // namespace

ImportResult importKenAll(const QString &tableDirectory, const QString &csvPath, store::Progress &progress,
                          store::Prompter &prompter)
{
    prepareTableDirectory(tableDirectory);
    QFile file(csvPath);
    openKenAllFile(file);
    return importOpened(tableDirectory, file, csvPath, progress, prompter);
}

ImportResult importKenAllZip(const QString &tableDirectory, const QString &zipPath, store::Progress &progress,
                             store::Prompter &prompter)
{
    prepareTableDirectory(tableDirectory);
    QByteArray csv = unpackKenAll(zipPath);
    QBuffer buffer(&csv);
    buffer.open(QIODevice::ReadOnly);
    return importOpened(tableDirectory, buffer, zipPath + QStringLiteral(" (KEN_ALL.CSV)"), progress, prompter);
}

} // namespace yorimichi

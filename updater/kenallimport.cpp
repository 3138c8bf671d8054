#include "kenallimport.h"

#include "commatext.h"
#include "pendingtablefile.h"
#include "textlines.h"
#include "zipaddrswriter.h"

#include "cp932.h"
#include "storeerror.h"
#include "ziptablelayout.h"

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

QByteArray readKenAllFile(const QString &csvPath)
{
    QFile file(csvPath);
    const bool isDirectory = QFileInfo(csvPath).isDir();
    if (isDirectory || !file.open(QIODevice::ReadOnly)) {
        const QString reason = isDirectory ? QStringLiteral("フォルダです") : file.errorString();
        throw StoreError(QStringLiteral("郵便番号データのファイルを開けませんでした: %1 (%2)").arg(csvPath, reason));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw StoreError(
            QStringLiteral("郵便番号データのファイルを読めませんでした: %1 (%2)").arg(csvPath, file.errorString()));
    }
    return bytes;
}

// Runs f, and turns a failure of the database into one that says what was being
// done; what() builds that text only when it is needed.
template <typename Describe, typename F>
void withContext(Describe &&what, F &&f)
{
    try {
        f();
    } catch (const StoreError &e) {
        throw StoreError(QStringLiteral("%1 (%2)").arg(what(), e.message()));
    }
}

} // namespace

ImportResult importKenAll(const QString &tableDirectory, const QString &csvPath, ProgressSink &progress,
                          store::Prompter &)
{
    if (tableDirectory.isEmpty() || !QFileInfo(tableDirectory).isDir())
        throw StoreError(QStringLiteral("郵便番号テーブルのディレクトリがありません: %1").arg(tableDirectory));

    // Decoded line by line: one decoding of the whole file costs several times more.
    const QByteArray bytes = readKenAllFile(csvPath);
    progress.setPosition(0);
    progress.setMaximum(TextLines::count(bytes));

    PendingTableFile pending(tableDirectory, QString::fromLatin1(store::kZipAddrsFileName));
    int rows = 0;
    {
        std::optional<ZipAddrsWriter> writer;
        withContext([&] { return QStringLiteral("郵便番号テーブルを作成できませんでした: %1").arg(pending.path()); },
                    [&] { writer.emplace(pending.path()); });

        TextLines lines(bytes);
        QByteArrayView lineBytes;
        std::vector<QStringView> fields;
        QString unquoted;
        int lineNumber = 0;
        while (lines.next(lineBytes)) {
            ++lineNumber;
            const QString line = store::cp932::decode(lineBytes);
            splitCommaText(line, fields, unquoted);
            if (!fields.empty()) {
                if (fields.size() < size_t(ZipAddrsWriter::kFieldsNeeded)) {
                    throw StoreError(QStringLiteral("%1 行目の項目が足りません (%2 項目、%3 項目必要): %4")
                                         .arg(lineNumber)
                                         .arg(qsizetype(fields.size()))
                                         .arg(ZipAddrsWriter::kFieldsNeeded)
                                         .arg(startOfLine(line)));
                }
                withContext(
                    [&] {
                        return QStringLiteral("%1 行目を郵便番号テーブルに書き込めませんでした: %2")
                            .arg(lineNumber)
                            .arg(startOfLine(line));
                    },
                    [&] { writer->append(fields); });
                ++rows;
            }
            progress.advance();
        }
        withContext([&] { return QStringLiteral("郵便番号テーブルを保存できませんでした: %1").arg(pending.path()); },
                    [&] { writer->commit(); });
    }
    pending.commit();
    return {rows, true};
}

} // namespace yorimichi

#pragma once

#include "csvmapping.h"
#include "csvreader.h"
#include "importrecord.h"
#include "textencoding.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace importing {

enum class FileKind { Csv, VCard };

// A file to import and how it is read: what the mapping dialog shows and
// lets the user change.
struct ImportSource {
    QString path;
    FileKind kind = FileKind::Csv;
    TextEncoding encoding = TextEncoding::Utf8;
    CsvDelimiter delimiter = CsvDelimiter::Comma;
    QStringList header; // CSV only
    CsvMapping mapping; // CSV only
};

// Looks at a file: its kind (a .vcf name or a BEGIN:VCARD start), encoding,
// separator and header, and the mapping remembered for that header or the
// preset it looks like. Throws ImportError for a file that cannot be read,
// that is no text, or whose header is malformed.
ImportSource inspectFile(const QString &path);
// The same file read again in another encoding or with another separator:
// the header and mapping follow.
ImportSource reinspect(const ImportSource &source, TextEncoding encoding, CsvDelimiter delimiter);

// The first records after the header as they stand, for the mapping dialog.
std::vector<QStringList> firstCsvRows(const ImportSource &source, int count);

// The addresses of a file one at a time, through the mapping for a CSV file.
class RecordStream {
public:
    virtual ~RecordStream() = default;
    // The next address; false at the end. Throws ImportError on malformed input.
    virtual bool next(SourceRecord &record) = 0;
    virtual ValueHandling handling() const = 0;
    // How far through the file, 0 to 1.
    virtual double fraction() const = 0;
};

std::unique_ptr<RecordStream> openRecords(const ImportSource &source);

} // namespace importing

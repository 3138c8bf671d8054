/*
 * Finds out what kind of file is to be imported and opens it as a stream of records. inspectFile()
 * settles encoding, kind, delimiter and mapping into an ImportSource; reinspect() does so again
 * after the encoding or delimiter is changed. firstCsvRows() and openRecords() work from that
 * description and open the file anew by its path, so no open file is shared between the steps.
 */
#include "importsource.h"

#include "importerror.h"
#include "textfile.h"
#include "vcardreader.h"

#include <QFileInfo>

namespace importing {

namespace {

QString headText(const TextFile &file)
{
    StreamDecoder decoder(file.encoding());
    QByteArrayView head = file.head();
    // A byte order mark is not part of the text, and the start of the text is compared with
    // BEGIN:VCARD. The UTF-8 mark has three bytes, the UTF-16 marks two.
    if (head.startsWith("\xEF\xBB\xBF") || head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        head = head.sliced(head.startsWith("\xEF") ? 3 : 2);
    return decoder.decode(head) + decoder.finish();
}

void refuseBinary(const TextFile &file)
{
    if (const std::optional<QString> refusal = binaryRefusal(file.head(), file.encoding()))
        throw ImportError(QStringLiteral("%1 は%2").arg(QFileInfo(file.path()).fileName(), *refusal));
}

// The reader is temporary and takes its buffered text with it, so the file is not left at the
// second record. Code that needs the rows starts again with a fresh TextFile.
QStringList readHeader(TextFile &file, CsvDelimiter delimiter)
{
    CsvReader reader(file, delimiter);
    QStringList header;
    if (!reader.next(header))
        throw ImportError(QStringLiteral("%1 には何も書かれていません。").arg(QFileInfo(file.path()).fileName()));
    return header;
}

// Reads from where the file stands, so it needs a newly opened file with its encoding already set.
// A mapping remembered for this header goes before one worked out from the column names.
void settleCsv(ImportSource &source, TextFile &file)
{
    source.header = readHeader(file, source.delimiter);
    if (const std::optional<CsvMapping> remembered = rememberedMapping(source.header))
        source.mapping = *remembered;
    else
        source.mapping = mappingFor(presetForHeader(source.header), source.header);
}

// Lets the constructors below set the encoding inside the initialiser list, before the reader is
// built on the file.
TextFile &readIn(TextFile &file, TextEncoding encoding)
{
    file.setEncoding(encoding);
    return file;
}

// The reader keeps a reference to m_file, so m_file must be declared before m_reader, and the
// object must not be moved or copied while in use.
class CsvRecords final : public RecordStream {
public:
    explicit CsvRecords(const ImportSource &source)
        : m_file(source.path), m_mapping(source.mapping), m_reader(readIn(m_file, source.encoding), source.delimiter)
    {
        // Consumes the header, which also fixes the column count. The first address therefore
        // carries record number 2.
        QStringList header;
        m_reader.next(header);
    }
    bool next(SourceRecord &record) override
    {
        if (!m_reader.next(m_values))
            return false;
        record = mappedRecord(m_mapping, m_values, m_reader.recordNumber());
        return true;
    }
    ValueHandling handling() const override { return m_mapping.handling(); }
    // An empty file counts as finished, which also avoids dividing by zero. The value follows the
    // reading of the file, which goes by pieces, not the records handed out.
    double fraction() const override { return m_file.size() > 0 ? double(m_file.position()) / double(m_file.size()) : 1.0; }

private:
    TextFile m_file;
    CsvMapping m_mapping;
    CsvReader m_reader;
    QStringList m_values;
};

class VCardRecords final : public RecordStream {
public:
    explicit VCardRecords(const ImportSource &source)
        : m_file(source.path), m_reader(readIn(m_file, source.encoding))
    {
    }
    bool next(SourceRecord &record) override { return m_reader.next(record); }
    ValueHandling handling() const override { return ValueHandling::Normalise; }
    double fraction() const override { return m_file.size() > 0 ? double(m_file.position()) / double(m_file.size()) : 1.0; }

private:
    TextFile m_file;
    VCardReader m_reader;
};

} // namespace

ImportSource inspectFile(const QString &path)
{
    TextFile file(path);
    refuseBinary(file);
    ImportSource source;
    source.path = path;
    source.encoding = file.encoding();
    const QString head = headText(file);
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Either the suffix or the opening text is enough, so a vCard under another file name is still
    // recognised. Everything else is taken as CSV.
    if (suffix == u"vcf" || suffix == u"vcard" || head.trimmed().startsWith(QStringLiteral("BEGIN:VCARD"), Qt::CaseInsensitive)) {
        source.kind = FileKind::VCard;
        return source;
    }
    source.kind = FileKind::Csv;
    source.delimiter = guessDelimiter(head);
    settleCsv(source, file);
    return source;
}

ImportSource reinspect(const ImportSource &source, TextEncoding encoding, CsvDelimiter delimiter)
{
    TextFile file(source.path);
    file.setEncoding(encoding);
    ImportSource changed = source;
    changed.encoding = encoding;
    changed.delimiter = delimiter;
    // Another encoding or delimiter can change the header names, so the mapping is worked out
    // again and the one in the given source is replaced.
    if (source.kind == FileKind::Csv)
        settleCsv(changed, file);
    return changed;
}

std::vector<QStringList> firstCsvRows(const ImportSource &source, int count)
{
    TextFile file(source.path);
    file.setEncoding(source.encoding);
    CsvReader reader(file, source.delimiter);
    std::vector<QStringList> rows;
    QStringList values;
    reader.next(values); // the header
    // The count is tested first, so no record past the wanted rows is read and a malformed one
    // further down does not throw here.
    while (int(rows.size()) < count && reader.next(values))
        rows.push_back(values);
    return rows;
}

std::unique_ptr<RecordStream> openRecords(const ImportSource &source)
{
    if (source.kind == FileKind::VCard)
        return std::make_unique<VCardRecords>(source);
    return std::make_unique<CsvRecords>(source);
}

} // namespace importing

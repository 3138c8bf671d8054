/*
 * Packs the text fields of a record one after another into a single UTF-8 buffer and notes where
 * each lies, so that text() returns a view into it, valid only while this object keeps its buffer.
 */
#include "utf8fields.h"

#include <QStringEncoder>

namespace importing {

namespace {

const QString *textOf(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? static_cast<const QString *>(value.constData()) : nullptr;
}

} // namespace

Utf8Fields::Utf8Fields(const ImportRecord &record)
{
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // An upper bound, summed first because appendToBuffer does not check for room.
    qsizetype space = 0;
    for (const QVariant &value : record.fields) {
        if (const QString *text = textOf(value))
            space += encoder.requiredSpace(text->size());
    }
    m_bytes = QByteArray(space, Qt::Uninitialized);
    char *const begin = m_bytes.data();
    char *out = begin;
    for (size_t i = 0; i < record.fields.size(); ++i) {
        if (const QString *text = textOf(record.fields[i])) {
            char *const end = encoder.appendToBuffer(out, *text);
            // If 東京 comes first it gets {0, 6} and the next text starts at 6; fields without text
            // keep {0, 0}.
            m_spans[i] = {out - begin, end - out};
            out = end;
        }
    }
    m_bytes.truncate(out - begin);
}

QByteArrayView Utf8Fields::text(Target target) const
{
    const Span &span = m_spans[size_t(target)];
    return QByteArrayView(m_bytes.constData() + span.from, span.size);
}

} // namespace importing

#pragma once

#include "importrecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <array>

namespace importing {

// The text fields of an address in UTF-8, the form SQLite stores, in one
// buffer: made where the address is read, so that the one who stores it
// only hands the bytes over.
class Utf8Fields {
public:
    Utf8Fields() = default;
    explicit Utf8Fields(const ImportRecord &record);

    // The field's text; empty where the field holds no text.
    QByteArrayView text(Target target) const;

private:
    struct Span {
        qsizetype from = 0;
        qsizetype size = 0;
    };
    QByteArray m_bytes;
    std::array<Span, kTargetCount> m_spans{};
};

} // namespace importing

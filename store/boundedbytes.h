#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstring>
#include <type_traits>
#include <vector>

namespace store {

// The plain format of files the program keeps for itself: numbers in the
// machine's byte order, texts (UTF-8) and byte strings as a count and their
// bytes, arrays of plain values as a count and their bytes.
class ByteWriter {
public:
    template <typename T>
    void number(T value)
    {
        static_assert(std::is_arithmetic_v<T>);
        m_bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
    }
    void bytes(QByteArrayView bytes)
    {
        number(quint64(bytes.size()));
        m_bytes.append(bytes);
    }
    void text(const QString &text) { bytes(text.toUtf8()); }
    template <typename T>
    void array(const T *values, size_t count)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        number(quint64(count));
        m_bytes.append(reinterpret_cast<const char *>(values), qsizetype(count * sizeof(T)));
    }

    const QByteArray &data() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Reads what ByteWriter wrote from bytes that may be damaged or made to do
// harm: a count is checked against the bytes left before anything is
// allocated for it, and once a read has failed every later one fails too.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView bytes) : m_bytes(bytes) {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_ok && m_at == m_bytes.size(); }

    template <typename T>
    bool number(T &value)
    {
        static_assert(std::is_arithmetic_v<T>);
        const char *at = take(sizeof value);
        if (at)
            std::memcpy(&value, at, sizeof value);
        return at;
    }
    bool bytes(QByteArray &bytes)
    {
        quint64 size = 0;
        if (!count(size, 1))
            return false;
        bytes = QByteArray(take(qsizetype(size)), qsizetype(size));
        return true;
    }
    bool text(QString &text)
    {
        QByteArray utf8;
        if (!bytes(utf8))
            return false;
        text = QString::fromUtf8(utf8);
        return true;
    }
    template <typename T>
    bool array(std::vector<T> &values)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        quint64 size = 0;
        if (!count(size, sizeof(T)))
            return false;
        values.resize(size_t(size));
        if (size > 0)
            std::memcpy(values.data(), take(qsizetype(size * sizeof(T))), size_t(size) * sizeof(T));
        return true;
    }
    // A count of items that take at least itemBytes each: refused when the
    // bytes left could not hold that many.
    bool count(quint64 &count, size_t itemBytes)
    {
        if (!number(count) || count > quint64(m_bytes.size() - m_at) / itemBytes)
            return fail();
        return true;
    }
    bool fail()
    {
        m_ok = false;
        return false;
    }

private:
    const char *take(qsizetype size)
    {
        if (!m_ok || size > m_bytes.size() - m_at) {
            m_ok = false;
            return nullptr;
        }
        const char *at = m_bytes.data() + m_at;
        m_at += size;
        return at;
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_ok = true;
};

} // namespace store

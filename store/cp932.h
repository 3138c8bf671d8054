#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Text as the Japanese Windows code page 932 sees it. The store keeps Unicode,
// but column sizes count CP932 bytes, and files from outside come in CP932.
namespace store::cp932 {

// Bytes one character takes: 1 or 2. A character CP932 cannot encode counts as 2.
int charBytes(char32_t codePoint);

int byteLength(QStringView text);

// The longest leading part of text that fits maxBytes, never splitting a character.
QString cutToBytes(const QString &text, int maxBytes);

// Encodes to CP932; a character it cannot encode becomes "?" and is counted.
QByteArray encode(QStringView text, int *replaced = nullptr);
// The same for text already in UTF-8 (which must be valid), appended to out.
void appendEncodedUtf8(QByteArrayView utf8, QByteArray &out, int *replaced = nullptr);

// Decodes CP932; a byte sequence that is not CP932 becomes U+FFFD.
QString decode(QByteArrayView bytes);

} // namespace store::cp932

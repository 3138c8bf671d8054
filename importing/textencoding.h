#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// The text encodings an imported file may come in, told from its first bytes.
namespace importing {

// Windows-1252 is what western programs (Outlook among them) write their CSV in.
enum class TextEncoding { Utf8, Cp932, Utf16LE, Utf16BE, Windows1252 };

// What the window's encoding box offers, in its order.
inline constexpr TextEncoding kOfferedEncodings[] = {TextEncoding::Utf8, TextEncoding::Cp932, TextEncoding::Utf16LE,
                                                     TextEncoding::Utf16BE, TextEncoding::Windows1252};

QString encodingName(TextEncoding encoding);

struct EncodingGuess {
    TextEncoding encoding = TextEncoding::Utf8;
    int bomBytes = 0; // bytes of a byte-order mark to skip
};

// From the first part of a file: a byte-order mark decides; UTF-16 without one
// shows as zero bytes in every other place; valid UTF-8 (a sequence cut at the
// end of the sample allowed) is UTF-8; anything else is taken for CP932, the
// encoding of Japanese Windows programs, unless it cannot be CP932 at all
// (bytes no CP932 character is made of), when it is Windows-1252.
EncodingGuess guessEncoding(QByteArrayView head);

// The message for a file that holds no text (zero bytes, control characters),
// or nothing when the sample looks like text in that encoding.
std::optional<QString> binaryRefusal(QByteArrayView head, TextEncoding encoding);

// Bytes of one encoding to text, piece by piece: a character split between
// two pieces is completed by the next one.
class StreamDecoder {
public:
    explicit StreamDecoder(TextEncoding encoding);
    QString decode(QByteArrayView bytes);
    // What is left at the end of the input (an incomplete character as U+FFFD).
    QString finish();

private:
    TextEncoding m_encoding;
    QByteArray m_carry;
};

} // namespace importing

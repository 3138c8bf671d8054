#include "kenallrecord.h"

#include "commatext.h"

#include <algorithm>
#include <cstring>

namespace yorimichi {

namespace {

constexpr char16_t kReplacementCharacter = u'\uFFFD';
constexpr qsizetype kQuotedFieldLength = 20;

bool isAsciiDigits(QStringView field, qsizetype count)
{
    return field.size() == count && std::all_of(field.begin(), field.end(), [](QChar c) {
               return c >= u'0' && c <= u'9';
           });
}

QString quoted(QStringView field)
{
    const QString shown =
        field.size() <= kQuotedFieldLength ? field.toString() : field.left(kQuotedFieldLength).toString() + u'…';
    return u'「' + shown + u'」';
}

} // namespace

std::optional<QString> kenAllLineProblem(QByteArrayView bytes, QStringView text, std::vector<QStringView> &fields,
                                         QString &unquoted)
{
    fields.clear();
    // 0x00 never occurs inside a CP932 character, so the bytes tell.
    if (std::memchr(bytes.data(), '\0', size_t(bytes.size())))
        return QStringLiteral("に NUL 文字があります");
    // The decoder puts U+FFFD for bytes that are not CP932, and CP932 has no
    // character of its own that decodes to it.
    if (const qsizetype at = text.indexOf(QChar(kReplacementCharacter)); at >= 0)
        return QStringLiteral("の %1 文字目が CP932 (シフトJIS) の文字ではありません").arg(at + 1);

    splitCommaText(text, fields, unquoted);
    if (fields.empty())
        return std::nullopt;
    const qsizetype count = qsizetype(fields.size());
    if (count != kKenAllFields) {
        // An odd number of quotation marks: a quoted field that the line's end cut.
        if (std::count(bytes.begin(), bytes.end(), '"') % 2 != 0)
            return QStringLiteral("の引用符が閉じていません (%1 項目、%2 項目のはず)。行が途中で切れているようです")
                .arg(count)
                .arg(kKenAllFields);
        if (count < kKenAllFields)
            return QStringLiteral("の項目が足りません (%1 項目、%2 項目必要)").arg(count).arg(kKenAllFields);
        return QStringLiteral("の項目が多すぎます (%1 項目、%2 項目のはず)").arg(count).arg(kKenAllFields);
    }
    if (!isAsciiDigits(fields[0], 5))
        return QStringLiteral("の 1 番目の項目 (地方公共団体コード)%1が 5 桁の数字ではありません").arg(quoted(fields[0]));
    if (!isAsciiDigits(fields[2], 7))
        return QStringLiteral("の 3 番目の項目 (郵便番号)%1が 7 桁の数字ではありません").arg(quoted(fields[2]));
    return std::nullopt;
}

} // namespace yorimichi

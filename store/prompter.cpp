#include "prompter.h"

namespace store {

std::optional<qsizetype> Prompter::chooseFromList(const QString &, const QString &, const QStringList &)
{
    return std::nullopt;
}

QString errorBoxText(const QString &text)
{
    if (text.isEmpty() || text.back().unicode() <= u'.')
        return text;
    // A Japanese sentence already ends in its own full stop.
    static const QString japaneseEnds = QStringLiteral("。．！？");
    if (japaneseEnds.contains(text.back()))
        return text;
    return text + u'.';
}

} // namespace store

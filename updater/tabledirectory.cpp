/*
 * Handles paths purely as text and never looks at the disk, so a result does not show that a
 * directory or file exists.
 */
#include "tabledirectory.h"

namespace yorimichi {

namespace {

bool isBlank(QChar c)
{
    // Compares code units, so the ideographic space U+3000 is kept.
    return c.unicode() <= u' ';
}

char16_t asciiUpper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - u'a' + u'A') : c;
}

} // namespace

QString normaliseTableDirectory(const QString &directory)
{
    QString text = directory;
    text.replace(u'\\', u'/');
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    while (end - begin > 1 && text[end - 1] == u'/')
        --end;
    return text.mid(begin, end - begin);
}

QString defaultTableDirectory(const QString &programDirectory)
{
    QString directory = programDirectory;
    if (!directory.endsWith(u'/'))
        directory += u'/';
    return directory + QStringLiteral("ZipTable");
}

bool isKenAllFileName(QStringView path)
{
    static constexpr QStringView kKenAll = u"KEN_ALL.CSV";
    // Without a "/", lastIndexOf gives -1 and the whole path is the name.
    const QStringView name = path.mid(path.lastIndexOf(u'/') + 1);
    if (name.size() != kKenAll.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (asciiUpper(name[i].unicode()) != kKenAll[i].unicode())
            return false;
    }
    return true;
}

} // namespace yorimichi

#include "commatext.h"

namespace yorimichi {

namespace {

// Control characters and the space separate fields; NUL never reaches here.
bool isBlank(QChar c)
{
    return c.unicode() <= u' ';
}

qsizetype skipBlanks(QStringView line, qsizetype i)
{
    while (i < line.size() && isBlank(line[i]))
        ++i;
    return i;
}

// Reads a quoted field that starts just after its opening mark. Returns the
// position right after the closing mark, or the end of the line without one.
qsizetype readQuoted(QStringView line, qsizetype i, QStringView &field, QString &unquoted)
{
    qsizetype quote = line.indexOf(u'"', i);
    // The usual case: no doubled mark, so the field is a plain part of the line.
    if (quote < 0) {
        field = line.sliced(i);
        return line.size();
    }
    if (quote + 1 >= line.size() || line[quote + 1] != u'"') {
        field = line.sliced(i, quote - i);
        return quote + 1;
    }
    const qsizetype start = unquoted.size();
    for (;;) {
        if (quote < 0) {
            unquoted += line.sliced(i);
            i = line.size();
            break;
        }
        unquoted += line.sliced(i, quote - i);
        if (quote + 1 < line.size() && line[quote + 1] == u'"') {
            unquoted += u'"';
            i = quote + 2;
            quote = line.indexOf(u'"', i);
        } else {
            i = quote + 1;
            break;
        }
    }
    field = QStringView(unquoted).sliced(start);
    return i;
}

} // namespace

void splitCommaText(QStringView line, std::vector<QStringView> &fields, QString &unquoted)
{
    fields.clear();
    unquoted.resize(0); // keeps its room, unlike clear()
    const qsizetype nul = line.indexOf(QChar(u'\0'));
    if (nul >= 0)
        line = line.first(nul);
    // Unquoted text is never longer than the line; with room for all of it
    // reserved up front, it never moves while fields view it.
    unquoted.reserve(line.size());

    qsizetype i = skipBlanks(line, 0);
    while (i < line.size()) {
        QStringView field;
        if (line[i] == u'"') {
            i = readQuoted(line, i + 1, field, unquoted);
        } else {
            const qsizetype start = i;
            while (i < line.size() && line[i] != u',' && !isBlank(line[i]))
                ++i;
            field = line.sliced(start, i - start);
        }
        fields.push_back(field);

        i = skipBlanks(line, i);
        if (i < line.size() && line[i] == u',') {
            if (i == line.size() - 1)
                fields.push_back(QStringView());
            i = skipBlanks(line, i + 1);
        }
    }
}

QStringList splitCommaText(QStringView line)
{
    std::vector<QStringView> views;
    QString unquoted;
    splitCommaText(line, views, unquoted);
    QStringList fields;
    fields.reserve(qsizetype(views.size()));
    for (QStringView view : views)
        fields.append(view.toString());
    return fields;
}

} // namespace yorimichi

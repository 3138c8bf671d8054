#include "townarea.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace texttools {

namespace {

constexpr char16_t kOpen = u'（';
constexpr char16_t kClose = u'）';

bool leavesBracketOpen(QStringView text)
{
    int depth = 0;
    for (QChar c : text) {
        if (c == kOpen)
            ++depth;
        else if (c == kClose && depth > 0)
            --depth;
    }
    return depth > 0;
}

// A line that closes a bracket it never opened is the rest of a note.
bool closesUnopened(QStringView text)
{
    for (QChar c : text) {
        if (c == kOpen)
            return false;
        if (c == kClose)
            return true;
    }
    return false;
}

bool continuesTownArea(const PostalRow &open, qint64 lastCounter, const PostalRow &row)
{
    if (row.counter != lastCounter + 1 || row.zipCode != open.zipCode || row.prefecture != open.prefecture
        || row.city != open.city)
        return false;
    return (leavesBracketOpen(open.townArea) && !row.townArea.contains(kOpen)) || closesUnopened(row.townArea);
}

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'０' && u <= u'９')
        return u - u'０';
    return -1;
}

// A whole number of one or more digits, half- or full-width; -1 otherwise.
int wholeNumber(QStringView text)
{
    if (text.isEmpty() || text.size() > 6)
        return -1;
    int value = 0;
    for (QChar c : text) {
        const int d = digitValue(c);
        if (d < 0)
            return -1;
        value = value * 10 + d;
    }
    return value;
}

QString fullWidthNumber(int value)
{
    QString text = QString::number(value);
    for (QChar &c : text)
        c = QChar(char16_t(c.unicode() - u'0' + u'０'));
    return text;
}

// A note that is nothing but 丁目 numbers: "１～１９丁目", "８丁目", "１、２丁目".
QList<ChomeRange> chomeLimit(QStringView note)
{
    if (!note.endsWith(u"丁目"))
        return {};
    QList<ChomeRange> ranges;
    for (QStringView part : note.chopped(2).split(u'、')) {
        const qsizetype dash = part.indexOf(u'～');
        const int first = wholeNumber(dash < 0 ? part : part.left(dash));
        const int last = dash < 0 ? first : wholeNumber(part.mid(dash + 1));
        if (first < 0 || last < first)
            return {};
        ranges.append({first, last});
    }
    return ranges;
}

// "越中畑６４地割" as name 越中畑, number 64, word 地割; "第１５地割" as an
// ordinal without a name.
struct NumberedName {
    QString name;
    bool ordinal = false;
    int number = -1;
    QString word;
};

NumberedName splitNumbered(QStringView text)
{
    NumberedName n;
    qsizetype start = 0;
    while (start < text.size() && digitValue(text[start]) < 0)
        ++start;
    qsizetype end = start;
    while (end < text.size() && digitValue(text[end]) >= 0)
        ++end;
    QStringView name = text.left(start);
    if (name.endsWith(u'第')) {
        n.ordinal = true;
        name.chop(1);
    }
    n.name = name.toString();
    n.number = wholeNumber(text.mid(start, end - start));
    n.word = text.mid(end).toString();
    return n;
}

QStringList expandRange(QStringView item)
{
    const qsizetype tilde = item.indexOf(u'～');
    if (tilde < 0)
        return {item.toString()};
    const NumberedName from = splitNumbered(item.left(tilde));
    const NumberedName to = splitNumbered(item.mid(tilde + 1));
    const bool enumerable = from.number >= 0 && to.number >= from.number && to.number - from.number < 100
                            && !from.word.isEmpty() && from.word == to.word && from.ordinal == to.ordinal
                            && (to.name.isEmpty() || to.name == from.name);
    if (!enumerable)
        return {from.name};
    QStringList names;
    const QString prefix = from.ordinal ? from.name + u'第' : from.name;
    for (int k = from.number; k <= to.number; ++k)
        names << prefix + fullWidthNumber(k) + from.word;
    return names;
}

// X is the city itself, with or without the 郡 it lies in.
bool isOwnName(QStringView city, QStringView x)
{
    if (x.isEmpty())
        return false;
    if (city == x)
        return true;
    return city.endsWith(x) && city.chopped(x.size()).endsWith(u'郡');
}

} // namespace

std::optional<PostalRow> SplitTownAreaJoiner::add(PostalRow row)
{
    if (m_pending && continuesTownArea(*m_pending, m_lastCounter, row)) {
        QString &townArea = m_pending->townArea;
        // The column cut the opening bracket off the line before.
        if (!leavesBracketOpen(townArea))
            townArea += kOpen;
        townArea += row.townArea;
        m_lastCounter = row.counter;
        return std::nullopt;
    }
    m_lastCounter = row.counter;
    std::optional<PostalRow> done = std::move(m_pending);
    m_pending = std::move(row);
    return done;
}

std::optional<PostalRow> SplitTownAreaJoiner::finish()
{
    return std::exchange(m_pending, std::nullopt);
}

std::vector<PostalRow> joinSplitTownAreas(std::vector<PostalRow> rows)
{
    std::vector<PostalRow> joined;
    joined.reserve(rows.size());
    SplitTownAreaJoiner joiner;
    for (PostalRow &row : rows) {
        if (std::optional<PostalRow> done = joiner.add(std::move(row)))
            joined.push_back(std::move(*done));
    }
    if (std::optional<PostalRow> done = joiner.finish())
        joined.push_back(std::move(*done));
    return joined;
}

bool isPlainTownName(QStringView townArea)
{
    static constexpr std::u16string_view kMarks = u"（）、～";
    const bool marked = std::any_of(townArea.cbegin(), townArea.cend(),
                                    [](QChar c) { return kMarks.find(c.unicode()) != std::u16string_view::npos; });
    return !marked && !townArea.endsWith(u"場合") && !townArea.endsWith(u"一円");
}

QList<TownPlace> townPlaces(QStringView city, QStringView townArea)
{
    // Most town areas are a plain name.
    if (isPlainTownName(townArea))
        return {TownPlace{townArea.toString(), {}}};

    QString base;
    QString note;
    QStringList notes;
    int depth = 0;
    for (QChar c : townArea) {
        if (c == kOpen && depth++ == 0) {
            note.clear();
            continue;
        }
        if (c == kClose) {
            if (depth == 0) { // the end of a note whose start is on an earlier line
                base.clear();
                continue;
            }
            if (--depth == 0) {
                notes << note;
                continue;
            }
        }
        (depth > 0 ? note : base) += c;
    }
    if (depth > 0)
        notes << note;

    if (base == u"以下に掲載がない場合")
        return {TownPlace{}};
    if (base.endsWith(u"番地がくる場合")) {
        const qsizetype next = base.indexOf(u"の次に");
        const QString x = next > 0 ? base.left(next) : QString();
        return {TownPlace{isOwnName(city, x) ? QString() : x, {}}};
    }
    if (base.size() > 2 && base.endsWith(u"一円") && isOwnName(city, QStringView(base).chopped(2)))
        return {TownPlace{}};

    const QList<ChomeRange> chome = notes.size() == 1 ? chomeLimit(notes.front()) : QList<ChomeRange>();
    QList<TownPlace> places;
    for (QStringView item : QStringView(base).split(u'、', Qt::SkipEmptyParts)) {
        for (const QString &name : expandRange(item))
            places.append({name, chome});
    }
    if (places.isEmpty())
        places.append({QString(), chome});
    return places;
}

QStringList cleanTownArea(QStringView city, QStringView townArea)
{
    QStringList names;
    for (const TownPlace &place : townPlaces(city, townArea)) {
        if (!names.contains(place.town))
            names << place.town;
    }
    return names;
}

} // namespace texttools

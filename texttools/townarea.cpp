/*
 * Turns stored town-area text into the names written on an envelope, in two stages. Rows first go
 * in table order through a joiner that holds one row back and glues bracket continuations onto it;
 * a second slot keeps the row it gives out, and finish() must follow the last row. The joined text
 * then goes to townPlaces(), which separates bracket notes from the text outside them, recognises
 * remarks about the whole city and expands lists and numbered ranges. The joiner compares UTF-8
 * bytes, townPlaces() UTF-16 characters.
 */
#include "townarea.h"

#include "hanzenmark.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace texttools {

namespace {

constexpr char16_t kOpen = u'（';
constexpr char16_t kClose = u'）';

// The joiner works on the stored UTF-8, where a bracket is its three bytes:
// no other character's bytes hold them.
using Utf8 = std::u8string_view;
constexpr Utf8 kOpenUtf8 = u8"（";
constexpr Utf8 kCloseUtf8 = u8"）";

Utf8 utf8(QByteArrayView bytes)
{
    return Utf8(reinterpret_cast<const char8_t *>(bytes.data()), size_t(bytes.size()));
}

Utf8 utf8(const std::string &bytes)
{
    return Utf8(reinterpret_cast<const char8_t *>(bytes.data()), bytes.size());
}

// A closing bracket at depth zero is not counted, so it cannot cancel a later opening one: "）（"
// ends at depth 1 and counts as open.
bool leavesBracketOpen(Utf8 text)
{
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i).starts_with(kOpenUtf8))
            ++depth;
        else if (text.substr(i).starts_with(kCloseUtf8) && depth > 0)
            --depth;
    }
    return depth > 0;
}

// A line that closes a bracket it never opened is the rest of a note.
bool closesUnopened(Utf8 text)
{
    const size_t open = text.find(kOpenUtf8);
    const size_t close = text.find(kCloseUtf8);
    // Without an opening bracket open is npos, the largest size_t, so a closing bracket that was
    // found lies before it.
    return close != Utf8::npos && close < open;
}

bool continuesTownArea(Utf8 openTownArea, const PostalRowUtf8 &open, qint64 lastCounter, const PostalRowUtf8 &row)
{
    // lastCounter is the counter of the last line joined, while open.counter stays that of the
    // first, so a third line is compared with the second.
    if (row.counter != lastCounter + 1 || row.zipCode != open.zipCode || row.prefecture != open.prefecture
        || row.city != open.city)
        return false;
    const Utf8 townArea = utf8(row.townArea);
    // A line such as "Ａ）（Ｂ" opens a bracket of its own and so fails the first test, but it still
    // joins through the second.
    return (leavesBracketOpen(openTownArea) && townArea.find(kOpenUtf8) == Utf8::npos) || closesUnopened(townArea);
}

// A whole number of one or more digits, half- or full-width; -1 otherwise.
int wholeNumber(QStringView text)
{
    // Six digits at most keep the value below 1,000,000, so the int cannot overflow.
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
    // value must not be negative, as a minus sign would be shifted like a digit. 12 becomes "１２".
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
    // "１、３～５丁目" gives {1,1} and {3,5}. One part that is not a number rejects the whole note: in
    // "１丁目、２丁目" the first part still carries its 丁目, so there is no limit.
    for (QStringView part : note.chopped(2).split(u'、')) {
        const qsizetype dash = part.indexOf(u'～');
        const int first = wholeNumber(dash < 0 ? part : part.left(dash));
        const int last = dash < 0 ? first : wholeNumber(part.mid(dash + 1));
        // An unreadable end is -1 and therefore below first, so the second test catches it along
        // with a range that runs backwards.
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

// Cuts at the first run of digits. Text without digits becomes all name, with an empty word and
// the number -1, which expandRange() takes as not countable.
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
    // The far end may leave out the name but not the word: "越中畑６４地割～６６地割" gives the three names
    // from 越中畑６４地割 to 越中畑６６地割. The difference limit keeps one item to 100 names at most.
    const bool enumerable = from.number >= 0 && to.number >= from.number && to.number - from.number < 100
                            && !from.word.isEmpty() && from.word == to.word && from.ordinal == to.ordinal
                            && (to.name.isEmpty() || to.name == from.name);
    // The name is empty when the item starts with its number, as in "１～３"; the place then stands
    // for the city itself.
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
    // For the city 岩手郡雫石町, x = 雫石町 leaves 岩手郡 and matches. A shared ending alone is not enough:
    // 大阪市 in 東大阪市 leaves 東.
    return city.endsWith(x) && city.chopped(x.size()).endsWith(u'郡');
}

} // namespace

void SplitTownAreaJoiner::HeldRow::assign(const PostalRowUtf8 &row)
{
    const auto copy = [](std::string &to, QByteArrayView from) { to.assign(from.data(), size_t(from.size())); };
    held = true;
    counter = row.counter;
    copy(zipCode, row.zipCode);
    copy(prefecture, row.prefecture);
    copy(city, row.city);
    copy(townArea, row.townArea);
}

// The views point into this slot's strings, so assigning to the slot or appending to its town area
// makes them stale.
PostalRowUtf8 SplitTownAreaJoiner::HeldRow::view() const
{
    return {counter, QByteArrayView(zipCode), QByteArrayView(prefecture), QByteArrayView(city),
            QByteArrayView(townArea)};
}

bool SplitTownAreaJoiner::add(const PostalRowUtf8 &row)
{
    HeldRow &pending = m_rows[m_pending];
    if (pending.held && continuesTownArea(utf8(pending.townArea), pending.view(), m_lastCounter, row)) {
        // The column cut the opening bracket off the line before.
        if (!leavesBracketOpen(utf8(pending.townArea)))
            pending.townArea.append(reinterpret_cast<const char *>(kOpenUtf8.data()), kOpenUtf8.size());
        pending.townArea.append(row.townArea.data(), size_t(row.townArea.size()));
        m_lastCounter = row.counter;
        return false;
    }
    m_lastCounter = row.counter;
    // The new row overwrites the slot completed() showed until now, and the old pending row
    // becomes the completed one. The reference pending still names that old slot after the index
    // has moved. For the very first row it held nothing, so the result is false.
    m_pending = 1 - m_pending;
    m_rows[m_pending].assign(row);
    return std::exchange(pending.held, false);
}

bool SplitTownAreaJoiner::finish()
{
    HeldRow &pending = m_rows[m_pending];
    // The slots change places even when nothing was held, so completed() has a meaning only after
    // a true result. A second call returns false, because the other slot's flag was cleared when
    // its row was given out.
    m_pending = 1 - m_pending;
    return std::exchange(pending.held, false);
}

std::vector<PostalRow> joinSplitTownAreas(std::vector<PostalRow> rows)
{
    std::vector<PostalRow> joined;
    joined.reserve(rows.size());
    SplitTownAreaJoiner joiner;
    const auto takeCompleted = [&] {
        const PostalRowUtf8 row = joiner.completed();
        joined.push_back({row.counter, QString::fromUtf8(row.zipCode), QString::fromUtf8(row.prefecture),
                          QString::fromUtf8(row.city), QString::fromUtf8(row.townArea)});
    };
    for (const PostalRow &row : rows) {
        // add() takes only views, so these byte arrays have to be named and live until it returns.
        const QByteArray zipCode = row.zipCode.toUtf8();
        const QByteArray prefecture = row.prefecture.toUtf8();
        const QByteArray city = row.city.toUtf8();
        const QByteArray townArea = row.townArea.toUtf8();
        if (joiner.add({row.counter, zipCode, prefecture, city, townArea}))
            takeCompleted();
    }
    if (joiner.finish())
        takeCompleted();
    return joined;
}

bool isPlainTownName(QStringView townArea)
{
    static constexpr std::u16string_view kMarks = u"（）、～";
    const bool marked = std::any_of(townArea.cbegin(), townArea.cend(),
                                    [](QChar c) { return kMarks.find(c.unicode()) != std::u16string_view::npos; });
    // This test is stricter than townPlaces(): a town ending in 一円 fails here, yet may still come
    // out of townPlaces() unchanged.
    return !marked && !townArea.endsWith(u"場合") && !townArea.endsWith(u"一円");
}

bool isPlainTownNameUtf8(QByteArrayView townArea)
{
    // The marks and endings must stay the same as in isPlainTownName(), or the two tests would
    // disagree on the same row.
    static constexpr Utf8 kMarks[] = {u8"（", u8"）", u8"、", u8"～"};
    const Utf8 text = utf8(townArea);
    const bool marked =
        std::any_of(std::cbegin(kMarks), std::cend(kMarks), [&](Utf8 mark) { return text.find(mark) != Utf8::npos; });
    return !marked && !text.ends_with(u8"場合") && !text.ends_with(u8"一円");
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
        // Only the outermost bracket starts a note; inner ones are counted and stay in its text.
        // "Ａ（Ｂ（Ｃ）Ｄ）" gives the base Ａ and the note "Ｂ（Ｃ）Ｄ".
        if (c == kOpen && depth++ == 0) {
            note.clear();
            continue;
        }
        if (c == kClose) {
            if (depth == 0) { // the end of a note whose start is on an earlier line
                // What was gathered outside brackets was the text of that note: "Ｂ）Ａ" leaves Ａ.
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
    // An unclosed note still counts, so "Ａ（１～３丁目" gets its limit.
    if (depth > 0)
        notes << note;

    if (base == u"以下に掲載がない場合")
        return {TownPlace{}};
    // "Xの次に番地がくる場合", "Xの次に６６４番地以降がくる場合": a remark on how
    // the house numbers of X are written, never part of an address.
    if (base.endsWith(u"がくる場合") && base.indexOf(u"の次に") > 0) {
        const qsizetype next = base.indexOf(u"の次に");
        const QString x = base.left(next);
        return {TownPlace{isOwnName(city, x) ? QString() : x, {}}};
    }
    if (base.size() > 2 && base.endsWith(u"一円") && isOwnName(city, QStringView(base).chopped(2)))
        return {TownPlace{}};

    // The limit goes to each place of the list: "Ａ、Ｂ（１～３丁目）" limits both Ａ and Ｂ to 1 to 3. With
    // two or more notes there is no limit.
    const QList<ChomeRange> chome = notes.size() == 1 ? chomeLimit(notes.front()) : QList<ChomeRange>();
    QList<TownPlace> places;
    for (QStringView item : QStringView(base).split(u'、', Qt::SkipEmptyParts)) {
        for (const QString &name : expandRange(item))
            places.append({name, chome});
    }
    // A text that is only a note, such as "（１丁目）", leaves nothing to split, so the city itself
    // takes the limit.
    if (places.isEmpty())
        places.append({QString(), chome});
    return places;
}

QStringList cleanTownArea(QStringView city, QStringView townArea)
{
    QStringList names;
    for (const TownPlace &place : townPlaces(city, townArea)) {
        // Different items can end in one name: "Ａ１～３、Ａ" gives Ａ twice.
        if (!names.contains(place.town))
            names << place.town;
    }
    return names;
}

} // namespace texttools

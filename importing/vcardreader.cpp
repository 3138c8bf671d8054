/*
 * Turns a vCard file into address records, one card for each call of next. Bytes flow through
 * layers: fill tops up the buffer, physicalLine cuts lines from it, logicalLine joins folded ones,
 * and parseProperty splits a joined line into name, parameters and value. next decodes each value
 * and collects it in a Card, and settle maps the finished Card to the record's targets. The layers
 * share the buffer, its position and one line read ahead, so lines must be taken in order and
 * views into the buffer are short-lived. Malformed cards end in an ImportError.
 */
#include "vcardreader.h"

#include "contactkind.h"
#include "importerror.h"
#include "textfile.h"
#include "store/cp932.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace importing {

namespace {

// Together with the limit on a line's length this bounds what one card can hold in memory. Values
// past the fourth are dropped without being looked at.
constexpr size_t kMaxPhotosPerCard = 4;

bool startsWithFold(QByteArrayView line)
{
    return !line.isEmpty() && (line[0] == ' ' || line[0] == '\t');
}

// The part of a content line before its value: "item1.ADR;TYPE=HOME".
qsizetype valueColon(QByteArrayView line)
{
    // A quoted parameter may hold a colon itself: in ADR;LABEL="a:b":;;x the second colon outside
    // the quotes' reach is the one returned. A quote left open hides all later colons, and the
    // result is -1.
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return i;
    }
    return -1;
}

// Asked of a line's first physical part, before it is unfolded, because the answer decides how the
// following lines are joined. The word is looked for anywhere before the value, so both
// ENCODING=QUOTED-PRINTABLE and the bare word match.
bool isQuotedPrintableLine(QByteArrayView line)
{
    const qsizetype colon = valueColon(line);
    if (colon <= 0)
        return false;
    const QByteArrayView head = line.first(colon);
    constexpr QByteArrayView kWord = "QUOTED-PRINTABLE";
    // Folds only the line's side of the comparison, so kWord must stay in upper case. No copy is
    // made, as this runs for every logical line.
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    return std::search(head.begin(), head.end(), kWord.begin(), kWord.end(),
                       [&](char a, char b) { return upper(a) == b; }) != head.end();
}

// One content line taken apart. The names and parameters are copies, but value is not: it must be
// used or copied before the line's buffer is changed.
struct Property {
    QByteArray group;
    QByteArray name;
    QByteArrayList types; // upper case
    QByteArray encoding;  // upper case
    QByteArray charset;   // upper case
    QString sortAs;
    QByteArrayView value; // within the line it was parsed from
};

// The parts between separators outside double quotes, as views of the text.
std::vector<QByteArrayView> splitOutsideQuotes(QByteArrayView text, char separator)
{
    std::vector<QByteArrayView> parts;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == separator && !quoted) {
            parts.push_back(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    // The last part is added even when empty, so the result has at least one element and callers
    // may take front() unchecked.
    parts.push_back(text.sliced(start));
    return parts;
}

// Strips one pair of quotes, and only when both ends have one; a lone quote stays part of the
// text.
QByteArray unquoted(QByteArray text)
{
    if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"'))
        return text.mid(1, text.size() - 2);
    return text;
}

// The line must outlive the property: its value is a view of it.
std::optional<Property> parseProperty(const QByteArray &line)
{
    const qsizetype colon = valueColon(line);
    // No colon, or nothing before it, means there is no property name; next passes over such a
    // line, blank lines included.
    if (colon <= 0)
        return std::nullopt;
    Property p;
    p.value = QByteArrayView(line).sliced(colon + 1);
    const std::vector<QByteArrayView> head = splitOutsideQuotes(QByteArrayView(line).first(colon), ';');
    QByteArray name = head.front().trimmed().toByteArray();
    // "item1.ADR" gives group "item1" and name "ADR". The group is lowered here so that a label
    // and the property it belongs to meet under one key whatever their case.
    if (const qsizetype dot = name.indexOf('.'); dot >= 0) {
        p.group = name.left(dot).toLower();
        name = name.mid(dot + 1);
    }
    p.name = name.toUpper();
    for (size_t i = 1; i < head.size(); ++i) {
        const QByteArray param = head[i].toByteArray();
        const qsizetype eq = param.indexOf('=');
        // vCard 2.1 writes bare parameters, as in TEL;WORK;FAX. They count as types unless the
        // word is one of the encodings tested below.
        const QByteArray key = (eq < 0 ? QByteArray("TYPE") : param.left(eq).trimmed().toUpper());
        const QByteArray value = unquoted(eq < 0 ? param.trimmed() : param.mid(eq + 1).trimmed());
        const QByteArray upper = value.toUpper();
        if (eq < 0 && (upper == "QUOTED-PRINTABLE" || upper == "BASE64" || upper == "B" || upper == "8BIT")) {
            p.encoding = upper;
        } else if (key == "ENCODING") {
            p.encoding = upper;
        } else if (key == "CHARSET") {
            p.charset = upper;
        } else if (key == "SORT-AS") {
            p.sortAs = QString::fromUtf8(value);
        } else if (key == "TYPE") {
            // Types add up over repeated parameters and comma lists: TYPE="home,work" and
            // TYPE=home;TYPE=work both give HOME and WORK.
            for (const QByteArray &type : upper.split(','))
                p.types << type.trimmed();
        }
    }
    return p;
}

// -1 for anything that is not a hex digit, which quotedPrintable takes as a broken escape.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Undoes =XX escapes into raw bytes, whose charset is still to be applied: "=E6=97=A5" becomes the
// three UTF-8 bytes of 日. Nothing is returned when an escape is cut short or not hex, and next
// turns that into an error.
std::optional<QByteArray> quotedPrintable(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out += text[i];
            continue;
        }
        // A soft break left inside (writers that fold and break both).
        if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')) {
            ++i;
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            continue;
        }
        if (i + 1 == text.size())
            break; // a soft break closing the value
        const int high = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        out += char(high * 16 + low);
        // Passes the two hex digits; the loop's own step passes the equals sign.
        i += 2;
    }
    return out;
}

// A charset named by the property wins over any guess. An unknown name is treated like none and
// falls through to the guess at the end.
QString decodedText(QByteArrayView bytes, const QByteArray &charset, bool cp932Default)
{
    if (charset == "SHIFT_JIS" || charset == "SJIS" || charset == "CP932" || charset == "WINDOWS-31J" ||
        charset == "MS932" || charset == "X-SJIS")
        return store::cp932::decode(bytes);
    if (charset == "UTF-8")
        return QString::fromUtf8(bytes);
    if (charset == "ISO-8859-1" || charset == "US-ASCII")
        return QString::fromLatin1(bytes);
    // In a file taken for CP932 the UTF-8 test is skipped, since short CP932 text can also be
    // valid UTF-8: the bytes C2 B1 are ﾂｱ in one and ± in the other.
    if (!cp932Default && bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    return store::cp932::decode(bytes);
}

// Components split at unescaped semicolons, escapes undone.
QStringList components(const QString &text)
{
    // Without a backslash a plain split gives the same parts. Otherwise splitting and unescaping
    // must share one pass: "a\;b;c" is "a;b" and "c", and unescaping first would make three parts
    // of it.
    if (!text.contains(u'\\'))
        return text.split(u';');
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The escaped character is consumed here, so it can't act as a separator. A backslash at
        // the very end has nothing to escape and is kept.
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar e = text[++i];
            current += (e == u'n' || e == u'N') ? QChar(u'\n') : e;
        } else if (c == u';') {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current;
    return parts;
}

// The same escapes as in components, for properties whose value is one text and whose semicolons
// are ordinary characters.
QString unescaped(const QString &text)
{
    if (!text.contains(u'\\'))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar e = text[++i];
            out += (e == u'n' || e == u'N') ? QChar(u'\n') : e;
        } else {
            out += text[i];
        }
    }
    return out;
}

// An index past the end gives an empty string, so callers need not check how many components a
// writer supplied.
QString part(const QStringList &parts, int index)
{
    return parts.value(index).trimmed();
}

enum class Slot { Home, Work, Other };

// What an Apple or Google item group's label says of its property.
Slot slotOfLabel(const QString &label)
{
    switch (contactKind(label).place) {
    case KindPlace::Work:
        return Slot::Work;
    case KindPlace::Home:
        return Slot::Home;
    case KindPlace::Unsaid:
        return Slot::Other;
    }
    return Slot::Other;
}

// A card's values while it is read; what goes where is settled at its end.
struct Card {
    QString family, given, formatted;
    QString phoneticFamily, phoneticGiven, sortFamily, sortGiven, soundFamily, soundGiven, sortString;
    QString company, department1, department2, companyReading, title, birthday;
    QStringList notes;
    struct Address {
        QStringList parts;
        QByteArrayList types;
        QByteArray group;
    };
    std::vector<Address> addresses;
    struct Phone {
        QString number;
        QByteArrayList types;
        QByteArray group;
    };
    std::vector<Phone> phones;
    QStringList emails;
    QHash<QByteArray, QString> labels; // item group → X-ABLabel
    std::vector<EncodedPhoto> photos;
};

// Explicit types outrank the group's label, and WORK outranks HOME when a property carries both.
// Needs the complete labels, so it is called only from settle.
Slot slotOf(const QByteArrayList &types, const QByteArray &group, const Card &card)
{
    if (types.contains("WORK"))
        return Slot::Work;
    if (types.contains("HOME"))
        return Slot::Home;
    if (!group.isEmpty() && card.labels.contains(group))
        return slotOfLabel(card.labels.value(group));
    return Slot::Other;
}

// Adds five values in a fixed order, empty ones included, unlike the add of settle. The country
// component is not carried over.
void addAddress(SourceRecord &record, const QStringList &parts, Place place)
{
    // post office box; extended; street; locality; region; postal code; country
    const QString street = part(parts, 2);
    // A street of several lines is split at the first break: "1-2-3\nA Building\n5F" gives the
    // town "1-2-3" and the building "A Building 5F", since simplified turns the remaining breaks
    // into spaces.
    const QString town = street.section(u'\n', 0, 0).trimmed();
    QStringList building;
    if (street.contains(u'\n'))
        building << street.section(u'\n', 1).simplified();
    building << part(parts, 1) << part(parts, 0);
    // Absent components would otherwise leave stray spaces in the joined building.
    building.removeAll(QString());
    const auto add = [&](AddressPart addressPart, const QString &value) {
        // The result of addressTarget is dereferenced unchecked, so each place passed here must
        // have a target for all five parts.
        record.values.emplace_back(*addressTarget({place, addressPart}), value);
    };
    add(AddressPart::PostalCode, part(parts, 5));
    add(AddressPart::Prefecture, part(parts, 4));
    add(AddressPart::City, part(parts, 3));
    add(AddressPart::Town, town);
    add(AddressPart::Building, building.join(u' '));
}

// Turns the collected card into target and value pairs. The order matters for the addresses: home,
// then work, then the others, each of these behind its own marker. The card is not const because
// its photos are moved out at the end.
void settle(Card &card, SourceRecord &record)
{
    auto add = [&](Target target, const QString &value) {
        if (!value.isEmpty())
            record.values.emplace_back(target, value);
    };
    // The formatted name is used only when N gave neither part, so a record never holds the name
    // in both forms.
    if (!card.family.isEmpty() || !card.given.isEmpty()) {
        add(Target::LastName, card.family);
        add(Target::FirstName, card.given);
    } else {
        add(Target::Simei, card.formatted);
    }
    // The readings, the most explicit first.
    const std::pair<QString, QString> readings[] = {{card.phoneticFamily, card.phoneticGiven},
                                                    {card.sortFamily, card.sortGiven},
                                                    {card.soundFamily, card.soundGiven}};
    bool read = false;
    // The first source with either half filled supplies both, so a family reading from one
    // property is never paired with a given reading from another. SORT-STRING, a single unsplit
    // text, is the last resort.
    for (const auto &[family, given] : readings) {
        if (family.isEmpty() && given.isEmpty())
            continue;
        add(Target::LastNameReading, family);
        add(Target::FirstNameReading, given);
        read = true;
        break;
    }
    if (!read)
        add(Target::Hurigana, card.sortString);

    // The first home and the first work address have the card's fields; any
    // other address goes into 備考, each its own (an AddressKind of no kind
    // begins it).
    const Card::Address *home = nullptr;
    const Card::Address *work = nullptr;
    std::vector<const Card::Address *> others;
    for (const Card::Address &address : card.addresses) {
        // An address with no stated place counts as home. Of two work addresses and one untyped,
        // the first work one and the untyped one fill the fields and the second work one goes to
        // the others.
        const Slot slot = slotOf(address.types, address.group, card);
        if (slot == Slot::Work && !work)
            work = &address;
        else if (slot != Slot::Work && !home)
            home = &address;
        else
            others.push_back(&address);
    }
    if (home)
        addAddress(record, home->parts, Place::Home);
    if (work)
        addAddress(record, work->parts, Place::Work);
    for (const Card::Address *other : others) {
        // Written directly, as add would drop the empty value and the address would lose the
        // marker that sets it apart from the one before.
        record.values.emplace_back(Target::AddressKind, QString());
        addAddress(record, other->parts, Place::Other);
    }

    // The card has one field of each kind; assembleRecord puts the numbers
    // and mail addresses beyond into 備考.
    for (const Card::Phone &phone : card.phones) {
        // The types say where a number is before its group's label does.
        ContactKind kind = contactKind(card.labels.value(phone.group));
        kind.mobile = kind.mobile || phone.types.contains("CELL");
        kind.fax = kind.fax || phone.types.contains("FAX");
        // The label's own place is overwritten: whatever slotOf does not call work becomes home.
        // TEL;TYPE=WORK,FAX therefore gives a work fax, and a bare TEL a home number.
        kind.place = slotOf(phone.types, phone.group, card) == Slot::Work ? KindPlace::Work : KindPlace::Home;
        add(phoneField(Target::TelNumber, kind), phone.number);
    }
    for (const QString &email : card.emails)
        add(Target::EMail, email);
    add(Target::Kaishamei, card.company);
    add(Target::Busho1, card.department1);
    add(Target::Busho2, card.department2);
    add(Target::KaishaHurigana, card.companyReading);
    add(Target::Yakushokumei, card.title);
    add(Target::Tanjobi, card.birthday);
    for (const QString &note : card.notes)
        add(Target::Bikou, note);
    record.photos = std::move(card.photos);
}

// The readings of SORT-AS or SOUND: "family;given" or "family,given".
std::pair<QString, QString> readingPair(const QString &text)
{
    // A semicolon anywhere selects the semicolon form, so commas then belong to the readings.
    // Parts after the second are ignored.
    QStringList parts = text.contains(u';') ? components(text) : text.split(u',');
    return {part(parts, 0), part(parts, 1)};
}

} // namespace

// The encoding is read once here, so the file must already know it, and the file must outlive the
// reader, which keeps a reference. Except for UTF-16 the bytes stay raw, because each value may
// name its own charset.
VCardReader::VCardReader(TextFile &file) : m_file(file)
{
    m_text = file.encoding() == TextEncoding::Utf16LE || file.encoding() == TextEncoding::Utf16BE;
    m_cp932Default = file.encoding() == TextEncoding::Cp932;
}

// Drops the consumed bytes and appends the next piece. This moves the buffer's contents, so any
// view from physicalLine is dead afterwards, and m_pos and m_nextLf start anew. Once the file is
// exhausted each further call returns false.
bool VCardReader::fill()
{
    if (m_ended)
        return false;
    m_buffer.remove(0, m_pos);
    m_pos = 0;
    m_nextLf = -1;
    if (m_text) {
        QString piece;
        if (!m_file.readPiece(piece)) {
            m_ended = true;
            return false;
        }
        m_buffer += piece.toUtf8();
        return true;
    }
    // Taken before the append, which would make the buffer non-empty.
    const bool atStart = m_line == 0 && m_buffer.isEmpty();
    if (!m_file.appendBytes(m_buffer)) {
        m_ended = true;
        return false;
    }
    // A UTF-8 byte-order mark at the very start is not part of the first line.
    if (atStart && m_buffer.startsWith("\xEF\xBB\xBF"))
        m_buffer.remove(0, 3);
    return true;
}

// Accepts LF, CR LF and CR alone as line ends. Each round either finds an end in the buffer or
// asks fill for more and searches again; the text left after the last break is returned as a final
// line.
bool VCardReader::physicalLine(QByteArrayView &line)
{
    for (;;) {
        // The next LF is remembered, so that a file of CR alone does not
        // have the rest of its buffer searched for every line; a CR is then
        // looked for only before that LF.
        const char *base = m_buffer.constData();
        // Searches only when the remembered LF has been passed. The buffer's size stands for
        // "none", so an unsuccessful search is not repeated until fill resets it.
        if (m_nextLf < m_pos) {
            const void *lf = std::memchr(base + m_pos, '\n', size_t(m_buffer.size() - m_pos));
            m_nextLf = lf ? qsizetype(static_cast<const char *>(lf) - base) : m_buffer.size();
        }
        const void *cr = std::memchr(base + m_pos, '\r', size_t(m_nextLf - m_pos));
        const qsizetype end = cr ? qsizetype(static_cast<const char *>(cr) - base)
                                 : (m_nextLf < m_buffer.size() ? m_nextLf : -1);
        // A CR at the end of the buffer may be followed by its LF in the next piece.
        if (end >= 0 && !(end == m_buffer.size() - 1 && m_buffer[end] == '\r' && !m_ended)) {
            line = QByteArrayView(m_buffer).sliced(m_pos, end - m_pos);
            m_pos = end + 1;
            if (m_buffer[end] == '\r' && m_pos < m_buffer.size() && m_buffer[m_pos] == '\n')
                ++m_pos;
            ++m_line;
            return true;
        }
        // Checked before reading on, so a file without line breaks can't grow the buffer without
        // end. The line is not yet counted, hence the + 1.
        if (m_buffer.size() - m_pos > kMaxLineBytes)
            throw ImportError(QStringLiteral("%1 行目が長すぎます。").arg(m_line + 1));
        if (!fill()) {
            if (m_pos >= m_buffer.size())
                return false;
            line = QByteArrayView(m_buffer).sliced(m_pos);
            m_pos = m_buffer.size();
            ++m_line;
            return true;
        }
    }
}

// Joins physical lines until one is found that does not continue the current one. That line has
// already left the buffer, so it is kept in m_pending and starts the next call. lineNumber is the
// first physical line's, which is what the error messages name.
bool VCardReader::logicalLine(QByteArray &line, int &lineNumber)
{
    if (m_hasPending) {
        line = std::move(m_pending);
        lineNumber = m_pendingLine;
        m_hasPending = false;
    } else {
        QByteArrayView first;
        if (!physicalLine(first))
            return false;
        // Copied at once, because looking for a continuation may refill the buffer under the view.
        line = first.toByteArray();
        lineNumber = m_line;
    }
    const bool qp = isQuotedPrintableLine(line);
    // Continuations are appended from the buffer as they stand: a photo's
    // value comes in thousands of folded lines.
    QByteArrayView next;
    while (physicalLine(next)) {
        // A quoted-printable soft break comes first: the next line may begin
        // with a blank that belongs to the value.
        if (qp && line.endsWith('=')) {
            // The equals sign goes and the next line is added whole; for a fold, just the one
            // leading blank is removed.
            line.chop(1);
            line += next;
        } else if (startsWithFold(next)) {
            line += next.sliced(1);
        } else {
            m_pending = next.toByteArray();
            m_pendingLine = m_line;
            m_hasPending = true;
            break;
        }
        // physicalLine limits each piece alone, so the joined length needs its own check: many
        // short folds could add up without end.
        if (line.size() > kMaxLineBytes)
            throw ImportError(QStringLiteral("%1 行目からの行が長すぎます。").arg(lineNumber));
    }
    return true;
}

// On false the record is left untouched. On an exception it has been reset and holds no more than
// its number, since the values are written only by settle after END:VCARD.
bool VCardReader::next(SourceRecord &record)
{
    QByteArray line;
    int lineNumber = 0;
    // To the start of the next card; anything between cards is passed over.
    for (;;) {
        if (!logicalLine(line, lineNumber))
            return false;
        if (line.trimmed().toUpper() == "BEGIN:VCARD")
            break;
    }
    // Counted at BEGIN, so that errors inside the card can name it.
    ++m_card;
    const int begin = lineNumber;
    record = SourceRecord();
    record.number = m_card;
    Card card;
    const auto missingEnd = [&] {
        return ImportError(QStringLiteral("%1 件目の vCard（%2 行目から）に END:VCARD がありません。").arg(m_card).arg(begin));
    };
    for (;;) {
        if (!logicalLine(line, lineNumber))
            throw missingEnd();
        // Told without copying the line: a photo's line is long.
        const QByteArrayView bare = QByteArrayView(line).trimmed();
        if (bare.compare("END:VCARD", Qt::CaseInsensitive) == 0)
            break;
        // A new card before the old one's end also means a missing END; reading on would merge two
        // people into one record.
        if (bare.compare("BEGIN:VCARD", Qt::CaseInsensitive) == 0)
            throw missingEnd();
        const std::optional<Property> parsed = parseProperty(line);
        if (!parsed)
            continue;
        const Property &p = *parsed;
        QByteArrayView bytes = p.value;
        // Declared outside the branch because bytes may become a view of it and is used further
        // down.
        std::optional<QByteArray> decoded;
        if (p.encoding == "QUOTED-PRINTABLE") {
            // Done before the name is looked at, so a broken value stops the import even in a
            // property that is otherwise passed over.
            decoded = quotedPrintable(bytes);
            if (!decoded)
                throw ImportError(QStringLiteral("%1 件目の vCard の %2 行目（%3）の quoted-printable が壊れています。")
                                      .arg(m_card)
                                      .arg(lineNumber)
                                      .arg(QString::fromLatin1(p.name)));
            bytes = *decoded;
        }
        if (p.name == "PHOTO") {
            // Enough for any card that also holds a picture elsewhere or a
            // broken one; more are not held.
            if (card.photos.size() < kMaxPhotosPerCard)
                card.photos.push_back({p.encoding, bytes.toByteArray()});
            continue;
        }
        // Decoding comes before any splitting or unescaping: in CP932 the second byte of a
        // character can equal a backslash, as in 表 (95 5C), and would be taken for an escape.
        const QString text = decodedText(bytes, p.charset, m_cp932Default);
        if (p.name == "N") {
            const QStringList parts = components(text);
            card.family = part(parts, 0);
            // Additional names join the given name with a space: "Smith;John;Paul" gives the given
            // name "John Paul". Prefixes and suffixes are not kept.
            QStringList given{part(parts, 1), part(parts, 2)};
            given.removeAll(QString());
            card.given = given.join(u' ');
            if (!p.sortAs.isEmpty())
                std::tie(card.sortFamily, card.sortGiven) = readingPair(p.sortAs);
        } else if (p.name == "FN") {
            card.formatted = unescaped(text).trimmed();
        } else if (p.name == "X-PHONETIC-LAST-NAME") {
            card.phoneticFamily = unescaped(text).trimmed();
        } else if (p.name == "X-PHONETIC-FIRST-NAME") {
            card.phoneticGiven = unescaped(text).trimmed();
        } else if (p.name == "SORT-STRING") {
            // The types matter here: a SOUND with other types than X-IRMC-N is not a reading of
            // the name and is passed over.
            card.sortString = unescaped(text).trimmed();
        } else if (p.name == "SOUND" && (p.types.contains("X-IRMC-N") || p.types.isEmpty())) {
            std::tie(card.soundFamily, card.soundGiven) = readingPair(text);
        } else if (p.name == "ADR") {
            card.addresses.push_back({components(text), p.types, p.group});
        } else if (p.name == "TEL") {
            const QString number = unescaped(text).trimmed();
            if (!number.isEmpty())
                card.phones.push_back({number.startsWith(u"tel:") ? number.mid(4) : number, p.types, p.group});
        } else if (p.name == "EMAIL") {
            const QString email = unescaped(text).trimmed();
            if (!email.isEmpty())
                card.emails << email;
        } else if (p.name == "ORG") {
            const QStringList parts = components(text);
            // The first component is the company and the next two are departments; deeper units
            // are not kept.
            card.company = part(parts, 0);
            card.department1 = part(parts, 1);
            card.department2 = part(parts, 2);
            if (!p.sortAs.isEmpty())
                card.companyReading = p.sortAs;
        } else if (p.name == "X-PHONETIC-ORG") {
            card.companyReading = unescaped(text).trimmed();
        } else if (p.name == "TITLE") {
            card.title = unescaped(text).trimmed();
        } else if (p.name == "BDAY") {
            card.birthday = unescaped(text).trimmed();
        } else if (p.name == "NOTE") {
            const QString note = unescaped(text).trimmed();
            if (!note.isEmpty())
                card.notes << note;
        } else if (p.name == "X-ABLABEL" && !p.group.isEmpty()) {
            // Stored under the lowered group. A label without a group could describe no property
            // and is not kept, so the empty key stays unused.
            card.labels.insert(p.group, unescaped(text));
        }
    }
    settle(card, record);
    return true;
}

} // namespace importing

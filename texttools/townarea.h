#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <string>
#include <vector>

// Japan Post's town-area field as the postal-code table stores it, turned into
// what a person writes on an envelope.
//
// The field is more than a town name. It carries remarks for the codes that
// stand for a whole city or village, notes in full-width brackets (the 丁目
// range, 番地 list, buildings or streets a code covers, "その他"), lists of
// several towns, and it runs over several lines of the file when it is longer
// than a line holds. Everything here works on the text as stored, full-width.
namespace texttools {

// One row of the postal-code table, the columns the lookups read.
struct PostalRow {
    qint64 counter = 0;
    QString zipCode;
    QString prefecture;
    QString city;
    QString townArea;
};

// One row of the postal-code table as the table holds its text (UTF-8): what
// reading a whole table takes without making strings of every row. The views
// last until the next row is read.
struct PostalRowUtf8 {
    qint64 counter = 0;
    QByteArrayView zipCode;
    QByteArrayView prefecture;
    QByteArrayView city;
    QByteArrayView townArea;
};

// Joins the lines of a town area that Japan Post split over several lines:
// the first line opens a bracket, the lines after it (the next rows, same code,
// prefecture and city, none opening a bracket of its own) continue it up to
// the line that closes it. Because the table cuts each line to its column, a
// closing bracket may be lost (the run then ends with the last row that
// follows without a gap), and so may the opening one: a next row that closes a
// bracket it never opened continues the row before, and the bracket is put
// back between them. Rows must come in table order; other rows pass unchanged.
std::vector<PostalRow> joinSplitTownAreas(std::vector<PostalRow> rows);

// The same join a row at a time, for reading a whole table without keeping it.
// Works on the stored bytes and keeps its own copy of the rows it holds.
class SplitTownAreaJoiner {
public:
    // Takes the next row in table order; true when the row before it is
    // complete, which completed() then gives until the next call.
    bool add(const PostalRowUtf8 &row);
    // Once every row was added: true when a last row is left for completed().
    bool finish();
    PostalRowUtf8 completed() const { return m_rows[1 - m_pending].view(); }

private:
    struct HeldRow {
        bool held = false;
        qint64 counter = 0;
        std::string zipCode;
        std::string prefecture;
        std::string city;
        std::string townArea;
        void assign(const PostalRowUtf8 &row);
        PostalRowUtf8 view() const;
    };
    // The pending row and the completed one change places by their index,
    // so their buffers are kept and a row is copied once.
    HeldRow m_rows[2];
    int m_pending = 0;
    qint64 m_lastCounter = 0;
};

// A 丁目 range from a bracket note such as "（１～１９丁目）".
struct ChomeRange {
    int first = 0;
    int last = 0;
    bool contains(int chome) const { return chome >= first && chome <= last; }
    friend bool operator==(const ChomeRange &, const ChomeRange &) = default;
};

// One place a town area stands for: the town as written after the city (empty
// when the code covers the city itself), and the 丁目 it is limited to (empty:
// any or none).
struct TownPlace {
    QString town;
    QList<ChomeRange> chome;
    friend bool operator==(const TownPlace &, const TownPlace &) = default;
};

// The places of one (joined) town area of a city, in the order written:
// - "以下に掲載がない場合" (the city's code for addresses not listed) and
//   "Xの次に…がくる場合" (番地, ６６４番地以降, …) or "X一円" where X is the
//   city's own name give the city alone; "Xの次に…がくる場合" with another X
//   gives the town X;
//   a town really called 一円 stays;
// - bracketed notes are dropped, also an unclosed one; a note that is only a
//   丁目 list or range becomes the place's 丁目 limit;
// - a list "A、B" gives each of A and B;
// - a range "X１地割～X３地割" (the same name and word at both ends) gives
//   each numbered town of it; another range gives the name before its number.
// Never empty.
QList<TownPlace> townPlaces(QStringView city, QStringView townArea);

// A town area that is nothing but a town name: townPlaces() gives it unchanged.
bool isPlainTownName(QStringView townArea);
// The same test on the town area's UTF-8.
bool isPlainTownNameUtf8(QByteArrayView townArea);

// The town names of townPlaces(), in order, without repeats.
QStringList cleanTownArea(QStringView city, QStringView townArea);

} // namespace texttools

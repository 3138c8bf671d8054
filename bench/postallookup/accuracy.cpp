// How often the reverse lookup gives the right code for addresses nobody here
// wrote: every business address of Japan Post's business-office file
// (JIGYOSYO.CSV, in its zip as published), searched as a person would type it
// (prefecture, city, town and the rest in one line) in the table built from a
// KEN_ALL.CSV. The right answer is the code the table gives the office's town.
//
// The business-office file's fields (CP932, 13 a line): 1 JIS code of the
// place, 2 name in kana, 3 name, 4 prefecture, 5 city, 6 town, 7 the rest
// (小字, 丁目, 番地, building), 8 the office's own code, 9 old code, 10 post
// office, 11-13 flags.
//
// The town of a line is found from its fields, the city known (never by
// reading the line): the longest town of the city, in the lookup's matching
// form, that begins with field 6 (without 大字/字; nothing when field 6 or 7
// begins with a Kyoto street part, which is passed over) and that fields 6
// and 7 together begin with, its 丁目 limit respected; else a town equal to
// field 6; else the longest town that begins field 6 ("宇治浦田" for the
// office's "宇治浦田町"). A town the table does not list has the city's own
// code as its right answer.
//
// Each address is classed as right (one code, the right one; or a list that
// holds it), silently wrong (one code, another one, no question), asked wrong
// (a list without the right code) or not found.
#include "bench/support/benchmeasures.h"
#include "texttools/postalcodelookup.h"
#include "updater/commatext.h"
#include "updater/kenallimport.h"

#include "bench/support/benchaddressbook.h"

#include "store/cp932.h"
#include "store/sqlitedb.h"
#include "store/storeerror.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <time.h>
#include <vector>

#include <zlib.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The first member of a zip whose local header gives its sizes (as Japan
// Post's do), unpacked.
QByteArray firstZipMember(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024 * 1024)
        return {};
    const QByteArray zip = file.readAll();
    if (zip.size() < 30 || qFromLittleEndian<quint32>(zip.constData()) != 0x04034b50)
        return {};
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(zip.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(zip.constData() + at); };
    const quint16 method = u16(8);
    const quint32 packed = u32(18);
    const quint32 size = u32(22);
    const qsizetype start = 30 + u16(26) + u16(28);
    if (size > 64u * 1024 * 1024 || start + qsizetype(packed) > zip.size())
        return {};
    if (method == 0)
        return zip.mid(start, packed);
    if (method != 8)
        return {};
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zip.constData() + start));
    stream.avail_in = packed;
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = size;
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return result == Z_STREAM_END && stream.total_out == size ? out : QByteArray();
}

struct Place {
    QString town;
    QString form;
    QString code;
    QList<texttools::ChomeRange> chome;
};

struct Truth {
    std::set<QString> codes;
    enum class How { AsWritten, WithoutAza, StartOfRest, StartOfTownField, NotListed } how;
};

int leadingChome(const QString &restForm)
{
    int value = 0;
    qsizetype i = 0;
    while (i < restForm.size() && restForm[i] >= u'０' && restForm[i] <= u'９')
        value = value * 10 + (restForm[i++].unicode() - u'０');
    if (i == 0)
        return -1;
    const QStringView after = QStringView(restForm).mid(i);
    return after.startsWith(u"丁目") || after.startsWith(u'－') || after.startsWith(u'-') ? value : -1;
}

// Where a Kyoto street part ("寺町通御池上る", "四条通高倉西入") ends in the
// first characters of an address, before any house number; 0 when there is none.
qsizetype streetPartEnd(const QString &address)
{
    static const QStringList directions = {u"上る"_s,   u"下る"_s,   u"上ル"_s,   u"下ル"_s, u"東入る"_s,
                                           u"西入る"_s, u"東入ル"_s, u"西入ル"_s, u"東入"_s, u"西入"_s};
    qsizetype end = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(address.size(), 30); ++i) {
        // A note after the house number ("１９－１（堀川通鞍馬口上ル）") is no street part.
        if (address[i].isDigit())
            break;
        for (const QString &direction : directions) {
            if (QStringView(address).mid(i).startsWith(direction)) {
                end = i + direction.size();
                i = end - 1;
                break;
            }
        }
    }
    return end;
}

class Oracle {
public:
    explicit Oracle(const std::vector<texttools::PostalRow> &joined)
    {
        for (const texttools::PostalRow &row : joined) {
            auto &places = m_places[row.prefecture + u'\n' + row.city];
            for (const texttools::TownPlace &place : texttools::townPlaces(row.city, row.townArea))
                places.push_back({place.town, texttools::matchingForm(place.town), row.zipCode, place.chome});
        }
    }

    Truth truth(const QString &prefecture, const QString &city, const QString &town, const QString &rest) const
    {
        const std::vector<Place> &places = m_places.value(prefecture + u'\n' + city);
        const QString restForm = texttools::matchingForm(rest);
        const int chome = leadingChome(restForm);
        const auto collect = [&](auto &&equal) {
            std::set<QString> codes;
            for (const Place &place : places) {
                if (place.town.isEmpty() || !equal(place))
                    continue;
                const bool within = place.chome.isEmpty() || chome < 0 ||
                                    std::any_of(place.chome.cbegin(), place.chome.cend(),
                                                [&](const texttools::ChomeRange &r) { return r.contains(chome); });
                if (within)
                    codes.insert(place.code);
            }
            return codes;
        };
        // The most precise town of the city that the town field begins and
        // the whole address continues: the field often stops short of the
        // table's town ("村松" + "甲１３６４" for the table's 村松甲).
        QString withoutAza = town;
        if (withoutAza.startsWith(u"大字"))
            withoutAza.remove(0, 2);
        else if (withoutAza.startsWith(u'字'))
            withoutAza.remove(0, 1);
        QString combined = withoutAza + rest;
        // Kyoto's street part, in either field: the town follows it.
        if (const qsizetype street = prefecture == u"京都府" ? streetPartEnd(combined) : 0; street > 0) {
            withoutAza.clear();
            combined.remove(0, street);
        }
        const QString townForm = texttools::matchingForm(withoutAza);
        const QString whole = texttools::matchingForm(combined);
        qsizetype longest = 0;
        for (const Place &place : places) {
            if (!place.form.isEmpty() && place.form.startsWith(townForm) && whole.startsWith(place.form))
                longest = std::max(longest, place.form.size());
        }
        if (longest > 0) {
            const QString form = whole.left(longest);
            const int townChome = leadingChome(whole.mid(longest));
            std::set<QString> codes;
            for (const Place &place : places) {
                if (place.form != form)
                    continue;
                if (place.chome.isEmpty() || townChome < 0 ||
                    std::any_of(place.chome.cbegin(), place.chome.cend(),
                                [&](const texttools::ChomeRange &r) { return r.contains(townChome); }))
                    codes.insert(place.code);
            }
            if (!codes.empty()) {
                const Truth::How how = form == townForm
                                           ? (withoutAza == town ? Truth::How::AsWritten : Truth::How::WithoutAza)
                                           : Truth::How::StartOfRest;
                return {codes, how};
            }
        }
        if (!townForm.isEmpty()) {
            if (auto codes = collect([&](const Place &p) { return p.town == town; }); !codes.empty())
                return {codes, Truth::How::AsWritten};
            // The town field more precise than the table: "宇治浦田町" for 宇治浦田.
            qsizetype within = 0;
            for (const Place &place : places) {
                if (!place.form.isEmpty() && townForm.startsWith(place.form))
                    within = std::max(within, place.form.size());
            }
            if (within > 0) {
                const QString form = townForm.left(within);
                if (auto codes = collect([&](const Place &p) { return p.form == form; }); !codes.empty())
                    return {codes, Truth::How::StartOfTownField};
            }
        }
        std::set<QString> codes;
        for (const Place &place : places) {
            if (place.town.isEmpty())
                codes.insert(place.code);
        }
        return {codes, Truth::How::NotListed};
    }

private:
    QHash<QString, std::vector<Place>> m_places;
};

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

enum class Class { Right, SilentlyWrong, AskedWrong, NotFound };

const char *className(Class c)
{
    switch (c) {
    case Class::Right:
        return "right";
    case Class::SilentlyWrong:
        return "silently wrong";
    case Class::AskedWrong:
        return "asked, right code not offered";
    case Class::NotFound:
        return "not found";
    }
    return "";
}

const char *howName(Truth::How how)
{
    switch (how) {
    case Truth::How::AsWritten:
        return "the town field";
    case Truth::How::WithoutAza:
        return "the town field without 大字/字";
    case Truth::How::StartOfTownField:
        return "a town that begins the town field";
    case Truth::How::StartOfRest:
        return "the town field and the start of the rest";
    case Truth::How::NotListed:
        return "town not listed (city's code)";
    }
    return "";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: %s KEN_ALL.CSV jigyosyo.zip [--list wrong|asked|notfound|list] [--truth FILE]\n",
                     argv[0]);
        return 2;
    }
    // --list shows the addresses of one class ("wrong", "asked", "notfound", "list");
    // --truth writes each address with its right codes, for measuring another build.
    QString listed;
    QString truthFile;
    for (qsizetype i = 3; i + 1 < arguments.size(); i += 2) {
        if (arguments.at(i) == u"--list")
            listed = arguments.at(i + 1);
        else if (arguments.at(i) == u"--truth")
            truthFile = arguments.at(i + 1);
    }
    QFile truths(truthFile);
    if (!truthFile.isEmpty() && !truths.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(truthFile));
        return 1;
    }

    QTemporaryDir directory;
    try {
        yorimichi::NoProgress progress;
        bench::ConsolePrompter prompter;
        yorimichi::importKenAll(directory.path(), arguments.at(1), progress, prompter);
        store::SqliteDb db(QStringLiteral(":memory:"));
        db.attach(directory.filePath(QStringLiteral("ZipAddrs.db")), QStringLiteral("ZipAddrs"));

        const std::vector<texttools::PostalRow> joined =
            texttools::joinSplitTownAreas(texttools::readAllPostalRows(db));
        // On a shared machine the thread's own processor time says more than the clock.
        std::vector<double> builds;
        std::vector<double> buildCpu;
        for (int round = 0; round < 11; ++round) {
            QElapsedTimer timer;
            const double cpuBefore = threadCpuMs();
            timer.start();
            const texttools::PostalAddressIndex built(joined);
            builds.push_back(bench::elapsedMs(timer));
            buildCpu.push_back(threadCpuMs() - cpuBefore);
        }
        std::sort(builds.begin(), builds.end());
        std::sort(buildCpu.begin(), buildCpu.end());
        std::vector<double> reads;
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer timer;
            timer.start();
            const auto read = texttools::buildPostalAddressIndex(db);
            reads.push_back(bench::elapsedMs(timer));
        }
        std::sort(reads.begin(), reads.end());
        const auto index = texttools::buildPostalAddressIndex(db);
        const Oracle oracle(joined);

        const QByteArray file = firstZipMember(arguments.at(2));
        if (file.isEmpty()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments.at(2)));
            return 1;
        }
        const QString text = store::cp932::decode(file);

        std::map<Class, int> classes;
        std::map<Truth::How, int> hows;
        std::map<Truth::How, std::map<Class, int>> classesByHow;
        std::map<int, int> lengths; // codes offered → addresses
        int asked = 0;
        int addresses = 0;
        // The addresses of a city in a 郡 once more with the 郡 left out, then
        // with the prefecture left out too: found, not found, found wrong.
        struct WithoutGun {
            int tried = 0;
            int right = 0;
            int notFound = 0;
            int wrong = 0;
        } withoutGun, withoutGunAndPrefecture;
        std::vector<double> searches;
        double slowest = 0;
        QString slowestLine;
        std::vector<QStringView> fields;
        QString unquoted;
        for (QStringView line : QStringView(text).split(u"\r\n", Qt::SkipEmptyParts)) {
            yorimichi::splitCommaText(line, fields, unquoted);
            if (fields.size() < 7)
                continue;
            const QString prefecture = fields[3].toString(), city = fields[4].toString();
            const QString town = fields[5].toString(), rest = fields[6].toString();
            const QString address = prefecture + city + town + rest;
            ++addresses;
            const Truth truth = oracle.truth(prefecture, city, town, rest);
            ++hows[truth.how];
            if (truths.isOpen()) {
                QStringList right(truth.codes.begin(), truth.codes.end());
                truths.write(
                    (address + u'\t' + right.join(u' ') + u'\t' + QString::fromUtf8(howName(truth.how)) + u'\n')
                        .toUtf8());
            }

            QElapsedTimer timer;
            timer.start();
            const texttools::PostalSearch found = index->search(address);
            searches.push_back(bench::elapsedMs(timer));
            if (searches.back() > slowest) {
                slowest = searches.back();
                slowestLine = address;
            }

            if (const qsizetype gun = city.indexOf(u'郡'); gun > 0) {
                const QString shortened = city.mid(gun + 1) + town + rest;
                for (auto [line, tally] :
                     {std::pair{prefecture + shortened, &withoutGun}, std::pair{shortened, &withoutGunAndPrefecture}}) {
                    const QList<texttools::PostalMatch> codes = index->find(line);
                    ++tally->tried;
                    if (codes.isEmpty())
                        ++tally->notFound;
                    else if (std::any_of(codes.cbegin(), codes.cend(), [&](const texttools::PostalMatch &m) {
                                 return truth.codes.count(m.zipCode) > 0;
                             }))
                        ++tally->right;
                    else
                        ++tally->wrong;
                }
            }

            const bool asks =
                found.matches.size() > 1 || found.outcome == texttools::PostalSearch::Outcome::TownNotFound;
            const bool holds =
                std::any_of(found.matches.cbegin(), found.matches.cend(),
                            [&](const texttools::PostalMatch &m) { return truth.codes.count(m.zipCode) > 0; });
            Class c = Class::Right;
            if (found.matches.isEmpty())
                c = Class::NotFound;
            else if (!holds)
                c = asks ? Class::AskedWrong : Class::SilentlyWrong;
            ++classes[c];
            ++classesByHow[truth.how][c];
            if (!found.matches.isEmpty()) {
                ++lengths[asks ? std::max<int>(2, int(found.matches.size())) : 1];
                asked += asks;
            }
            const bool show = (listed == u"wrong" && c == Class::SilentlyWrong) ||
                              (listed == u"asked" && c == Class::AskedWrong) ||
                              (listed == u"notfound" && c == Class::NotFound) || (listed == u"list" && asks);
            if (show) {
                QStringList codes;
                for (const texttools::PostalMatch &m : found.matches)
                    codes << m.zipCode + (m.townNotFound ? QStringLiteral("*") : QString());
                QStringList right(truth.codes.begin(), truth.codes.end());
                std::printf("%s | %s | %s [%s]\n", qPrintable(address), qPrintable(codes.join(u' ')),
                            qPrintable(right.join(u' ')), howName(truth.how));
            }
        }

        const auto percent = [&](int n) { return 100.0 * n / std::max(1, addresses); };
        std::printf("\nbusiness-office addresses: %d\n\n", addresses);
        std::printf("| class | addresses | share |\n|---|---:|---:|\n");
        for (Class c : {Class::Right, Class::SilentlyWrong, Class::AskedWrong, Class::NotFound})
            std::printf("| %s | %d | %.2f %% |\n", className(c), classes[c], percent(classes[c]));
        std::printf("\n| codes offered | addresses |\n|---|---:|\n");
        std::map<QString, int> buckets;
        for (const auto &[length, count] : lengths) {
            const char *bucket = length == 1   ? "1 (written without a question)"
                                 : length <= 4 ? "2-4 (asked)"
                                 : length <= 8 ? "5-8 (asked)"
                                               : "more than 8 (asked)";
            buckets[QString::fromUtf8(bucket)] += count;
        }
        for (const auto &[bucket, count] : buckets)
            std::printf("| %s | %d |\n", qPrintable(bucket), count);
        std::printf(
            "\n| how the right answer was found | addresses | right | silently wrong | asked wrong | not found |\n"
            "|---|---:|---:|---:|---:|---:|\n");
        for (const auto &[how, count] : hows) {
            auto &byClass = classesByHow[how];
            std::printf("| %s | %d | %d | %d | %d | %d |\n", howName(how), count, byClass[Class::Right],
                        byClass[Class::SilentlyWrong], byClass[Class::AskedWrong], byClass[Class::NotFound]);
        }
        std::printf(
            "\n| a city in a 郡 written | addresses | right | not found | wrong |\n|---|---:|---:|---:|---:|\n");
        for (const auto &[label, tally] : {std::pair{"without its 郡", withoutGun},
                                           std::pair{"without its 郡 and prefecture", withoutGunAndPrefecture}})
            std::printf("| %s | %d | %d | %d | %d |\n", label, tally.tried, tally.right, tally.notFound, tally.wrong);
        std::sort(searches.begin(), searches.end());
        std::printf("\nindex build from the joined rows: median %.1f ms, best %.1f ms; processor time median %.1f ms, "
                    "best %.1f ms (11 runs)\n",
                    builds[builds.size() / 2], builds.front(), buildCpu[buildCpu.size() / 2], buildCpu.front());
        std::printf("index build reading the table:   median %.1f ms, best %.1f ms (3 runs)\n", reads[reads.size() / 2],
                    reads.front());
        std::printf("reverse search (%zu lines): median %.4f ms, 99th %.4f ms, max %.4f ms\n", searches.size(),
                    searches[searches.size() / 2], searches[searches.size() * 99 / 100], searches.back());
        // The slowest line once more: a pause of the machine, or the search itself?
        std::vector<double> again;
        for (int round = 0; round < 21; ++round) {
            QElapsedTimer timer;
            timer.start();
            const texttools::PostalSearch found = index->search(slowestLine);
            again.push_back(bench::elapsedMs(timer));
        }
        std::sort(again.begin(), again.end());
        std::printf("the slowest line searched again: median %.4f ms, max %.4f ms (%s)\n", again[again.size() / 2],
                    again.back(), qPrintable(slowestLine));
    } catch (const store::StoreError &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

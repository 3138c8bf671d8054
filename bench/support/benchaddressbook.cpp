/*
 * Generates the SQLite files that the benchmarks run on. Name tables compiled in here and postal
 * lines picked at random from KEN_ALL.CSV feed fillAddressBook, which writes Jusho.db.
 * fillNengaRecord and fillPhotos attach that file and take their owners from its Counter column,
 * so the address book has to be filled before them. The fillers share no state in memory: they
 * meet through the files in dataDir, and each seeds its own generator with a constant. The data
 * therefore depends on the order of the random draws, and one draw more or less shifts the values
 * after it.
 */
#include "benchaddressbook.h"

#include "store/addresslayouts.h"
#include "store/cp932.h"
#include "store/nengalayout.h"
#include "store/sqlitedb.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringList>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace bench {

namespace {

struct Name {
    QString written;
    QString reading;
};

// Written form and reading, most common first. Several share a reading
// (斉藤/斎藤/齋藤), some differ only by a voiced mark (ナカシマ/ナカジマ) or a
// small kana, a few carry ー.
const char *const kSurnames[] = {
    "佐藤|サトウ", "鈴木|スズキ", "高橋|タカハシ", "田中|タナカ", "伊藤|イトウ", "渡辺|ワタナベ", "山本|ヤマモト",
    "中村|ナカムラ", "小林|コバヤシ", "加藤|カトウ", "吉田|ヨシダ", "山田|ヤマダ", "佐々木|ササキ", "山口|ヤマグチ",
    "松本|マツモト", "井上|イノウエ", "木村|キムラ", "林|ハヤシ", "斎藤|サイトウ", "清水|シミズ", "山崎|ヤマザキ",
    "森|モリ", "池田|イケダ", "橋本|ハシモト", "阿部|アベ", "石川|イシカワ", "山下|ヤマシタ", "中島|ナカジマ",
    "石井|イシイ", "小川|オガワ", "前田|マエダ", "岡田|オカダ", "長谷川|ハセガワ", "藤田|フジタ", "後藤|ゴトウ",
    "近藤|コンドウ", "村上|ムラカミ", "遠藤|エンドウ", "青木|アオキ", "坂本|サカモト", "斉藤|サイトウ", "福田|フクダ",
    "太田|オオタ", "西村|ニシムラ", "藤井|フジイ", "金子|カネコ", "岡本|オカモト", "藤原|フジワラ", "中野|ナカノ",
    "三浦|ミウラ", "原田|ハラダ", "中川|ナカガワ", "松田|マツダ", "竹内|タケウチ", "小野|オノ", "田村|タムラ",
    "中山|ナカヤマ", "和田|ワダ", "石田|イシダ", "森田|モリタ", "上田|ウエダ", "原|ハラ", "内田|ウチダ",
    "柴田|シバタ", "酒井|サカイ", "宮崎|ミヤザキ", "横山|ヨコヤマ", "高木|タカギ", "安藤|アンドウ", "宮本|ミヤモト",
    "大野|オオノ", "小島|コジマ", "工藤|クドウ", "谷口|タニグチ", "今井|イマイ", "高田|タカダ", "丸山|マルヤマ",
    "増田|マスダ", "杉山|スギヤマ", "村田|ムラタ", "大塚|オオツカ", "小山|コヤマ", "平野|ヒラノ", "藤本|フジモト",
    "河野|コウノ", "上野|ウエノ", "野口|ノグチ", "武田|タケダ", "松井|マツイ", "千葉|チバ", "岩崎|イワサキ",
    "菅原|スガワラ", "木下|キノシタ", "久保|クボ", "佐野|サノ", "野村|ノムラ", "松尾|マツオ", "市川|イチカワ",
    "菊地|キクチ", "杉本|スギモト", "古川|フルカワ", "大島|オオシマ", "水野|ミズノ", "桜井|サクライ", "高野|タカノ",
    "渡部|ワタナベ", "吉川|ヨシカワ", "山内|ヤマウチ", "西田|ニシダ", "飯田|イイダ", "菊池|キクチ", "西川|ニシカワ",
    "小松|コマツ", "北村|キタムラ", "安田|ヤスダ", "五十嵐|イガラシ", "川口|カワグチ", "平田|ヒラタ", "関|セキ",
    "中田|ナカタ", "久保田|クボタ", "服部|ハットリ", "東|アズマ", "岩田|イワタ", "土屋|ツチヤ", "川崎|カワサキ",
    "福島|フクシマ", "本田|ホンダ", "辻|ツジ", "樋口|ヒグチ", "秋山|アキヤマ", "田口|タグチ", "永井|ナガイ",
    "山中|ヤマナカ", "中西|ナカニシ", "吉村|ヨシムラ", "川上|カワカミ", "大橋|オオハシ", "石原|イシハラ", "松岡|マツオカ",
    "浜田|ハマダ", "馬場|ババ", "森本|モリモト", "矢野|ヤノ", "浅野|アサノ", "松下|マツシタ", "星野|ホシノ",
    "大久保|オオクボ", "吉岡|ヨシオカ", "小池|コイケ", "野田|ノダ", "荒木|アラキ", "大西|オオニシ", "熊谷|クマガイ",
    "松浦|マツウラ", "内藤|ナイトウ", "黒田|クロダ", "尾崎|オザキ", "川村|カワムラ", "永田|ナガタ", "望月|モチヅキ",
    "田辺|タナベ", "松村|マツムラ", "荒井|アライ", "堀|ホリ", "大石|オオイシ", "中尾|ナカオ", "堤|ツツミ",
    "中島|ナカシマ", "山崎|ヤマサキ", "齋藤|サイトウ", "長谷川|ハセカワ", "渡邉|ワタナベ", "伊東|イトウ", "安部|アベ",
    "今野|コンノ", "須藤|スドウ", "東海林|ショウジ", "庄司|ショウジ", "長|チョウ", "城|ジョウ", "徐|ジョ",
    "ブラウン|ブラウン", "ルーカス|ルーカス", "スミス|スミス", "キャンベル|キャンベル", "ヨーク|ヨーク",
    "一ノ瀬|イチノセ", "四月一日|ワタヌキ", "小鳥遊|タカナシ", "勘解由小路|カデノコウジ", "ヴォーン|ヴォーン",
};

// Same "written|reading" form as the surnames, but picked with equal odds, so the order here
// carries no weight. The names of spouses come from this table too.
const char *const kGivenNames[] = {
    "太郎|タロウ", "花子|ハナコ", "一郎|イチロウ", "美咲|ミサキ", "健太|ケンタ", "陽子|ヨウコ", "翔|ショウ",
    "由美|ユミ", "大輔|ダイスケ", "恵子|ケイコ", "誠|マコト", "裕子|ユウコ", "拓也|タクヤ", "直子|ナオコ",
    "翔太|ショウタ", "智子|トモコ", "大樹|ダイキ", "久美子|クミコ", "亮|リョウ", "明美|アケミ", "隆|タカシ",
    "京子|キョウコ", "浩|ヒロシ", "順子|ジュンコ", "修|オサム", "洋子|ヨウコ", "健一|ケンイチ", "幸子|サチコ",
    "浩二|コウジ", "真由美|マユミ", "達也|タツヤ", "千尋|チヒロ", "剛|ツヨシ", "さくら|サクラ", "蓮|レン",
    "陽菜|ヒナ", "悠真|ユウマ", "結衣|ユイ", "湊|ミナト", "凛|リン", "颯太|ソウタ", "葵|アオイ", "樹|イツキ",
    "美羽|ミウ", "蒼|アオイ", "優子|ユウコ", "裕二|ユウジ", "勇気|ユウキ", "優希|ユウキ", "祐樹|ユウキ",
    "譲|ジョウ", "純|ジュン", "潤|ジュン", "淳|アツシ", "聡|サトシ", "正|タダシ", "徹|トオル", "透|トオル",
    "龍之介|リュウノスケ", "琉|リュウ", "莉子|リコ", "茉莉|マリ", "まりー|マリー", "ゆーこ|ユーコ", "じょーじ|ジョージ",
    "ジョン|ジョン", "エミリー|エミリー", "ショーン|ショーン", "ルーシー|ルーシー", "雄一|ユウイチ", "勝|マサル",
    "健|ケン", "賢|ケン", "謙|ケン", "圭|ケイ", "慶|ケイ", "一|ハジメ", "光|ヒカル", "薫|カオル", "忍|シノブ",
    "千代|チヨ", "ちよ|チヨ", "八重|ヤエ", "ゑい|ヱイ", "小百合|サユリ", "静香|シズカ", "鈴|スズ", "涼|リョウ",
};

// A postal line of KEN_ALL.CSV, reduced to what an address needs.
struct Town {
    QString postalCode; // 123-4567
    QString line;       // prefecture, city and town area
};

// Splits entries at the bar, so "鈴木|スズキ" gives 鈴木 and スズキ. parts[1] is read unchecked: an entry
// without a bar would index past the end of the list.
std::vector<Name> parseNames(const char *const *begin, const char *const *end)
{
    std::vector<Name> names;
    for (auto it = begin; it != end; ++it) {
        const QStringList parts = QString::fromUtf8(*it).split(u'|');
        names.push_back({parts[0], parts[1]});
    }
    return names;
}

// Takes off one enclosing pair of quotes. The length test keeps a field that is a lone quote from
// counting as both ends of a pair. The result is a copy, so it may outlive the text the view
// points into.
QString unquoted(QStringView field)
{
    if (field.size() >= 2 && field.front() == u'"' && field.back() == u'"')
        return field.mid(1, field.size() - 2).toString();
    return field.toString();
}

// Draws lines with replacement, so a town can come up more than once.
std::vector<Town> readTowns(int wanted, QRandomGenerator &random)
{
    QFile file(sharedDataDir() + QStringLiteral("/KEN_ALL.CSV"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("KEN_ALL.CSV not found under the shared data");
    const QString text = store::cp932::decode(file.readAll());
    // The views point into text, which has to stay alive and unchanged while they are in use.
    const QList<QStringView> lines = QStringView(text).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    std::vector<Town> towns;
    towns.reserve(size_t(wanted));
    for (int i = 0; i < wanted; ++i) {
        const QList<QStringView> fields = lines[int(random.bounded(quint32(lines.size())))].split(u',');
        // Index 8 is the highest one read below. A shorter line is dropped without a new draw, so
        // fewer than wanted towns can come back.
        if (fields.size() < 9)
            continue;
        const QString code = unquoted(fields[2]);
        QString area = unquoted(fields[8]);
        // This entry means "not listed below" and is no place name; with the area cleared the
        // address ends at the city.
        if (area.contains(QStringLiteral("以下に掲載がない場合")))
            area.clear();
        // A full-width bracket opens a note on the area, not a part of its name: 中央（１丁目） is cut to
        // 中央.
        const qsizetype bracket = area.indexOf(u'（');
        if (bracket >= 0)
            area.truncate(bracket);
        // The code comes as seven digits without a hyphen: 0600000 becomes 060-0000.
        towns.push_back({code.left(3) + u'-' + code.mid(3), unquoted(fields[6]) + unquoted(fields[7]) + area});
    }
    return towns;
}

// Common names come up far more often than rare ones, as in a real book.
int zipfPick(QRandomGenerator &random, int size)
{
    // The power pushes draws towards the front of the table. With size 100, a draw of 0.5 gives
    // 0.177 and index 17, a draw of 0.9 gives 0.768 and index 76, so about half the picks fall on
    // the first 18 entries. The draw stays below 1; the min guards the last index against
    // rounding.
    return std::min(size - 1, int(double(size) * std::pow(random.generateDouble(), 2.5)));
}

// Builds text rather than a number so that leading zeros survive, as in 0042.
QString digits(QRandomGenerator &random, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'0' + random.bounded(10));
    return text;
}

QString blockNumber(QRandomGenerator &random)
{
    static const QString fullDigits = QStringLiteral("０１２３４５６７８９");
    // Uses the distance from ASCII 0 as the index into the full-width digits: 12 becomes １２. It
    // holds for numbers without a sign, which the ranges below guarantee.
    auto full = [&](int n) {
        QString text;
        for (QChar c : QString::number(n))
            text += fullDigits[c.unicode() - u'0'];
        return text;
    };
    // Three notations with equal odds. The upper bounds are exclusive, so the parts run over 1 to
    // 9, 1 to 29 and 1 to 19, and the 番地 form goes up to 2999.
    switch (random.bounded(3)) {
    case 0:
        return full(random.bounded(1, 10)) + QStringLiteral("丁目") + full(random.bounded(1, 30)) + u'－' +
               full(random.bounded(1, 20));
    case 1:
        return QStringLiteral("%1-%2-%3").arg(random.bounded(1, 10)).arg(random.bounded(1, 30)).arg(random.bounded(1, 20));
    default:
        return QString::number(random.bounded(1, 3000)) + QStringLiteral("番地");
    }
}

} // namespace

QString sharedDataDir()
{
    // The macro comes from the build and has to be a string literal, as QStringLiteral takes
    // nothing else.
    return QStringLiteral(HARUNIRE_SHARED_DATA);
}

// Changes the environment of the whole process, and child processes started afterwards inherit it.
// Call it before anything reads these folders.
QString usePrivateProfile(const QString &folder)
{
    qputenv("USERPROFILE", folder.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (folder + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (folder + QStringLiteral("/cache")).toLocal8Bit());
    // QSettings objects that already exist keep their old path; this reaches just those created
    // later.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder + QStringLiteral("/config"));
    const QString dataDir = folder + QStringLiteral("/Documents/Ostrel/Harunire/Table");
    QDir().mkpath(dataDir);
    return dataDir;
}

void fillAddressBook(const QString &dataDir, int count)
{
    using namespace store;
    QRandomGenerator random(20261216);
    const std::vector<Name> surnames = parseNames(std::begin(kSurnames), std::end(kSurnames));
    const std::vector<Name> givens = parseNames(std::begin(kGivenNames), std::end(kGivenNames));
    // A record uses two towns, one for the home and one for the office, hence count * 2. The floor
    // of 16 gives small books some variety: 3 records still draw 16 lines.
    const std::vector<Town> towns = readTowns(std::max(count * 2, 16), random);
    // The repeated blanks set the odds: three entries in seven mean no building. The remarks below
    // work the same way with three in six.
    const QStringList buildings = {QString(), QString(), QString(), QStringLiteral("コーポ春楡"),
                                   QStringLiteral("グランドメゾン"), QStringLiteral("サンハイツ"), QStringLiteral("第二ビル")};
    const QStringList companies = {QStringLiteral("春楡商事|ハルニレショウジ"), QStringLiteral("寄道運輸|ヨリミチウンユ"),
                                   QStringLiteral("東都銀行|トウトギンコウ"), QStringLiteral("みなと電機|ミナトデンキ"),
                                   QStringLiteral("北辰工業|ホクシンコウギョウ"), QStringLiteral("青葉病院|アオバビョウイン")};
    const QStringList relations = {QStringLiteral("友人"), QStringLiteral("親戚"), QStringLiteral("同僚"),
                                   QStringLiteral("恩師"), QStringLiteral("取引先"), QString()};
    // Some remarks hold a line feed, so whatever reads or exports this column meets values of more
    // than one line.
    const QStringList remarks = {QString(), QString(), QString(), QStringLiteral("年賀状\n毎年"),
                                 QStringLiteral("喪中（令和７年）"), QStringLiteral("転居予定あり。\n新住所は要確認")};

    SqliteDb db(dataDir + QStringLiteral("/Jusho.db"));
    // Has to come before the prepare below, because SQLite resolves table and column names when it
    // compiles a statement.
    ensureTable(db, jushoLayout(), QStringLiteral("main"));
    // One transaction spans the whole loop; without it SQLite would commit after each insert,
    // which is far slower for 100000 rows.
    SqliteTransaction transaction(db);
    // Values are bound by position alone, in the order of this column list. A new column needs a
    // placeholder and a bind at the same place in the loop, or the later values land one column
    // off.
    SqliteStatement insert = db.prepare(QStringLiteral(
        "INSERT INTO Jusho (IsDispData, Simei, Hurigana, SimeiKeisho, Renmei, RenmeiKeisho, YubinBango, Jusho1, Jusho2, "
        "TelNumber, KeitaiNumber, EMail, Kaishamei, KaishaHurigana, Busho1, Yakushokumei, KaishaYubin, KaishaJusho1, "
        "KaishaJusho2, KaishaTelNumber, IsInsatu, Sohusaki, Aidagara, Tanjobi, Seibetu, Bikou, Sakuseibi, Kosinbi) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    size_t nextTown = 0;
    for (int i = 0; i < count; ++i) {
        const Name &family = surnames[size_t(zipfPick(random, int(surnames.size())))];
        const Name &given = givens[size_t(random.bounded(quint32(givens.size())))];
        const Town &home = towns[nextTown++ % towns.size()];
        const bool works = random.bounded(10) < 3;
        const bool spouse = random.bounded(10) < 2;
        int p = 1;
        // Binds the next position and passes an invalid QVariant for an empty string, the same
        // form that missing readings and birthdays take below.
        auto text = [&](const QString &value) { insert.bind(p++, value.isEmpty() ? QVariant() : QVariant(value)); };
        // About 19 records in 20 carry the mark; the window benchmark's reference scan reads just
        // those.
        insert.bind(p++, random.bounded(20) != 0);
        insert.bind(p++, family.written + u'\u3000' + given.written);
        // Readings are typed by hand: most with a blank between the names, a
        // few without, one in two hundred left empty.
        const int readingForm = int(random.bounded(200));
        // Of the 200 values, 0 leaves the reading out, 1 to 19 join the names, 20 to 29 put an
        // ideographic space between them, and the other 170 a plain blank.
        insert.bind(p++, readingForm == 0 ? QVariant()
                         : readingForm < 20 ? QVariant(family.reading + given.reading)
                         : readingForm < 30 ? QVariant(family.reading + u'\u3000' + given.reading)
                                            : QVariant(family.reading + u' ' + given.reading));
        insert.bind(p++, random.bounded(10) == 0 ? QStringLiteral("先生") : QStringLiteral("様"));
        text(spouse ? givens[size_t(random.bounded(quint32(givens.size())))].written : QString());
        text(spouse ? QStringLiteral("様") : QString());
        insert.bind(p++, home.postalCode);
        insert.bind(p++, cp932::cutToBytes(home.line + blockNumber(random), 60));
        text(buildings[int(random.bounded(quint32(buildings.size())))]);
        // Two in three have a number. The area part runs from 3 to 99 behind a fixed 0, so 45
        // gives 045-1234-5678.
        text(random.bounded(3) ? QStringLiteral("0%1-%2-%3").arg(random.bounded(3, 100)).arg(digits(random, 4), digits(random, 4))
                                           : QString());
        text(random.bounded(2) ? QStringLiteral("090-%1-%2").arg(digits(random, 4), digits(random, 4)) : QString());
        text(random.bounded(3) ? QStringLiteral("user%1@example.jp").arg(i) : QString());
        // Company and office are picked even for those without a workplace, so nextTown moves on
        // by two for each record.
        const QStringList company = companies[int(random.bounded(quint32(companies.size())))].split(u'|');
        const Town &office = towns[nextTown++ % towns.size()];
        text(works ? company[0] : QString());
        text(works ? company[1] : QString());
        text(works ? QStringLiteral("営業部") : QString());
        text(works && random.bounded(2) ? QStringLiteral("課長") : QString());
        text(works ? office.postalCode : QString());
        text(works ? cp932::cutToBytes(office.line + blockNumber(random), 60) : QString());
        text(works ? QStringLiteral("本社ビル%1階").arg(random.bounded(1, 20)) : QString());
        text(works ? QStringLiteral("03-%1-%2").arg(digits(random, 4), digits(random, 4)) : QString());
        insert.bind(p++, random.bounded(4) == 0);
        // The workplace can be the destination only where works is true, so no record points to a
        // workplace left blank. That makes about 15 in 100.
        text(works && random.bounded(2) ? QStringLiteral("勤務先") : QStringLiteral("自宅"));
        text(relations[int(random.bounded(quint32(relations.size())))]);
        // One in four has no birthday; the others fall between 1940-01-01 and June 2008.
        insert.bind(p++, random.bounded(4) ? QVariant(QDate(1940, 1, 1).addDays(random.bounded(25000))) : QVariant());
        text(random.bounded(2) ? QStringLiteral("男") : QStringLiteral("女"));
        text(remarks[int(random.bounded(quint32(remarks.size())))]);
        insert.bind(p++, QDate(2010, 1, 1).addDays(random.bounded(6000)));
        insert.bind(p++, random.bounded(3) ? QVariant(QDate(2020, 1, 1).addDays(random.bounded(2000))) : QVariant());
        insert.run();
    }
    transaction.commit();
}

int fillNengaRecord(const QString &dataDir, int years, int lastYear)
{
    using namespace store;
    QRandomGenerator random(20261217);
    SqliteDb db(dataDir + QStringLiteral("/Nenga.db"));
    ensureTable(db, nengaLayout(), QStringLiteral("main"));
    // Attaching lets one connection read the addresses while it writes the record.
    db.attach(dataDir + QStringLiteral("/Jusho.db"), QStringLiteral("book"));
    std::vector<qint64> counters;
    {
        // The counters are collected first, and the block ends this statement before the write
        // transaction starts. The ORDER BY ties the draws below to the same addresses from run to
        // run.
        SqliteStatement all = db.prepare(QStringLiteral("SELECT Counter FROM book.Jusho ORDER BY Counter"));
        while (all.step())
            counters.push_back(all.columnInt(0));
    }
    const QStringList memos = {QStringLiteral("寒中見舞いを出した"), QStringLiteral("転居の知らせあり"),
                               QStringLiteral("写真入り"), QStringLiteral("一言添える")};
    SqliteTransaction transaction(db);
    // OR REPLACE lets a row that clashes with a unique key take the old row's place instead of
    // failing.
    SqliteStatement insert = db.prepare(QStringLiteral(
        "INSERT OR REPLACE INTO Nenga (MasterCounter, Nendo, Sousin, Jusin, Mochu, Memo) VALUES (?, ?, ?, ?, ?, ?)"));
    int rows = 0;
    for (const qint64 counter : counters) {
        // Drawn once per address and kept for all its years: one address in ten neither sends nor
        // receives, yet may still get a mourning notice or a note.
        const bool correspondent = random.bounded(100) < 90;
        // Both ends count: 5 years up to 2027 are 2023 to 2027. With years at 0 the loop does not
        // run.
        for (int year = lastYear - years + 1; year <= lastYear; ++year) {
            const bool mourning = random.bounded(100) < 3;
            // No card goes out in a year of mourning, so a correspondent sends in about 89 years
            // of 100 (0.97 * 0.92). A card sent is answered 88 times in 100; without one, 40 in
            // 100 still arrive.
            const bool sent = correspondent && !mourning && random.bounded(100) < 92;
            const bool received = correspondent && random.bounded(100) < (sent ? 88 : 40);
            const QString memo = random.bounded(100) < 4 ? memos[int(random.bounded(quint32(memos.size())))] : QString();
            if (!sent && !received && !mourning && memo.isEmpty())
                continue;
            insert.bindInt(1, counter);
            insert.bindInt(2, year);
            insert.bindInt(3, sent);
            insert.bindInt(4, received);
            insert.bindInt(5, mourning);
            // The statement is reused, so position 6 is bound in both branches and no note carries
            // over from the row before.
            if (memo.isEmpty())
                insert.bindNull(6);
            else
                insert.bindText(6, memo);
            insert.run();
            ++rows;
        }
    }
    transaction.commit();
    return rows;
}

void fillPhotos(const QString &dataDir, int photos)
{
    using namespace store;
    // Leaves before any file is opened, so neither Gazou.db nor the sample photos are needed for a
    // run without photos.
    if (photos <= 0)
        return;
    // A few dozen small pictures, each stored many times over.
    std::vector<QByteArray> pictures;
    const QDir source(sharedDataDir() + QStringLiteral("/photos"));
    // Sorting by name fixes the order of the pictures, which decides below which photo gets which
    // picture.
    for (const QString &name : source.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name)) {
        QImageReader reader(source.filePath(name));
        const QSize full = reader.size();
        if (!full.isValid())
            continue;
        // Has to be set before read. The longer side becomes 480: 4000 x 3000 turns into 480 x
        // 360, and a smaller picture is enlarged.
        reader.setScaledSize(full.scaled(480, 480, Qt::KeepAspectRatio));
        const QImage image = reader.read();
        if (image.isNull())
            continue;
        // Two qualities give up to two pictures of different byte size per sample.
        for (int quality : {70, 85}) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (image.save(&buffer, "JPEG", quality))
                pictures.push_back(bytes);
        }
    }
    // An empty list would make the modulo in the insert loop divide by zero.
    if (pictures.empty())
        throw std::runtime_error("no sample photo could be read");

    SqliteDb db(dataDir + QStringLiteral("/Gazou.db"));
    ensureTable(db, gazouLayout(), QStringLiteral("main"));
    // The path stands inside an SQL literal, so a quote in it is doubled: it's becomes it''s.
    db.exec(QStringLiteral("ATTACH DATABASE '%1' AS book").arg(QString(dataDir + QStringLiteral("/Jusho.db")).replace(u'\'', QStringLiteral("''"))));
    std::vector<qint64> owners;
    {
        // No more owners than photos are fetched; a smaller book gives fewer, and the loop below
        // wraps around.
        SqliteStatement query = db.prepare(QStringLiteral("SELECT Counter FROM book.Jusho ORDER BY rowid LIMIT ?"));
        query.bindInt(1, photos);
        while (query.step())
            owners.push_back(query.columnInt(0));
    }
    // By now Gazou.db and its table exist; an empty address book just leaves the table without new
    // rows.
    if (owners.empty())
        return;
    QRandomGenerator random(20261217);
    SqliteTransaction transaction(db);
    SqliteStatement insert = db.prepare(
        QStringLiteral("INSERT INTO Gazou (Counter, MasterCounter, Satueibi, Oboegaki, Gazou) VALUES (?,?,?,?,?)"));
    // Two draws in three give photo i to owner i modulo the number of owners, the third to someone
    // in the first third. With 1000 owners, photo 500 goes to index 500 or to one of 0 to 333. The
    // + 1 keeps the bound above zero when there are fewer than three owners.
    for (int i = 0; i < photos; ++i) {
        // Two in three owners have one photo, the others several.
        const qint64 owner = owners[size_t(random.bounded(3) ? i % owners.size() : random.bounded(quint32(owners.size() / 3 + 1)))];
        insert.bindInt(1, i + 1);
        insert.bindInt(2, owner);
        insert.bind(3, QDate(2000, 1, 1).addDays(random.bounded(9000)));
        insert.bind(4, random.bounded(2) ? QStringLiteral("家族旅行") : QString());
        // Pictures are handed out in turn, so the blobs repeat once i passes their number.
        insert.bind(5, pictures[size_t(i) % pictures.size()]);
        insert.run();
    }
    transaction.commit();
}

} // namespace bench

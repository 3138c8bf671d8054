#include "benchaddressbook.h"

#include "addresslayouts.h"
#include "sqlitedb.h"

#include <QDate>
#include <QRandomGenerator>

namespace bench {

namespace {

QString pick(QRandomGenerator &random, const QStringList &list)
{
    return list.at(int(random.bounded(quint32(list.size()))));
}

} // namespace

void fillAddressBook(const QString &dataDir, int count)
{
    using namespace store;
    SqliteDb db(dataDir + QStringLiteral("/Jusho.db"));
    ensureTable(db, jushoLayout(), QStringLiteral("main"));
    const QStringList families = {QStringLiteral("佐藤|サトウ"), QStringLiteral("鈴木|スズキ"), QStringLiteral("高橋|タカハシ"),
                                  QStringLiteral("田中|タナカ"), QStringLiteral("伊藤|イトウ"), QStringLiteral("渡辺|ワタナベ"),
                                  QStringLiteral("山本|ヤマモト"), QStringLiteral("中村|ナカムラ"), QStringLiteral("小林|コバヤシ"),
                                  QStringLiteral("加藤|カトウ"), QStringLiteral("吉田|ヨシダ"), QStringLiteral("山田|ヤマダ")};
    const QStringList givens = {QStringLiteral("太郎|タロウ"), QStringLiteral("花子|ハナコ"), QStringLiteral("一郎|イチロウ"),
                                QStringLiteral("美咲|ミサキ"), QStringLiteral("健太|ケンタ"), QStringLiteral("陽子|ヨウコ"),
                                QStringLiteral("翔|ショウ"), QStringLiteral("由美|ユミ")};
    const QStringList towns = {QStringLiteral("東京都千代田区千代田"), QStringLiteral("大阪府大阪市北区梅田"),
                               QStringLiteral("北海道札幌市中央区北一条西"), QStringLiteral("福岡県福岡市博多区博多駅前")};
    QRandomGenerator random(20261216);
    SqliteTransaction transaction(db);
    SqliteStatement insert = db.prepare(QStringLiteral(
        "INSERT INTO Jusho (IsDispData, Simei, Hurigana, SimeiKeisho, YubinBango, Jusho1, Jusho2, TelNumber, "
        "IsInsatu, Sohusaki, Tanjobi, Bikou, Sakuseibi) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 0; i < count; ++i) {
        const QStringList family = pick(random, families).split(u'|');
        const QStringList given = pick(random, givens).split(u'|');
        insert.bind(1, random.bounded(10) != 0);
        insert.bind(2, family[0] + u'\u3000' + given[0]);
        insert.bind(3, family[1] + u' ' + given[1]);
        insert.bind(4, QStringLiteral("様"));
        insert.bind(5, QStringLiteral("%1-%2").arg(random.bounded(1000), 3, 10, QChar(u'0')).arg(random.bounded(10000), 4, 10, QChar(u'0')));
        insert.bind(6, pick(random, towns) + QString::number(random.bounded(1, 10)) + QStringLiteral("丁目"));
        insert.bind(7, QStringLiteral("%1-%2").arg(random.bounded(1, 30)).arg(random.bounded(1, 20)));
        insert.bind(8, QStringLiteral("03-%1-%2").arg(random.bounded(1000, 9999)).arg(random.bounded(1000, 9999)));
        insert.bind(9, random.bounded(3) == 0);
        insert.bind(10, random.bounded(4) == 0 ? QStringLiteral("勤務先") : QStringLiteral("自宅"));
        insert.bind(11, QDate(1950, 1, 1).addDays(random.bounded(20000)));
        insert.bind(12, random.bounded(5) == 0 ? QStringLiteral("年賀状\n毎年") : QString());
        insert.bind(13, QDate(2020, 1, 1).addDays(random.bounded(2000)));
        insert.run();
    }
    transaction.commit();
}

} // namespace bench

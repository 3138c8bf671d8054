// The whole real KEN_ALL.CSV of May 2026, as published.
#include "kenallimport.h"
#include "ziptablereader.h"

#include "cp932.h"

#include "qstringprinter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(KenAllFull, EveryLineIsStoredAndKnownCodesAreFound)
{
    QTemporaryDir dir;
    yorimichi::NoProgress progress;
    EXPECT_EQ(yorimichi::importKenAll(dir.path(), QStringLiteral(HARUNIRE_SHARED_DATA "/KEN_ALL.CSV"), progress), 124825);

    const std::vector<testsupport::ZipRow> rows = testsupport::readZipRows(dir.path());
    ASSERT_EQ(rows.size(), 124825u);
    EXPECT_EQ(rows.back().counter, 124825);

    std::multimap<QString, const testsupport::ZipRow *> byCode;
    int longestTownArea = 0;
    for (const testsupport::ZipRow &row : rows) {
        byCode.emplace(row.zipCode, &row);
        longestTownArea = std::max(longestTownArea, store::cp932::byteLength(row.tyoiki));
    }
    EXPECT_EQ(longestTownArea, 40);

    struct Known {
        QString code;
        qint64 counter;
        QString todohuken, sikutyoson, tyoiki, tyoikiKana;
    };
    const Known known[] = {
        {u"0600000"_s, 1, u"北海道"_s, u"札幌市中央区"_s, u"以下に掲載がない場合"_s, u"ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ"_s},
        {u"1000001"_s, 37242, u"東京都"_s, u"千代田区"_s, u"千代田"_s, u"ﾁﾖﾀﾞ"_s},
        {u"1500002"_s, 40006, u"東京都"_s, u"渋谷区"_s, u"渋谷（次のビルを除く）"_s, u"ｼﾌﾞﾔ(ﾂｷﾞﾉﾋﾞﾙｦﾉｿﾞｸ)"_s},
        {u"5300001"_s, 85415, u"大阪府"_s, u"大阪市北区"_s, u"梅田"_s, u"ｳﾒﾀﾞ"_s},
        {u"9071801"_s, 124825, u"沖縄県"_s, u"八重山郡与那国町"_s, u"与那国"_s, u"ﾖﾅｸﾞﾆ"_s},
    };
    for (const Known &k : known) {
        SCOPED_TRACE(qPrintable(k.code));
        ASSERT_EQ(byCode.count(k.code), 1u);
        const testsupport::ZipRow &row = *byCode.find(k.code)->second;
        EXPECT_EQ(row.counter, k.counter);
        EXPECT_EQ(row.todohuken, k.todohuken);
        EXPECT_EQ(row.sikutyoson, k.sikutyoson);
        EXPECT_EQ(row.tyoiki, k.tyoiki);
        EXPECT_EQ(row.tyoikiKana, k.tyoikiKana);
    }
    // The code on the most lines of the file.
    EXPECT_EQ(byCode.count(u"4520961"_s), 66u);
}

} // namespace

/*
 * Pins down the SQL that the table layouts generate, and tries the Nenga layout on a real
 * database. The statements are compared as whole strings, so a changed type, length, column order
 * or even a space fails the test. The second test then runs ensureTable in memory to show that the
 * key and the version number take effect.
 */
#include "store/addresslayouts.h"
#include "store/nengalayout.h"
#include "store/sqlitedb.h"
#include "store/storeerror.h"
#include "store/ziptablelayout.h"

#include <gtest/gtest.h>

using namespace store;

namespace {

// Pairs a layout with the exact text expected from it. The layout is held by reference, so it has
// to outlive the table of expectations.
struct Statements {
    const TableLayout &layout;
    QString createTable;
    QString createIndex;
};

} // namespace

// Other tools read these files: a table created by this version is the one
// every earlier version created, to the byte.
TEST(TableLayouts, StatementsOfTheExistingFilesStayAsTheyWere)
{
    // Adjacent literals are joined without a separator, so the blank at the end of a piece belongs
    // to the expected SQL. The Counter columns differ on purpose: Gazou has a plain NOT NULL
    // column where Jusho and ZipAddrs have an autoincrement key.
    const Statements expected[] = {
        {jushoLayout(),
         QStringLiteral(R"(CREATE TABLE IF NOT EXISTS "Jusho"."Jusho" ("Counter" INTEGER PRIMARY KEY AUTOINCREMENT, )"
                        R"("IsDispData" BOOLEAN, "Renban" INTEGER, "Simei" VARCHAR(40), "Hurigana" VARCHAR(40), )"
                        R"("SimeiKeisho" VARCHAR(6), "Renmei" VARCHAR(20), "RenmeiKeisho" VARCHAR(6), )"
                        R"("YubinBango" VARCHAR(13), "Jusho1" VARCHAR(60), "Jusho2" VARCHAR(60), )"
                        R"("TelNumber" VARCHAR(40), "KeitaiNumber" VARCHAR(40), "FaxNumber" VARCHAR(40), )"
                        R"("EMail" VARCHAR(60), "Kaishamei" VARCHAR(40), "KaishaHurigana" VARCHAR(40), )"
                        R"("Busho1" VARCHAR(40), "Busho2" VARCHAR(40), "Yakushokumei" VARCHAR(40), )"
                        R"("KaishaYubin" VARCHAR(13), "KaishaJusho1" VARCHAR(60), "KaishaJusho2" VARCHAR(60), )"
                        R"("KaishaTelNumber" VARCHAR(40), "KaishaFaxNumber" VARCHAR(40), "IsInsatu" BOOLEAN, )"
                        R"("Sohusaki" VARCHAR(6), "Aidagara" VARCHAR(40), "Oboegaki" VARCHAR(40), "Tanjobi" DATE, )"
                        R"("Seibetu" VARCHAR(2), "Bikou" TEXT, "Sakuseibi" DATE, "Kosinbi" DATE, "Gazou" BLOB))"),
         QStringLiteral(R"(CREATE INDEX IF NOT EXISTS "Jusho"."KanaJun" ON "Jusho" ("Hurigana"))")},
        {gazouLayout(),
         QStringLiteral(R"(CREATE TABLE IF NOT EXISTS "Gazou"."Gazou" ("Counter" INTEGER NOT NULL, )"
                        R"("MasterCounter" INTEGER, "Satueibi" DATE, "Oboegaki" VARCHAR(60), "Gazou" BLOB))"),
         QStringLiteral(R"(CREATE INDEX IF NOT EXISTS "Gazou"."MasterCounterIdx" ON "Gazou" ("MasterCounter"))")},
        {zipAddrsLayout(),
         QStringLiteral(R"(CREATE TABLE IF NOT EXISTS "ZipAddrs"."ZipAddrs" ("Counter" INTEGER PRIMARY KEY AUTOINCREMENT, )"
                        R"("ZipCode" VARCHAR(7), "Todohuken" VARCHAR(8), "Sikutyoson" VARCHAR(20), )"
                        R"("Tyoiki" VARCHAR(40), "TodohukenKana" VARCHAR(8), "SikutyosonKana" VARCHAR(22), )"
                        R"("TyoikiKana" VARCHAR(30)))"),
         QStringLiteral(R"(CREATE INDEX IF NOT EXISTS "ZipAddrs"."ZipCodeNdx" ON "ZipAddrs" ("ZipCode"))")},
    };
    for (const Statements &e : expected) {
        // The argument is the schema name. Here it equals the table's name, which gives
        // "Jusho"."Jusho".
        EXPECT_EQ(e.layout.createTableSql(e.layout.name), e.createTable);
        // In SQLite the schema qualifies the index name, and the table after ON is written without
        // it.
        EXPECT_EQ(e.layout.createIndexSql(e.layout.name), e.createIndex);
    }
}

TEST(TableLayouts, NewYearRecordIsKeyedByAddressAndYear)
{
    const TableLayout &layout = nengaLayout();
    EXPECT_EQ(layout.createTableSql(layout.name),
              QStringLiteral(R"(CREATE TABLE IF NOT EXISTS "Nenga"."Nenga" ("MasterCounter" INTEGER NOT NULL, )"
                             R"("Nendo" INTEGER NOT NULL, "Sousin" BOOLEAN NOT NULL, "Jusin" BOOLEAN NOT NULL, )"
                             R"("Mochu" BOOLEAN NOT NULL, "Memo" TEXT, PRIMARY KEY ("MasterCounter", "Nendo")))"));
    EXPECT_EQ(layout.createIndexSql(layout.name),
              QStringLiteral(R"(CREATE INDEX IF NOT EXISTS "Nenga"."NendoIdx" ON "Nenga" )"
                             R"(("Nendo", "Mochu", "Jusin", "Sousin", "MasterCounter"))"));

    SqliteDb db(QStringLiteral(":memory:"));
    // The generated SQL names a schema, so a second in-memory database is attached under that name
    // for the statements to resolve.
    db.attach(QStringLiteral(":memory:"), layout.name);
    ensureTable(db, layout, layout.name);
    db.exec(QStringLiteral("INSERT INTO Nenga.Nenga VALUES (7, 2027, 1, 0, 0, NULL)"));
    // Address 7 already has a row for 2027. Different flags do not make it another record, so the
    // primary key refuses the insert.
    EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO Nenga.Nenga VALUES (7, 2027, 0, 1, 0, NULL)")), StoreError);
    // The same address in another year is a new key and goes in.
    db.exec(QStringLiteral("INSERT INTO Nenga.Nenga VALUES (7, 2026, 0, 1, 0, NULL)"));
    SqliteStatement version = db.prepare(QStringLiteral("PRAGMA Nenga.user_version"));
    ASSERT_TRUE(version.step());
    EXPECT_EQ(version.columnInt(0), layout.version());
    EXPECT_EQ(layout.version(), 1);
}

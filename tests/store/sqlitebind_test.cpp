#include "store/sqlitedb.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace store;

// A date is stored as Qt's ISO text, also where it is written without Qt.
TEST(SqliteBind, DatesAreStoredAsIsoText)
{
    SqliteDb db(QStringLiteral(":memory:"));
    SqliteStatement query = db.prepare(QStringLiteral("SELECT ?"));
    for (const QDate date : {QDate(2026, 12, 16), QDate(1, 1, 1), QDate(9999, 12, 31), QDate(1989, 1, 7),
                             QDate(10000, 1, 1), QDate(-5, 3, 4)}) {
        query.bind(1, date);
        ASSERT_TRUE(query.step());
        EXPECT_EQ(query.columnText(0), date.toString(Qt::ISODate)) << date.year();
        query.reset();
    }
}

#pragma once

#include "store/dtmjushoroku.h"
#include "tests/support/scriptedprompter.h"
#include "store/sqlitedb.h"
#include "store/storeerror.h"
#include "tests/support/testenvironment.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>
#include <utility>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

// A data module on a private profile, with a fixed today.
class AddressBookTest : public ::testing::Test {
protected:
    using Values = std::initializer_list<std::pair<const char *, QVariant>>;

    static inline const QDate kToday{2026, 12, 16};

    AddressBookTest() : dm(prompter, QString()) { dm.setToday([] { return kToday; }); }

    store::Dataset &addresses() { return dm.DBTableJushoroku(); }

    // Stores a record with a name and the given values; it becomes current.
    void addRecord(const QString &name, Values values = {})
    {
        ASSERT_TRUE(addresses().append());
        addresses().setText(u"Simei", name);
        for (const auto &[column, value] : values)
            addresses().setValue(QString::fromLatin1(column), value);
        ASSERT_TRUE(addresses().post());
    }

    // Rows in the table, whatever the filter shows.
    int storedRowCount()
    {
        store::SqliteStatement query = dm.database().prepare(QStringLiteral("SELECT COUNT(*) FROM \"Jusho\".\"Jusho\""));
        return query.step() ? int(query.columnInt(0)) : -1;
    }

    TestProfile profile;
    ScriptedPrompter prompter;
    store::TDtmJushoroku dm;
};

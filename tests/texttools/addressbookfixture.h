#pragma once

#include "store/dtmjushoroku.h"
#include "tests/support/scriptedprompter.h"
#include "store/sqlitedb.h"
#include "store/storeerror.h"
#include "tests/support/testenvironment.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A data module on a private profile, with a fixed today.
class AddressBookTest : public ::testing::Test {
protected:
    static inline const QDate kToday{2026, 12, 16};

    AddressBookTest() : dm(prompter, QString()) { dm.setToday([] { return kToday; }); }

    store::Dataset &addresses() { return dm.DBTableJushoroku(); }

    // Stores a record with a name and the given columns; it becomes current.
    void addRecord(const QString &name, std::initializer_list<std::pair<const char *, QString>> texts = {})
    {
        ASSERT_TRUE(addresses().append());
        addresses().setText(u"Simei", name);
        for (const auto &[column, value] : texts)
            addresses().setText(QString::fromLatin1(column), value);
        ASSERT_TRUE(addresses().post());
    }

    // What the database holds, not the pending row.
    QVariant storedValue(const QString &column)
    {
        store::SqliteStatement query = dm.database().prepare(
            QStringLiteral("SELECT \"%1\" FROM \"Jusho\".\"Jusho\" WHERE \"Counter\" = ?").arg(column));
        query.bind(1, addresses().value(u"Counter"));
        return query.step() ? query.columnValue(0) : QVariant();
    }

    TestProfile profile;
    ScriptedPrompter prompter;
    store::TDtmJushoroku dm;
};

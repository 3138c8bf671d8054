#pragma once

#include "store/dataset.h"
#include "store/dtmjushoroku.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testenvironment.h"

#include <QDate>
#include <functional>
#include <memory>

// A data module on a private profile, with a fixed today and a few helpers
// to fill the address table.
struct AddressBook {
    TestProfile profile;
    ScriptedPrompter prompter;
    std::unique_ptr<store::TDtmJushoroku> module;

    AddressBook()
    {
        module = std::make_unique<store::TDtmJushoroku>(prompter, QString());
        module->setToday([] { return QDate(2024, 6, 1); });
    }

    store::Dataset &addresses() { return module->DBTableJushoroku(); }

    // Stores a person; kana orders the rows.
    void add(const QString &name, const QString &kana, const std::function<void(store::Dataset &)> &more = {})
    {
        store::Dataset &t = addresses();
        if (!t.append())
            throw std::runtime_error("append refused");
        t.setText(u"Simei", name);
        t.setText(u"Hurigana", kana);
        if (more)
            more(t);
        if (!t.post())
            throw std::runtime_error("post refused");
    }

    // Persons named 人000, 人001, … in that order.
    void addMany(int count)
    {
        for (int i = 0; i < count; ++i) {
            const QString number = QStringLiteral("%1").arg(i, 3, 10, QChar(u'0'));
            add(QStringLiteral("人") + number, QStringLiteral("ア") + number);
        }
    }

    // Begins a new record and leaves it without a name: moving away is refused.
    void beginNamelessRecord()
    {
        store::Dataset &t = addresses();
        t.insert();
        t.setText(u"Renmei", QStringLiteral("名無し"));
    }
};

#pragma once

#include "store/nengarecord.h"

#include <QHash>
#include <QObject>

namespace store {
class Prompter;
}

namespace mainwin {

// The season's 出, 受 and 喪 of the addresses, as the list's check columns
// show and change them. Marks read for painting are kept until the season or
// the record changes, so scrolling asks the record once per address shown.
class SeasonMarks : public QObject {
    Q_OBJECT

public:
    explicit SeasonMarks(QObject *parent = nullptr);

    void bind(store::NengaRecord &record, store::Prompter &prompter);
    bool isBound() const { return m_record != nullptr; }

    int season() const { return m_season; }
    void setSeason(int nendo);

    bool mark(qint64 counter, store::NengaMark mark) const;
    // Writes one mark; a refused or failed write is told to the user and gives false.
    bool setMark(qint64 counter, store::NengaMark mark, bool on);

    // Something else wrote the record (a print run, the January window): read it anew.
    void reread();

Q_SIGNALS:
    // Every shown mark may be different now.
    void marksReset();
    // One address's marks were written here.
    void marksWritten(qint64 counter);

private:
    const store::NengaMarks &marksOf(qint64 counter) const;

    store::NengaRecord *m_record = nullptr;
    store::Prompter *m_prompter = nullptr;
    int m_season = 0;
    mutable QHash<qint64, store::NengaMarks> m_cache;
};

bool markOf(const store::NengaMarks &marks, store::NengaMark mark);

} // namespace mainwin

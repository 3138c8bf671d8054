#pragma once

#include "texttools/addressfinder.h"
#include "store/nengarecord.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace store {
class Prompter;
class SqliteDb;
} // namespace store

namespace mainwin {

// 「届いた年賀状」: ticks 受 for the season card by card as they come in
// January. What is typed (a name, a reading, a telephone number, a postal
// code) lists the matching addresses at once; Enter ticks the highlighted one
// and says whether a card was sent to it, 「出していません」 standing out, so
// that the answer can be written the same evening.
class NengaArrivalsDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kShownMatches = 50;

    NengaArrivalsDialog(store::SqliteDb &db, store::NengaRecord &record, store::Prompter &prompter, int season,
                        QWidget *parent = nullptr);

    // How many marks the window wrote (a reply selection may need applying again).
    int marksWritten() const { return m_written; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void search();
    void tickHighlighted();
    void undoLastTick();
    void showMatches(const std::vector<texttools::FoundAddress> &found);
    void showOutcome(const texttools::FoundAddress &address, const store::NengaMarks &before,
                     const store::NengaMarks &after);
    void showSeasonCounts();
    // Keeps the counts shown in step with one address's change; reading them
    // anew would cost more than the tick itself at 100,000 addresses.
    void countChange(const store::NengaMarks &before, const store::NengaMarks &after);

    store::SqliteDb &m_db;
    store::NengaRecord &m_record;
    store::Prompter &m_prompter;
    const int m_season;
    texttools::AddressFinder m_finder;
    std::vector<texttools::FoundAddress> m_shown;
    // The last tick, while it can be taken back: who, and whether 受 was already there.
    struct LastTick {
        texttools::FoundAddress address;
        bool hadReceived = false;
    };
    std::optional<LastTick> m_lastTick;
    int m_written = 0;
    std::optional<store::NengaCounts> m_counts;

    QLineEdit *m_search = nullptr;
    QTableWidget *m_matches = nullptr;
    QLabel *m_matchCount = nullptr;
    QLabel *m_outcome = nullptr;
    QLabel *m_seasonCounts = nullptr;
    QPushButton *m_undo = nullptr;
};

} // namespace mainwin

#pragma once

#include <QPointer>
#include <QTableWidget>

namespace store {
class Dataset;
class NengaRecord;
class Prompter;
} // namespace store

namespace mainwin {

// The card's look back at the current address's New Year record: the last
// five years up to the season, newest first, 年/出/受/喪/メモ, read only. It
// reads the record only while it is shown.
class NengaHistoryTable : public QTableWidget {
    Q_OBJECT

public:
    static constexpr int kYears = 5;

    explicit NengaHistoryTable(QWidget *parent = nullptr);

    void bind(store::Dataset &addresses, store::NengaRecord &record, store::Prompter &prompter);
    void setSeason(int nendo);
    // Reads the current address's years again (a mark changed).
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fill();

    QPointer<store::Dataset> m_addresses;
    store::NengaRecord *m_record = nullptr;
    store::Prompter *m_prompter = nullptr;
    int m_season = 0;
};

} // namespace mainwin

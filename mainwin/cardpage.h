#pragma once

#include "addressfields.h"

#include <QWidget>
#include <array>
#include <vector>

class QTabWidget;

namespace store {
class Dataset;
}

namespace mainwin {

class NengaHistoryTable;

// The card: one address record, its home and workplace details on two sub-tabs.
// Its fields, their controls and their order come from kAddressFields and the
// card's layout descriptions.
class CardPage : public QWidget {
    Q_OBJECT

public:
    explicit CardPage(QWidget *parent = nullptr);

    void bind(store::Dataset &addresses);
    QTabWidget *homeWorkPages() const { return m_homeWork; }
    // The New Year record's last years, on a tab beside home and workplace.
    NengaHistoryTable *nengaHistory() const { return m_nengaHistory; }

    static const QString kVerticalWritingNote;

private:
    class Builder;
    QWidget *buildUpperPart(Builder &builder);
    QWidget *buildHomeTab(Builder &builder);
    QWidget *buildWorkTab(Builder &builder);
    void setTabOrder(const std::vector<QWidget *> &chain);
    void applyEntryAids();

    QTabWidget *m_homeWork = nullptr;
    NengaHistoryTable *m_nengaHistory = nullptr;
    // Each field's controls, as kAddressFields names them.
    std::array<std::array<QWidget *, 2>, kAddressFieldCount> m_controls{};
};

} // namespace mainwin

#pragma once

#include <QWidget>

class QTabWidget;

namespace store {
class Dataset;
}

namespace mainwin {

// The card: one address record, its home and workplace details on two sub-tabs.
class CardPage : public QWidget {
    Q_OBJECT

public:
    explicit CardPage(QWidget *parent = nullptr);

    void bind(store::Dataset &addresses);
    QTabWidget *homeWorkPages() const { return m_homeWork; }

    static const QString kVerticalWritingNote;

private:
    QWidget *buildUpperPart();
    QWidget *buildHomeTab();
    QWidget *buildWorkTab();
    void setTabOrder();
    void applyEntryAids();

    QTabWidget *m_homeWork = nullptr;
};

} // namespace mainwin

#pragma once

#include <QWidget>

class QTabWidget;
class QVBoxLayout;

namespace store {
class Dataset;
}

namespace mainwin {

// The print page: the current record's fields with its conversion and print
// buttons, and the shown records with theirs.
class PrintPage : public QWidget {
    Q_OBJECT

public:
    explicit PrintPage(QWidget *parent = nullptr);

    void bind(store::Dataset &addresses);
    QTabWidget *subPages() const { return m_subPages; }
    // Where the grid of shown records goes.
    QVBoxLayout *listSlot() const { return m_listSlot; }

private:
    QWidget *buildCurrentRecordPage();
    QWidget *buildShownRecordsPage();

    QTabWidget *m_subPages = nullptr;
    QVBoxLayout *m_listSlot = nullptr;
};

} // namespace mainwin

#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace mainwin {

// A small modal list to pick one line from. The first line starts highlighted;
// Enter, OK or a double click takes the highlighted line, Esc or キャンセル none.
class ChoiceListDialog : public QDialog {
    Q_OBJECT

public:
    ChoiceListDialog(const QString &title, const QString &text, const QStringList &items, QWidget *parent = nullptr);

    // The highlighted line's index once accepted; -1 when there is none.
    qsizetype chosenRow() const;

private:
    QListWidget *m_list = nullptr;
};

} // namespace mainwin

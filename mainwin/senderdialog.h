#pragma once

#include "store/sendersettings.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace mainwin {

// 「差出人の設定」: the sender's name, joint names (one a line), postal code,
// two address lines and telephone. OK keeps them only when the postal code is
// seven digits or blank; otherwise the dialog says so and stays open.
class SenderDialog : public QDialog {
    Q_OBJECT

public:
    explicit SenderDialog(const store::Sender &sender, QWidget *parent = nullptr);

    // What the fields hold, the postal code as stored (123-4567).
    store::Sender sender() const;

    void accept() override;

private:
    QLineEdit *m_name = nullptr;
    QPlainTextEdit *m_jointNames = nullptr;
    QLineEdit *m_postalCode = nullptr;
    QLineEdit *m_address1 = nullptr;
    QLineEdit *m_address2 = nullptr;
    QLineEdit *m_phone = nullptr;
    QLabel *m_problem = nullptr;
};

} // namespace mainwin

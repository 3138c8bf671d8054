#pragma once

#include <QLineEdit>

class QToolButton;

namespace yorimichi {

// A file-name edit with a small browse button at its right end; the owner
// answers browseRequested() with a file dialog.
class FileOpenEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 18;

    explicit FileOpenEdit(QWidget *parent = nullptr);

    QToolButton *browseButton() const { return m_button; }

Q_SIGNALS:
    void browseRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_button;
};

} // namespace yorimichi

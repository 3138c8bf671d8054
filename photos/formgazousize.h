#pragma once

#include "importplan.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace photos {

// The image-size dialog of the photo import: store the picture at the file's
// own size, or at a width kept in the settings (GazouSize/destWidth, written
// at every closing, by OK or by Cancel). Which choice is ticked when it opens
// comes from GazouSize/SiteiSize, which nothing writes. Created once at start
// and shown again for every import, so its controls keep their values.
class TFormGazouSize : public QDialog {
    Q_OBJECT

public:
    explicit TFormGazouSize(QWidget *parent = nullptr);

    // The picture's size, shown under the original-size choice.
    void setOriginalSize(QSize size);
    SizeChoice choice() const;
    int destWidth() const;
    // The width the dialog offers when it opens next.
    int offeredWidth() const { return savedWidth(); }
    // The same without a dialog: the width kept in the settings.
    static int savedWidth();

    // Shows the dialog modally with the normal cursor; QDialog::Accepted for OK.
    int ShowModal();
    // Lets a test answer the dialog: the runner gets the dialog, works its
    // controls and returns the result. Unset, the dialog runs its own loop.
    using ModalRunner = std::function<int(TFormGazouSize &)>;
    void setModalRunner(ModalRunner runner) { m_runner = std::move(runner); }

    // Every way of closing goes through here.
    void done(int result) override;

    static QSize designedClientSize() { return {345, 189}; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void FormClose();

    QRadioButton *m_resize = nullptr;
    QSpinBox *m_width = nullptr;
    QRadioButton *m_original = nullptr;
    QLabel *m_originalWidth = nullptr;
    QLabel *m_originalHeight = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    ModalRunner m_runner;
};

} // namespace photos

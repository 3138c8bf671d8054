/*
 * Shows the progress of long work in a Qt progress dialog and carries a press of the cancel button
 * back to the worker. The work reports totals and steps through store::Progress; each step updates
 * the dialog and returns false once it was cancelled. The work runs in the same thread, so the
 * dialog reacts only while a step lets events through.
 */
#include "progressdialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>

namespace guisupport {

namespace {

class DialogProgress final : public store::Progress {
public:
    DialogProgress(QWidget *parent, const ProgressDialogLook &look)
        : m_dialog(look.text, look.cancelText, 0, 0, parent), m_look(look)
    {
        if (!look.objectName.isEmpty())
            m_dialog.setObjectName(look.objectName);
        m_dialog.setWindowTitle(look.title);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(look.showAfterMs);
        // Without these two the dialog would reset and hide itself on reaching the maximum, while
        // the work may still be finishing.
        m_dialog.setAutoReset(false);
        m_dialog.setAutoClose(false);
        m_sinceEvents.start();
    }

protected:
    void totalChanged() override
    {
        if (m_dialog.maximum() != total())
            m_dialog.setMaximum(total());
    }
    bool doneChanged() override
    {
        if (m_look.countInText)
            m_dialog.setLabelText(QStringLiteral("%1 / %2").arg(done()).arg(total()));
        m_dialog.setValue(done()); // lets the cancel button be pressed
        // Also at the end: what follows (a file put in place) takes a while.
        if (m_look.letWindowRepaint && (m_sinceEvents.elapsed() >= 25 || done() >= m_dialog.maximum())) {
            QApplication::processEvents(m_dialog.isVisible() ? QEventLoop::AllEvents
                                                             : QEventLoop::ExcludeUserInputEvents);
            m_sinceEvents.restart();
        }
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
    // A copy, since the caller's look may be gone while later steps still read it.
    ProgressDialogLook m_look;
    QElapsedTimer m_sinceEvents;
};

} // namespace

std::unique_ptr<store::Progress> progressDialog(QWidget *parent, const ProgressDialogLook &look)
{
    return std::make_unique<DialogProgress>(parent, look);
}

} // namespace guisupport

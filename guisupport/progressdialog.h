#pragma once

#include "store/progress.h"

#include <QString>
#include <memory>

class QWidget;

namespace guisupport {

// How a progress dialog looks and behaves.
struct ProgressDialogLook {
    QString title;
    QString text;
    QString objectName;
    // The dialog shows once the work has run this long.
    int showAfterMs = 500;
    // Each step shows "done / total" in place of the text.
    bool countInText = false;
    // The work runs on the window's thread: events are let through about every
    // 25 ms and at the end, so the window repaints. Until the dialog shows it
    // takes no input meanwhile; once shown, the dialog holds the input.
    bool letWindowRepaint = false;
    // The button that stops the work.
    QString cancelText = QStringLiteral("キャンセル");
};

// Progress in a window-modal dialog with a cancel button, over parent;
// the dialog closes when the returned object goes.
std::unique_ptr<store::Progress> progressDialog(QWidget *parent, const ProgressDialogLook &look);

} // namespace guisupport

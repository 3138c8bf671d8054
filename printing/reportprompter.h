#pragma once

#include "progress.h"
#include "store/prompter.h"

#include <QString>
#include <memory>
#include <optional>

namespace printing {

class ReportPreview;

// The printing's modal dialogs, behind one interface so that tests record
// the prepared pages instead of a person looking at them.
class ReportPrompter : public store::Prompter {
public:
    enum class EmptyAddressAnswer { LeaveOut, PrintAnyway, Cancel };

    // Before a run over the shown records, when some have no address to go
    // to. Title "確認", buttons "除いて印刷" / "そのまま印刷" / "中止".
    virtual EmptyAddressAnswer askAboutEmptyAddresses(const QString &text) = 0;
    // The modal preview; returns when it is closed.
    virtual void showPreview(ReportPreview &preview) = 0;
    // The template file dialog (OpenDialogFr3): templates offered first, then
    // all files; a name that does not exist may be typed and comes back as
    // typed. Nothing on cancel.
    virtual std::optional<QString> chooseReportFile(const QString &folder) = 0;
    // Progress with a cancel button for long work.
    virtual std::unique_ptr<store::Progress> beginProgress(const QString &label) = 0;
};

} // namespace printing

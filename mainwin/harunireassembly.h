#pragma once

#include "photos/formgazousize.h"

#include <QString>
#include <memory>

namespace printing {
class ReportModule;
}
namespace store {
class RowIndexPrefetch;
class TDtmJushoroku;
}

namespace mainwin {

class TFormJushoroku;
class WindowPrompter;

// What differs between the starts of the program, the tests and the benchmarks.
struct AssemblyOptions {
    // The first command-line argument: the book's folder, or nothing for the usual one.
    QString firstArgument;
    // Reads the address table's order on the side while the window is built.
    bool prefetchAddressOrder = false;
    // Copies the shipped templates the document folder lacks.
    bool installMissingTemplates = false;
    // The KEN_ALL zip a book with an empty postal-code table is built from;
    // empty: none is built.
    QString shippedPostalZip;
    // Runs the image-size dialog; empty: modally, for a person.
    photos::TFormGazouSize::ModalRunner runSizeDialog;
};

// Harunire's window with its data module, reports and image-size dialog,
// assembled in the one order they need: the prompter knows the window before
// the data module asks its first question, and everything the window uses is
// handed to it before it is shown.
class HarunireAssembly {
public:
    HarunireAssembly(WindowPrompter &prompter, const AssemblyOptions &options);
    ~HarunireAssembly();
    HarunireAssembly(const HarunireAssembly &) = delete;
    HarunireAssembly &operator=(const HarunireAssembly &) = delete;

    // The user chose to quit at start (e.g. a book that could not be opened):
    // the window is not shown, and there are no reports and no size dialog.
    bool quitRequested() const;

    TFormJushoroku &window() const { return *m_window; }
    store::TDtmJushoroku &dataModule() const { return *m_dataModule; }
    // Null when quitRequested().
    printing::ReportModule *reports() const { return m_reports.get(); }
    photos::TFormGazouSize *sizeDialog() const { return m_sizeDialog.get(); }

private:
    // Members end in the reverse order of these lines. The reports, which read
    // the data module, go first. The size dialog is a Qt child of the window:
    // it must go before the window, or the window would delete it a second
    // time. The data module, handed to the window once both exist, goes
    // before it, the window being the longer-lived of the two as at start.
    // The prefetch, which the data module took over, goes last.
    std::unique_ptr<store::RowIndexPrefetch> m_prefetch;
    std::unique_ptr<TFormJushoroku> m_window;
    std::unique_ptr<store::TDtmJushoroku> m_dataModule;
    std::unique_ptr<photos::TFormGazouSize> m_sizeDialog;
    std::unique_ptr<printing::ReportModule> m_reports;
};

} // namespace mainwin

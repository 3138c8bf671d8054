/*
 * Creates the program's main objects and connects them in the constructor. The data module may ask
 * to quit while it is being built; then construction stops early, leaving the dialog and the
 * reports null, and the caller has to check quitRequested before using them.
 */
#include "harunireassembly.h"

#include "formjushoroku.h"
#include "windowprompter.h"
#include "printing/reportmodule.h"
#include "printing/templateinstall.h"
#include "store/dtmjushoroku.h"
#include "store/rowindexprefetch.h"

namespace mainwin {

HarunireAssembly::HarunireAssembly(WindowPrompter &prompter, const AssemblyOptions &options)
{
    // Started before the window is built so that both can proceed together; without the option the
    // data module receives a null pointer.
    if (options.prefetchAddressOrder)
        m_prefetch = store::TDtmJushoroku::prefetchAddressOrder(options.firstArgument);
    m_window = std::make_unique<TFormJushoroku>(prompter);
    // The data module's questions at start are centred on the window.
    prompter.setParentWindow(m_window.get());
    m_dataModule = std::make_unique<store::TDtmJushoroku>(prompter, options.firstArgument, nullptr, m_prefetch.get());
    m_window->setDataModule(m_dataModule.get());
    // The data module and window exist even on this path, so quitRequested can still be answered.
    if (m_dataModule->quitRequested())
        return;
    m_sizeDialog = std::make_unique<photos::TFormGazouSize>(m_window.get());
    if (options.runSizeDialog)
        m_sizeDialog->setModalRunner(options.runSizeDialog);
    m_window->setImageSizeDialog(m_sizeDialog.get());
    // Needs the data module, which knows the document folder.
    if (options.installMissingTemplates)
        printing::installMissingTemplates(m_dataModule->DocDir());
    m_reports = std::make_unique<printing::ReportModule>(*m_dataModule);
    m_window->setReports(m_reports.get());
    prompter.setDocumentFolder(m_dataModule->DocDir());
    if (!options.shippedPostalZip.isEmpty())
        m_window->buildPostalTableFrom(options.shippedPostalZip);
}

HarunireAssembly::~HarunireAssembly() = default;

bool HarunireAssembly::quitRequested() const
{
    return m_dataModule->quitRequested();
}

} // namespace mainwin

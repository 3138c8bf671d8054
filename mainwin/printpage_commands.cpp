// The print page's commands: each print button loads its template from the
// document folder when the file is there and shows its report object; the
// choose buttons load any file the user picks; the design buttons open the
// template designer over a report object. The engine lies in printing/.
#include "printpage.h"

#include "store/appsettings.h"
#include "store/dtmjushoroku.h"
#include "helpcontext.h"
#include "printbuttons.h"
#include "printing/gui/reportdesignerdialog.h"
#include "printing/marksent.h"
#include "printing/reportmodule.h"
#include "printing/templatefilename.h"
#include "windowdesignerdialogs.h"
#include "windowprompter.h"

#include <QFileInfo>

namespace mainwin {

printing::Report &PrintPage::reportObject(ReportObject which) const
{
    switch (which) {
    case ReportObject::CurrentRecord:
        return m_reports->frxReport1();
    case ReportObject::ShownRecords:
        return m_reports->frxReportAll();
    }
    Q_UNREACHABLE();
}

void PrintPage::printWithTemplateOf(const PrintButton &button)
{
    if (m_reports)
        printWithFixedTemplate(reportObject(button.report), button.templateFile);
}

void PrintPage::runCommand(const PrintCommandButton &button)
{
    switch (button.command) {
    case PrintCommand::ChooseTemplateAndPrint:
        if (m_reports)
            printWithChosenTemplate(reportObject(button.report));
        return;
    case PrintCommand::DesignTemplate:
        if (m_reports)
            designTemplate(reportObject(button.report));
        return;
    case PrintCommand::EditSender:
        editSender();
        return;
    }
}

void PrintPage::printWithFixedTemplate(printing::Report &report, const char *fileName)
{
    const QString path = m_reports->DocDir() + u'/' + QLatin1StringView(fileName);
    // A missing file prints with the definition the report object holds.
    if (QFileInfo::exists(path) && !report.LoadFromFile(path, m_prompter))
        return;
    run(report);
}

void PrintPage::setReports(printing::ReportModule *reports)
{
    m_reports = reports;
    setNengaSeason(m_nengaSeason);
}

void PrintPage::setNengaSeason(int nendo)
{
    m_nengaSeason = nendo;
    if (m_reports)
        m_reports->nenga().setSeason(nendo);
}

void PrintPage::run(printing::Report &report)
{
    report.ShowReport(m_prompter);
    printing::offerToMarkSent(m_prompter, m_reports->dataModule().nengaRecord(), report.addressesPrinted(),
                              m_nengaSeason);
    // After the marks, so the window shows them.
    Q_EMIT runFinished();
}

bool PrintPage::takeChosenTemplate(printing::Report &report)
{
    const std::optional<QString> typed = m_prompter.chooseReportFile(m_reports->DocDir());
    if (!typed)
        return false;
    // A file that does not load has told why and cleared the definition.
    if (QFileInfo::exists(*typed))
        return report.LoadFromFile(*typed, m_prompter);
    // A new name: the definition held stays, and is what a save writes there.
    const QString chosen = printing::templateFileName(*typed, false);
    if (chosen != *typed && QFileInfo::exists(chosen))
        return report.LoadFromFile(chosen, m_prompter);
    report.setFileName(chosen);
    return true;
}

void PrintPage::printWithChosenTemplate(printing::Report &report)
{
    if (!takeChosenTemplate(report))
        return;
    run(report);
}

void PrintPage::designTemplate(printing::Report &report)
{
    // The designer does not open over a file that failed to load, so nothing
    // overwrites that file.
    if (!takeChosenTemplate(report))
        return;
    WindowDesignerDialogs dialogs(m_prompter, m_reports->DocDir());
    printing::ReportDesignerDialog designer(report, dialogs, window());
    setHelpContext(&designer, kDesignerHelpContext);
    connect(&designer, &printing::ReportDesignerDialog::helpRequested, this,
            [this] { m_prompter.openUrl(helpUrl(kDesignerHelpContext)); });
    m_prompter.designReport(designer);
    // A preview from the designer stores a pending new record first.
    Q_EMIT runFinished();
}

void PrintPage::editSender()
{
    store::AppSettings settings;
    const std::optional<store::Sender> edited = m_prompter.editSender(store::readSender(settings));
    if (!edited)
        return;
    store::writeSender(settings, *edited);
    // The next card printed, previewed or designed shows the new sender.
    if (m_reports)
        m_reports->sender().setSender(*edited);
}

} // namespace mainwin

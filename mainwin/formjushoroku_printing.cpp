// The print page's commands: each fixed button loads its template from the
// document folder when the file is there and shows its report object; the
// choose buttons load any file the user picks; the design buttons open the
// template designer over a report object. The engine lies in printing/.
#include "formjushoroku.h"

#include "store/appsettings.h"
#include "helpcontext.h"
#include "printing/gui/reportdesignerdialog.h"
#include "printing/reportmodule.h"
#include "printing/templatefilename.h"
#include "windowdesignerdialogs.h"
#include "windowprompter.h"

#include <QFileInfo>
#include <QPushButton>

namespace mainwin {

void TFormJushoroku::wirePrinting()
{
    struct Handler {
        const char *button;
        void (TFormJushoroku::*handler)();
    };
    const Handler handlers[] = {
        {"ButtonYokoJitaku", &TFormJushoroku::ButtonYokoJitakuClick},
        {"ButtonTateJitaku", &TFormJushoroku::ButtonTateJitakuClick},
        {"ButtonYokoKinmu", &TFormJushoroku::ButtonYokoKinmuClick},
        {"ButtonTateKinmu", &TFormJushoroku::ButtonTateKinmuClick},
        {"JvHTButtonYokoAll", &TFormJushoroku::JvHTButtonYokoAllClick},
        {"JvHTButtonTateAll", &TFormJushoroku::JvHTButtonTateAllClick},
        {"ButtonYokoKinmuAll", &TFormJushoroku::ButtonYokoKinmuAllClick},
        {"ButtonTateKinmuAll", &TFormJushoroku::ButtonTateKinmuAllClick},
        {"Buttonlabeljitaku", &TFormJushoroku::ButtonlabeljitakuClick},
        {"Buttonlabelkinmusaki", &TFormJushoroku::ButtonlabelkinmusakiClick},
        {"Button1Select", &TFormJushoroku::Button1SelectClick},
        {"ButtonAllSelect", &TFormJushoroku::ButtonAllSelectClick},
        {"ButtonFR3Design", &TFormJushoroku::ButtonFR3DesignClick},
        {"ButtonFR3AllDesign", &TFormJushoroku::ButtonFR3AllDesignClick},
        {"ButtonSender", &TFormJushoroku::ButtonSenderClick},
        {"ButtonSenderAll", &TFormJushoroku::ButtonSenderClick},
    };
    for (const Handler &h : handlers)
        connect(child<QPushButton>(h.button), &QPushButton::clicked, this, h.handler);
}

void TFormJushoroku::printWithFixedTemplate(printing::Report &report, const char *fileName)
{
    const QString path = m_reports->DocDir() + u'/' + QLatin1StringView(fileName);
    // A missing file prints with the definition the report object holds.
    if (QFileInfo::exists(path) && !report.LoadFromFile(path, m_prompter))
        return;
    report.ShowReport(m_prompter);
    // A run stores a pending new record first.
    refreshCount();
}

bool TFormJushoroku::takeChosenTemplate(printing::Report &report)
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

void TFormJushoroku::printWithChosenTemplate(printing::Report &report)
{
    if (!takeChosenTemplate(report))
        return;
    report.ShowReport(m_prompter);
    refreshCount();
}

void TFormJushoroku::designTemplate(printing::Report &report)
{
    // The designer does not open over a file that failed to load, so nothing
    // overwrites that file.
    if (!takeChosenTemplate(report))
        return;
    WindowDesignerDialogs dialogs(m_prompter, m_reports->DocDir());
    printing::ReportDesignerDialog designer(report, dialogs, this);
    setHelpContext(&designer, kDesignerHelpContext);
    connect(&designer, &printing::ReportDesignerDialog::helpRequested, this,
            [this] { m_prompter.openUrl(helpUrl(kDesignerHelpContext)); });
    m_prompter.designReport(designer);
    // A preview from the designer stores a pending new record first.
    refreshCount();
}

void TFormJushoroku::ButtonYokoJitakuClick()
{
    if (m_reports)
        printWithFixedTemplate(m_reports->frxReport1(), "hagaki_yoko_jitaku.fr3");
}

void TFormJushoroku::ButtonTateJitakuClick()
{
    if (m_reports)
        printWithFixedTemplate(m_reports->frxReport1(), "hagaki_tate_jitaku.fr3");
}

void TFormJushoroku::ButtonYokoKinmuClick()
{
    if (m_reports)
        printWithFixedTemplate(m_reports->frxReport1(), "hagaki_yoko_kinmusaki.fr3");
}

void TFormJushoroku::ButtonTateKinmuClick()
{
    if (m_reports)
        printWithFixedTemplate(m_reports->frxReport1(), "hagaki_tate_kinmusaki.fr3");
}

void TFormJushoroku::JvHTButtonYokoAllClick()
{
    if (m_reports)
        printWithFixedTemplate(m_reports->frxReportAll(), "hagaki_yoko_jitaku_all.fr3");
}

void TFormJushoroku::JvHTButtonTateAllClick()
{
    if (m_reports)
        printWithFixedTemplate(m_reports->frxReportAll(), "hagaki_tate_jitaku_all.fr3");
}

void TFormJushoroku::ButtonYokoKinmuAllClick()
{
    if (m_reports)
        printWithFixedTemplate(m_reports->frxReportAll(), "hagaki_yoko_kinmusaki_all.fr3");
}

void TFormJushoroku::ButtonTateKinmuAllClick()
{
    if (m_reports)
        printWithFixedTemplate(m_reports->frxReportAll(), "hagaki_tate_kinmusaki_all.fr3");
}

void TFormJushoroku::ButtonlabeljitakuClick()
{
    if (m_reports)
        printWithFixedTemplate(m_reports->frxReportAll(), "label_jitaku.fr3");
}

void TFormJushoroku::ButtonlabelkinmusakiClick()
{
    if (m_reports)
        printWithFixedTemplate(m_reports->frxReportAll(), "label_kinmusaki.fr3");
}

void TFormJushoroku::Button1SelectClick()
{
    if (m_reports)
        printWithChosenTemplate(m_reports->frxReport1());
}

void TFormJushoroku::ButtonAllSelectClick()
{
    if (m_reports)
        printWithChosenTemplate(m_reports->frxReportAll());
}

void TFormJushoroku::ButtonFR3DesignClick()
{
    if (m_reports)
        designTemplate(m_reports->frxReport1());
}

void TFormJushoroku::ButtonFR3AllDesignClick()
{
    if (m_reports)
        designTemplate(m_reports->frxReportAll());
}

void TFormJushoroku::ButtonSenderClick()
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

/*
 * Takes a report from its template to the preview. Loading replaces the definition; show prepares
 * pages from it, settles what to do with empty addresses, sets the title and hands the result to
 * the modal preview. Messages and questions go through the ReportPrompter.
 */
#include "report.h"

#include "datasources.h"
#include "emptyaddresses.h"
#include "preparation.h"
#include "reportpreview.h"
#include "reportfields.h"
#include "reportprompter.h"
#include "templateformat.h"

#include <QFileInfo>

namespace printing {

// Sources and fonts are held by reference and must outlive the report.
Report::Report(QString name, ReportDefinition builtIn, DataSourceSet &sources, FontCache &fonts)
    : m_name(std::move(name)), m_definition(std::move(builtIn)), m_sources(sources), m_fonts(fonts)
{
}

bool Report::LoadFromFile(const QString &path, ReportPrompter &prompter)
{
    if (!QFileInfo::exists(path))
        return false;
    // Cleared before the reading, so a failed load cannot leave the old definition standing under
    // the new file name.
    m_definition = ReportDefinition{};
    m_fileName = path;
    TemplateReadResult read = readTemplateFile(path);
    if (!read.definition) {
        if (read.error.kind == TemplateError::Kind::Unreadable)
            prompter.error(read.error.message);
        else
            prompter.warning(read.error.message);
        return false;
    }
    m_definition = std::move(*read.definition);
    return true;
}

bool Report::ShowReport(ReportPrompter &prompter)
{
    return show(prompter, QString());
}

bool Report::ShowCurrentRecord(ReportPrompter &prompter)
{
    // Both address sources read the same cursor; the photo source keeps its rows.
    return show(prompter, m_definition.mainDataSource == kShownRecordsSource ? kCurrentRecordSource : QString());
}

// An empty override means the definition's own main source. The addresses of the last run are
// cleared first, so each early return leaves the list empty.
bool Report::show(ReportPrompter &prompter, const QString &mainSourceOverride)
{
    m_addressesPrinted.clear();
    if (m_definition.isEmpty()) {
        prompter.information(QStringLiteral("レポートに印刷するものがありません。"));
        return false;
    }
    std::unique_ptr<store::Progress> progress;
    PrepareOptions options;
    options.mainSourceOverride = mainSourceOverride;
    options.templateFolder = m_fileName.isEmpty() ? QString() : QFileInfo(m_fileName).absolutePath();
    // A run over the shown records finds the cards that would go nowhere.
    if (mainSourceOverride.isEmpty() && m_definition.mainDataSource == kShownRecordsSource)
        options.noteEmptyAddresses = destinationFields(m_definition);
    // Progress is opened at the first row and only above the threshold: 40 rows run without it, 41
    // show it. While there is none the answer is true and the run goes on.
    options.progress = [&](int done, int total) {
        if (!progress && total > kProgressThreshold && done == 1)
            progress = prompter.beginProgress(QStringLiteral("印刷するページを準備しています…"));
        return !progress || progress->step(done, total);
    };
    PrepareResult prepared = prepareReport(m_definition, m_sources, options);
    // Closed before the questions and the preview that follow.
    progress.reset();
    if (prepared.outcome != PrepareResult::Outcome::Done)
        return false;
    if (!prepared.emptyAddresses.empty()) {
        switch (prompter.askAboutEmptyAddresses(emptyAddressQuestion(prepared.emptyAddresses.size()))) {
        case ReportPrompter::EmptyAddressAnswer::LeaveOut:
            leaveOut(prepared.report, prepared.emptyAddresses);
            break;
        case ReportPrompter::EmptyAddressAnswer::PrintAnyway:
            break;
        case ReportPrompter::EmptyAddressAnswer::Cancel:
            return false;
        }
    }
    prepared.report.title = m_fileName.isEmpty() ? m_name : QFileInfo(m_fileName).completeBaseName();
    // Checked after the leaving out, which may have taken the last unit; a main source without
    // rows ends here too.
    if (prepared.report.pageCount() == 0) {
        prompter.information(QStringLiteral("印刷する住所がありません。"));
        return false;
    }
    for (const QString &warning : prepared.warnings)
        prompter.warning(warning);
    ReportPreview preview(std::move(prepared.report), m_fonts);
    prompter.showPreview(preview);
    // Read only after showPreview has returned, since what was printed or written is decided while
    // the preview is open.
    if (printsCards(m_definition))
        m_addressesPrinted = preview.addressesOut();
    return true;
}

} // namespace printing

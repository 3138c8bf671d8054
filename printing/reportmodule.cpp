/*
 * Ties the data module's tables, the sender and the New Year record to the two reports. The
 * reports are given m_sources while it is still empty, and the constructor body then adds the
 * sources. m_sources and m_fonts are declared before the reports so that they exist by then; keep
 * that order in the class.
 */
#include "reportmodule.h"

#include "store/appsettings.h"
#include "builtinreports.h"
#include "store/dtmjushoroku.h"
#include "reportfields.h"

namespace printing {

ReportModule::ReportModule(store::TDtmJushoroku &dataModule)
    : m_dataModule(dataModule),
      m_dataset1(kCurrentRecordSource, dataModule.DBTableJushoroku(), DatasetSource::Rows::CurrentOnly),
      m_datasetAll(kShownRecordsSource, dataModule.DBTableJushoroku(), DatasetSource::Rows::All),
      m_datasetGazou(kPhotoSource, dataModule.DBTableGazou(), DatasetSource::Rows::All),
      m_sender(store::readSender(store::AppSettings())),
      m_nenga(dataModule.DBTableJushoroku(), dataModule.nengaRecord()),
      m_report1(QStringLiteral("frxReport1"), builtInCurrentRecordReport(), m_sources, m_fonts),
      m_reportAll(QStringLiteral("frxReportAll"), builtInShownRecordsReport(), m_sources, m_fonts)
{
    m_sources.add(&m_dataset1);
    m_sources.add(&m_datasetAll);
    m_sources.add(&m_datasetGazou);
    m_sources.add(&m_sender);
    m_sources.add(&m_nenga);
}

const QString &ReportModule::DocDir() const
{
    return m_dataModule.DocDir();
}

} // namespace printing

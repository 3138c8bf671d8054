#pragma once

#include "datasources.h"
#include "fontcache.h"
#include "nengasource.h"
#include "report.h"
#include "sendersource.h"

#include <QString>

namespace store {
class TDtmJushoroku;
}

namespace printing {

// The printing's part of the data module: the two report objects and the
// data sources templates read, over the data module's tables. Made after the
// data module and gone before it.
class ReportModule {
public:
    explicit ReportModule(store::TDtmJushoroku &dataModule);
    ReportModule(const ReportModule &) = delete;
    ReportModule &operator=(const ReportModule &) = delete;

    Report &frxReport1() { return m_report1; }
    Report &frxReportAll() { return m_reportAll; }
    DatasetSource &frxDBDataset1() { return m_dataset1; }
    DatasetSource &frxDBDatasetAll() { return m_datasetAll; }
    DatasetSource &frxDBDatasetGazou() { return m_datasetGazou; }
    // The sender templates print; read from the settings file when made.
    SenderSource &sender() { return m_sender; }
    // The New Year record of the address being printed.
    NengaSource &nenga() { return m_nenga; }
    DataSourceSet &sources() { return m_sources; }
    FontCache &fonts() { return m_fonts; }
    store::TDtmJushoroku &dataModule() { return m_dataModule; }
    const QString &DocDir() const;

private:
    store::TDtmJushoroku &m_dataModule;
    DatasetSource m_dataset1;
    DatasetSource m_datasetAll;
    DatasetSource m_datasetGazou;
    SenderSource m_sender;
    NengaSource m_nenga;
    DataSourceSet m_sources;
    FontCache m_fonts;
    Report m_report1;
    Report m_reportAll;
};

} // namespace printing

#pragma once

#include "reportmodel.h"

#include <QString>
#include <vector>

namespace printing {

class DataSourceSet;
class FontCache;
class ReportPrompter;

// A report object: one definition at a time (the built-in one until a
// template is loaded), the file it was last loaded from, and the run that
// prepares its pages and shows them.
class Report {
public:
    Report(QString name, ReportDefinition builtIn, DataSourceSet &sources, FontCache &fonts);

    const QString &name() const { return m_name; }
    const ReportDefinition &definition() const { return m_definition; }
    void setDefinition(ReportDefinition definition) { m_definition = std::move(definition); }
    // The file the designer saves to: the last one loaded or named.
    const QString &FileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    // Clears the definition and loads the file, remembering its name. A file
    // that cannot be read or is no template is told through the prompter and
    // leaves the definition empty; false then. A missing file changes nothing.
    bool LoadFromFile(const QString &path, ReportPrompter &prompter);

    // Prepares the pages from the definition and the data sources, then shows
    // them in the modal preview; returns when it is closed. A picture left
    // out is told as a warning first. False when nothing was shown (refused,
    // cancelled, or nothing to print).
    bool ShowReport(ReportPrompter &prompter);
    // The same for the current record only, whatever address rows the
    // definition steps through (the designer's preview).
    bool ShowCurrentRecord(ReportPrompter &prompter);

    // The addresses whose cards or labels went to a printer or a PDF file in
    // the last run; empty after a run that only showed them, and for a
    // template that lists the New Year record (a list, not cards sent).
    const std::vector<qint64> &addressesPrinted() const { return m_addressesPrinted; }

    DataSourceSet &sources() { return m_sources; }
    FontCache &fonts() { return m_fonts; }

private:
    bool show(ReportPrompter &prompter, const QString &mainSourceOverride);

    QString m_name;
    ReportDefinition m_definition;
    QString m_fileName;
    DataSourceSet &m_sources;
    FontCache &m_fonts;
    std::vector<qint64> m_addressesPrinted;
};

} // namespace printing

#pragma once

#include "designdocument.h"

#include <QString>

namespace printing {

class Report;

// The designer's hold on a report object: the document being edited, the
// file it saves to (the report object's remembered name) and what was last
// saved, so closing can keep the edits or throw them away.
class DesignSession {
public:
    explicit DesignSession(Report &report);

    Report &report() { return m_report; }
    DesignDocument &document() { return m_document; }
    const QString &fileName() const;
    // The folder picture files are looked for in: the template's.
    QString templateFolder() const;
    // Changes since the last save (or since opening).
    bool isModified() const;

    // Writes the definition to the remembered file name; false with the
    // system's text when that fails, or when there is no name yet.
    bool save(QString *error);
    // Remembers the new name (the report object's too) and saves there.
    bool saveAs(const QString &path, QString *error);

    // The report object takes the definition as it stands (for a preview,
    // and on closing to keep the edits).
    void applyToReport();
    // The report object goes back to the definition last saved, or held when
    // the designer opened.
    void discardChanges();

private:
    Report &m_report;
    DesignDocument m_document;
    ReportDefinition m_saved;
};

} // namespace printing

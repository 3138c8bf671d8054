/*
 * Keeps a report, the document edited from it and the last saved definition in step. Edits reach
 * the report only through save() or applyToReport().
 */
#include "designsession.h"

#include "printing/report.h"
#include "printing/templateformat.h"

#include <QFileInfo>

namespace printing {

DesignSession::DesignSession(Report &report)
    : m_report(report), m_document(report.definition()), m_saved(report.definition())
{
}

const QString &DesignSession::fileName() const
{
    return m_report.FileName();
}

QString DesignSession::templateFolder() const
{
    return fileName().isEmpty() ? QString() : QFileInfo(fileName()).absolutePath();
}

bool DesignSession::isModified() const
{
    return !m_document.undoStack().isClean();
}

bool DesignSession::save(QString *error)
{
    if (fileName().isEmpty()) {
        // An empty text tells the caller that the name is missing, not that writing failed.
        if (error)
            error->clear();
        return false;
    }
    if (!saveTemplateFile(fileName(), m_document.definition(), error))
        return false;
    // Only after the file is written, so a failed save leaves m_saved and the clean mark alone.
    m_saved = m_document.definition();
    m_report.setDefinition(m_saved);
    m_document.undoStack().setClean();
    return true;
}

bool DesignSession::saveAs(const QString &path, QString *error)
{
    // A copy to put back on failure, since save() takes its path from the report's name.
    const QString previous = fileName();
    m_report.setFileName(path);
    if (save(error))
        return true;
    m_report.setFileName(previous);
    return false;
}

void DesignSession::applyToReport()
{
    m_report.setDefinition(m_document.definition());
}

void DesignSession::discardChanges()
{
    // The document and its undo stack keep the edits.
    m_report.setDefinition(m_saved);
}

} // namespace printing

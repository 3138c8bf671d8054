#pragma once

#include <QString>
#include <QStringList>

namespace printing {

// The ten templates of the print page's fixed buttons.
QStringList fixedTemplateNames();

// Copies each template the program ships into the document directory where
// that file is missing; an existing file is never written over. Returns the
// names copied.
QStringList installMissingTemplates(const QString &docDir);

// A shipped template's content, for tests and for a template the user lost.
QByteArray shippedTemplate(const QString &fileName);

} // namespace printing

#pragma once

#include <QString>
#include <QStringList>

// Template file names as the open and save dialogs take them.
namespace printing {

inline const QString kTemplateSuffix = QStringLiteral("fr3");

// The dialogs' file kinds: templates first, then any file.
QStringList templateFileFilters();

// The file a name typed in a template dialog stands for: a new name without
// an extension gets ".fr3"; a file that exists, or a name with an extension
// of its own, is taken as typed.
QString templateFileName(const QString &typed, bool typedNameExists);

} // namespace printing

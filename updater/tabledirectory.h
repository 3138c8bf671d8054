#pragma once

#include <QString>
#include <QStringView>

namespace yorimichi {

// The table directory as given: every "\" becomes "/", control characters and
// blanks at both ends go, and so do trailing "/" (the root "/" stays). An empty
// result means the name was unusable.
QString normaliseTableDirectory(const QString &directory);

// Without an argument the table lives in "ZipTable" beside the program.
QString defaultTableDirectory(const QString &programDirectory);

// True when the file-name part of path is KEN_ALL.CSV in any case of its ASCII letters.
bool isKenAllFileName(QStringView path);

} // namespace yorimichi

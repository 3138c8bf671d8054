#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace yorimichi {

// Splits one line of comma text into its fields. Quoted fields keep commas and
// blanks and turn a doubled quotation mark into one; an unquoted field ends at a
// comma or at any control character or blank, so an unquoted value with a blank
// inside becomes two fields. Blank-only text gives no fields at all. The line
// ends at its first NUL character, if any.
QStringList splitCommaText(QStringView line);

// The same without copying: each field views either the line or, for a quoted
// field with doubled quotation marks, the text held in unquoted. The views stay
// valid as long as the line and unquoted do and neither changes; both buffers
// are reused from call to call, so a long run of lines allocates next to nothing.
void splitCommaText(QStringView line, std::vector<QStringView> &fields, QString &unquoted);

} // namespace yorimichi

#pragma once

class QWidget;

namespace mainwin {

// When the text edit (QLineEdit, QPlainTextEdit or QTextEdit) is entered by the
// keyboard or by the program, its caret goes after the last character and
// nothing is selected, also after the select-all a line edit does on Tab. A
// click places the caret where it hits, as usual. Installing twice is harmless.
void putCaretAtEndOnEntry(QWidget *textEdit);

// The same entry rule, selecting the whole text instead (the photo notes field).
void selectAllOnEntry(QWidget *textEdit);

// Moves the caret after the last character (in a masked box, to its first
// blank) and clears the selection.
void moveCaretToEnd(QWidget *textEdit);

} // namespace mainwin

#pragma once

class QWidget;

namespace mainwin {

// The input mode a field sets when it gets the focus.
enum class InputMode {
    Hiragana, // input method on
    Katakana, // input method on; kana that arrive become full-width katakana
    Off,      // input method closed for the field
    None,     // unchanged
};

// Gives the field its mode. On Linux the input method cannot be told which
// kana to produce, so hiragana only keeps it enabled and katakana converts what
// arrives (commits and typed key text). Off disables it for the field. Calling
// again replaces the mode.
void setInputMode(QWidget *field, InputMode mode);

// The mode given with setInputMode, None when none was.
InputMode inputModeOf(const QWidget *field);

} // namespace mainwin

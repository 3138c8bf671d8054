#pragma once

class QWidget;

namespace store {
class TDtmJushoroku;
}

namespace mainwin {

class WindowPrompter;

// 読み込み: asks for a file of addresses, lets the user assign its columns and
// check every address, imports it with progress and says what came in. A
// book that cannot be written refuses before the file is asked for.
void importAddresses(WindowPrompter &prompter, store::TDtmJushoroku &book, QWidget *parent);

} // namespace mainwin

#pragma once

#include <functional>

class QWidget;

namespace store {
class TDtmJushoroku;
}

namespace mainwin {

class WindowPrompter;

// 読み込み: asks for a file of addresses, lets the user assign its columns and
// check every address, imports it with progress and says what came in. A
// book that cannot be written refuses before the file is asked for.
// imported is called once the import has ended, before its summary is
// shown, so that the window behind the summary shows the new book.
void importAddresses(WindowPrompter &prompter, store::TDtmJushoroku &book, QWidget *parent,
                     const std::function<void()> &imported);

} // namespace mainwin

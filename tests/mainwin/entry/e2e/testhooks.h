#pragma once

class QWidget;

// Test hooks for the end-to-end test with a real input method, each active only
// when its environment variable is set; run once the window is shown:
//   HARUNIRE_TEST_START_PAGE=card  make the card page the current page
//   HARUNIRE_TEST_CLICK=<caption>  click the button with this caption (追加)
//   HARUNIRE_TEST_FOCUS=<name>     give the focus to the widget of this objectName
//   HARUNIRE_TEST_DUMP=<file>      every 200 ms, when it changed, write the texts
//                                  of the window's named edits and combos to the
//                                  file as objectName=text lines (UTF-8, \ and
//                                  line breaks escaped), and @focus=<objectName>
//                                  of the focus widget; replaced atomically.
void installTestHooks(QWidget *window);

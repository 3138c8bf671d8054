#pragma once

#include <functional>

namespace mainwin {

class TFormJushoroku;

// Starts Harunire: application, main window, data module, event loop. The
// optional callback runs once the window exists and is shown (tests use it to
// reach into the running program).
int runHarunire(int argc, char **argv, const std::function<void(TFormJushoroku &)> &whenShown = {});

} // namespace mainwin

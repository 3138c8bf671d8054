#pragma once

#include "store/progress.h"

#include <functional>

namespace printing {

// Long work reports here; a false answer asks it to stop. Whoever watches is
// a store::Progress (a dialog with a cancel button, or a test).
using ProgressCallback = std::function<bool(int done, int total)>;

// Runs of more than this many rows or pages show their progress.
inline constexpr int kProgressThreshold = 40;

} // namespace printing

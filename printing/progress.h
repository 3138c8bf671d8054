#pragma once

#include <functional>

namespace printing {

// Long work reports here; a false answer asks it to stop.
using ProgressCallback = std::function<bool(int done, int total)>;

// Progress that someone watches (a dialog with a cancel button, or a test).
class ProgressReporter {
public:
    virtual ~ProgressReporter() = default;
    virtual bool step(int done, int total) = 0;
};

// Runs of more than this many rows or pages show their progress.
inline constexpr int kProgressThreshold = 40;

} // namespace printing

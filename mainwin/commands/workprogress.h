#pragma once

namespace mainwin {

// How far long work has got, and whether the user has asked to stop it.
class WorkProgress {
public:
    virtual ~WorkProgress() = default;
    // done of the total steps so far; false once the user asked to stop.
    virtual bool advance(int done) = 0;
};

} // namespace mainwin

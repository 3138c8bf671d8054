#pragma once

namespace store {

// How far long work has got, for whoever watches it (a dialog, a bar, a test
// or nobody), and whether they asked to stop it. The work says how many steps
// there are and where it stands; the watcher decides what to show and when.
// No widgets here: the cores report through it, the windows implement it.
class Progress {
public:
    virtual ~Progress() = default;

    // The number of steps in all; work that learns it late sets it late.
    void setTotal(int total)
    {
        m_total = total;
        totalChanged();
    }
    // done steps so far; false once the watcher asked to stop.
    bool setDone(int done)
    {
        m_done = done;
        return doneChanged();
    }
    // One step more than the last; false once the watcher asked to stop.
    bool advance() { return setDone(m_done + 1); }
    // done of total, for work whose total may change as it goes.
    bool step(int done, int total)
    {
        if (total != m_total)
            setTotal(total);
        return setDone(done);
    }

    int done() const { return m_done; }
    int total() const { return m_total; }

protected:
    virtual void totalChanged() {}
    // false: the watcher asks the work to stop.
    virtual bool doneChanged() = 0;

private:
    int m_done = 0;
    int m_total = 0;
};

// For work nobody watches.
class NoProgress final : public Progress {
protected:
    bool doneChanged() override { return true; }
};

} // namespace store

#pragma once

namespace yorimichi {

// Where a long run reports how far it got.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void setPosition(int position) = 0;
    virtual void setMaximum(int maximum) = 0;
    // One more step done; the sink decides when to show it.
    virtual void advance() = 0;
};

// For runs nobody watches.
class NoProgress final : public ProgressSink {
public:
    void setPosition(int) override {}
    void setMaximum(int) override {}
    void advance() override {}
};

} // namespace yorimichi

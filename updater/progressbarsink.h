#pragma once

#include "progresssink.h"

#include <QElapsedTimer>

class QProgressBar;

namespace yorimichi {

// Shows progress on a bar. Every step counts, but the bar is repainted at most
// about 30 times a second: painting once per line would cost more than the
// import itself. Whatever is not shown yet appears on flush() and when the sink goes.
class ProgressBarSink final : public ProgressSink {
public:
    explicit ProgressBarSink(QProgressBar &bar);
    ~ProgressBarSink() override;
    ProgressBarSink(const ProgressBarSink &) = delete;
    ProgressBarSink &operator=(const ProgressBarSink &) = delete;

    void setPosition(int position) override;
    void setMaximum(int maximum) override;
    void advance() override;

    void flush();
    int position() const { return m_position; }

private:
    void show();

    static constexpr qint64 kRepaintIntervalMs = 1000 / 30;

    QProgressBar &m_bar;
    QElapsedTimer m_sinceRepaint;
    int m_position = 0;
};

} // namespace yorimichi

#pragma once

#include "store/progress.h"

#include <QElapsedTimer>

class QProgressBar;

namespace guisupport {

// Shows progress on a bar. Every step counts, but the bar is repainted at most
// about 30 times a second: painting once per step of a fast run would cost
// more than the run itself. Whatever is not shown yet appears on flush() and
// when the object goes.
class ProgressBarProgress final : public store::Progress {
public:
    explicit ProgressBarProgress(QProgressBar &bar);
    ~ProgressBarProgress() override;
    ProgressBarProgress(const ProgressBarProgress &) = delete;
    ProgressBarProgress &operator=(const ProgressBarProgress &) = delete;

    void flush();

protected:
    void totalChanged() override;
    bool doneChanged() override;

private:
    void show();

    static constexpr qint64 kRepaintIntervalMs = 1000 / 30;

    QProgressBar &m_bar;
    QElapsedTimer m_sinceRepaint;
};

} // namespace guisupport

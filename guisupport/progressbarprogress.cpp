#include "progressbarprogress.h"

#include <QProgressBar>

namespace guisupport {

ProgressBarProgress::ProgressBarProgress(QProgressBar &bar) : m_bar(bar)
{
    m_sinceRepaint.start();
}

ProgressBarProgress::~ProgressBarProgress()
{
    flush();
}

void ProgressBarProgress::totalChanged()
{
    // A range of 0 to 0 would turn the bar into a busy indicator.
    m_bar.setMaximum(qMax(total(), 1));
    show();
}

bool ProgressBarProgress::doneChanged()
{
    // A step back (a new start) shows at once; steps forward when it is time.
    if (done() < m_bar.value() || m_sinceRepaint.elapsed() >= kRepaintIntervalMs)
        show();
    return true;
}

void ProgressBarProgress::flush()
{
    if (m_bar.value() != done())
        show();
}

void ProgressBarProgress::show()
{
    // The bar paints at once when the new value shows, without waiting for the
    // event loop, which does not run until the work ends.
    m_bar.setValue(qMin(done(), m_bar.maximum()));
    m_sinceRepaint.restart();
}

} // namespace guisupport

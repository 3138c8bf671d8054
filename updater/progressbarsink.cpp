#include "progressbarsink.h"

#include <QProgressBar>

namespace yorimichi {

ProgressBarSink::ProgressBarSink(QProgressBar &bar) : m_bar(bar)
{
    m_sinceRepaint.start();
}

ProgressBarSink::~ProgressBarSink()
{
    flush();
}

void ProgressBarSink::setPosition(int position)
{
    m_position = position;
    show();
}

void ProgressBarSink::setMaximum(int maximum)
{
    // A range of 0 to 0 would turn the bar into a busy indicator.
    m_bar.setMaximum(qMax(maximum, 1));
    show();
}

void ProgressBarSink::advance()
{
    ++m_position;
    if (m_sinceRepaint.elapsed() >= kRepaintIntervalMs)
        show();
}

void ProgressBarSink::flush()
{
    if (m_bar.value() != m_position)
        show();
}

void ProgressBarSink::show()
{
    // The bar paints at once when the new value shows, without waiting for the
    // event loop, which does not run until the import ends.
    m_bar.setValue(qMin(m_position, m_bar.maximum()));
    m_sinceRepaint.restart();
}

} // namespace yorimichi

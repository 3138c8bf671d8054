#include "seasonmarks.h"

#include "store/prompter.h"
#include "store/storeerror.h"

namespace mainwin {

namespace {

// A screenful is a few dozen addresses; far more means a long scroll, whose
// earlier rows are not worth keeping.
constexpr qsizetype kCachedAddresses = 4096;

} // namespace

bool markOf(const store::NengaMarks &marks, store::NengaMark mark)
{
    switch (mark) {
    case store::NengaMark::Sent:
        return marks.sent;
    case store::NengaMark::Received:
        return marks.received;
    case store::NengaMark::Mourning:
        return marks.mourning;
    }
    return false;
}

SeasonMarks::SeasonMarks(QObject *parent) : QObject(parent) {}

void SeasonMarks::bind(store::NengaRecord &record, store::Prompter &prompter)
{
    m_record = &record;
    m_prompter = &prompter;
    reread();
}

void SeasonMarks::setSeason(int nendo)
{
    if (nendo == m_season)
        return;
    m_season = nendo;
    reread();
}

void SeasonMarks::reread()
{
    m_cache.clear();
    Q_EMIT marksReset();
}

const store::NengaMarks &SeasonMarks::marksOf(qint64 counter) const
{
    auto found = m_cache.constFind(counter);
    if (found != m_cache.constEnd())
        return *found;
    if (m_cache.size() >= kCachedAddresses)
        m_cache.clear();
    store::NengaMarks marks;
    try {
        marks = m_record->marks(counter, m_season);
    } catch (const store::StoreError &) {
        // Painting cannot ask the user; the cell shows unmarked and the
        // next write tells what is wrong.
    }
    return *m_cache.insert(counter, marks);
}

bool SeasonMarks::mark(qint64 counter, store::NengaMark mark) const
{
    if (!m_record || m_season <= 0)
        return false;
    return markOf(marksOf(counter), mark);
}

bool SeasonMarks::setMark(qint64 counter, store::NengaMark mark, bool on)
{
    if (!m_record || m_season <= 0)
        return false;
    try {
        m_cache.insert(counter, m_record->setMark(counter, m_season, mark, on));
    } catch (const store::StoreError &e) {
        m_cache.remove(counter);
        m_prompter->error(e.message());
        return false;
    }
    Q_EMIT marksWritten(counter);
    return true;
}

} // namespace mainwin

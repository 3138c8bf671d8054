/*
 * Keeps the last kana seen in the pre-edit text until a commit takes them as its reading. Each
 * event first settles its commit with the kana from earlier events, then looks at its own
 * pre-edit, which either ends the composition or may replace the kept kana. The composing flag
 * lasts between events, so a composition that empties without a commit is still reported as ended.
 */
#include "readingcapture.h"

#include "texttools/kanamapping.h"

#include <QBrush>
#include <QInputMethodEvent>
#include <QTextCharFormat>

namespace mainwin {
namespace {

bool isAllSpaces(const QString &text)
{
    // Without this the loop would accept an empty text as all spaces.
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c != u' ' && c != QChar(0x3000))
            return false;
    return true;
}

bool isKatakanaLetter(QChar c)
{
    return c.unicode() >= 0x30A1 && c.unicode() <= 0x30FA;
}

bool isHalfWidthKana(QChar c)
{
    return c.unicode() >= 0xFF66 && c.unicode() <= 0xFF9F;
}

// ん in the script of the kana before it.
QChar syllabicN(QChar before)
{
    if (isHalfWidthKana(before))
        return QChar(0xFF9D); // ﾝ
    if (isKatakanaLetter(before))
        return QChar(0x30F3); // ン
    return QChar(0x3093); // ん
}

QString capped(const QString &reading)
{
    return reading.left(ReadingCapture::MaxReadingLength);
}

} // namespace

std::optional<QString> typedKana(const QString &preedit)
{
    if (texttools::isAllKana(preedit))
        return preedit;
    // At least two characters are needed, since the kana before the n decides the script: ﾔﾏn
    // gives ﾔﾏﾝ, a lone n gives nothing.
    if (preedit.size() >= 2 && (preedit.back() == u'n' || preedit.back() == QChar(0xFF4E))) {
        const QString kana = preedit.first(preedit.size() - 1);
        if (texttools::isAllKana(kana))
            return kana + syllabicN(kana.back());
    }
    return std::nullopt;
}

ReadingStep ReadingCapture::feed(const QString &preedit, bool preeditShowsConversion, const QString &commit)
{
    ReadingStep step;
    if (!commit.isEmpty()) {
        step.committed = commit;
        if (texttools::isAllKana(commit) || isAllSpaces(commit))
            step.reading = capped(commit);
        else if (!m_reading.isEmpty())
            step.reading = capped(m_reading);
        // Cleared before the new pre-edit is read, so the next commit cannot take the same kana
        // again.
        m_reading.clear();
    }
    if (preedit.isEmpty()) {
        // A commit with no composition before it, such as a single space, counts as ended too.
        step.compositionEnded = m_composing || !commit.isEmpty();
        m_composing = false;
        m_reading.clear();
        return step;
    }
    m_composing = true;
    if (!preeditShowsConversion)
        if (std::optional<QString> kana = typedKana(preedit))
            m_reading = std::move(*kana);
    return step;
}

ReadingStep ReadingCapture::feed(const QInputMethodEvent &event)
{
    return feed(event.preeditString(), showsConversion(event), event.commitString());
}

void ReadingCapture::reset()
{
    m_reading.clear();
    m_composing = false;
}

bool ReadingCapture::showsConversion(const QInputMethodEvent &event)
{
    for (const QInputMethodEvent::Attribute &attribute : event.attributes()) {
        if (attribute.type != QInputMethodEvent::TextFormat || attribute.length <= 0)
            continue;
        const QTextFormat format = attribute.value.value<QTextFormat>();
        // A background set to NoBrush paints nothing and does not mark a segment.
        if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
            return true;
    }
    return false;
}

} // namespace mainwin

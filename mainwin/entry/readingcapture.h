#pragma once

#include <QString>

#include <optional>

class QInputMethodEvent;

namespace mainwin {

// What one input-method event meant for the reading of a name.
struct ReadingStep {
    QString committed;              // text the event committed, empty if none
    std::optional<QString> reading; // its reading, when one is known
    bool compositionEnded = false;  // a composition was committed or cancelled
};

// Derives the reading of text committed through a Japanese input method, which
// reports none: while composing, the input method shows the typed kana as the
// pre-edit text, so the last pre-edit that is only kana is the reading of what
// is committed next. No widgets; the name edit feeds it its input-method events.
//
// Rules, from what fcitx5 + Mozc send to a Qt line edit:
// - Only a pre-edit the user is still typing counts. Once it shows a conversion
//   (a highlighted segment), its text is a candidate and is not taken, even when
//   it is kana: for すずき the first candidate スズキ, and any kana candidate of a
//   different spelling, must not replace what was typed.
// - Unconverted romaji does not count (やまｄ keeps やま), except a trailing n,
//   which the input method turns into ん on conversion: じゅｎ reads じゅん.
// - A commit takes the kept kana as its reading and uses it up. Segments
//   committed together (山田太郎, 山だ太郎 after a resize, 山田タロウ) share the
//   whole reading; when only the first segment is committed (Ctrl+Down), it gets
//   the whole reading and the rest of the composition, having no kana of its
//   own, gets none, so the readings add up to what was typed.
// - A commit that is itself kana, or only spaces, is its own reading (やまだ by
//   Enter, キョウト by F7, the U+3000 a Space gives with no composition).
// - A commit with no typed kana since the last commit or cancel has no reading:
//   a learned prediction offered before any kana was shown, or plain text.
// - A prediction longer than the typed kana (やまだ chosen as 山田さん) gets the
//   typed kana only; the rest of its reading is not known.
// - A composition emptied without a commit (Esc, Backspace) is cancelled and
//   its kana are dropped. A commit and a new pre-edit in one event are taken in
//   that order (commit by typing on).
// Readings are cut to MaxReadingLength characters.
class ReadingCapture {
public:
    static constexpr qsizetype MaxReadingLength = 1024;

    // preeditShowsConversion: the pre-edit has a highlighted (selected) segment.
    ReadingStep feed(const QString &preedit, bool preeditShowsConversion, const QString &commit);
    ReadingStep feed(const QInputMethodEvent &event);

    // Forgets the composition, as when the edit gets the focus anew.
    void reset();

    bool isComposing() const { return m_composing; }
    // The reading the next commit would take; empty when none.
    const QString &pendingReading() const { return m_reading; }

    // True when one of the event's text formats has a background: the input
    // method's mark of the segment being converted.
    static bool showsConversion(const QInputMethodEvent &event);

private:
    QString m_reading;
    bool m_composing = false;
};

// The kana a pre-edit being typed stands for, or nothing when it is not kana.
std::optional<QString> typedKana(const QString &preedit);

} // namespace mainwin

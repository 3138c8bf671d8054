#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace store {

// Every modal question and message of both programs goes through this, so that
// tests can answer instead of a person.
class Prompter {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Prompter() = default;

    // Title "警告", OK button: refusals and foreseen failures.
    virtual void warning(const QString &text) = 0;
    // Title "確認", buttons "はい(&Y)" / "いいえ(&N)".
    virtual bool confirmYesNo(const QString &text) = 0;
    // Title "確認", buttons OK / "キャンセル".
    virtual bool confirmOkCancel(const QString &text) = 0;
    // Title "確認", buttons Yes / No / Cancel.
    virtual Answer confirmYesNoCancel(const QString &text) = 0;
    // Title "情報", OK button.
    virtual void information(const QString &text) = 0;
    // The application's title, an error icon, OK: failures nobody foresaw.
    virtual void error(const QString &text) = 0;
    // A modal list of lines in the given order, the first one highlighted:
    // Enter or OK gives the highlighted line's index, Esc or "キャンセル" none.
    // Only Harunire's window asks this; a prompter without a list gives none,
    // which leaves everything as it was.
    virtual std::optional<qsizetype> chooseFromList(const QString &title, const QString &text,
                                                    const QStringList &items);
};

// The text of an error box: a full stop is added when the text ends in a
// character whose code lies above that of ".", unless it ends in Japanese
// sentence-ending punctuation.
QString errorBoxText(const QString &text);

} // namespace store

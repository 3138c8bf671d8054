#pragma once

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QString>

#include <memory>
#include <vector>

// One event of a recording of what a real input method sent to a line edit
// (one JSON object per line in the shared ime data folder).
struct RecordedEvent {
    enum class Kind { FocusIn, InputMethod, KeyPress };
    Kind kind = Kind::FocusIn;
    QString preedit;
    QString commit;
    QList<QInputMethodEvent::Attribute> attributes;
    int key = 0;
    QString keyText;
    Qt::KeyboardModifiers modifiers;
    QString textAfter;

    std::unique_ptr<QInputMethodEvent> toInputMethodEvent() const;
    std::unique_ptr<QKeyEvent> toKeyEvent() const;
};

// The recording named e.g. "a_yamada_space_enter"; throws std::runtime_error
// when the file cannot be read or parsed.
std::vector<RecordedEvent> loadRecording(const QString &name);

QString recordingPath(const QString &name);

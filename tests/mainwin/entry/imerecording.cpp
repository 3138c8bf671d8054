/*
 * Turns a recording, stored as one JSON object per line, into RecordedEvent values that tests can
 * replay. loadRecording opens and parses the file, eventFrom reads one object, and attributeFrom
 * reads its preedit attributes. Any failure on the way comes out as std::runtime_error, so a
 * caller gets the whole recording or none of it. The Qt events are built later, on request, from
 * the stored values.
 */
#include "imerecording.h"

#include <QColor>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextCharFormat>

#include <stdexcept>

namespace {

QInputMethodEvent::Attribute attributeFrom(const QJsonObject &json)
{
    // Qt's JSON accessors give 0 or an empty string for a missing key, so an incomplete object is
    // taken with defaults instead of being refused.
    const int start = json.value(u"start").toInt();
    const int length = json.value(u"length").toInt();
    if (json.value(u"type").toString() == u"Cursor")
        return {QInputMethodEvent::Cursor, start, length, QVariant()};
    QTextCharFormat format;
    // The recording holds the number of Qt's enum value; 0, also the result of a missing key, is
    // NoUnderline.
    format.setUnderlineStyle(static_cast<QTextCharFormat::UnderlineStyle>(json.value(u"underline").toInt()));
    // Colours are set only when recorded, because an unset background differs from any colour: it
    // is what tells a plain segment from a highlighted one.
    if (json.contains(u"background"))
        format.setBackground(QColor(json.value(u"background").toString()));
    if (json.contains(u"foreground"))
        format.setForeground(QColor(json.value(u"foreground").toString()));
    return {QInputMethodEvent::TextFormat, start, length, format};
}

RecordedEvent eventFrom(const QJsonObject &json)
{
    RecordedEvent event;
    const QString kind = json.value(u"ev").toString();
    event.textAfter = json.value(u"textAfter").toString();
    if (kind == u"InputMethod") {
        event.kind = RecordedEvent::Kind::InputMethod;
        event.preedit = json.value(u"preedit").toString();
        event.commit = json.value(u"commit").toString();
        for (const QJsonValue &attribute : json.value(u"attrs").toArray())
            event.attributes.append(attributeFrom(attribute.toObject()));
    } else if (kind == u"KeyPress") {
        event.kind = RecordedEvent::Kind::KeyPress;
        // Key and modifiers are written as hexadecimal text: "41" gives 0x41, which is Qt::Key_A.
        // Text that is no number gives 0.
        event.key = json.value(u"key").toString().toInt(nullptr, 16);
        event.keyText = json.value(u"text").toString();
        event.modifiers = Qt::KeyboardModifiers::fromInt(json.value(u"mods").toString().toInt(nullptr, 16));
    } else if (kind != u"FocusIn") {
        throw std::runtime_error("unknown event kind " + kind.toStdString());
    }
    return event;
}

} // namespace

std::unique_ptr<QInputMethodEvent> RecordedEvent::toInputMethodEvent() const
{
    auto event = std::make_unique<QInputMethodEvent>(preedit, attributes);
    if (!commit.isEmpty())
        event->setCommitString(commit);
    return event;
}

std::unique_ptr<QKeyEvent> RecordedEvent::toKeyEvent() const
{
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, key, modifiers, keyText);
}

QString recordingPath(const QString &name)
{
    return QStringLiteral(HARUNIRE_SHARED_DATA "/ime/") + name + QStringLiteral(".jsonl");
}

std::vector<RecordedEvent> loadRecording(const QString &name)
{
    QFile file(recordingPath(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + file.fileName().toStdString());
    std::vector<RecordedEvent> events;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // An empty line, such as one at the end of the file, is no event.
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            throw std::runtime_error("bad line in " + file.fileName().toStdString() + ": "
                                     + error.errorString().toStdString());
        events.push_back(eventFrom(document.object()));
    }
    return events;
}

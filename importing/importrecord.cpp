#include "importrecord.h"

#include "valueforms.h"
#include "store/addresslayouts.h"
#include "store/cp932.h"
#include "store/dtmjushoroku.h"

#include <QDate>

namespace importing {

namespace {

constexpr QChar kFullWidthSpace(u'\u3000');

// Looked up once: every value of every row asks.
int columnBytes(Target target)
{
    static const std::array<int, kTargetCount> bytes = [] {
        std::array<int, kTargetCount> sizes{};
        for (const TargetInfo &info : allTargets()) {
            if (info.column.empty())
                continue;
            const store::Column &c =
                store::jushoLayout().column(QStringView(info.column.data(), qsizetype(info.column.size())));
            sizes[size_t(info.target)] = c.type == store::ColumnType::VarChar ? c.size : 0;
        }
        return sizes;
    }();
    return bytes[size_t(target)];
}

QString joined(const QString &first, const QString &second, QStringView separator)
{
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + separator.toString() + second;
}

// The parts of one record, gathered before they are joined.
struct Gathered {
    std::array<QString, kTargetCount> first{};
    QStringList notes;
    QStringList extraJointNames;
    bool jointNameTaken = false;
};

QVariant formed(Target target, const QString &value, ValueHandling handling)
{
    const ValueKind kind = targetInfo(target).kind;
    if (value.isEmpty())
        return QVariant();
    switch (kind) {
    case ValueKind::Mark:
        if (handling == ValueHandling::Verbatim)
            return value.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || value == u"1";
        if (const std::optional<bool> mark = markValue(value))
            return *mark;
        return QVariant();
    case ValueKind::Date: {
        const QDate date = dateValue(value);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case ValueKind::Integer: {
        bool ok = false;
        const qint64 number = value.trimmed().toLongLong(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    case ValueKind::Destination:
        if (handling == ValueHandling::Verbatim)
            return value;
        if (const std::optional<QString> destination = destinationValue(value))
            return *destination;
        return QVariant();
    case ValueKind::Reading:
        return handling == ValueHandling::Verbatim ? value : katakanaReading(value);
    case ValueKind::PostalCode:
        return handling == ValueHandling::Verbatim ? value : postalCodeForm(value);
    case ValueKind::Memo:
        return value;
    case ValueKind::Text:
        if (handling == ValueHandling::Verbatim)
            return value;
        // A line field shows one line: breaks become spaces.
        return QString(value).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ').trimmed();
    }
    return QVariant();
}

} // namespace

bool ImportRecord::hasName() const
{
    return !store::trimmedName(text(Target::Simei)).isEmpty();
}

bool ImportRecord::onlyWorkAddress() const
{
    const bool home = isSet(Target::YubinBango) || isSet(Target::Jusho1) || isSet(Target::Jusho2);
    const bool work = isSet(Target::KaishaYubin) || isSet(Target::KaishaJusho1) || isSet(Target::KaishaJusho2);
    return work && !home;
}

ImportRecord assembleRecord(const SourceRecord &source, ValueHandling handling)
{
    Gathered g;
    for (const auto &[target, raw] : source.values) {
        if (target == Target::Ignore)
            continue;
        const QString value = handling == ValueHandling::Verbatim ? raw : raw.trimmed();
        if (value.isEmpty())
            continue;
        if (target == Target::Bikou) {
            g.notes << value;
        } else if (target == Target::ExtraJointName || (target == Target::Renmei && g.jointNameTaken)) {
            g.extraJointNames << value;
        } else if (g.first[size_t(target)].isEmpty()) {
            g.first[size_t(target)] = value;
            if (target == Target::Renmei)
                g.jointNameTaken = true;
        }
    }
    auto &f = g.first;
    const auto at = [&](Target t) -> QString & { return f[size_t(t)]; };
    const auto fillJoined = [&](Target into, Target a, Target b, QStringView separator, ValueHandling form) {
        if (!at(into).isEmpty())
            return;
        QString left = at(a), right = at(b);
        if (form == ValueHandling::Normalise && targetInfo(a).kind == ValueKind::Reading) {
            left = katakanaReading(left);
            right = katakanaReading(right);
        }
        at(into) = joined(left, right, separator);
    };
    fillJoined(Target::Simei, Target::LastName, Target::FirstName, QStringView(&kFullWidthSpace, 1), handling);
    fillJoined(Target::Hurigana, Target::LastNameReading, Target::FirstNameReading, QStringView(&kFullWidthSpace, 1),
               handling);
    const auto fillAddress = [&](Target line1, Target line2, Target pref, Target city, Target town, Target building) {
        if (at(line1).isEmpty())
            at(line1) = at(pref) + at(city) + at(town);
        if (at(line2).isEmpty())
            at(line2) = at(building);
        else if (!at(building).isEmpty())
            at(line2) = joined(at(line2), at(building), u" ");
    };
    fillAddress(Target::Jusho1, Target::Jusho2, Target::HomePrefecture, Target::HomeCity, Target::HomeTown,
                Target::HomeBuilding);
    fillAddress(Target::KaishaJusho1, Target::KaishaJusho2, Target::WorkPrefecture, Target::WorkCity,
                Target::WorkTown, Target::WorkBuilding);

    if (at(Target::Tanjobi).isEmpty() && !at(Target::BirthYear).isEmpty()) {
        const QDate birthday(at(Target::BirthYear).toInt(), at(Target::BirthMonth).toInt(), at(Target::BirthDay).toInt());
        if (birthday.isValid())
            at(Target::Tanjobi) = birthday.toString(Qt::ISODate);
    }

    // Phones and western programs keep no honorific; a card printed from them
    // would go out without 様. Our own export keeps what was chosen, blank too.
    if (handling == ValueHandling::Normalise) {
        if (at(Target::SimeiKeisho).isEmpty())
            at(Target::SimeiKeisho) = QStringLiteral("様");
        if (!at(Target::Renmei).isEmpty() && at(Target::RenmeiKeisho).isEmpty())
            at(Target::RenmeiKeisho) = QStringLiteral("様");
    }

    ImportRecord record;
    record.number = source.number;
    record.photo = source.photo;
    record.extraJointNames = int(g.extraJointNames.size());
    if (!g.extraJointNames.isEmpty())
        g.notes << QStringLiteral("連名: ") + g.extraJointNames.join(QStringLiteral("、"));
    at(Target::Bikou) = g.notes.join(u'\n');

    for (const TargetInfo &info : allTargets()) {
        if (info.column.empty())
            continue;
        QVariant value = formed(info.target, at(info.target), handling);
        if (value.typeId() == QMetaType::QString) {
            const int bytes = columnBytes(info.target);
            QString text = value.toString();
            if (text.isEmpty()) {
                value = QVariant();
            } else if (bytes > 0 && store::cp932::byteLength(text) > bytes) {
                value = store::cp932::cutToBytes(text, bytes);
                record.cut.push_back(info.target);
            }
        }
        record.fields[size_t(info.target)] = value;
    }
    return record;
}

} // namespace importing

/*
 * Picks the Japanese message for a table file's version state, or an empty string when the version
 * is current.
 */
#include "bookversionnotice.h"

namespace store {

QString bookVersionNotice(const TableFileStatus &status)
{
    switch (status.state) {
    case TableFileStatus::State::Current:
        return QString();
    case TableFileStatus::State::Newer:
        return QStringLiteral("この住所録は新しい版のハルニレで作られています。読み取り専用で開きます。");
    case TableFileStatus::State::Outdated:
        // A failure text means an update was tried and did not succeed; without one, the message
        // blames read-only access.
        if (!status.failure.isEmpty())
            return QStringLiteral("この住所録をこの版のハルニレ用に更新できませんでした。読み取り専用で開きます。\n") +
                   status.failure;
        return QStringLiteral("この住所録は前の版のハルニレで作られていて、読み取り専用のため更新できません。"
                              "この版で増えた項目は空のまま表示されます。");
    }
    return QString();
}

} // namespace store

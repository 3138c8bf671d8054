#pragma once

#include <QString>

namespace store {

class Dataset;

// Where a record's card goes (its Sohusaki), as the selection bar chooses.
enum class Destination {
    Jitaku,    // "自宅"
    Kinmusaki, // "勤務先"
    Humon,     // "不問": either
};

// Which marks of the season's New Year record an address must carry.
enum class NengaCondition {
    Any,
    ReplyNeeded,     // "返信が必要": 受 without 出
    SentNotReceived, // "出したが届いていない": 出 without 受
};

// Which records a run goes over; the defaults are the window's at start.
struct Selection {
    bool dispDataOnly = true; // "表示対象のみ"
    bool insatuOnly = false;  // "印刷対象のみ"
    Destination destination = Destination::Humon;
    // What the New Year record says for the season nendo; with nendo 0 (no
    // season given) the record is not asked.
    bool excludeMourning = true;  // "喪中を除く": no address with 喪
    NengaCondition nengaCondition = NengaCondition::Any;
    int nendo = 0;
    bool operator==(const Selection &) const = default;
};

// The address table's filter text for a selection, for example
// "([IsDispData] = True) and ([Sohusaki] = '自宅')"; empty lets every record pass.
QString selectionFilterText(const Selection &selection);

// Sets the filter (switched on, also when empty) with the record's conditions; the first passing record in
// reading order becomes current. False when storing a pending edit was refused:
// the previous filter then stays.
bool applySelection(Dataset &addresses, const Selection &selection);

} // namespace store

#pragma once

#include "store/recordselection.h"

#include <array>

namespace mainwin {

// The selection bar's 年賀状 choices in their order on the drop-down.
struct NengaConditionChoice {
    store::NengaCondition condition;
    const char *caption;
};

inline constexpr std::array<NengaConditionChoice, 3> kNengaConditionChoices{{
    {store::NengaCondition::Any, "すべて"},
    {store::NengaCondition::ReplyNeeded, "返信が必要"},
    {store::NengaCondition::SentNotReceived, "出したが届いていない"},
}};

} // namespace mainwin

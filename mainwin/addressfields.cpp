/*
 * Turns a Choices value into its list of texts, with an empty list for None or an unlisted value.
 */
#include "addressfields.h"

namespace mainwin {

QStringList choiceItems(Choices choices)
{
    switch (choices) {
    case Choices::None:
        return {};
    case Choices::Destinations:
        return {QStringLiteral("自宅"), QStringLiteral("勤務先")};
    case Choices::Honorifics:
        return {QStringLiteral("様"), QStringLiteral("御中")};
    }
    return {};
}

} // namespace mainwin

#include "selectionfilter.h"

namespace mainwin {

QMap<QString, bool> printButtonsEnabled(Destination destination)
{
    const bool home = destination != Destination::Kinmusaki;
    const bool work = destination != Destination::Jitaku;
    return {
        {QStringLiteral("ButtonYokoJitaku"), home},     {QStringLiteral("ButtonTateJitaku"), home},
        {QStringLiteral("JvHTButtonYokoAll"), home},    {QStringLiteral("JvHTButtonTateAll"), home},
        {QStringLiteral("Buttonlabeljitaku"), home},    {QStringLiteral("ButtonYokoKinmu"), work},
        {QStringLiteral("ButtonTateKinmu"), work},      {QStringLiteral("ButtonYokoKinmuAll"), work},
        {QStringLiteral("ButtonTateKinmuAll"), work},   {QStringLiteral("Buttonlabelkinmusaki"), work},
    };
}

} // namespace mainwin

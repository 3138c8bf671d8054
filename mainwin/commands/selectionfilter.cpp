/*
 * Works out, for a chosen destination, which buttons of kPrintButtons are enabled, keyed by button
 * name.
 */
#include "selectionfilter.h"

#include "mainwin/printbuttons.h"

namespace mainwin {

QMap<QString, bool> printButtonsEnabled(Destination destination)
{
    // Each test rules out only the opposite destination, so Humon makes both true and enables
    // every button.
    const bool home = destination != Destination::Kinmusaki;
    const bool work = destination != Destination::Jitaku;
    QMap<QString, bool> enabled;
    for (const PrintButton &button : kPrintButtons)
        enabled.insert(QString::fromLatin1(button.name), button.destination == Destination::Humon  ? true
                                                         : button.destination == Destination::Jitaku ? home
                                                                                                     : work);
    return enabled;
}

} // namespace mainwin

#include "selectionfilter.h"

#include "dataset.h"

#include <QStringList>

namespace mainwin {

QString selectionFilterText(const Selection &selection)
{
    QStringList terms;
    if (selection.dispDataOnly)
        terms << QStringLiteral("([IsDispData] = True)");
    if (selection.insatuOnly)
        terms << QStringLiteral("([IsInsatu] = True)");
    switch (selection.destination) {
    case Destination::Jitaku:
        terms << QStringLiteral("([Sohusaki] = '自宅')");
        break;
    case Destination::Kinmusaki:
        terms << QStringLiteral("([Sohusaki] = '勤務先')");
        break;
    case Destination::Humon:
        break;
    }
    return terms.join(QStringLiteral(" and "));
}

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

bool applySelection(store::Dataset &addresses, const Selection &selection)
{
    return addresses.setFilter(selectionFilterText(selection), true);
}

} // namespace mainwin

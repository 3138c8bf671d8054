#pragma once

#include <QMap>
#include <QString>

namespace store {
class Dataset;
}

namespace mainwin {

// The destination radio buttons of the selection bar.
enum class Destination {
    Jitaku,    // RadioButtonJitaku "自宅"
    Kinmusaki, // RadioButtonKinmusaki "勤務先"
    Humon,     // RadioButtonHumon "不問"
};

// The five controls of the selection bar; the defaults are their state at start.
struct Selection {
    bool dispDataOnly = true;  // CheckBoxDispAll "表示対象のみ"
    bool insatuOnly = false;   // CheckBoxInsatuTrue "印刷対象のみ"
    Destination destination = Destination::Humon;
};

// The address table's filter text for a selection, for example
// "([IsDispData] = True) and ([Sohusaki] = '自宅')"; empty lets every record pass.
QString selectionFilterText(const Selection &selection);

// The ten fixed print buttons, by objectName, and whether the destination
// enables them: a button that prints to the other destination is disabled.
QMap<QString, bool> printButtonsEnabled(Destination destination);

// Sets the filter (switched on, also when empty); the first passing record in
// reading order becomes current. False when storing a pending edit was refused:
// the previous filter then stays.
bool applySelection(store::Dataset &addresses, const Selection &selection);

} // namespace mainwin

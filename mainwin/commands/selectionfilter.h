#pragma once

#include "store/recordselection.h"

#include <QMap>
#include <QString>

namespace mainwin {

// The selection bar's filter is the store's, shared with the command line.
using store::applySelection;
using store::Destination;
using store::Selection;
using store::selectionFilterText;

// The ten fixed print buttons, by objectName, and whether the destination
// enables them: a button that prints to the other destination is disabled.
QMap<QString, bool> printButtonsEnabled(Destination destination);

} // namespace mainwin

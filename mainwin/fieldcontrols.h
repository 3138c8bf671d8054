#pragma once

#include "addressfields.h"

class QWidget;

namespace store {
class Dataset;
}

namespace mainwin {

// A page's control of this kind for the field, named objectName; a check
// box reads the field's caption.
QWidget *makeFieldControl(FieldEditor kind, const char *objectName, const AddressField &field);

// Binds a control that makeFieldControl made with the same kind to the
// field's column of the dataset.
void bindFieldControl(FieldEditor kind, QWidget *control, store::Dataset &dataset, const AddressField &field);

} // namespace mainwin

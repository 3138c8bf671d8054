#pragma once

#include "importfields.h"

#include <QStringView>

// What the label of a telephone or an address says of it, in the words other
// programs use ("* Home", "Mobile", "Work Fax", "workFax", "勤務先", a label
// of the user's own): where it is, and for a telephone what sort it is.
namespace importing {

enum class KindPlace { Unsaid, Home, Work };

struct ContactKind {
    KindPlace place = KindPlace::Unsaid;
    bool mobile = false;
    bool fax = false;
};

ContactKind contactKind(QStringView label);

// The telephone field a number of that kind goes to; the field it was
// assigned where the kind says nothing of it.
Target phoneField(Target assigned, const ContactKind &kind);

} // namespace importing

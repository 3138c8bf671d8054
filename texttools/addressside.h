#pragma once

#include <QStringView>

namespace texttools {

// Which of the two addresses of a record a command works on.
enum class AddressSide { Home, Work };

// The columns of one address: its two lines and its postal code.
struct AddressLineColumns {
    QStringView line1;
    QStringView line2;
    QStringView postalCode;
};

inline AddressLineColumns addressLineColumns(AddressSide side)
{
    if (side == AddressSide::Home)
        return {u"Jusho1", u"Jusho2", u"YubinBango"};
    return {u"KaishaJusho1", u"KaishaJusho2", u"KaishaYubin"};
}

} // namespace texttools

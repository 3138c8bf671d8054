#pragma once

#include "store/dataset.h"

#include <QString>
#include <array>

namespace mainwin {

// The buttons of a record navigator, in their order; Edit and Refresh are hidden.
enum class NavigatorButton { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
inline constexpr std::array<NavigatorButton, 10> kNavigatorButtons = {
    NavigatorButton::First, NavigatorButton::Prior,  NavigatorButton::Next, NavigatorButton::Last,
    NavigatorButton::Insert, NavigatorButton::Delete, NavigatorButton::Edit, NavigatorButton::Post,
    NavigatorButton::Cancel, NavigatorButton::Refresh};

QString navigatorCaption(NavigatorButton button);
// "First", "Prior", …: the end of the button's objectName.
QString navigatorButtonName(NavigatorButton button);
bool isNavigatorButtonShown(NavigatorButton button);

// What a navigator looks at to enable its buttons.
struct CursorPosition {
    bool active = false;
    store::Dataset::State state = store::Dataset::State::Inactive;
    int recordCount = 0;
    int currentIndex = -1;
    bool readOnly = false;

    static CursorPosition of(const store::Dataset *dataset);
};

// First and prior not at the first record, next and last not at the last,
// delete only with a record shown, post and cancel only while editing or
// inserting, add (and refresh) whenever the table is open; add and delete
// never on a read-only table.
bool isNavigatorButtonEnabled(NavigatorButton button, const CursorPosition &position);

} // namespace mainwin

/*
 * Holds the rules of a record navigator apart from any widget: captions, name parts, and which
 * buttons are shown and enabled. CursorPosition::of takes a snapshot of the dataset, and
 * isNavigatorButtonEnabled decides from that snapshot alone, so a new snapshot is needed after
 * each move or change of state.
 */
#include "navigatorbuttons.h"

namespace mainwin {

QString navigatorCaption(NavigatorButton button)
{
    switch (button) {
    case NavigatorButton::First:
        return QStringLiteral("最初");
    case NavigatorButton::Prior:
        return QStringLiteral("前");
    case NavigatorButton::Next:
        return QStringLiteral("次");
    case NavigatorButton::Last:
        return QStringLiteral("最後");
    case NavigatorButton::Insert:
        return QStringLiteral("追加");
    case NavigatorButton::Delete:
        return QStringLiteral("削除");
    case NavigatorButton::Edit:
        return QStringLiteral("編集");
    case NavigatorButton::Post:
        return QStringLiteral("登録");
    case NavigatorButton::Cancel:
        return QStringLiteral("取消");
    case NavigatorButton::Refresh:
        return QStringLiteral("更新");
    }
    return QString();
}

QString navigatorButtonName(NavigatorButton button)
{
    switch (button) {
    case NavigatorButton::First:
        return QStringLiteral("First");
    case NavigatorButton::Prior:
        return QStringLiteral("Prior");
    case NavigatorButton::Next:
        return QStringLiteral("Next");
    case NavigatorButton::Last:
        return QStringLiteral("Last");
    case NavigatorButton::Insert:
        return QStringLiteral("Insert");
    case NavigatorButton::Delete:
        return QStringLiteral("Delete");
    case NavigatorButton::Edit:
        return QStringLiteral("Edit");
    case NavigatorButton::Post:
        return QStringLiteral("Post");
    case NavigatorButton::Cancel:
        return QStringLiteral("Cancel");
    case NavigatorButton::Refresh:
        return QStringLiteral("Refresh");
    }
    return QString();
}

// Independent of enabling: isNavigatorButtonEnabled still answers for the two hidden buttons.
bool isNavigatorButtonShown(NavigatorButton button)
{
    return button != NavigatorButton::Edit && button != NavigatorButton::Refresh;
}

CursorPosition CursorPosition::of(const store::Dataset *dataset)
{
    // No dataset and a closed one both give the default position, whose active flag is false; that
    // disables every button.
    if (!dataset || !dataset->isActive())
        return {};
    return {true, dataset->state(), dataset->recordCount(), dataset->currentIndex(), dataset->isReadOnly()};
}

bool isNavigatorButtonEnabled(NavigatorButton button, const CursorPosition &position)
{
    if (!position.active)
        return false;
    const bool inserting = position.state == store::Dataset::State::Insert;
    const bool editing = inserting || position.state == store::Dataset::State::Edit;
    // A new row stands between the stored ones: both ways lead somewhere once it is stored.
    const bool atFirst = position.recordCount == 0 || (!inserting && position.currentIndex <= 0);
    // With 5 records, index 4 is the last and index 0 the first; a single record is both, so all
    // four moves are off. During an insert into those 5 all four are on, whatever the index, but
    // an insert into an empty table leaves them off because recordCount is 0.
    const bool atLast = position.recordCount == 0 || (!inserting && position.currentIndex >= position.recordCount - 1);
    switch (button) {
    case NavigatorButton::First:
    case NavigatorButton::Prior:
        return !atFirst;
    case NavigatorButton::Next:
    case NavigatorButton::Last:
        return !atLast;
    case NavigatorButton::Insert:
        return !position.readOnly;
    case NavigatorButton::Refresh:
        return true;
    case NavigatorButton::Delete:
        // A row being inserted counts as something to delete even while the table has no stored
        // record.
        return !position.readOnly && (position.recordCount > 0 || inserting);
    case NavigatorButton::Edit:
        return !editing && !position.readOnly;
    case NavigatorButton::Post:
    case NavigatorButton::Cancel:
        // Depends on the state alone; the read-only flag is not consulted here.
        return editing;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new button is left out.
    return false;
}

} // namespace mainwin

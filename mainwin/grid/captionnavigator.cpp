/*
 * Builds a row of buttons that move through a dataset and edit it. A click goes to press, which
 * first settles an open cell editor, then lets perform call the dataset, and emits clicked if that
 * returns true. The buttons' enabled state is worked out from the dataset's cursor position after
 * each press and whenever the dataset signals a change. Without a dataset a press does nothing.
 */
#include "captionnavigator.h"

#include "store/dataset.h"
#include "datasettableview.h"
#include "navigatoricons.h"
#include "store/guardedhandler.h"
#include "store/prompter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QToolButton>

namespace mainwin {

CaptionNavigator::CaptionNavigator(store::Prompter &prompter, Look look, QWidget *parent)
    : QWidget(parent), m_prompter(prompter)
{
    setObjectName(QStringLiteral("CaptionNavigator"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QColor ink = palette().color(QPalette::ButtonText);
    for (NavigatorButton which : kNavigatorButtons) {
        auto *button = new QToolButton(this);
        button->setIcon(navigatorIcon(which, ink));
        if (look == Look::Captioned) {
            button->setText(navigatorCaption(which));
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        } else {
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
        button->setToolTip(navigatorCaption(which));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // A button that is not shown is still created and entered in the map, so button() finds it
        // too.
        button->setVisible(isNavigatorButtonShown(which));
        store::connectGuarded(button, &QToolButton::clicked, this, [this, which] { press(which); }, m_prompter);
        row->addWidget(button);
        m_buttons.emplace(which, button);
    }
    // The object name was set before the connection below exists, so the first naming needs this
    // direct call. Later renames of the navigator carry over to the buttons by the signal.
    nameButtons();
    connect(this, &QObject::objectNameChanged, this, &CaptionNavigator::nameButtons);
    refreshButtons();
}

CaptionNavigator::~CaptionNavigator() = default;

void CaptionNavigator::nameButtons()
{
    for (const auto &[which, button] : m_buttons)
        button->setObjectName(objectName() + u'_' + navigatorButtonName(which));
}

QToolButton *CaptionNavigator::button(NavigatorButton which) const
{
    return m_buttons.at(which);
}

void CaptionNavigator::setDataset(store::Dataset *dataset)
{
    // The old dataset is released first; otherwise its signals would go on refreshing the buttons
    // beside those of the new one.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (dataset) {
        connect(dataset, &store::Dataset::stateChanged, this, &CaptionNavigator::refreshButtons);
        connect(dataset, &store::Dataset::currentChanged, this, &CaptionNavigator::refreshButtons);
        connect(dataset, &store::Dataset::rowsReset, this, &CaptionNavigator::refreshButtons);
        connect(dataset, &QObject::destroyed, this, &CaptionNavigator::refreshButtons);
    }
    refreshButtons();
}

void CaptionNavigator::refreshButtons()
{
    const CursorPosition position = CursorPosition::of(m_dataset);
    for (const auto &[which, button] : m_buttons)
        button->setEnabled(isNavigatorButtonEnabled(which, position));
}

void CaptionNavigator::press(NavigatorButton which)
{
    if (!m_dataset || !m_dataset->isActive())
        return;
    // A cell still being typed into belongs to the record; cancelling drops it instead.
    if (DatasetTableView *view = DatasetTableView::owningView(QApplication::focusWidget())) {
        // This must happen before perform: Post would otherwise store the record without the text
        // still in the cell, and a move would leave the row before it was taken over. Cancel
        // throws the text away, as committing it would only change the record about to be
        // restored.
        if (which == NavigatorButton::Cancel)
            view->discardOpenEditor();
        else
            view->commitOpenEditor();
    }
    if (perform(which))
        Q_EMIT clicked(which);
    // Refreshed even when perform returned false.
    refreshButtons();
}

// Relies on press having checked m_dataset. The result decides whether clicked is emitted.
bool CaptionNavigator::perform(NavigatorButton which)
{
    store::Dataset &dataset = *m_dataset;
    switch (which) {
    case NavigatorButton::First:
        return dataset.first();
    case NavigatorButton::Prior:
        return dataset.prior();
    case NavigatorButton::Next:
        return dataset.next();
    case NavigatorButton::Last:
        return dataset.last();
    case NavigatorButton::Insert:
        return dataset.insert();
    case NavigatorButton::Delete:
        // Called off by the user is still a click the window hears about.
        if (!m_prompter.confirmOkCancel(QStringLiteral("レコードを削除しますか？")))
            return true;
        return dataset.remove();
    case NavigatorButton::Edit:
        return dataset.edit();
    case NavigatorButton::Post:
        return dataset.post();
    case NavigatorButton::Cancel:
        // cancel is called without using a result, so this case always counts as done.
        dataset.cancel();
        return true;
    case NavigatorButton::Refresh:
        return dataset.refresh();
    }
    return false;
}

} // namespace mainwin

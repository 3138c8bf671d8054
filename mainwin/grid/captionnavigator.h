#pragma once

#include "navigatorbuttons.h"

#include <QPointer>
#include <QWidget>
#include <map>

class QToolButton;

namespace store {
class Dataset;
class Prompter;
} // namespace store

namespace mainwin {

// A row of record buttons over a dataset: first, prior, next, last, add,
// delete, post and cancel (edit and refresh exist but are hidden). Each shows
// a picture above its caption, or only the picture with the caption as its
// tooltip. The buttons are enabled by the dataset's state and position.
//
// The buttons are named after the navigator: "<objectName>_First", "_Prior",
// "_Next", "_Last", "_Insert", "_Delete", "_Edit", "_Post", "_Cancel", "_Refresh".
class CaptionNavigator : public QWidget {
    Q_OBJECT

public:
    enum class Look { Captioned, IconOnly };

    CaptionNavigator(store::Prompter &prompter, Look look = Look::Captioned, QWidget *parent = nullptr);
    ~CaptionNavigator() override;

    // May be null: every button is then disabled.
    void setDataset(store::Dataset *dataset);
    store::Dataset *dataset() const { return m_dataset; }

    QToolButton *button(NavigatorButton which) const;

Q_SIGNALS:
    // A button's action was performed (a delete the user called off included);
    // not sent when a record rule refused the action.
    void clicked(mainwin::NavigatorButton button);

private:
    void press(NavigatorButton which);
    bool perform(NavigatorButton which);
    void refreshButtons();
    void nameButtons();

    store::Prompter &m_prompter;
    QPointer<store::Dataset> m_dataset;
    std::map<NavigatorButton, QToolButton *> m_buttons;
};

} // namespace mainwin

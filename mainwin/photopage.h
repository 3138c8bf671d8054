#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace store {
class Dataset;
}

namespace photos {
class PhotoCommands;
}

namespace mainwin {

class WindowPrompter;

// The photo page: the shown names at the left, the current record's photos at the right.
class PhotoPage : public QWidget {
    Q_OBJECT

public:
    explicit PhotoPage(QWidget *parent = nullptr);

    // The prompter asks where the photo menu saves a picture, starting in saveFolder.
    void bind(store::Dataset &photos, WindowPrompter &prompter, const QString &saveFolder);
    // Gives the load and turn buttons their commands, which then show their
    // pictures in the photo view.
    void attachCommands(photos::PhotoCommands &commands);
    QLabel *countLabel() const { return m_count; }
    // Where the name list and the photo navigator go.
    QVBoxLayout *nameListSlot() const { return m_nameListSlot; }
    QVBoxLayout *navigatorSlot() const { return m_navigatorSlot; }

private:
    QLabel *m_count = nullptr;
    QVBoxLayout *m_nameListSlot = nullptr;
    QVBoxLayout *m_navigatorSlot = nullptr;
};

} // namespace mainwin

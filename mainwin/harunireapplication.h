#pragma once

#include <QApplication>

namespace store {
class Prompter;
}

namespace mainwin {

// Shows an error that no handler foresaw in an error box and lets the program
// go on in the state it reached, instead of ending it.
class HarunireApplication : public QApplication {
public:
    HarunireApplication(int &argc, char **argv);
    void setPrompter(store::Prompter *prompter) { m_prompter = prompter; }
    bool notify(QObject *receiver, QEvent *event) override;

    // Qt's own dialogs in Japanese.
    void loadJapaneseTranslations();

private:
    store::Prompter *m_prompter = nullptr;
};

} // namespace mainwin

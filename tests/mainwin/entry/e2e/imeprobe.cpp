// A stand-in for the card page with the name field and its reading field, for
// the end-to-end test with a real input method: its fields stay read-only until
// "追加" is pressed, as a bound edit without a record would.
#include "mainwin/entry/entrykeys.h"
#include "mainwin/entry/inputmode.h"
#include "mainwin/entry/kanalineedit.h"
#include "testhooks.h"

#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The object names given below are what the hooks search for and what the dump writes, so they
// belong to the contract with the test.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("ハルニレ"));
    auto *layout = new QVBoxLayout(&window);
    auto *add = new QPushButton(QStringLiteral("追加"));
    layout->addWidget(add);
    auto *pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("cxPageControlJushoCard"));
    // The first page added becomes the current one, so the card starts hidden until the start page
    // hook or a user switches to it.
    pages->addTab(new QWidget, QStringLiteral("住所一覧"));
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("cxTabSheetCard"));
    pages->addTab(card, QStringLiteral("カード形式"));
    layout->addWidget(pages);

    auto *form = new QFormLayout(card);
    auto *name = new mainwin::KanaLineEdit;
    name->setObjectName(QStringLiteral("plKanaDBEdit1"));
    auto *honorific = new QLineEdit;
    honorific->setObjectName(QStringLiteral("DBEdit2"));
    auto *reading = new QLineEdit;
    reading->setObjectName(QStringLiteral("DBEditHurigana"));
    form->addRow(QStringLiteral("氏名："), name);
    form->addRow(QStringLiteral("敬称："), honorific);
    form->addRow(QStringLiteral("フリガナ："), reading);

    name->setReadingTarget(reading);
    mainwin::installEntryKeys(name, mainwin::KeyClass::KeyDownNext);
    mainwin::installEntryKeys(honorific, mainwin::KeyClass::ReturnAware);
    mainwin::installEntryKeys(reading, mainwin::KeyClass::ReturnAware);
    mainwin::setInputMode(honorific, mainwin::InputMode::Hiragana);
    mainwin::setInputMode(reading, mainwin::InputMode::Katakana);

    // The cast gives the list a single element type; a KanaLineEdit pointer next to QLineEdit
    // pointers would not deduce.
    for (QLineEdit *edit : {static_cast<QLineEdit *>(name), honorific, reading})
        edit->setReadOnly(true);
    // The pointers are captured by value because the lambda runs later, from the event loop. Each
    // field is emptied before it opens for typing, as for a new record.
    QObject::connect(add, &QPushButton::clicked, &window, [=] {
        for (QLineEdit *edit : {static_cast<QLineEdit *>(name), honorific, reading}) {
            edit->clear();
            edit->setReadOnly(false);
        }
    });

    // May come before show(): the hooks' first actions wait for the event loop, which starts in
    // exec() when the window is already visible.
    installTestHooks(&window);
    window.resize(500, 300);
    window.show();
    return app.exec();
}

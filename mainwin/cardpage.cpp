#include "cardpage.h"

#include "store/dataset.h"
#include "mainwin/entry/entrykeys.h"
#include "fieldlink.h"
#include "mainwin/entry/inputmode.h"
#include "mainwin/entry/kanalineedit.h"
#include "nullabledateedit.h"
#include "widgetfactory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mainwin {

const QString CardPage::kVerticalWritingNote =
    QStringLiteral("※縦書きで印刷する場合は、住所に半角文字を使わない。\n　但し、半角ハイフン(-)は除く。");

namespace {

QLabel *noteLabel()
{
    auto *note = new QLabel(CardPage::kVerticalWritingNote);
    giveOwnFont(note, 13);
    note->setStyleSheet(QStringLiteral("color: #a00000;"));
    return note;
}

// The four conversion buttons beside an address line, two rows high.
QWidget *conversionButtons(const char *prefix)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const std::pair<const char *, QString> buttons[] = {
        {"HanToZen", QStringLiteral("住所１、２\n半角⇒全角")},
        {"ZenToHan", QStringLiteral("住所１、２\n全角⇒半角")},
        {"ZenToKan", QStringLiteral("住所１、２\n12⇒一二")},
        {"KanToHan", QStringLiteral("住所１、２\n一二⇒12")},
    };
    for (const auto &[suffix, caption] : buttons) {
        const QByteArray name = QByteArray(prefix) + suffix;
        QPushButton *button = commandButton(name.constData(), caption, false);
        button->setFixedSize(80, 53);
        row->addWidget(button);
    }
    return box;
}

QLineEdit *kanaEdit(const char *objectName)
{
    auto *edit = new KanaLineEdit;
    edit->setObjectName(QString::fromLatin1(objectName));
    return edit;
}

// How each control of the card takes Enter and which input mode it sets.
struct EntryAid {
    const char *name;
    KeyClass keys;
    InputMode input;
};

const EntryAid kEntryAids[] = {
    {"plKanaDBEdit1", KeyClass::KeyDownNext, InputMode::Hiragana},
    {"DBEdit2", KeyClass::ReturnAware, InputMode::Hiragana},
    {"DBEditHurigana", KeyClass::ReturnAware, InputMode::Katakana},
    {"DBEdit4", KeyClass::ReturnAware, InputMode::Hiragana},
    {"DBEdit5", KeyClass::ReturnAware, InputMode::Hiragana},
    {"DBEdit21", KeyClass::ReturnAware, InputMode::Hiragana},
    {"DBComboBoxSohusaki", KeyClass::KeyDownNext, InputMode::None},
    {"DBEdit22", KeyClass::ReturnAware, InputMode::Hiragana},
    {"DBReturnCheckBox1", KeyClass::ReturnAware, InputMode::None},
    {"DBReturnCheckBox2", KeyClass::ReturnAware, InputMode::None},
    {"cxDBMaskEditZip", KeyClass::KeyDownNext, InputMode::Off},
    {"DBEditJitakuJusho", KeyClass::ReturnAware, InputMode::Hiragana},
    {"DBEdit8", KeyClass::ReturnAware, InputMode::Hiragana},
    {"DBEdit9", KeyClass::ReturnAware, InputMode::Hiragana},
    {"DBEdit10", KeyClass::ReturnAware, InputMode::Off},
    {"DBEdit11", KeyClass::ReturnAware, InputMode::Off},
    {"DBEditEmail", KeyClass::ReturnAware, InputMode::None},
    {"cxDBDateEdit1", KeyClass::KeyDownNext, InputMode::None},
    {"DBEdit26", KeyClass::ReturnAware, InputMode::Hiragana},
    {"DBMemo1", KeyClass::Memo, InputMode::Hiragana},
    {"cxDBMaskEditKinmusaki", KeyClass::KeyDownNext, InputMode::Off},
    {"DBEditKaishaJusho1", KeyClass::ReturnAware, InputMode::Hiragana},
    {"DBEdit19", KeyClass::ReturnAware, InputMode::Hiragana},
    {"plKanaDBEdit2", KeyClass::KeyDownNext, InputMode::Hiragana},
    {"DBEditKaishaHurigana", KeyClass::ReturnAware, InputMode::Katakana},
    {"DBEdit15", KeyClass::ReturnAware, InputMode::Hiragana},
    {"DBReturnEdit2", KeyClass::ReturnAware, InputMode::Hiragana},
    {"DBEdit17", KeyClass::ReturnAware, InputMode::Hiragana},
    {"DBEdit23", KeyClass::ReturnAware, InputMode::Off},
    {"DBEdit24", KeyClass::ReturnAware, InputMode::Off},
    {"DBMemo2", KeyClass::Memo, InputMode::Hiragana},
};

// The two searches beside a postal-code box, the reverse one (the code from
// address line 1) under the other: the row has no room for both side by side.
QWidget *postalSearchButtons(const char *zipFind, const char *addressFind)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    const std::pair<const char *, QString> buttons[] = {
        {zipFind, QStringLiteral("郵便番号から住所を検索する")},
        {addressFind, QStringLiteral("住所から郵便番号を検索する")},
    };
    for (const auto &[name, caption] : buttons) {
        QPushButton *button = commandButton(name, caption);
        button->setFixedSize(215, 29);
        column->addWidget(button);
    }
    return box;
}

} // namespace

CardPage::CardPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cxTabSheetCard"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildUpperPart());
    m_homeWork = new QTabWidget;
    m_homeWork->setObjectName(QStringLiteral("cxPageControlJitakuKinmusaki"));
    m_homeWork->addTab(buildHomeTab(), QStringLiteral("自  宅"));
    m_homeWork->addTab(buildWorkTab(), QStringLiteral("勤務先"));
    layout->addWidget(m_homeWork, 1);
    setTabOrder();
    applyEntryAids();
}

void CardPage::applyEntryAids()
{
    for (const EntryAid &aid : kEntryAids) {
        auto *control = findChild<QWidget *>(QString::fromLatin1(aid.name));
        Q_ASSERT(control);
        installEntryKeys(control, aid.keys);
        if (aid.input != InputMode::None)
            setInputMode(control, aid.input);
    }
    findChild<KanaLineEdit *>(QStringLiteral("plKanaDBEdit1"))
        ->setReadingTarget(findChild<QLineEdit *>(QStringLiteral("DBEditHurigana")));
    findChild<KanaLineEdit *>(QStringLiteral("plKanaDBEdit2"))
        ->setReadingTarget(findChild<QLineEdit *>(QStringLiteral("DBEditKaishaHurigana")));
}

QWidget *CardPage::buildUpperPart()
{
    auto *upper = new QWidget;
    auto *grid = new QGridLayout(upper);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *marks = new QHBoxLayout;
    marks->addWidget(namedCheckBox("DBReturnCheckBox1", QStringLiteral("表示する")));
    marks->addWidget(namedCheckBox("DBReturnCheckBox2", QStringLiteral("印刷する")));
    marks->addStretch(1);
    grid->addLayout(marks, 0, 0, 1, 6);

    grid->addWidget(fieldLabel(QStringLiteral("氏名：")), 1, 0);
    grid->addWidget(kanaEdit("plKanaDBEdit1"), 1, 1);
    grid->addWidget(fieldLabel(QStringLiteral("敬称：")), 1, 2);
    grid->addWidget(namedEdit("DBEdit2"), 1, 3);
    grid->addWidget(fieldLabel(QStringLiteral("フリガナ：")), 1, 4);
    grid->addWidget(namedEdit("DBEditHurigana"), 1, 5);

    grid->addWidget(fieldLabel(QStringLiteral("連名：")), 2, 0);
    grid->addWidget(namedEdit("DBEdit4"), 2, 1);
    grid->addWidget(fieldLabel(QStringLiteral("連名敬称：")), 2, 2);
    grid->addWidget(namedEdit("DBEdit5"), 2, 3);
    grid->addWidget(fieldLabel(QStringLiteral("間柄：")), 2, 4);
    grid->addWidget(namedEdit("DBEdit21"), 2, 5);

    grid->addWidget(fieldLabel(QStringLiteral("送付先：")), 3, 0);
    grid->addWidget(namedCombo("DBComboBoxSohusaki", {QStringLiteral("自宅"), QStringLiteral("勤務先")}, false), 3, 1);
    grid->addWidget(fieldLabel(QStringLiteral("覚書き：")), 3, 2);
    grid->addWidget(namedEdit("DBEdit22"), 3, 3, 1, 3);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 3);
    labelFieldsOf(grid);
    return upper;
}

QWidget *CardPage::buildHomeTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("cxTabSheetJitaku"));
    auto *grid = new QGridLayout(tab);
    // Tighter rows leave the two stacked search buttons their height.
    grid->setVerticalSpacing(2);

    auto *zipRow = new QHBoxLayout;
    zipRow->addWidget(postalCodeEdit("cxDBMaskEditZip"));
    zipRow->addWidget(postalSearchButtons("BitBtnZipFind", "BitBtnAddrFind"));
    zipRow->addStretch(1);
    zipRow->addWidget(noteLabel());
    grid->addWidget(fieldLabel(QStringLiteral("郵便番号：")), 0, 0);
    grid->addLayout(zipRow, 0, 1, 1, 5);

    grid->addWidget(fieldLabel(QStringLiteral("住所１：")), 1, 0);
    grid->addWidget(namedEdit("DBEditJitakuJusho"), 1, 1, 1, 4);
    grid->addWidget(conversionButtons("BitBtnJitaku"), 1, 5, 2, 1);
    grid->addWidget(fieldLabel(QStringLiteral("住所２：")), 2, 0);
    grid->addWidget(namedEdit("DBEdit8"), 2, 1, 1, 4);

    grid->addWidget(fieldLabel(QStringLiteral("電話：")), 3, 0);
    grid->addWidget(namedEdit("DBEdit9"), 3, 1);
    grid->addWidget(fieldLabel(QStringLiteral("携帯：")), 3, 2);
    grid->addWidget(namedEdit("DBEdit10"), 3, 3);
    grid->addWidget(fieldLabel(QStringLiteral("FAX：")), 3, 4);
    grid->addWidget(namedEdit("DBEdit11"), 3, 5);

    grid->addWidget(fieldLabel(QStringLiteral("Eメール：")), 4, 0);
    grid->addWidget(namedEdit("DBEditEmail"), 4, 1, 1, 3);

    grid->addWidget(fieldLabel(QStringLiteral("誕生日：")), 5, 0);
    grid->addWidget(namedDateEdit("cxDBDateEdit1"), 5, 1);
    grid->addWidget(fieldLabel(QStringLiteral("性別：")), 5, 2);
    QLineEdit *sex = namedEdit("DBEdit26");
    sex->setMaximumWidth(60);
    grid->addWidget(sex, 5, 3, Qt::AlignLeft);

    grid->addWidget(fieldLabel(QStringLiteral("備考：")), 6, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(namedMemo("DBMemo1"), 6, 1, 1, 5);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 2);
    labelFieldsOf(grid);
    return tab;
}

QWidget *CardPage::buildWorkTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("cxTabSheetKinmusaki"));
    auto *grid = new QGridLayout(tab);
    // Tighter rows leave the two stacked search buttons their height.
    grid->setVerticalSpacing(2);

    auto *zipRow = new QHBoxLayout;
    zipRow->addWidget(postalCodeEdit("cxDBMaskEditKinmusaki"));
    zipRow->addWidget(postalSearchButtons("BitBtnZipFindKinmusaki", "BitBtnAddrFindKinmusaki"));
    zipRow->addStretch(1);
    zipRow->addWidget(noteLabel());
    grid->addWidget(fieldLabel(QStringLiteral("勤務先〒：")), 0, 0);
    grid->addLayout(zipRow, 0, 1, 1, 5);

    grid->addWidget(fieldLabel(QStringLiteral("住所１：")), 1, 0);
    grid->addWidget(namedEdit("DBEditKaishaJusho1"), 1, 1, 1, 4);
    grid->addWidget(conversionButtons("BitBtnKinmu"), 1, 5, 2, 1);
    grid->addWidget(fieldLabel(QStringLiteral("住所２：")), 2, 0);
    grid->addWidget(namedEdit("DBEdit19"), 2, 1, 1, 4);

    grid->addWidget(fieldLabel(QStringLiteral("勤務先名：")), 3, 0);
    grid->addWidget(kanaEdit("plKanaDBEdit2"), 3, 1, 1, 2);
    grid->addWidget(fieldLabel(QStringLiteral("勤務先フリガナ：")), 3, 3);
    grid->addWidget(namedEdit("DBEditKaishaHurigana"), 3, 4, 1, 2);

    grid->addWidget(fieldLabel(QStringLiteral("部署１：")), 4, 0);
    grid->addWidget(namedEdit("DBEdit15"), 4, 1, 1, 2);
    grid->addWidget(fieldLabel(QStringLiteral("部署２：")), 4, 3);
    grid->addWidget(namedEdit("DBReturnEdit2"), 4, 4, 1, 2);

    grid->addWidget(fieldLabel(QStringLiteral("役職：")), 5, 0);
    grid->addWidget(namedEdit("DBEdit17"), 5, 1);
    grid->addWidget(fieldLabel(QStringLiteral("電話：")), 5, 2);
    grid->addWidget(namedEdit("DBEdit23"), 5, 3);
    grid->addWidget(fieldLabel(QStringLiteral("FAX：")), 5, 4);
    grid->addWidget(namedEdit("DBEdit24"), 5, 5);

    grid->addWidget(fieldLabel(QStringLiteral("備考：")), 6, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(namedMemo("DBMemo2"), 6, 1, 1, 5);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 2);
    labelFieldsOf(grid);
    return tab;
}

void CardPage::setTabOrder()
{
    const char *order[] = {"plKanaDBEdit1", "DBEdit2", "DBEditHurigana", "DBEdit4", "DBEdit5", "DBEdit21",
                           "DBComboBoxSohusaki", "DBEdit22",
                           // home sub-tab
                           "cxDBMaskEditZip", "BitBtnZipFind", "BitBtnAddrFind", "DBEditJitakuJusho", "DBEdit8",
                           "DBEdit9", "DBEdit10", "DBEdit11", "DBEditEmail", "cxDBDateEdit1", "DBEdit26", "DBMemo1",
                           // workplace sub-tab
                           "cxDBMaskEditKinmusaki", "BitBtnZipFindKinmusaki", "BitBtnAddrFindKinmusaki",
                           "DBEditKaishaJusho1", "DBEdit19", "plKanaDBEdit2", "DBEditKaishaHurigana", "DBEdit15",
                           "DBReturnEdit2", "DBEdit17", "DBEdit23", "DBEdit24", "DBMemo2",
                           // the marks come last
                           "DBReturnCheckBox1", "DBReturnCheckBox2"};
    QWidget *previous = nullptr;
    for (const char *name : order) {
        auto *widget = findChild<QWidget *>(QString::fromLatin1(name));
        Q_ASSERT(widget);
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void CardPage::bind(store::Dataset &addresses)
{
    const std::pair<const char *, const char *> lines[] = {
        {"plKanaDBEdit1", "Simei"},        {"DBEdit2", "SimeiKeisho"},        {"DBEditHurigana", "Hurigana"},
        {"DBEdit4", "Renmei"},             {"DBEdit5", "RenmeiKeisho"},       {"DBEdit21", "Aidagara"},
        {"DBEdit22", "Oboegaki"},          {"cxDBMaskEditZip", "YubinBango"}, {"DBEditJitakuJusho", "Jusho1"},
        {"DBEdit8", "Jusho2"},             {"DBEdit9", "TelNumber"},          {"DBEdit10", "KeitaiNumber"},
        {"DBEdit11", "FaxNumber"},         {"DBEditEmail", "EMail"},          {"DBEdit26", "Seibetu"},
        {"cxDBMaskEditKinmusaki", "KaishaYubin"}, {"DBEditKaishaJusho1", "KaishaJusho1"},
        {"DBEdit19", "KaishaJusho2"},      {"plKanaDBEdit2", "Kaishamei"},
        {"DBEditKaishaHurigana", "KaishaHurigana"}, {"DBEdit15", "Busho1"}, {"DBReturnEdit2", "Busho2"},
        {"DBEdit17", "Yakushokumei"},      {"DBEdit23", "KaishaTelNumber"}, {"DBEdit24", "KaishaFaxNumber"},
    };
    for (const auto &[name, column] : lines)
        FieldLink::bind(findChild<QLineEdit *>(QString::fromLatin1(name)), addresses, QString::fromLatin1(column));
    FieldLink::bind(findChild<QComboBox *>(QStringLiteral("DBComboBoxSohusaki")), addresses, QStringLiteral("Sohusaki"));
    FieldLink::bind(findChild<NullableDateEdit *>(QStringLiteral("cxDBDateEdit1")), addresses, QStringLiteral("Tanjobi"));
    FieldLink::bind(findChild<QPlainTextEdit *>(QStringLiteral("DBMemo1")), addresses, QStringLiteral("Bikou"));
    FieldLink::bind(findChild<QPlainTextEdit *>(QStringLiteral("DBMemo2")), addresses, QStringLiteral("Bikou"));
    FieldLink::bind(findChild<QCheckBox *>(QStringLiteral("DBReturnCheckBox1")), addresses, QStringLiteral("IsDispData"));
    FieldLink::bind(findChild<QCheckBox *>(QStringLiteral("DBReturnCheckBox2")), addresses, QStringLiteral("IsInsatu"));
}

} // namespace mainwin

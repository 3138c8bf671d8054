#include "printpage.h"

#include "store/dataset.h"
#include "store/guardedhandler.h"
#include "mainwin/entry/entrykeys.h"
#include "fieldlink.h"
#include "mainwin/entry/inputmode.h"
#include "helpcontext.h"
#include "printbuttons.h"
#include "widgetfactory.h"
#include "windowprompter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mainwin {

namespace {

// The current record's fields: label, control name and column.
struct PrintField {
    const char *label;
    const char *name;
    const char *column;
    bool imeOff = false;
};

const PrintField kPrintFields[] = {
    {"氏名：", "DBEditPrintSimei", "Simei"},
    {"敬称：", "DBEditPrintSimeiKeisho", "SimeiKeisho"},
    {"連名：", "DBEditPrintRenmei", "Renmei"},
    {"敬称：", "DBEditPrintRenmeiKeisho", "RenmeiKeisho"},
    {"送付先：", "DBComboBoxPrintSohusaki", "Sohusaki"},
    {"郵便番号：", "DBEditPrintYubinBango", "YubinBango", true},
    {"住所１：", "DBEditPrintJusho1", "Jusho1"},
    {"住所２：", "DBEditPrintJusho2", "Jusho2"},
    {"勤務先〒：", "DBEditPrintKaishaYubin", "KaishaYubin", true},
    {"住所１：", "DBEditPrintKaishaJusho1", "KaishaJusho1"},
    {"住所２：", "DBEditPrintKaishaJusho2", "KaishaJusho2"},
    {"勤務先名：", "DBEditPrintKaishamei", "Kaishamei"},
    {"部署１：", "DBEditPrintBusho1", "Busho1"},
    {"部署２：", "DBEditPrintBusho2", "Busho2"},
    {"役職：", "DBEditPrintYakushokumei", "Yakushokumei"},
};

QWidget *conversionRow(std::initializer_list<const char *> names, int height)
{
    const QString captions[] = {QStringLiteral("住所１、２\n半角⇒全角"), QStringLiteral("住所１、２\n全角⇒半角"),
                                QStringLiteral("住所１、２\n12⇒一二"), QStringLiteral("住所１、２\n一二⇒12")};
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    int i = 0;
    for (const char *name : names) {
        QPushButton *button = commandButton(name, captions[i++], false);
        // The two-line caption whole, in whatever font stands in for the UI font.
        button->setFixedSize(QSize(70, height).expandedTo(button->sizeHint()));
        layout->addWidget(button);
    }
    layout->addStretch(1);
    return row;
}

} // namespace

PrintPage::PrintPage(WindowPrompter &prompter, QWidget *parent) : QWidget(parent), m_prompter(prompter)
{
    setObjectName(QStringLiteral("cxTabSheetInsatu"));
    m_subPages = new QTabWidget;
    m_subPages->setObjectName(QStringLiteral("cxPageControlPrint"));
    setHelpContext(m_subPages, 27);
    m_subPages->addTab(buildCurrentRecordPage(), QStringLiteral("現在の行だけを印刷する"));
    m_subPages->addTab(buildShownRecordsPage(), QStringLiteral("表示されている行を印刷する"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_subPages);
}

QWidget *PrintPage::buildCurrentRecordPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("cxTabSheetPrintCurrent"));
    auto *outer = new QHBoxLayout(page);
    auto *grid = new QGridLayout;
    // Fifteen lines and two rows of buttons: tighter rows keep the page as
    // short as the card page.
    grid->setVerticalSpacing(2);
    int row = 0;
    for (const PrintField &field : kPrintFields) {
        grid->addWidget(fieldLabel(QString::fromUtf8(field.label)), row, 0);
        const QString column = QString::fromLatin1(field.column);
        if (column == QStringLiteral("Sohusaki")) {
            grid->addWidget(namedCombo(field.name, {QStringLiteral("自宅"), QStringLiteral("勤務先")}, false), row, 1);
        } else if (column == QStringLiteral("YubinBango") || column == QStringLiteral("KaishaYubin")) {
            grid->addWidget(postalCodeEdit(field.name), row, 1);
            // The four buttons stand beside the postal code, so that the first
            // address line below has the page's whole width for its text.
            const bool home = column == QStringLiteral("YubinBango");
            grid->addWidget(home ? conversionRow({"BitBtn1", "BitBtn3", "BitBtn4", "BitBtn5"}, 45)
                                 : conversionRow({"BitBtn6", "BitBtn7", "BitBtn8", "BitBtn9"}, 31),
                            row, 2, Qt::AlignRight | Qt::AlignVCenter);
        } else {
            grid->addWidget(namedEdit(field.name), row, 1, 1, 2);
        }
        QWidget *control = grid->itemAtPosition(row, 1)->widget();
        installEntryKeys(control, KeyClass::ReturnAware);
        if (column != QStringLiteral("Sohusaki"))
            setInputMode(control, field.imeOff ? InputMode::Off : InputMode::Hiragana);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
    labelFieldsOf(grid);
    outer->addLayout(grid, 1);
    // The commands stand apart from the four print buttons above them.
    outer->addWidget(buildButtonColumn(ReportObject::CurrentRecord, 24));
    return page;
}

QWidget *PrintPage::buildShownRecordsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("cxTabSheetPrintAll"));
    auto *outer = new QHBoxLayout(page);
    m_listSlot = new QVBoxLayout;
    outer->addLayout(m_listSlot, 1);
    outer->addWidget(buildButtonColumn(ReportObject::ShownRecords));
    return page;
}

QWidget *PrintPage::buildButtonColumn(ReportObject report, int gapBeforeCommands)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto add = [layout](const char *name, const QString &caption) {
        QPushButton *button = commandButton(name, caption);
        button->setMinimumSize(200, 44);
        layout->addWidget(button);
        return button;
    };
    for (const PrintButton &b : kPrintButtons) {
        if (b.report != report)
            continue;
        QPushButton *button = add(b.name, QString::fromUtf8(b.label) + u'\n' + QLatin1StringView(b.templateFile));
        store::connectGuarded(button, &QPushButton::clicked, this, [this, &b] { printWithTemplateOf(b); }, m_prompter);
    }
    if (gapBeforeCommands > 0)
        layout->addSpacing(gapBeforeCommands);
    for (const PrintCommandButton &b : kPrintCommandButtons) {
        if (b.report != report)
            continue;
        QPushButton *button = add(b.name, QString::fromUtf8(b.caption));
        if (b.helpContext != 0)
            setHelpContext(button, b.helpContext);
        store::connectGuarded(button, &QPushButton::clicked, this, [this, &b] { runCommand(b); }, m_prompter);
    }
    layout->addStretch(1);
    return column;
}

void PrintPage::bind(store::Dataset &addresses)
{
    for (const PrintField &field : kPrintFields) {
        const QString name = QString::fromLatin1(field.name);
        const QString column = QString::fromLatin1(field.column);
        if (auto *combo = findChild<QComboBox *>(name))
            FieldLink::bind(combo, addresses, column);
        else
            FieldLink::bind(findChild<QLineEdit *>(name), addresses, column);
    }
}

} // namespace mainwin

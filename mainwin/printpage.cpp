#include "printpage.h"

#include "store/dataset.h"
#include "store/guardedhandler.h"
#include "store/nengaseason.h"
#include "fieldcontrols.h"
#include "mainwin/entry/entrykeys.h"
#include "mainwin/entry/inputmode.h"
#include "helpcontext.h"
#include "printbuttons.h"
#include "widgetfactory.h"
#include "windowprompter.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mainwin {

namespace {

// What stands beside a field of the current record.
enum class BesideField { Nothing, HomeConversions, WorkConversions };

// The current record's fields, top to bottom; their controls, labels and
// input modes come from kAddressFields.
struct PrintLine {
    std::size_t field;
    BesideField beside = BesideField::Nothing;
};

constexpr PrintLine kPrintFields[] = {
    {addressField(u"Simei")},
    {addressField(u"SimeiKeisho")},
    {addressField(u"Renmei")},
    {addressField(u"RenmeiKeisho")},
    {addressField(u"Sohusaki")},
    {addressField(u"YubinBango"), BesideField::HomeConversions},
    {addressField(u"Jusho1")},
    {addressField(u"Jusho2")},
    {addressField(u"KaishaYubin"), BesideField::WorkConversions},
    {addressField(u"KaishaJusho1")},
    {addressField(u"KaishaJusho2")},
    {addressField(u"Kaishamei")},
    {addressField(u"Busho1")},
    {addressField(u"Busho2")},
    {addressField(u"Yakushokumei")},
};

// A field the table gives a print control has one line here, and a line's
// field has a control.
consteval bool everyPrintControlHasOneLine()
{
    for (std::size_t field = 0; field < kAddressFieldCount; ++field) {
        int lines = 0;
        for (const PrintLine &line : kPrintFields)
            lines += line.field == field ? 1 : 0;
        if (lines != (kAddressFields[field].printControl ? 1 : 0))
            return false;
    }
    return true;
}
static_assert(everyPrintControlHasOneLine(), "a print control of kAddressFields has no line, or a line no control");

// The page has no reading capture: a kana line is a plain line here.
FieldEditor printEditorFor(FieldEditor editor)
{
    switch (editor) {
    case FieldEditor::KanaLine:
        return FieldEditor::Line;
    case FieldEditor::Line:
    case FieldEditor::PostalCode:
    case FieldEditor::Combo:
    case FieldEditor::Date:
    case FieldEditor::Memo:
    case FieldEditor::Check:
        return editor;
    }
    return editor;
}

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

PrintPage::PrintPage(WindowPrompter &prompter, QWidget *parent)
    : QWidget(parent), m_prompter(prompter), m_nengaSeason(store::seasonOf(QDate::currentDate()))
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
    for (const PrintLine &line : kPrintFields) {
        const AddressField &field = kAddressFields[line.field];
        grid->addWidget(fieldLabel(fieldText(field.printCaption.empty() ? field.caption : field.printCaption)), row, 0);
        QWidget *control = makeFieldControl(printEditorFor(field.editor), field.printControl, field);
        // The four buttons stand beside the postal code, so that the first
        // address line below has the page's whole width for its text.
        switch (line.beside) {
        case BesideField::Nothing:
            // A drop-down keeps its own width.
            if (field.editor == FieldEditor::Combo)
                grid->addWidget(control, row, 1);
            else
                grid->addWidget(control, row, 1, 1, 2);
            break;
        case BesideField::HomeConversions:
            grid->addWidget(control, row, 1);
            grid->addWidget(conversionRow({"BitBtn1", "BitBtn3", "BitBtn4", "BitBtn5"}, 45), row, 2,
                            Qt::AlignRight | Qt::AlignVCenter);
            break;
        case BesideField::WorkConversions:
            grid->addWidget(control, row, 1);
            grid->addWidget(conversionRow({"BitBtn6", "BitBtn7", "BitBtn8", "BitBtn9"}, 31), row, 2,
                            Qt::AlignRight | Qt::AlignVCenter);
            break;
        }
        installEntryKeys(control, KeyClass::ReturnAware);
        if (field.input != InputMode::None)
            setInputMode(control, field.input);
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
    // Close enough that the shown-records page's eleven buttons fit a window
    // of 700 pixels.
    layout->setSpacing(3);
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
    for (const PrintLine &line : kPrintFields) {
        const AddressField &field = kAddressFields[line.field];
        const FieldEditor editor = printEditorFor(field.editor);
        bindFieldControl(editor, findChild<QWidget *>(QString::fromLatin1(field.printControl)), addresses, field);
    }
}

} // namespace mainwin

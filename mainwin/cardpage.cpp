/*
 * Builds the address card from three constexpr tables of cells and ties its controls to the
 * dataset. Builder walks each table, makes each field's control, stores it in m_controls by field
 * and control index, and collects the Tab order. The constructor then chains that order, and
 * applyEntryAids adds keys, input modes and readings; bind connects the same controls to the
 * dataset. Both loop over m_controls, so the tables must be placed first. Compile-time checks
 * compare the tables with kAddressFields, so a control with no place or with two stops the build.
 */
#include "cardpage.h"

#include "fieldcontrols.h"
#include "mainwin/entry/entrykeys.h"
#include "mainwin/entry/inputmode.h"
#include "mainwin/entry/kanalineedit.h"
#include "nengahistorytable.h"
#include "widgetfactory.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <variant>

namespace mainwin {

const QString CardPage::kVerticalWritingNote =
    QStringLiteral("※縦書きで印刷する場合は、住所に半角文字を使わない。\n　但し、半角ハイフン(-)は除く。");

namespace {

// Where the card places the fields of kAddressFields: one description per
// part, read row by row, which is also the order the Tab key follows.

// A field's control, its label in the cell before it.
struct FieldCell {
    CardControl control;
    int row = 0;
    // At least 1, because the label takes the cell at column - 1.
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    // Empty lets the control fill its cell. Seibetu, limited to 60 pixels, uses AlignLeft to stay
    // next to its label.
    Qt::Alignment alignment = {};
    Qt::Alignment labelAlignment = {};
    // In pixels; 0 sets no limit.
    int maximumWidth = 0;
};

// The display and print marks side by side across a row; the Tab key
// reaches them after every other control of the card.
struct MarksRow {
    CardControl display;
    CardControl print;
    int row = 0;
    int columnSpan = 0;
};

// A postal code, labelled, with its two searches and the note about vertical
// writing after it.
struct PostalRow {
    CardControl postalCode;
    const char *zipFind = nullptr;
    const char *addressFind = nullptr;
    int row = 0;
    int columnSpan = 0;
};

// The four conversion buttons beside the address lines.
struct ConversionCell {
    // Start of the buttons' names: BitBtnJitaku gives BitBtnJitakuHanToZen and three more.
    const char *prefix = nullptr;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
};

using CardCell = std::variant<FieldCell, MarksRow, PostalRow, ConversionCell>;

// Controls start in columns 1, 3 and 5, with their labels in 0, 2 and 4. Oboegaki starts at column
// 3 and spans three, so it ends at column 5. Reordering the entries changes the Tab order even
// when rows and columns stay the same.
constexpr CardCell kUpperPart[] = {
    MarksRow{cardControl(u"IsDispData"), cardControl(u"IsInsatu"), 0, 6},
    FieldCell{.control = cardControl(u"Simei"), .row = 1, .column = 1},
    FieldCell{.control = cardControl(u"SimeiKeisho"), .row = 1, .column = 3},
    FieldCell{.control = cardControl(u"Hurigana"), .row = 1, .column = 5},
    FieldCell{.control = cardControl(u"Renmei"), .row = 2, .column = 1},
    FieldCell{.control = cardControl(u"RenmeiKeisho"), .row = 2, .column = 3},
    FieldCell{.control = cardControl(u"Aidagara"), .row = 2, .column = 5},
    FieldCell{.control = cardControl(u"Sohusaki"), .row = 3, .column = 1},
    FieldCell{.control = cardControl(u"Oboegaki"), .row = 3, .column = 3, .columnSpan = 3},
};

// The address lines span columns 1 to 4, which leaves column 5 of rows 1 and 2 free for the
// conversion buttons. The remarks use control 0 of Bikou here and control 1 on the work tab, since
// one widget cannot sit on two tabs.
constexpr CardCell kHomeTab[] = {
    PostalRow{cardControl(u"YubinBango"), "BitBtnZipFind", "BitBtnAddrFind", 0, 5},
    FieldCell{.control = cardControl(u"Jusho1"), .row = 1, .column = 1, .columnSpan = 4},
    ConversionCell{"BitBtnJitaku", 1, 5, 2},
    FieldCell{.control = cardControl(u"Jusho2"), .row = 2, .column = 1, .columnSpan = 4},
    FieldCell{.control = cardControl(u"TelNumber"), .row = 3, .column = 1},
    FieldCell{.control = cardControl(u"KeitaiNumber"), .row = 3, .column = 3},
    FieldCell{.control = cardControl(u"FaxNumber"), .row = 3, .column = 5},
    FieldCell{.control = cardControl(u"EMail"), .row = 4, .column = 1, .columnSpan = 3},
    FieldCell{.control = cardControl(u"Tanjobi"), .row = 5, .column = 1},
    FieldCell{.control = cardControl(u"Seibetu"), .row = 5, .column = 3, .alignment = Qt::AlignLeft,
              .maximumWidth = 60},
    FieldCell{.control = cardControl(u"Bikou", 0), .row = 6, .column = 1, .columnSpan = 5,
              .labelAlignment = Qt::AlignRight | Qt::AlignTop},
};

// Where a row holds two wide fields, the first covers columns 1 and 2, the second's label goes in
// column 3 and its control covers 4 and 5.
constexpr CardCell kWorkTab[] = {
    PostalRow{cardControl(u"KaishaYubin"), "BitBtnZipFindKinmusaki", "BitBtnAddrFindKinmusaki", 0, 5},
    FieldCell{.control = cardControl(u"KaishaJusho1"), .row = 1, .column = 1, .columnSpan = 4},
    ConversionCell{"BitBtnKinmu", 1, 5, 2},
    FieldCell{.control = cardControl(u"KaishaJusho2"), .row = 2, .column = 1, .columnSpan = 4},
    FieldCell{.control = cardControl(u"Kaishamei"), .row = 3, .column = 1, .columnSpan = 2},
    FieldCell{.control = cardControl(u"KaishaHurigana"), .row = 3, .column = 4, .columnSpan = 2},
    FieldCell{.control = cardControl(u"Busho1"), .row = 4, .column = 1, .columnSpan = 2},
    FieldCell{.control = cardControl(u"Busho2"), .row = 4, .column = 4, .columnSpan = 2},
    FieldCell{.control = cardControl(u"Yakushokumei"), .row = 5, .column = 1},
    FieldCell{.control = cardControl(u"KaishaTelNumber"), .row = 5, .column = 3},
    FieldCell{.control = cardControl(u"KaishaFaxNumber"), .row = 5, .column = 5},
    FieldCell{.control = cardControl(u"Bikou", 1), .row = 6, .column = 1, .columnSpan = 5,
              .labelAlignment = Qt::AlignRight | Qt::AlignTop},
};

// Each control the table gives the card has exactly one place, of a kind that
// suits its editor: a check box has no label, a postal code its searches.
template <std::size_t N>
consteval int timesPlaced(CardControl control, FieldEditor editor, const CardCell (&cells)[N])
{
    // A fitting place adds 1 and an unfit one 100, so a sum that includes an unfit place can never
    // be 1. Jusho1 in one FieldCell gives 1, a check box there gives 100, and a control in no cell
    // gives 0.
    int times = 0;
    for (const CardCell &cell : cells) {
        if (const auto *field = std::get_if<FieldCell>(&cell); field && field->control == control)
            times += editor == FieldEditor::Check ? 100 : 1;
        if (const auto *marks = std::get_if<MarksRow>(&cell);
            marks && (marks->display == control || marks->print == control))
            times += editor == FieldEditor::Check ? 1 : 100;
        if (const auto *postal = std::get_if<PostalRow>(&cell); postal && postal->postalCode == control)
            times += editor == FieldEditor::PostalCode ? 1 : 100;
    }
    return times;
}

// The sum runs over all three parts, so a control placed on both tabs counts 2 and fails just as a
// missing one does. Bikou is checked twice, for index 0 and 1; Sakuseibi and Kosinbi have no card
// control, so the inner loop skips them.
consteval bool everyCardControlHasOnePlace()
{
    for (std::size_t field = 0; field < kAddressFieldCount; ++field) {
        const AddressField &row = kAddressFields[field];
        for (std::size_t index = 0; index < row.cardControlCount(); ++index) {
            const CardControl control{field, index};
            const int places = timesPlaced(control, row.editor, kUpperPart)
                               + timesPlaced(control, row.editor, kHomeTab)
                               + timesPlaced(control, row.editor, kWorkTab);
            if (places != 1)
                return false;
        }
    }
    return true;
}

static_assert(everyCardControlHasOnePlace(),
              "a control of kAddressFields has no place on the card, two places, or a place unfit for its editor");

// The label is made without a parent; the layout it is added to hands it to the tab, which then
// owns it. The two button boxes below work the same way.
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
    // Four buttons of 80 pixels and three gaps of 2 make the box 326 pixels wide.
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

// The two searches beside a postal-code box, the reverse one (the code from
// address line 1) under the other: the row has no room for both side by side.
QWidget *postalSearchButtons(const char *zipFind, const char *addressFind, std::vector<QWidget *> &tabChain)
{
    // Two buttons of 29 pixels and a gap of 1 make the box 59 pixels high. Both buttons are
    // appended to the caller's Tab chain, so the caller must add the postal code first for it to
    // come before them.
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
        tabChain.push_back(button);
    }
    return box;
}

} // namespace

// Lays out one part of the card from its description, making the fields'
// controls from the table as it goes.
class CardPage::Builder {
public:
    // Keeps a reference to the page, so it must not outlive it; the page's constructor uses it as
    // a local.
    explicit Builder(CardPage &page) : m_page(page) {}

    // std::visit picks the placeCell overload for the cell's type, so a type added to CardCell
    // without an overload does not compile. Calls for several grids extend the same Tab chain, in
    // call order.
    template <std::size_t N>
    void place(QGridLayout *grid, const CardCell (&cells)[N])
    {
        for (const CardCell &cell : cells)
            std::visit([&](const auto &c) { placeCell(grid, c); }, cell);
    }

    // The Tab key's way through the card: the fields in the order they were
    // placed, then the marks.
    std::vector<QWidget *> tabChain() const
    {
        // Works on a copy, so the collected lists stay as they are. The result is complete only
        // after all three parts have been placed.
        std::vector<QWidget *> chain = m_tabChain;
        chain.insert(chain.end(), m_marks.begin(), m_marks.end());
        return chain;
    }

private:
    // Records the control in the page under the same field and index that applyEntryAids and bind
    // look up. Placing a control twice would overwrite the first pointer, which the compile-time
    // check rules out.
    QWidget *make(CardControl control)
    {
        const AddressField &field = kAddressFields[control.field];
        QWidget *widget = makeFieldControl(field.editor, field.cardControls[control.index], field);
        m_page.m_controls[control.field][control.index] = widget;
        return widget;
    }
    static QLabel *labelOf(CardControl control) { return fieldLabel(fieldText(kAddressFields[control.field].caption)); }

    void placeCell(QGridLayout *grid, const FieldCell &cell)
    {
        grid->addWidget(labelOf(cell.control), cell.row, cell.column - 1, 1, 1, cell.labelAlignment);
        QWidget *widget = make(cell.control);
        // A maximum width of 0 would collapse the control, so the limit is set only when one is
        // given.
        if (cell.maximumWidth > 0)
            widget->setMaximumWidth(cell.maximumWidth);
        grid->addWidget(widget, cell.row, cell.column, cell.rowSpan, cell.columnSpan, cell.alignment);
        m_tabChain.push_back(widget);
    }
    // The marks go into m_marks instead of the chain, since their row is placed first but the Tab
    // key must reach them last.
    void placeCell(QGridLayout *grid, const MarksRow &cell)
    {
        auto *marks = new QHBoxLayout;
        for (const CardControl control : {cell.display, cell.print}) {
            QWidget *mark = make(control);
            marks->addWidget(mark);
            m_marks.push_back(mark);
        }
        marks->addStretch(1);
        grid->addLayout(marks, cell.row, 0, 1, cell.columnSpan);
    }
    void placeCell(QGridLayout *grid, const PostalRow &cell)
    {
        // This inner layout has no widget of its own; what it holds gets its parent when the grid
        // takes the layout in below.
        auto *zipRow = new QHBoxLayout;
        QWidget *postalCode = make(cell.postalCode);
        // Added before the search buttons append themselves, so Tab goes from the postal code to
        // the address search, then to the code search.
        m_tabChain.push_back(postalCode);
        zipRow->addWidget(postalCode);
        zipRow->addWidget(postalSearchButtons(cell.zipFind, cell.addressFind, m_tabChain));
        // The stretch takes the spare width and pushes the note to the right end of the row.
        zipRow->addStretch(1);
        zipRow->addWidget(noteLabel());
        grid->addWidget(labelOf(cell.postalCode), cell.row, 0);
        grid->addLayout(zipRow, cell.row, 1, 1, cell.columnSpan);
    }
    // These four buttons are not added to the Tab chain.
    void placeCell(QGridLayout *grid, const ConversionCell &cell)
    {
        grid->addWidget(conversionButtons(cell.prefix), cell.row, cell.column, cell.rowSpan, 1);
    }

    CardPage &m_page;
    std::vector<QWidget *> m_tabChain;
    std::vector<QWidget *> m_marks;
};

// Building the upper part, the home tab and the work tab in this order also fixes the order in
// which the Tab key visits them.
CardPage::CardPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cxTabSheetCard"));
    Builder builder(*this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildUpperPart(builder));
    m_homeWork = new QTabWidget;
    m_homeWork->setObjectName(QStringLiteral("cxPageControlJitakuKinmusaki"));
    m_homeWork->addTab(buildHomeTab(builder), QStringLiteral("自  宅"));
    m_homeWork->addTab(buildWorkTab(builder), QStringLiteral("勤務先"));
    m_nengaHistory = new NengaHistoryTable;
    m_homeWork->addTab(m_nengaHistory, QStringLiteral("年賀状"));
    layout->addWidget(m_homeWork, 1);
    // QWidget::setTabOrder needs both widgets in the same window, so this comes after the upper
    // part and the tab widget have joined the page's layout.
    setTabOrder(builder.tabChain());
    applyEntryAids();
}

void CardPage::applyEntryAids()
{
    for (std::size_t i = 0; i < kAddressFieldCount; ++i) {
        const AddressField &field = kAddressFields[i];
        for (std::size_t index = 0; index < field.cardControlCount(); ++index) {
            QWidget *control = m_controls[i][index];
            installEntryKeys(control, field.keys);
            if (field.input != InputMode::None)
                setInputMode(control, field.input);
        }
        if (!field.readingInto.empty()) {
            auto *kana = qobject_cast<KanaLineEdit *>(m_controls[i][0]);
            // addressField is consteval and cannot take a name read in a run-time loop, so
            // findAddressField does the lookup. A static_assert beside the table has already
            // ensured that the target exists and has a card control, so the index is in range.
            auto *reading = qobject_cast<QLineEdit *>(m_controls[findAddressField(field.readingInto)][0]);
            // qFatal ends the program, so a control of the wrong class shows up as soon as a card
            // is made, not later as a reading that goes nowhere.
            if (!kana || !reading)
                qFatal("reading of %s has no line to go into", qPrintable(columnName(field)));
            kana->setReadingTarget(reading);
        }
    }
}

QWidget *CardPage::buildUpperPart(Builder &builder)
{
    auto *upper = new QWidget;
    auto *grid = new QGridLayout(upper);
    grid->setContentsMargins(0, 0, 0, 0);
    builder.place(grid, kUpperPart);
    // Only the columns that hold controls stretch, in the ratio 3:2:3; the label columns keep
    // stretch 0.
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 3);
    labelFieldsOf(grid);
    return upper;
}

QWidget *CardPage::buildHomeTab(Builder &builder)
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("cxTabSheetJitaku"));
    auto *grid = new QGridLayout(tab);
    // Tighter rows leave the two stacked search buttons their height.
    grid->setVerticalSpacing(2);
    builder.place(grid, kHomeTab);
    // Row 6 holds the remarks and takes the spare height, so the rows above stay close together.
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 2);
    labelFieldsOf(grid);
    return tab;
}

QWidget *CardPage::buildWorkTab(Builder &builder)
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("cxTabSheetKinmusaki"));
    auto *grid = new QGridLayout(tab);
    // Tighter rows leave the two stacked search buttons their height.
    grid->setVerticalSpacing(2);
    builder.place(grid, kWorkTab);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 2);
    labelFieldsOf(grid);
    return tab;
}

// Links neighbours: a chain of A, B, C sets A before B, then B before C. An empty chain or a
// single widget sets nothing.
void CardPage::setTabOrder(const std::vector<QWidget *> &chain)
{
    QWidget *previous = nullptr;
    for (QWidget *widget : chain) {
        // The qualifier is needed because this member hides the static QWidget function of the
        // same name.
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

// Both remarks controls are bound with the same Bikou entry, one for each index. Fields without
// card controls are passed over, as their count is 0.
void CardPage::bind(store::Dataset &addresses)
{
    for (std::size_t i = 0; i < kAddressFieldCount; ++i) {
        const AddressField &field = kAddressFields[i];
        for (std::size_t index = 0; index < field.cardControlCount(); ++index)
            bindFieldControl(field.editor, m_controls[i][index], addresses, field);
    }
}

} // namespace mainwin

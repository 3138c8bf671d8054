/*
 * Lets the user record New Year's cards as they arrive: type a sender, pick a match, press Enter,
 * and the received mark is set for the season given to the constructor. Each change of the text
 * runs search, which fills the table and m_shown together; tickHighlighted finds the address by
 * its row in m_shown, so the two must stay in step. m_lastTick holds the one tick that
 * undoLastTick can take back. m_counts is read from the record and then adjusted through
 * countChange after a tick or an undo.
 */
#include "nengaarrivalsdialog.h"

#include "guisupport/overridecursor.h"
#include "mainwin/entry/inputmode.h"
#include "store/nengarecord.h"
#include "store/nengaseason.h"
#include "store/prompter.h"
#include "store/storeerror.h"
#include "widgetfactory.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace mainwin {

namespace {

// The values are column numbers, so their order must match the header labels and the cells array
// in showMatches; ColumnCount has to stay last.
enum MatchColumn { Name, Reading, PostalCode, Address, Sent, Received, ColumnCount };

QString personOf(const texttools::FoundAddress &address)
{
    return (address.name.isEmpty() ? QStringLiteral("（氏名なし）") : address.name) + QStringLiteral(" 様");
}

QString circled(bool on)
{
    return on ? QStringLiteral("○") : QString();
}

} // namespace

NengaArrivalsDialog::NengaArrivalsDialog(store::SqliteDb &db, store::NengaRecord &record, store::Prompter &prompter,
                                         int season, QWidget *parent)
    : QDialog(parent), m_db(db), m_record(record), m_prompter(prompter), m_season(season)
{
    setObjectName(QStringLiteral("FormNengaUketori"));
    setWindowTitle(QStringLiteral("届いた年賀状 － %1").arg(store::seasonCaption(season)));

    {
        // Every address of the book at once: a moment at 100,000 addresses, once.
        const guisupport::OverrideCursor busy;
        // find works on this one reading, whereas the marks come from m_record anew each time
        // matches are shown.
        m_finder = texttools::AddressFinder::read(db);
    }

    auto *searchLabel = fieldLabel(QStringLiteral("差出人(&S)："));
    m_search = namedEdit("EditSagasu");
    m_search->setAccessibleName(QStringLiteral("差出人を探す"));
    m_search->setPlaceholderText(QStringLiteral("氏名・フリガナ・電話番号・郵便番号"));
    m_search->setClearButtonEnabled(true);
    setInputMode(m_search, InputMode::Hiragana);
    searchLabel->setBuddy(m_search);
    m_search->installEventFilter(this);

    m_matches = new QTableWidget(0, ColumnCount);
    m_matches->setObjectName(QStringLiteral("GridKouho"));
    m_matches->setAccessibleName(QStringLiteral("見つかった住所"));
    m_matches->setHorizontalHeaderLabels({QStringLiteral("氏名"), QStringLiteral("フリガナ"), QStringLiteral("〒"),
                                          QStringLiteral("住所"), QStringLiteral("出"), QStringLiteral("受")});
    m_matches->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_matches->setSelectionMode(QAbstractItemView::SingleSelection);
    m_matches->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_matches->setTabKeyNavigation(false);
    m_matches->verticalHeader()->hide();
    m_matches->verticalHeader()->setDefaultSectionSize(m_matches->fontMetrics().height() + 8);
    QHeaderView *header = m_matches->horizontalHeader();
    header->setSectionResizeMode(Address, QHeaderView::Stretch);
    const int mark = m_matches->fontMetrics().horizontalAdvance(QStringLiteral("○")) + 24;
    const std::pair<int, int> widths[] = {{Name, 150}, {Reading, 150}, {PostalCode, 80}, {Sent, mark}, {Received, mark}};
    for (const auto &[column, width] : widths)
        m_matches->setColumnWidth(column, width);
    connect(m_matches, &QTableWidget::cellDoubleClicked, this, [this] { tickHighlighted(); });

    m_matchCount = new QLabel;
    m_matchCount->setObjectName(QStringLiteral("LabelKensu"));

    m_outcome = new QLabel;
    m_outcome->setObjectName(QStringLiteral("LabelKekka"));
    m_outcome->setTextFormat(Qt::RichText);
    m_outcome->setMinimumHeight(m_outcome->fontMetrics().height() * 2);
    QFont outcomeFont = m_outcome->font();
    outcomeFont.setPointSizeF(outcomeFont.pointSizeF() * 1.25);
    m_outcome->setFont(outcomeFont);
    m_outcome->setText(QStringLiteral("届いた年賀状の差出人を入力して Enter を押すと、「受」が付きます。"));

    m_seasonCounts = new QLabel;
    m_seasonCounts->setObjectName(QStringLiteral("LabelNengaKensu"));

    m_undo = new QPushButton(QStringLiteral("今の「受」を取り消す(&U)"));
    m_undo->setObjectName(QStringLiteral("BitBtnTorikeshi"));
    m_undo->setEnabled(false);
    connect(m_undo, &QPushButton::clicked, this, &NengaArrivalsDialog::undoLastTick);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton *close = buttons->button(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("BitBtnClose"));
    close->setText(QStringLiteral("閉じる"));
    // Buttons in a QDialog are auto-default unless told otherwise, so Enter outside the search
    // field could press Close or undo.
    close->setAutoDefault(false);
    m_undo->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_matchCount);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_undo);
    bottom->addWidget(m_seasonCounts, 1);
    bottom->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_matches, 1);
    layout->addWidget(m_outcome);
    layout->addLayout(bottom);

    connect(m_search, &QLineEdit::textChanged, this, &NengaArrivalsDialog::search);
    resize(760, 460);
    // Setting up the field has not emitted textChanged, so the first list is asked for here, once
    // the widgets that search writes to exist.
    search();
    showSeasonCounts();
}

bool NengaArrivalsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The hands stay on the typing: the arrows pick among the matches, Enter ticks.
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            tickHighlighted();
            // Returning true stops the key here; a line edit would otherwise pass Enter on to the
            // dialog.
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // A new event is sent to the table directly, so the highlight moves while the focus
            // and the text cursor stay in the search field.
            QKeyEvent forwarded(key->type(), key->key(), key->modifiers());
            QApplication::sendEvent(m_matches, &forwarded);
            return true;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// describe turns the counters found into addresses for the table. The total may exceed the rows
// shown: were kShownMatches 50, 120 hits would read 120 件（上位 50 件を表示）. With a blank field the
// label gives the size of the whole book instead.
void NengaArrivalsDialog::search()
{
    const texttools::FinderResult result = m_finder.find(m_search->text(), kShownMatches);
    showMatches(texttools::AddressFinder::describe(m_db, result.counters));
    if (m_search->text().trimmed().isEmpty())
        m_matchCount->setText(QStringLiteral("住所録 %1 件").arg(m_finder.size()));
    else if (result.total > kShownMatches)
        m_matchCount->setText(QStringLiteral("%1 件（上位 %2 件を表示）").arg(result.total).arg(kShownMatches));
    else
        m_matchCount->setText(QStringLiteral("%1 件").arg(result.total));
}

void NengaArrivalsDialog::showMatches(const std::vector<texttools::FoundAddress> &found)
{
    m_shown = found;
    m_matches->setRowCount(int(found.size()));
    for (int row = 0; row < int(found.size()); ++row) {
        const texttools::FoundAddress &address = found[size_t(row)];
        const store::NengaMarks marks = m_record.marks(address.counter, m_season);
        const QString cells[ColumnCount] = {address.name,       address.reading,     address.postalCode,
                                            address.address,    circled(marks.sent), circled(marks.received)};
        for (int column = 0; column < ColumnCount; ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            if (column == Sent || column == Received)
                item->setTextAlignment(Qt::AlignCenter);
            m_matches->setItem(row, column, item);
        }
    }
    // selectRow also makes row 0 current, which is what tickHighlighted asks for, so Enter works
    // straight after typing. With no match currentRow is -1 and Enter does nothing.
    if (!found.empty())
        m_matches->selectRow(0);
}

// Sets the received mark for the current row. The marks are read before writing, because only the
// earlier state tells a new tick from a repeated one; the message, the counts and undo depend on
// it.
void NengaArrivalsDialog::tickHighlighted()
{
    const int row = m_matches->currentRow();
    if (row < 0 || row >= int(m_shown.size()))
        return;
    const texttools::FoundAddress address = m_shown[size_t(row)];
    try {
        const store::NengaMarks before = m_record.marks(address.counter, m_season);
        const store::NengaMarks after = m_record.setMark(address.counter, m_season, store::NengaMark::Received, true);
        ++m_written;
        // Reached only when setMark did not throw, so a failed write leaves the previous tick as
        // the one to undo. The address is stored as a copy, since the next search replaces
        // m_shown.
        m_lastTick = LastTick{address, before.received};
        showOutcome(address, before, after);
        countChange(before, after);
    } catch (const store::StoreError &e) {
        m_prompter.error(e.message());
        return;
    }
    // Just this cell is changed; a new search would move the highlight back to the first row.
    m_matches->item(row, Received)->setText(circled(true));
    // A card that was already marked leaves nothing to take back, and it has replaced the earlier
    // tick, which can then no longer be undone.
    m_undo->setEnabled(!m_lastTick->hadReceived);
    // The next card's name replaces this one as it is typed.
    m_search->setFocus(Qt::OtherFocusReason);
    m_search->selectAll();
}

// Whether the mark is new comes from before; sent and mourning come from after. An unmarked sender
// in mourning to whom nothing was sent gives 「受」を付けました。, a bold red 出していません and （喪中）.
void NengaArrivalsDialog::showOutcome(const texttools::FoundAddress &address, const store::NengaMarks &before,
                                      const store::NengaMarks &after)
{
    // The label renders rich text, so a name containing < or & must be escaped to appear as typed.
    QString text = personOf(address).toHtmlEscaped() + QStringLiteral("：");
    text += before.received ? QStringLiteral("「受」は付いています。") : QStringLiteral("「受」を付けました。");
    if (after.sent)
        text += QStringLiteral("年賀状は出しています。");
    else
        text += QStringLiteral("<span style=\"color:#c00000; font-weight:bold\">出していません</span>");
    if (after.mourning)
        text += QStringLiteral("（喪中）");
    m_outcome->setText(text);
    // A screen reader reads the plain sentence.
    m_outcome->setAccessibleName(QTextDocumentFragment::fromHtml(text).toPlainText());
}

// Clears the mark only if the last tick set it; a mark that was there before stays. m_lastTick is
// dropped after success alone, so a StoreError leaves the undo available.
void NengaArrivalsDialog::undoLastTick()
{
    if (!m_lastTick || m_lastTick->hadReceived)
        return;
    try {
        const store::NengaMarks before = m_record.marks(m_lastTick->address.counter, m_season);
        const store::NengaMarks after =
            m_record.setMark(m_lastTick->address.counter, m_season, store::NengaMark::Received, false);
        ++m_written;
        countChange(before, after);
    } catch (const store::StoreError &e) {
        m_prompter.error(e.message());
        return;
    }
    m_outcome->setText(personOf(m_lastTick->address).toHtmlEscaped() + QStringLiteral("：「受」を取り消しました。"));
    m_outcome->setAccessibleName(m_outcome->text());
    m_lastTick.reset();
    m_undo->setEnabled(false);
    // Redraws the list for the unchanged text, so that the 受 column shows the marks as they are
    // now.
    search();
    m_search->setFocus(Qt::OtherFocusReason);
}

// Counts the season when no numbers are held and uses the kept ones otherwise. A failure blanks
// the label without a message, since ticking does not need the counts.
void NengaArrivalsDialog::showSeasonCounts()
{
    if (!m_counts) {
        try {
            m_counts = m_record.counts(m_season);
        } catch (const store::StoreError &) {
            m_seasonCounts->clear();
            return;
        }
    }
    m_seasonCounts->setText(QStringLiteral("受 %1 件　返信が必要 %2 件").arg(m_counts->received).arg(m_counts->replyNeeded));
}

// Applies the difference between the two marks to the kept counts, which spares a recount for each
// card. Without counts, after a failed first reading, there is nothing to adjust.
void NengaArrivalsDialog::countChange(const store::NengaMarks &before, const store::NengaMarks &after)
{
    if (!m_counts)
        return;
    m_counts = store::countsAfterChange(*m_counts, before, after);
    showSeasonCounts();
}

} // namespace mainwin

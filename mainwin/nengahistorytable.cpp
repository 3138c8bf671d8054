/*
 * Shows one address's New Year marks in a fixed grid whose cells are made once and afterwards only
 * get new text. A change of season or of the current record leads to refresh(), which runs fill()
 * under the guard only when the table is visible and bound. Changes that arrive while it is hidden
 * are not queued; showEvent() reads the state of that moment instead.
 */
#include "nengahistorytable.h"

#include "store/dataset.h"
#include "store/guardedhandler.h"
#include "store/nengarecord.h"

#include <QHeaderView>

namespace mainwin {

namespace {

const QString kMarked = QStringLiteral("○");

} // namespace

NengaHistoryTable::NengaHistoryTable(QWidget *parent) : QTableWidget(kYears, 5, parent)
{
    setObjectName(QStringLiteral("NengaHistory"));
    setAccessibleName(QStringLiteral("年賀状の記録"));
    setHorizontalHeaderLabels({QStringLiteral("年"), QStringLiteral("出"), QStringLiteral("受"), QStringLiteral("喪"),
                               QStringLiteral("メモ")});
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < kYears; ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            // fill() uses item() without a null test, so every cell must have its item from the
            // start.
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(column == 4 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            setItem(row, column, item);
        }
    }
}

void NengaHistoryTable::bind(store::Dataset &addresses, store::NengaRecord &record, store::Prompter &prompter)
{
    m_addresses = &addresses;
    m_record = &record;
    m_prompter = &prompter;
    connect(&addresses, &store::Dataset::currentChanged, this, &NengaHistoryTable::refresh);
    refresh();
}

void NengaHistoryTable::setSeason(int nendo)
{
    m_season = nendo;
    refresh();
}

void NengaHistoryTable::refresh()
{
    if (isVisible() && m_prompter)
        store::runGuarded(*m_prompter, [this] { fill(); });
}

void NengaHistoryTable::showEvent(QShowEvent *event)
{
    QTableWidget::showEvent(event);
    refresh();
}

void NengaHistoryTable::fill()
{
    // The pointer test comes first because m_addresses turns null when the dataset is destroyed.
    const bool any = m_addresses && m_record && m_season > 0 && m_addresses->currentIndex() >= 0;
    // A record being inserted has no counter yet: nothing recorded.
    const qint64 counter = any ? m_addresses->integer(u"Counter") : 0;
    std::vector<store::NengaYear> years;
    if (any && counter > 0)
        years = m_record->history(counter, m_season, kYears);
    // Every row is rewritten, so nothing of the previous address stays behind; rows beyond what
    // history() returned get default marks. With a season of 2024, row 0 is 2024 and row 4 is
    // 2020.
    for (int row = 0; row < kYears; ++row) {
        const int nendo = m_season - row;
        const store::NengaMarks marks = size_t(row) < years.size() ? years[row].marks : store::NengaMarks();
        item(row, 0)->setText(m_season > 0 ? QStringLiteral("%1年").arg(nendo) : QString());
        item(row, 1)->setText(marks.sent ? kMarked : QString());
        item(row, 2)->setText(marks.received ? kMarked : QString());
        item(row, 3)->setText(marks.mourning ? kMarked : QString());
        item(row, 4)->setText(marks.memo);
    }
}

} // namespace mainwin

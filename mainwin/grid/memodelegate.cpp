/*
 * A view draws the cell through displayText and, for an edit, calls createEditor, fills the box
 * with setEditorData, places it with updateEditorGeometry and commits through setModelData. Stored
 * text may break lines with CR LF, CR or LF, so painting and the check for a change both go
 * through withNewlines.
 */
#include "memodelegate.h"

#include <QPlainTextEdit>

namespace mainwin {

namespace {

constexpr int kEditorLines = 5;

QString withNewlines(QString text)
{
    // The pair has to go first: replacing single CRs before it would turn one "\r\n" into two line
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

QString MemoDelegate::displayText(const QVariant &value, const QLocale &) const
{
    const QString text = withNewlines(value.toString());
    const qsizetype end = text.indexOf(u'\n');
    // "a\r\nb" gives "a…"; a text that starts with a line break gives just "…".
    return end < 0 ? text : text.left(end) + QStringLiteral("…");
}

QWidget *MemoDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new QPlainTextEdit(parent);
    editor->setObjectName(QStringLiteral("CellMemo"));
    editor->setTabChangesFocus(true);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return editor;
}

void MemoDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *memo = static_cast<QPlainTextEdit *>(editor);
    memo->setPlainText(index.data(Qt::EditRole).toString());
    // setPlainText leaves the cursor at the start; typing should continue after the existing text.
    memo->moveCursor(QTextCursor::End);
}

void MemoDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const QString typed = static_cast<QPlainTextEdit *>(editor)->toPlainText();
    // The editor shows any kind of line break as one; a text only looked at stays as stored.
    if (typed == withNewlines(index.data(Qt::EditRole).toString()))
        return;
    model->setData(index, typed, Qt::EditRole);
}

void MemoDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    QRect area = option.rect;
    const int lineHeight = editor->fontMetrics().lineSpacing();
    // With a line spacing of 18 the box is at least 5 * 18 + 8 = 98 pixels high; a taller row
    // keeps its own height.
    area.setHeight(std::max(area.height(), lineHeight * kEditorLines + 8));
    area.setWidth(std::max(area.width(), 240));
    // Keep the box inside the grid: open it upwards near the bottom edge.
    if (const QWidget *viewport = editor->parentWidget()) {
        // In a viewport 400 high, a 98-pixel box at y 350 would end at 447, so it moves up to 302.
        // The lower bound of 0 keeps the first line visible when the box is taller than the
        // viewport.
        if (area.bottom() >= viewport->height())
            area.moveTop(std::max(0, viewport->height() - area.height()));
    }
    editor->setGeometry(area);
}

} // namespace mainwin

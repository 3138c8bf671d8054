/*
 * Keeps a button over the right end of a line edit, with a text margin of the same width so that
 * text never runs under it, and passes its clicks on.
 */
#include "fileopenedit.h"

#include <QToolButton>

namespace yorimichi {

FileOpenEdit::FileOpenEdit(QWidget *parent) : QLineEdit(parent), m_button(new QToolButton(this))
{
    m_button->setObjectName(QStringLiteral("BrowseButton"));
    m_button->setText(QStringLiteral("…"));
    m_button->setCursor(Qt::ArrowCursor);
    // The button belongs to the edit: Tab goes past it.
    m_button->setFocusPolicy(Qt::NoFocus);
    setTextMargins(0, 0, kButtonWidth, 0);
    connect(m_button, &QToolButton::clicked, this, &FileOpenEdit::browseRequested);
}

void FileOpenEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    // The edit has no layout, so the button is placed again here.
    m_button->setGeometry(width() - kButtonWidth, 0, kButtonWidth, height());
}

} // namespace yorimichi

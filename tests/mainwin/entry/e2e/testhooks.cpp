/*
 * Lets environment variables drive a window from inside and report its texts to a file. Installing
 * queues one action for the first turn of the event loop, which turns the page, clicks and sets
 * the focus in that order. If a dump file is named, a repeating timer also takes a text snapshot
 * of the window and replaces the file when the snapshot differs from the last one written. Both
 * timers are tied to the window, so nothing runs after it is gone.
 */
#include "testhooks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTabWidget>
#include <QTimer>

namespace {

QString environment(const char *name)
{
    return qEnvironmentVariable(name);
}

// The backslash has to be replaced first; later it would also double those just put in for line
// breaks, and a break could not be told from typed text.
QString escaped(QString text)
{
    return text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r"));
}

QString textOf(QWidget *w)
{
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->text();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        return plain->toPlainText();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    return {};
}

QByteArray dump(QWidget *window)
{
    QString lines;
    QWidget *focus = QApplication::focusWidget();
    // Empty after the equals sign when no widget of the program has the focus.
    lines += QStringLiteral("@focus=") + (focus ? focus->objectName() : QString()) + u'\n';
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Edits without a name could not be told apart in the file. Names starting with qt_ belong
        // to the inner parts of Qt's own widgets.
        const bool isText = qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QComboBox *>(w);
        if (isText && !w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"))
            lines += w->objectName() + u'=' + escaped(textOf(w)) + u'\n';
    }
    return lines.toUtf8();
}

// The page's direct parent is a widget inside the tab widget, so the search climbs until it meets
// the tab widget itself.
void showStartPage(QWidget *window, const QString &page)
{
    if (page != u"card")
        return;
    if (auto *card = window->findChild<QWidget *>(QStringLiteral("cxTabSheetCard")))
        for (QWidget *p = card->parentWidget(); p; p = p->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(p)) {
                tabs->setCurrentWidget(card);
                break;
            }
}

// Clicks the first visible button whose text matches exactly, including any mnemonic ampersand.
void clickButton(QWidget *window, const QString &caption)
{
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->text() == caption && button->isVisible()) {
            button->click();
            return;
        }
}

} // namespace

void installTestHooks(QWidget *window)
{
    // Page before click, because a button on a hidden page is not visible and would be passed
    // over. The focus comes last, when the click may have opened the fields.
    QTimer::singleShot(0, window, [window] {
        showStartPage(window, environment("HARUNIRE_TEST_START_PAGE"));
        if (const QString caption = environment("HARUNIRE_TEST_CLICK"); !caption.isEmpty())
            clickButton(window, caption);
        if (const QString name = environment("HARUNIRE_TEST_FOCUS"); !name.isEmpty())
            if (auto *w = window->findChild<QWidget *>(name)) {
                window->activateWindow();
                w->setFocus(Qt::OtherFocusReason);
            }
    });
    const QString path = environment("HARUNIRE_TEST_DUMP");
    if (path.isEmpty())
        return;
    auto *timer = new QTimer(window);
    QObject::connect(timer, &QTimer::timeout, window, [window, path, last = QByteArray()]() mutable {
        const QByteArray now = dump(window);
        if (now == last)
            return;
        // QSaveFile puts the new content in place only on commit, so a reader finds the old or the
        // new file, never half of one. After a failure last stays as it was, and the next tick
        // tries again.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(now) == now.size() && file.commit())
            last = now;
    });
    timer->start(200);
}

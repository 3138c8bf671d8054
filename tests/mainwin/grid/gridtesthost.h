#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// A shown, active top-level window around one widget under test, and the
// clicks and keys on the cells of item views.
class GridTestHost {
public:
    explicit GridTestHost(QWidget *content, QSize size = QSize(700, 320))
    {
        auto *layout = new QVBoxLayout(&m_window);
        layout->addWidget(content);
        m_window.resize(size);
    }

    bool show()
    {
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        return QTest::qWaitForWindowExposed(&m_window) && QTest::qWaitForWindowActive(&m_window);
    }

    QWidget &window() { return m_window; }

    static QPoint cellCentre(QAbstractItemView *view, int row, int column)
    {
        return view->visualRect(view->model()->index(row, column)).center();
    }
    static void clickCell(QAbstractItemView *view, int row, int column)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(view, row, column));
    }
    static void doubleClickCell(QAbstractItemView *view, int row, int column)
    {
        const QPoint at = cellCentre(view, row, column);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // Types text of any script into widget, one character a key.
    static void typeText(QWidget *widget, const QString &text)
    {
        for (const QChar ch : text) {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }

private:
    QWidget m_window;
};

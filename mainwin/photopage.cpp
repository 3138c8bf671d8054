/*
 * Lays out the photo page and later ties its widgets to data and commands. The constructor builds
 * everything without a dataset and leaves two empty layouts for the name list and navigator.
 * bind() and attachCommands() find the date box, notes, view and buttons again by object name, so
 * a name changed in the constructor must be changed there too.
 */
#include "photopage.h"

#include "store/dataset.h"
#include "mainwin/entry/entrykeys.h"
#include "fieldlink.h"
#include "mainwin/entry/inputmode.h"
#include "helpcontext.h"
#include "nullabledateedit.h"
#include "photos/photocommands.h"
#include "photoview.h"
#include "widgetfactory.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace mainwin {

PhotoPage::PhotoPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cxTabSheetGazou"));
    auto *outer = new QHBoxLayout(this);

    auto *names = new QWidget;
    names->setObjectName(QStringLiteral("PanelGazouNames"));
    names->setFixedWidth(225);
    m_nameListSlot = new QVBoxLayout(names);
    m_nameListSlot->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(names);

    auto *right = new QVBoxLayout;
    m_navigatorSlot = new QVBoxLayout;
    right->addLayout(m_navigatorSlot);

    // The band holds the count, the turn buttons, date and notes on two lines, and the load button.
    auto *band = new QWidget;
    band->setFixedHeight(66);
    auto *grid = new QGridLayout(band);
    grid->setContentsMargins(4, 0, 0, 0);
    grid->setVerticalSpacing(2);
    m_count = new QLabel(QStringLiteral("枚数："));
    m_count->setObjectName(QStringLiteral("LabelMaisu"));
    giveOwnFont(m_count);
    m_count->setMinimumWidth(60);
    // Count, turn buttons and load button span both grid rows, while date and notes take one row
    // each.
    grid->addWidget(m_count, 0, 0, 2, 1);

    QPushButton *rotateRight = commandButton("cxButtonRotate90", QString());
    rotateRight->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    rotateRight->setToolTip(QStringLiteral("画像を90度、\n右回転する"));
    QPushButton *rotateLeft = commandButton("cxButtonRotate270", QString());
    rotateLeft->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    rotateLeft->setToolTip(QStringLiteral("画像を90度、\n左回転する"));
    // The turn buttons take columns 1 and 2, which is why the field labels start at column 3.
    int column = 1;
    for (QPushButton *b : {rotateRight, rotateLeft}) {
        b->setFixedSize(36, 36);
        setHelpContext(b, 25);
        grid->addWidget(b, 0, column++, 2, 1);
    }

    grid->addWidget(fieldLabel(QStringLiteral("撮影日：")), 0, 3);
    NullableDateEdit *date = namedDateEdit("cxDBDateEdit2");
    // Applies only while the box lacks the focus: 24 December 2000 then reads 2000/12/24 (日曜日),
    // and 2000/12/24 during editing.
    date->setDisplayFormat(QStringLiteral("yyyy/MM/dd (dddd)"));
    grid->addWidget(date, 0, 4, Qt::AlignLeft);
    grid->addWidget(fieldLabel(QStringLiteral("覚書き：")), 1, 3);
    QLineEdit *notes = namedEdit("DBReturnEdit10");
    installEntryKeys(notes, KeyClass::ReturnAware, EntryText::SelectAll);
    setInputMode(notes, InputMode::Hiragana);
    grid->addWidget(notes, 1, 4);
    // The notes column takes the spare width; the date box is aligned left and so does not stretch
    // with it.
    grid->setColumnStretch(4, 1);

    QPushButton *load = commandButton("BtnLoadImageFile", QStringLiteral("写真を\n読み込む"));
    load->setToolTip(QStringLiteral("写真をエクスプローラーから\n読み込む"));
    load->setFixedSize(72, 44);
    setHelpContext(load, 23);
    grid->addWidget(load, 0, 5, 2, 1);
    labelFieldsOf(grid);
    right->addWidget(band);

    auto *view = new PhotoView;
    view->setObjectName(QStringLiteral("cxDBImageGazou"));
    view->setToolTip(QStringLiteral("右クリックでポップアップメニュー"));
    setHelpContext(view, 23);
    right->addWidget(view, 1);
    // Joining the outer layout makes the band and the view children of this page. Until then
    // findChild(), used for the tab order below, would not reach the notes field.
    outer->addLayout(right, 1);

    // The buttons stay grey until they have their commands.
    for (QPushButton *b : {rotateRight, rotateLeft, load})
        b->setEnabled(false);

    // Tab order follows the band from left to right: turn right, turn left, date, notes, load.
    QWidget::setTabOrder(rotateRight, rotateLeft);
    QWidget::setTabOrder(rotateLeft, date);
    QWidget::setTabOrder(date, findChild<QWidget *>(QStringLiteral("DBReturnEdit10")));
    QWidget::setTabOrder(findChild<QWidget *>(QStringLiteral("DBReturnEdit10")), load);
}

void PhotoPage::bind(store::Dataset &photos, WindowPrompter &prompter, const QString &saveFolder)
{
    // The date box and the notes are linked to their columns of the photo dataset; the view gets
    // the whole dataset because it also edits the picture.
    FieldLink::bind(findChild<NullableDateEdit *>(QStringLiteral("cxDBDateEdit2")), photos, QStringLiteral("Satueibi"));
    FieldLink::bind(findChild<QLineEdit *>(QStringLiteral("DBReturnEdit10")), photos, QStringLiteral("Oboegaki"));
    findChild<PhotoView *>(QStringLiteral("cxDBImageGazou"))->bind(photos, prompter, saveFolder);
}

void PhotoPage::attachCommands(photos::PhotoCommands &commands)
{
    auto button = [this](const char *name) { return findChild<QPushButton *>(QString::fromLatin1(name)); };
    // The order of the arguments counts: load, then the 90 degree button, then the 270 degree one.
    commands.connectButtons(button("BtnLoadImageFile"), button("cxButtonRotate90"), button("cxButtonRotate270"));
    PhotoView *view = findChild<PhotoView *>(QStringLiteral("cxDBImageGazou"));
    // The callback holds a plain pointer to the view, so it may only be called while this page
    // exists. A null picture passed to it brings back the record's own.
    commands.setPreview([view](const QImage &picture) { view->showPreview(picture); });
}

} // namespace mainwin

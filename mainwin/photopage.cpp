#include "photopage.h"

#include "dataset.h"
#include "entrykeys.h"
#include "fieldlink.h"
#include "inputmode.h"
#include "helpcontext.h"
#include "nullabledateedit.h"
#include "photoview.h"
#include "widgetfactory.h"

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

    auto *band = new QWidget;
    band->setFixedHeight(66);
    auto *row = new QHBoxLayout(band);
    m_count = new QLabel(QStringLiteral("枚数："));
    m_count->setObjectName(QStringLiteral("LabelMaisu"));
    giveOwnFont(m_count);
    m_count->setMinimumWidth(70);
    row->addWidget(m_count);

    QPushButton *rotateRight = commandButton("cxButtonRotate90", QString());
    rotateRight->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    rotateRight->setToolTip(QStringLiteral("画像を90度、\n右回転する"));
    QPushButton *rotateLeft = commandButton("cxButtonRotate270", QString());
    rotateLeft->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    rotateLeft->setToolTip(QStringLiteral("画像を90度、\n左回転する"));
    for (QPushButton *b : {rotateRight, rotateLeft}) {
        b->setFixedSize(40, 40);
        setHelpContext(b, 25);
        row->addWidget(b);
    }

    row->addWidget(fieldLabel(QStringLiteral("撮影日：")));
    NullableDateEdit *date = namedDateEdit("cxDBDateEdit2");
    date->setDisplayFormat(QStringLiteral("yyyy/MM/dd (dddd)"));
    date->setMaximumWidth(190);
    row->addWidget(date);
    row->addWidget(fieldLabel(QStringLiteral("覚書き：")));
    QLineEdit *notes = namedEdit("DBReturnEdit10");
    installEntryKeys(notes, KeyClass::ReturnAware, EntryText::SelectAll);
    setInputMode(notes, InputMode::Hiragana);
    row->addWidget(notes, 1);

    QPushButton *load = commandButton("BtnLoadImageFile", QStringLiteral("写真を\n読み込む"));
    load->setToolTip(QStringLiteral("写真をエクスプローラーから\n読み込む"));
    load->setFixedSize(80, 44);
    setHelpContext(load, 23);
    row->addWidget(load);
    right->addWidget(band);

    auto *view = new PhotoView;
    view->setObjectName(QStringLiteral("cxDBImageGazou"));
    view->setToolTip(QStringLiteral("右クリックでポップアップメニュー"));
    setHelpContext(view, 23);
    right->addWidget(view, 1);
    outer->addLayout(right, 1);

    // Loading and turning photos are not built yet; the buttons say so by staying grey.
    for (QPushButton *b : {rotateRight, rotateLeft, load})
        b->setEnabled(false);

    QWidget::setTabOrder(rotateRight, rotateLeft);
    QWidget::setTabOrder(rotateLeft, date);
    QWidget::setTabOrder(date, findChild<QWidget *>(QStringLiteral("DBReturnEdit10")));
    QWidget::setTabOrder(findChild<QWidget *>(QStringLiteral("DBReturnEdit10")), load);
}

void PhotoPage::bind(store::Dataset &photos)
{
    FieldLink::bind(findChild<NullableDateEdit *>(QStringLiteral("cxDBDateEdit2")), photos, QStringLiteral("Satueibi"));
    FieldLink::bind(findChild<QLineEdit *>(QStringLiteral("DBReturnEdit10")), photos, QStringLiteral("Oboegaki"));
    findChild<PhotoView *>(QStringLiteral("cxDBImageGazou"))->bind(photos, QStringLiteral("Gazou"));
}

} // namespace mainwin

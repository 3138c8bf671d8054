/*
 * Asks whether an imported picture is saved at a chosen width or at the file's own size. Showing
 * the dialog loads the width and the ticked choice from the settings through FormShow; closing it
 * by either button passes through done, where FormClose stores the width. The caller reads choice
 * and destWidth from the controls, which keep their state after the dialog is hidden.
 */
#include "formgazousize.h"

#include "store/appsettings.h"
#include "guisupport/overridecursor.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>
#include <limits>

namespace photos {

namespace {

const QString kSection = QStringLiteral("GazouSize");
const QString kDestWidth = QStringLiteral("destWidth");
const QString kSiteiSize = QStringLiteral("SiteiSize");
constexpr int kDefaultWidth = 1024;
constexpr int kIndent = 24;

QString widthCaption(int pixels)
{
    return QStringLiteral("幅：%1 ピクセル").arg(pixels);
}

QString heightCaption(int pixels)
{
    return QStringLiteral("高さ：%1 ピクセル").arg(pixels);
}

QFont dialogFont()
{
    // A Windows font; a Linux desktop shows it with its Japanese fonts.
    QFont::insertSubstitutions(QStringLiteral("Meiryo UI"),
                               {QStringLiteral("IPAexGothic"), QStringLiteral("Noto Sans CJK JP")});
    QFont font(QStringLiteral("Meiryo UI"));
    // A size in pixels, so the font does not scale with the screen's dots per inch as a point size
    // would.
    font.setPixelSize(15);
    return font;
}

// The row starts without a parent; the layout it is added to takes ownership.
QHBoxLayout *indented()
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(kIndent, 0, 0, 0);
    return row;
}

} // namespace

// CustomizeWindowHint drops the default title bar buttons and only the title is asked for again,
// so OK, Cancel and the keyboard are the ways out.
TFormGazouSize::TFormGazouSize(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormGazouSize"));
    setWindowTitle(QStringLiteral("画像の保存時のサイズ"));
    setFont(dialogFont());
    // Background and text colour are both taken from the tooltip pair, so they stay matched under
    // a dark or light theme.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    setAutoFillBackground(true);

    m_resize = new QRadioButton(QStringLiteral("画像読み込み時、指定サイズで保存する"));
    m_resize->setObjectName(QStringLiteral("RadioButtonResize"));
    m_width = new QSpinBox;
    m_width->setObjectName(QStringLiteral("SpinEditDestWidth"));
    m_width->setRange(1, std::numeric_limits<int>::max());
    m_width->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // An empty or too small entry becomes 1 when the field is left.
    m_width->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    m_width->setFixedWidth(90);
    m_original = new QRadioButton(QStringLiteral("画像は読み込んだファイルの元の大きさで保存する"));
    m_original->setObjectName(QStringLiteral("RadioButtonOriginalSize"));
    // The group is exclusive by default: checking one button clears the other, which is why choice
    // needs to look at only one of them.
    auto *choices = new QButtonGroup(this);
    choices->addButton(m_resize);
    choices->addButton(m_original);
    m_resize->setChecked(true);
    // Four-digit placeholders, so the size hint taken below leaves room for usual picture sizes;
    // setOriginalSize replaces the text later.
    m_originalWidth = new QLabel(QStringLiteral("幅：0000 ピクセル"));
    m_originalWidth->setObjectName(QStringLiteral("LabelOriginalWidth"));
    m_originalHeight = new QLabel(QStringLiteral("高さ：0000 ピクセル"));
    m_originalHeight->setObjectName(QStringLiteral("LabelOriginalHeight"));
    m_ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"));
    m_ok->setObjectName(QStringLiteral("BitBtn1"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("キャンセル"));
    m_cancel->setObjectName(QStringLiteral("BitBtn2"));
    // accept and reject both call done, so the width is stored even on Cancel.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(4);
    layout->addWidget(m_resize);
    QHBoxLayout *widthRow = indented();
    auto *widthLabel = new QLabel(QStringLiteral("幅："));
    widthLabel->setBuddy(m_width);
    widthRow->addWidget(widthLabel);
    widthRow->addWidget(m_width);
    widthRow->addWidget(new QLabel(QStringLiteral("ピクセル")));
    widthRow->addStretch(1);
    layout->addLayout(widthRow);
    layout->addWidget(m_original);
    auto *sizes = new QVBoxLayout;
    sizes->setContentsMargins(kIndent, 0, 0, 0);
    sizes->setSpacing(0);
    sizes->addWidget(m_originalWidth);
    sizes->addWidget(m_originalHeight);
    layout->addLayout(sizes);
    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // The fonts standing in for Meiryo UI are wider: the dialog grows rather
    // than cut its captions.
    setFixedSize(designedClientSize().expandedTo(layout->sizeHint()));

    // The layout has by now made the dialog the parent of these controls; setTabOrder needs both
    // widgets in the same window. Each call continues from the control the one before ended with.
    setTabOrder(m_resize, m_width);
    setTabOrder(m_width, m_original);
    setTabOrder(m_original, m_ok);
    setTabOrder(m_ok, m_cancel);
}

void TFormGazouSize::setOriginalSize(QSize size)
{
    m_originalWidth->setText(widthCaption(size.width()));
    m_originalHeight->setText(heightCaption(size.height()));
}

SizeChoice TFormGazouSize::choice() const
{
    return m_original->isChecked() ? SizeChoice::OriginalSize : SizeChoice::Resize;
}

int TFormGazouSize::destWidth() const
{
    return m_width->value();
}

int TFormGazouSize::savedWidth()
{
    // The fallback is 1024 pixels. The value comes back as stored; the spin box applies its range
    // only when FormShow sets it.
    return store::AppSettings().readInt(kSection, kDestWidth, kDefaultWidth);
}

int TFormGazouSize::ShowModal()
{
    // The import shows the busy cursor; a dialog wants the normal one.
    guisupport::OverrideCursor normal(Qt::ArrowCursor);
    // A runner replaces exec, so FormShow runs only if the runner shows the dialog, and FormClose
    // only if it ends through done.
    return m_runner ? m_runner(*this) : exec();
}

void TFormGazouSize::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Loading the settings again then would discard a width being typed.
    if (!event->spontaneous())
        FormShow();
}

void TFormGazouSize::FormShow()
{
    const store::AppSettings settings;
    m_width->setValue(offeredWidth());
    // Any number but 0, and a missing key too, ticks the resize choice.
    QRadioButton *ticked = settings.readInt(kSection, kSiteiSize, 1) != 0 ? m_resize : m_original;
    ticked->setChecked(true);
    ticked->setFocus();
}

void TFormGazouSize::done(int result)
{
    // Runs before the base class hides the dialog and ends its loop, so the width is settled by
    // the time ShowModal returns.
    FormClose();
    QDialog::done(result);
}

void TFormGazouSize::FormClose()
{
    // Turns text still being edited into a value first, so the number stored and the one destWidth
    // returns agree. An entry left empty is stored as 1.
    m_width->interpretText();
    store::AppSettings settings;
    settings.writeInt(kSection, kDestWidth, m_width->value());
}

} // namespace photos

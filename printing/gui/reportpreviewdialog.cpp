/*
 * Shows a prepared report page by page and sends it to a printer or a PDF file. Two printer
 * objects are kept apart: one only feeds the preview widget, which asks paintPages() for its
 * pages, while the other holds the settings for real printing. Page changes made by the controls
 * go through goToPage(), and refreshPageControls() brings the controls back in line with the
 * widget. Position offsets are stored per printer name, so choosing a printer loads them and
 * changing a value saves them at once.
 */
#include "reportpreviewdialog.h"

#include "store/appsettings.h"
#include "printing/pageoutput.h"
#include "previewdialogs.h"
#include "printing/printeroffset.h"
#include "printing/reportpreview.h"
#include "printing/reportrenderer.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace printing {

namespace {

// Adds a named action to a bar, which owns it. SP_CustomBase stands for "no icon", since it is no
// standard picture itself.
QAction *toolAction(QToolBar *bar, const char *name, const QString &text, const QKeySequence &shortcut = {},
                   QStyle::StandardPixmap icon = QStyle::SP_CustomBase)
{
    QAction *action = bar->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (icon != QStyle::SP_CustomBase)
        action->setIcon(bar->style()->standardIcon(icon));
    return action;
}

// The letter after "&" in the label moves the focus to the buddy. The buddy's accessible name is
// the same text without the "&" and the full-width colon: "開始位置(&L)：" becomes "開始位置(L)".
QLabel *buddyLabel(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    buddy->setAccessibleName(QString(text).remove(u'&').remove(u'：'));
    return label;
}

} // namespace

// The preview widget is made before the bars, whose actions connect to it, and its signals are
// connected before updatePreview() asks for the first pages.
ReportPreviewDialog::ReportPreviewDialog(ReportPreview &preview, PreviewDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_preview(preview), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("FormPreview"));
    setWindowTitle(QStringLiteral("プレビュー - %1").arg(preview.report().title));
    setModal(true);
    setSizeGripEnabled(true);

    const QPageLayout layout = pageLayoutFor(preview.report().page);
    m_previewPrinter.setOutputFormat(QPrinter::PdfFormat); // the preview never reaches a spooler
    // With full page set, the origin is the corner of the paper and not that of the printable
    // area, so positions count from the paper's edge. Both printers get the same setting and
    // layout, to keep preview and print alike.
    m_previewPrinter.setFullPage(true);
    m_previewPrinter.setPageLayout(layout);
    m_printer.setFullPage(true);
    m_printer.setPageLayout(layout);
    m_printer.setDocName(preview.report().title);

    m_widget = new QPrintPreviewWidget(&m_previewPrinter, this);
    m_widget->setObjectName(QStringLiteral("PreviewWidget"));
    m_widget->setAccessibleName(QStringLiteral("プレビュー"));
    connect(m_widget, &QPrintPreviewWidget::paintRequested, this, &ReportPreviewDialog::paintPages);
    connect(m_widget, &QPrintPreviewWidget::previewChanged, this, &ReportPreviewDialog::refreshPageControls);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bars = {buildMainBar(), buildSettingsBar()};
    for (QToolBar *bar : m_bars)
        column->addWidget(bar);
    column->addWidget(m_widget, 1);
    resize(900, 700);

    // Dividing by 100.0 keeps the fraction: 75 percent gives 0.75, where a whole-number division
    // would give 0.
    m_widget->setZoomFactor(preview.report().preview.zoomPercent / 100.0);
    m_widget->updatePreview();
    // buildSettingsBar() picks the default printer before its signals are connected, so the
    // offsets of that printer are loaded here.
    printerChanged();
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

QToolBar *ReportPreviewDialog::buildMainBar()
{
    auto *bar = new QToolBar;
    bar->setObjectName(QStringLiteral("ToolBarPreview"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(toolAction(bar, "ActionPrint", QStringLiteral("印刷(&P)..."), QKeySequence::Print, QStyle::SP_DialogOkButton),
            &QAction::triggered, this, &ReportPreviewDialog::printReport);
    connect(toolAction(bar, "ActionPdf", QStringLiteral("PDFに保存(&S)..."), QKeySequence::Save, QStyle::SP_DialogSaveButton),
            &QAction::triggered, this, &ReportPreviewDialog::exportPdf);
    connect(toolAction(bar, "ActionPageSetup", QStringLiteral("ページ設定(&U)...")), &QAction::triggered, this,
            &ReportPreviewDialog::setUpPage);
    bar->addSeparator();

    connect(toolAction(bar, "ActionFirstPage", QStringLiteral("先頭"), QKeySequence(Qt::CTRL | Qt::Key_Home),
                      QStyle::SP_MediaSkipBackward),
            &QAction::triggered, this, [this] { goToPage(1); });
    // On the first page this asks for page 0, and "next" on the last page for one too many;
    // goToPage() brings both back into range.
    connect(toolAction(bar, "ActionPriorPage", QStringLiteral("前"), QKeySequence(Qt::Key_PageUp), QStyle::SP_ArrowLeft),
            &QAction::triggered, this, [this] { goToPage(m_widget->currentPage() - 1); });
    m_page = new QSpinBox;
    m_page->setObjectName(QStringLiteral("SpinBoxPage"));
    m_page->setAccessibleName(QStringLiteral("ページ"));
    m_page->setMinimum(1);
    // The value is reported when typing is finished. Otherwise typing 12 would first jump to page
    // 1.
    m_page->setKeyboardTracking(false);
    connect(m_page, &QSpinBox::valueChanged, this, &ReportPreviewDialog::goToPage);
    bar->addWidget(m_page);
    m_pageCount = new QLabel;
    m_pageCount->setObjectName(QStringLiteral("LabelPageCount"));
    bar->addWidget(m_pageCount);
    connect(toolAction(bar, "ActionNextPage", QStringLiteral("次"), QKeySequence(Qt::Key_PageDown), QStyle::SP_ArrowRight),
            &QAction::triggered, this, [this] { goToPage(m_widget->currentPage() + 1); });
    connect(toolAction(bar, "ActionLastPage", QStringLiteral("最後"), QKeySequence(Qt::CTRL | Qt::Key_End),
                      QStyle::SP_MediaSkipForward),
            &QAction::triggered, this, [this] { goToPage(m_widget->pageCount()); });
    bar->addSeparator();

    // zoomOut() and zoomIn() take an optional factor. Connected directly, they would get the
    // action's checked flag as that factor, so a lambda calls them with their default.
    connect(toolAction(bar, "ActionZoomOut", QStringLiteral("縮小"), QKeySequence::ZoomOut), &QAction::triggered, m_widget,
            [this] { m_widget->zoomOut(); });
    connect(toolAction(bar, "ActionZoomIn", QStringLiteral("拡大"), QKeySequence::ZoomIn), &QAction::triggered, m_widget,
            [this] { m_widget->zoomIn(); });
    connect(toolAction(bar, "ActionZoom100", QStringLiteral("100%")), &QAction::triggered, this,
            [this] { m_widget->setZoomFactor(1.0); });
    connect(toolAction(bar, "ActionFitWidth", QStringLiteral("幅に合わせる")), &QAction::triggered, m_widget,
            &QPrintPreviewWidget::fitToWidth);
    connect(toolAction(bar, "ActionFitPage", QStringLiteral("ページ全体")), &QAction::triggered, m_widget,
            &QPrintPreviewWidget::fitInView);
    bar->addSeparator();
    connect(toolAction(bar, "ActionClose", QStringLiteral("閉じる(&C)"), {}, QStyle::SP_DialogCloseButton),
            &QAction::triggered, this, &QDialog::accept);
    return bar;
}

QToolBar *ReportPreviewDialog::buildSettingsBar()
{
    auto *bar = new QToolBar;
    bar->setObjectName(QStringLiteral("ToolBarPrintSettings"));
    // Only label sheets get this box, so m_startCell may be used only for them. Users count labels
    // from 1, the preview from 0: on a sheet of 24, the values 1 to 24 stand for cells 0 to 23.
    if (m_preview.report().isLabelSheet()) {
        m_startCell = new QSpinBox;
        m_startCell->setObjectName(QStringLiteral("SpinBoxStartCell"));
        m_startCell->setRange(1, m_preview.report().labels->cellsPerSheet());
        m_startCell->setValue(m_preview.startCell() + 1);
        m_startCell->setToolTip(QStringLiteral("使いかけのラベル用紙では、最初に印刷するラベルの番号（左上から右へ数えて）を選びます。"));
        bar->addWidget(buddyLabel(QStringLiteral("開始位置(&L)："), m_startCell));
        bar->addWidget(m_startCell);
        connect(m_startCell, &QSpinBox::valueChanged, this, [this](int value) { startCellChanged(value - 1); });
        bar->addSeparator();
    }

    m_printers = new QComboBox;
    m_printers->setObjectName(QStringLiteral("ComboBoxPrinter"));
    const QStringList names = QPrinterInfo::availablePrinterNames();
    m_printers->addItems(names);
    const QString preferred = QPrinterInfo::defaultPrinterName();
    // If the default printer isn't in the list, the first entry stays selected.
    if (names.contains(preferred))
        m_printers->setCurrentText(preferred);
    // The enabled state also serves as the sign that there is a printer at all. printerChanged(),
    // offsetChanged(), printReport() and setUpPage() ask for it before they use the name.
    m_printers->setEnabled(!names.isEmpty());
    bar->addWidget(buddyLabel(QStringLiteral("プリンター(&R)："), m_printers));
    bar->addWidget(m_printers);

    auto offsetBox = [](const char *name) {
        auto *box = new QDoubleSpinBox;
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(-kMaxPrinterOffsetMm, kMaxPrinterOffsetMm);
        box->setDecimals(1);
        box->setSingleStep(0.1);
        box->setSuffix(QStringLiteral(" mm"));
        // Each reported value is saved at once, so half-typed numbers mustn't be reported: typing
        // 1.5 saves 1.5 without saving 1 on the way.
        box->setKeyboardTracking(false);
        return box;
    };
    m_offsetRight = offsetBox("DoubleSpinBoxOffsetRight");
    m_offsetDown = offsetBox("DoubleSpinBoxOffsetDown");
    const QString tip = QStringLiteral("このプリンターで印刷するとき、すべてのページをずらします（PDFはずらしません）。");
    m_offsetRight->setToolTip(tip);
    m_offsetDown->setToolTip(tip);
    bar->addWidget(new QLabel(QStringLiteral("  印刷位置の補正　")));
    bar->addWidget(buddyLabel(QStringLiteral("右へ："), m_offsetRight));
    bar->addWidget(m_offsetRight);
    bar->addWidget(buddyLabel(QStringLiteral("下へ："), m_offsetDown));
    bar->addWidget(m_offsetDown);
    connect(m_printers, &QComboBox::currentTextChanged, this, &ReportPreviewDialog::printerChanged);
    connect(m_offsetRight, &QDoubleSpinBox::valueChanged, this, &ReportPreviewDialog::offsetChanged);
    connect(m_offsetDown, &QDoubleSpinBox::valueChanged, this, &ReportPreviewDialog::offsetChanged);
    return bar;
}

// Sizes the window before it is shown, either maximized or wide enough for the wider bar. The
// width never shrinks: from 900, a bar of 1200 gives 1200 on a screen of 1366, 1024 on one of
// 1024, and still 900 on one of 800.
void ReportPreviewDialog::showAsReportAsks()
{
    if (m_preview.report().preview.maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    // Wide enough that no tool hides behind a bar's overflow button, as far as
    // the screen allows; measured once the bars are polished for the style.
    ensurePolished();
    int wanted = width();
    for (const QToolBar *bar : m_bars)
        wanted = std::max(wanted, bar->sizeHint().width());
    // The parent's screen is preferred, since the dialog is expected to open over its parent.
    const QScreen *shownOn = parentWidget() ? parentWidget()->screen() : screen();
    if (shownOn)
        wanted = std::min(wanted, shownOn->availableGeometry().width());
    resize(std::max(wanted, width()), height());
}

// Draws all pages for the preview widget. The painter opens the first page itself, so newPage() is
// called only between pages: three pages need two calls, and no blank sheet is left at the end.
void ReportPreviewDialog::paintPages(QPrinter *printer)
{
    QPainter painter(printer);
    const double units = unitsPerMm(*printer);
    for (int i = 0; i < m_preview.pageCount(); ++i) {
        if (i > 0)
            printer->newPage();
        m_preview.render(painter, i, units);
    }
}

// Takes page numbers from 1 and brings others into range: of five pages, 0 gives 1 and 6 gives 5.
// The inner max() keeps the upper limit from falling below the lower one when there are no pages,
// which std::clamp doesn't allow.
void ReportPreviewDialog::goToPage(int page)
{
    m_widget->setCurrentPage(std::clamp(page, 1, std::max(m_widget->pageCount(), 1)));
    // The widget tells of page changes only when the user scrolls.
    refreshPageControls();
}

void ReportPreviewDialog::refreshPageControls()
{
    const int count = std::max(m_widget->pageCount(), 1);
    // Without the block, setting the maximum or the value would emit valueChanged and call
    // goToPage() again, which ends here once more.
    const QSignalBlocker block(m_page);
    // The maximum goes first; a value above the old maximum would be cut down to it.
    m_page->setMaximum(count);
    m_page->setValue(m_widget->currentPage());
    m_pageCount->setText(QStringLiteral(" / %1 ").arg(m_widget->pageCount()));
}

// Takes the cell counted from 0. updatePreview() runs paintPages() again, which asks for the page
// count anew, and the widget's previewChanged signal then refreshes the page controls.
void ReportPreviewDialog::startCellChanged(int cell)
{
    m_preview.setStartCell(cell);
    m_widget->updatePreview();
}

// Loads the offsets stored for the chosen printer. Without a printer the boxes are disabled and
// show the default offset.
void ReportPreviewDialog::printerChanged()
{
    const bool any = m_printers->isEnabled();
    m_offsetRight->setEnabled(any);
    m_offsetDown->setEnabled(any);
    const store::AppSettings settings;
    const PrinterOffset offset = any ? PrinterOffset::load(settings, m_printers->currentText()) : PrinterOffset{};
    // Both boxes have to be silent before either is set. Otherwise setting the first would call
    // offsetChanged(), which would save the new right value together with the former printer's
    // down value under the new printer's name.
    const QSignalBlocker right(m_offsetRight);
    const QSignalBlocker down(m_offsetDown);
    m_offsetRight->setValue(offset.rightMm);
    m_offsetDown->setValue(offset.downMm);
}

// Saves both values together under the selected printer's name; without a printer there is no name
// to save them under.
void ReportPreviewDialog::offsetChanged()
{
    if (!m_printers->isEnabled())
        return;
    store::AppSettings settings;
    PrinterOffset{m_offsetRight->value(), m_offsetDown->value()}.save(settings, m_printers->currentText());
}

// Gives an empty function for a short job, up to kProgressThreshold pages, which then runs without
// a progress display. For a longer one the display is made at the first report of progress, and
// the answer of step() is passed back to the output routine. The caller resets m_progress
// afterwards, so that the next job starts a display with its own label.
std::function<bool(int, int)> ReportPreviewDialog::progressFor(int pages, const QString &label)
{
    if (pages <= kProgressThreshold)
        return {};
    return [this, label](int done, int total) {
        if (!m_progress)
            m_progress = m_dialogs.beginProgress(label);
        return m_progress->step(done, total);
    };
}

// Offers the printer chosen in the bar to the print dialog and prints once the dialog is accepted.
void ReportPreviewDialog::printReport()
{
    if (m_printers->isEnabled())
        m_printer.setPrinterName(m_printers->currentText());
    // m_printer is reused, so a page range from an earlier print would still be set. Zero for both
    // means the whole document.
    m_printer.setFromTo(0, 0);
    if (!m_dialogs.setUpPrinter(m_printer))
        return;
    // The feed correction belongs to a real printer, never to a file.
    PrinterOffset offset;
    if (m_printer.outputFormat() == QPrinter::NativeFormat) {
        const store::AppSettings settings;
        // Uses the name held by m_printer and not the one in the bar, because the dialog may have
        // switched to another printer.
        offset = PrinterOffset::load(settings, m_printer.printerName());
    }
    const OutputResult result =
        m_preview.print(m_printer, offset.asPoint(), progressFor(m_preview.pageCount(), QStringLiteral("印刷しています…")));
    // The progress display goes before an error is shown, on success and failure alike.
    m_progress.reset();
    if (!result.ok)
        m_dialogs.error(result.error);
}

// Suggests the report's title as the file name; an empty path means cancelled. No offset is
// passed, and m_printer isn't used, so printer settings play no part here.
void ReportPreviewDialog::exportPdf()
{
    const QString path = m_dialogs.choosePdfFile(m_preview.report().title + QStringLiteral(".pdf"));
    if (path.isEmpty())
        return;
    const OutputResult result =
        m_preview.exportPdf(path, progressFor(m_preview.pageCount(), QStringLiteral("PDFファイルに保存しています…")));
    m_progress.reset();
    if (!result.ok)
        m_dialogs.error(QStringLiteral("PDFファイル「%1」に保存できませんでした。\n%2").arg(path, result.error));
}

// Lets the user change the printer's settings, which stay in m_printer for the next print. Paper
// and orientation are put back to those of the report: choosing A5 for an A4 report leaves it at
// A4.
void ReportPreviewDialog::setUpPage()
{
    if (m_printers->isEnabled())
        m_printer.setPrinterName(m_printers->currentText());
    m_dialogs.pageSetup(m_printer);
    // The report keeps its own paper.
    m_printer.setFullPage(true);
    m_printer.setPageLayout(pageLayoutFor(m_preview.report().page));
}

} // namespace printing

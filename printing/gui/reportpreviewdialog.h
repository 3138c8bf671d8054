#pragma once

#include <QDialog>
#include <QPrinter>

#include <array>

class QAction;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPrintPreviewWidget;
class QSpinBox;
class QToolBar;

namespace store {
class Progress;
}

namespace printing {

class PreviewDialogs;
class ReportPreview;

// The modal preview: Qt's print preview of the prepared pages with our own
// tool bar (print, save as PDF, page setup, pages, zoom), the first label of
// a label sheet, and the per-printer feed correction.
class ReportPreviewDialog : public QDialog {
    Q_OBJECT

public:
    ReportPreviewDialog(ReportPreview &preview, PreviewDialogs &dialogs, QWidget *parent = nullptr);
    ~ReportPreviewDialog() override;

    QPrintPreviewWidget *previewWidget() const { return m_widget; }
    // Opens maximised when the report asks for it, else at its normal size,
    // widened to show its whole tool bars.
    void showAsReportAsks();

    void printReport();
    void exportPdf();
    void setUpPage();

private:
    QToolBar *buildMainBar();
    QToolBar *buildSettingsBar();
    void paintPages(QPrinter *printer);
    void goToPage(int page);
    void refreshPageControls();
    void startCellChanged(int cell);
    void printerChanged();
    void offsetChanged();
    std::function<bool(int, int)> progressFor(int pages, const QString &label);

    ReportPreview &m_preview;
    PreviewDialogs &m_dialogs;
    QPrinter m_previewPrinter{QPrinter::HighResolution};
    QPrinter m_printer{QPrinter::HighResolution};
    QPrintPreviewWidget *m_widget = nullptr;
    QSpinBox *m_page = nullptr;
    QLabel *m_pageCount = nullptr;
    QSpinBox *m_startCell = nullptr;
    QComboBox *m_printers = nullptr;
    QDoubleSpinBox *m_offsetRight = nullptr;
    QDoubleSpinBox *m_offsetDown = nullptr;
    std::unique_ptr<store::Progress> m_progress;
    std::array<QToolBar *, 2> m_bars{};
};

} // namespace printing

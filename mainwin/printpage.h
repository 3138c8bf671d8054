#pragma once

#include <QWidget>

class QTabWidget;
class QVBoxLayout;

namespace store {
class Dataset;
}

namespace printing {
class Report;
class ReportModule;
}

namespace mainwin {

enum class ReportObject;
struct PrintButton;
struct PrintCommandButton;
class WindowPrompter;

// The print page: the current record's fields with its conversion and print
// buttons, and the shown records with theirs. The print, template and sender
// buttons are the page's own commands; they ask and tell through the window's
// prompter.
class PrintPage : public QWidget {
    Q_OBJECT

public:
    explicit PrintPage(WindowPrompter &prompter, QWidget *parent = nullptr);

    void bind(store::Dataset &addresses);
    // The report objects, made beside the data module; until they are there
    // the print and design buttons do nothing.
    void setReports(printing::ReportModule *reports);
    // The New Year the window looks at: printed cards are marked 出 for it and
    // the record's lists end at it. Until set, the season of the day.
    void setNengaSeason(int nendo);
    QTabWidget *subPages() const { return m_subPages; }
    // Where the grid of shown records goes.
    QVBoxLayout *listSlot() const { return m_listSlot; }

Q_SIGNALS:
    // A run or the designer has finished; each stores a pending new record first.
    void runFinished();

private:
    QWidget *buildCurrentRecordPage();
    QWidget *buildShownRecordsPage();
    // The sub-page's print buttons, then its commands, wired to what they do.
    QWidget *buildButtonColumn(ReportObject report, int gapBeforeCommands = 0);

    printing::Report &reportObject(ReportObject which) const;
    void printWithTemplateOf(const PrintButton &button);
    void runCommand(const PrintCommandButton &button);
    void printWithFixedTemplate(printing::Report &report, const char *fileName);
    // Shows the run; cards that went out may then be marked sent.
    void run(printing::Report &report);
    // The template file dialog, then the chosen file loaded or its new name
    // remembered; false when cancelled or the file did not load.
    bool takeChosenTemplate(printing::Report &report);
    void printWithChosenTemplate(printing::Report &report);
    void designTemplate(printing::Report &report);
    void editSender();

    WindowPrompter &m_prompter;
    printing::ReportModule *m_reports = nullptr;
    QTabWidget *m_subPages = nullptr;
    QVBoxLayout *m_listSlot = nullptr;
    int m_nengaSeason;
};

} // namespace mainwin

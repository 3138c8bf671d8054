#pragma once

#include "printing/design/designsession.h"
#include "printing/design/newobjects.h"
#include "printing/design/objectselection.h"

#include <QDialog>
#include <QHash>

class QAction;
class QComboBox;
class QLabel;
class QMenuBar;
class QToolBar;

namespace printing {

class DesignScene;
class DesignView;
class DesignerDialogs;
class PropertyPanel;

// The template designer: a modal window over a report object's definition,
// with the page drawn as it prints, the property panel beside it, and the
// file, edit, insert and view commands. It saves to the report object's
// remembered file name; closing with unsaved changes asks first.
class ReportDesignerDialog : public QDialog {
    Q_OBJECT

public:
    ReportDesignerDialog(Report &report, DesignerDialogs &dialogs, QWidget *parent = nullptr);
    ~ReportDesignerDialog() override;

    DesignSession &session() { return m_session; }
    DesignDocument &document() { return m_session.document(); }
    ObjectSelection &selection() { return m_selection; }
    DesignView *view() const { return m_view; }
    DesignScene *scene() const { return m_scene; }
    PropertyPanel *propertyPanel() const { return m_panel; }
    // A command of the window by its objectName ("ActionSave", ...).
    QAction *action(const QString &name) const { return m_actions.value(name); }

    bool save();
    bool saveAs();
    void preview();
    void newReport();
    void addObject(ObjectKind kind);
    void deleteSelection();
    void duplicateSelection();
    void restackSelection(bool toFront);

    // Closing goes through here whatever closes the window: asks about
    // unsaved changes, and stays open when the user cancels or saving fails.
    void done(int result) override;

Q_SIGNALS:
    // F1.
    void helpRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QAction *makeAction(const char *name, const QString &text, const QKeySequence &shortcut = {});
    QMenuBar *buildMenus();
    QToolBar *buildToolBar();
    QWidget *buildStatusBar();
    void updateTitle();
    void updateActions();
    void updateStatus();
    bool settleBeforeClosing();
    QString displayName() const;
    ReportObject resolveForDisplay(const ReportObject &object);

    DesignerDialogs &m_dialogs;
    DesignSession m_session;
    ObjectSelection m_selection;
    DesignScene *m_scene = nullptr;
    DesignView *m_view = nullptr;
    PropertyPanel *m_panel = nullptr;
    QComboBox *m_zoom = nullptr;
    QLabel *m_pointer = nullptr;
    QLabel *m_geometry = nullptr;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QByteArray> m_pictures; // shown copies, by field or file
    bool m_shownOnce = false;
    QSizeF m_fittedPaper; // the paper the view was last fitted to
};

} // namespace printing

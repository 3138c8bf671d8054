/*
 * Wires a page view, a property panel and a set of named commands around one design session, which
 * owns the document being edited. Edits made here go to the document's undo stack as commands, and
 * the stack's and the document's signals bring title, status line and zoom fit up to date. The
 * selection is shared by scene, panel and commands, so a command that adds or moves objects sets
 * it again afterwards. Menus are built before the tool bar, which looks its actions up by name.
 * Saving, previewing and closing first take over the value still being typed in the panel.
 */
#include "reportdesignerdialog.h"

#include "printing/builtinreports.h"
#include "printing/datasources.h"
#include "printing/design/designcommands.h"
#include "printing/design/designerdialogs.h"
#include "designscene.h"
#include "designview.h"
#include "printing/preparation.h"
#include "printing/printpicture.h"
#include "propertypanel.h"
#include "printing/report.h"
#include "printing/reportfields.h"
#include "printing/reportprompter.h"
#include "store/guardedhandler.h"

#include <QActionGroup>
#include <QBuffer>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

namespace printing {

namespace {

// Percentages offered in the zoom box. They are suggestions only: the box is editable and takes
// other whole percentages too.
const int kZoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};

// Fixed notation with one decimal, so that the figures in the status line keep their form: 12
// gives "12.0" and 12.34 gives "12.3".
QString mm(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

// The selection is built on the session's document, so m_session has to stay declared before
// m_selection. In the body, scene and view come before the menus, which read their states, and the
// three update calls come last because they need the labels and the actions.
ReportDesignerDialog::ReportDesignerDialog(Report &report, DesignerDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_session(report), m_selection(m_session.document())
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setModal(true);
    setSizeGripEnabled(true);
    resize(1100, 760);

    // The page shows the current record's values when there is one.
    const ReportDataSource *current = report.sources().find(kCurrentRecordSource);
    m_scene = new DesignScene(document(), m_selection, report.fonts(),
                              [this](const ReportObject &object) { return resolveForDisplay(object); }, this);
    // Set before buildMenus(), which copies this state into the check mark of ActionShowValues.
    // Without a current record, or with a source of no rows, the page starts without values.
    m_scene->setShowValues(current && current->rowCount() > 0);
    m_view = new DesignView(*m_scene);
    // The panel gets a function rather than a folder, because saveAs() can move the template to
    // another folder while the window is open.
    m_panel = new PropertyPanel(document(), m_selection, dialogs, [this] { return m_session.templateFolder(); });

    auto *splitter = new QSplitter;
    splitter->setObjectName(QStringLiteral("DesignerSplitter"));
    splitter->addWidget(m_view);
    splitter->addWidget(m_panel);
    // Extra width goes to the page alone; the panel keeps its size when the window grows.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({720, 380});

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Has to run before buildToolBar(): action() finds nothing until makeAction() has filled
    // m_actions, and gives a null pointer for an unknown name.
    column->setMenuBar(buildMenus());
    column->addWidget(buildToolBar());
    column->addWidget(splitter, 1);
    column->addWidget(buildStatusBar());

    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &ReportDesignerDialog::helpRequested);

    QUndoStack &stack = document().undoStack();
    // The clean state changes on the first edit after saving, and also when undo returns to the
    // saved point, so the title's mark follows both.
    connect(&stack, &QUndoStack::cleanChanged, this, &ReportDesignerDialog::updateTitle);
    connect(&m_selection, &ObjectSelection::changed, this, [this] {
        updateActions();
        updateStatus();
    });
    connect(&document(), &DesignDocument::changed, this, &ReportDesignerDialog::updateStatus);
    // Other paper, by the panel, a new template or an undo: the view shows it whole.
    m_fittedPaper = document().definition().page.size();
    connect(&document(), &DesignDocument::settingsChanged, this, [this] {
        // settingsChanged also comes for settings that leave the paper alone. Comparing with the
        // last fitted size keeps the user's zoom in that case; going from 210 × 297 to 100 × 148
        // mm fits the view again.
        const QSizeF paper = document().definition().page.size();
        if (paper == m_fittedPaper)
            return;
        m_fittedPaper = paper;
        // Before the first show the size is only remembered, since showEvent() does the first fit.
        if (m_shownOnce)
            m_view->fitPage();
    });
    // The view reports a factor, the box shows a percentage: 1.25 becomes "125%". Setting the edit
    // text emits neither textActivated nor editingFinished, so this doesn't come back as a new
    // zoom.
    connect(m_view, &DesignView::zoomChanged, this,
            [this](double zoom) { m_zoom->setEditText(QStringLiteral("%1%").arg(qRound(zoom * 100))); });
    connect(m_view, &DesignView::objectActivated, m_panel, &PropertyPanel::focusText);
    connect(m_view, &DesignView::pointerMoved, this, [this](const QPointF &at) {
        m_pointer->setText(QStringLiteral("X %1 mm　Y %2 mm").arg(mm(at.x()), mm(at.y())));
    });
    updateTitle();
    updateActions();
    updateStatus();
    m_view->setFocus();
}

ReportDesignerDialog::~ReportDesignerDialog()
{
    // A field that loses the focus hands over its value: the window lets go
    // of the focus, and the editors go, while the document they work on is here.
    hide();
    // Left to Qt, child widgets would be deleted by the base class destructor, which runs after
    // m_session and m_selection are gone. Both widgets hold references to these, so they are
    // deleted by hand here.
    delete m_panel;
    delete m_view;
}

// Creates a command owned by the window and files it in m_actions under its object name. The name
// is therefore a key: buildMenus(), buildToolBar() and updateActions() find the action by it, and
// a second action of the same name would replace the first in the table.
QAction *ReportDesignerDialog::makeAction(const char *name, const QString &text, const QKeySequence &shortcut)
{
    auto *action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    m_actions.insert(action->objectName(), action);
    return action;
}

// Creates the window's commands and sorts them into menus. It reads the present state of scene and
// view for the check marks, so both must exist by now.
QMenuBar *ReportDesignerDialog::buildMenus()
{
    QUndoStack &stack = document().undoStack();
    auto *bar = new QMenuBar;
    bar->setObjectName(QStringLiteral("DesignerMenu"));

    QMenu *file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    // The file commands write templates and run the report; a failure nobody
    // foresaw ends the command in an error box.
    store::Prompter &prompter = m_dialogs.prompter();
    store::connectGuarded(makeAction("ActionNew", QStringLiteral("新規作成(&N)"), QKeySequence::New),
                          &QAction::triggered, this, &ReportDesignerDialog::newReport, prompter);
    store::connectGuarded(makeAction("ActionSave", QStringLiteral("上書き保存(&S)"), QKeySequence::Save),
                          &QAction::triggered, this, &ReportDesignerDialog::save, prompter);
    store::connectGuarded(makeAction("ActionSaveAs", QStringLiteral("名前を付けて保存(&A)..."),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)),
                          &QAction::triggered, this, &ReportDesignerDialog::saveAs, prompter);
    store::connectGuarded(
        makeAction("ActionPreview", QStringLiteral("プレビュー(&V)"), QKeySequence(Qt::CTRL | Qt::Key_P)),
        &QAction::triggered, this, &ReportDesignerDialog::preview, prompter);
    // reject() ends in done(), so this entry asks about unsaved changes just as the window's close
    // button does.
    connect(makeAction("ActionClose", QStringLiteral("閉じる(&C)")), &QAction::triggered, this, &QDialog::reject);
    action(QStringLiteral("ActionSave"))->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    file->addActions({action(QStringLiteral("ActionNew")), action(QStringLiteral("ActionSave")),
                      action(QStringLiteral("ActionSaveAs"))});
    file->addSeparator();
    file->addAction(action(QStringLiteral("ActionPreview")));
    file->addSeparator();
    file->addAction(action(QStringLiteral("ActionClose")));

    QMenu *edit = bar->addMenu(QStringLiteral("編集(&E)"));
    // The stack makes these two itself: it enables them and adds the name of the step to their
    // text. They bypass makeAction(), so they are entered in m_actions by hand below.
    QAction *undo = stack.createUndoAction(this, QStringLiteral("元に戻す"));
    undo->setObjectName(QStringLiteral("ActionUndo"));
    undo->setShortcuts(QKeySequence::Undo);
    QAction *redo = stack.createRedoAction(this, QStringLiteral("やり直し"));
    redo->setObjectName(QStringLiteral("ActionRedo"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    m_actions.insert(undo->objectName(), undo);
    m_actions.insert(redo->objectName(), redo);
    edit->addActions({undo, redo});
    edit->addSeparator();
    // These act on the page's objects, so they work only while the page has the focus
    // (Delete and Ctrl+A in a text field stay the field's own).
    auto pageOnly = [this](QAction *a) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Qt judges this shortcut context by the widgets an action has been added to. Being in the
        // Edit menu isn't enough; the view needs the action too for the key to work while the page
        // has the focus.
        m_view->addAction(a);
        return a;
    };
    connect(pageOnly(makeAction("ActionDelete", QStringLiteral("削除(&D)"), QKeySequence::Delete)), &QAction::triggered,
            this, &ReportDesignerDialog::deleteSelection);
    connect(pageOnly(makeAction("ActionDuplicate", QStringLiteral("複製(&P)"), QKeySequence(Qt::CTRL | Qt::Key_D))),
            &QAction::triggered, this, &ReportDesignerDialog::duplicateSelection);
    connect(pageOnly(makeAction("ActionSelectAll", QStringLiteral("すべて選択(&A)"), QKeySequence::SelectAll)),
            &QAction::triggered, this, [this] {
                // Objects are selected by index, 0 to count - 1. An empty page gives an empty
                // selection.
                std::vector<int> all;
                for (int i = 0; i < document().objectCount(); ++i)
                    all.push_back(i);
                m_selection.set(all);
            });
    connect(makeAction("ActionBringToFront", QStringLiteral("最前面へ移動(&F)")), &QAction::triggered, this,
            [this] { restackSelection(true); });
    connect(makeAction("ActionSendToBack", QStringLiteral("最背面へ移動(&B)")), &QAction::triggered, this,
            [this] { restackSelection(false); });
    edit->addActions({action(QStringLiteral("ActionDelete")), action(QStringLiteral("ActionDuplicate")),
                      action(QStringLiteral("ActionSelectAll"))});
    edit->addSeparator();
    edit->addActions({action(QStringLiteral("ActionBringToFront")), action(QStringLiteral("ActionSendToBack"))});

    QMenu *insert = bar->addMenu(QStringLiteral("挿入(&I)"));
    // One row for each kind of object. The names are used again in buildToolBar(), so a renamed
    // row has to be renamed there as well. The texts are narrow literals and go through
    // fromUtf8().
    const struct {
        const char *name;
        const char *text;
        ObjectKind kind;
    } kinds[] = {
        {"ActionAddText", "テキスト(&T)", ObjectKind::Text},
        {"ActionAddPostalCode", "郵便番号枠(&Z)", ObjectKind::PostalCode},
        {"ActionAddPicture", "画像(&P)", ObjectKind::Picture},
        {"ActionAddLine", "線(&L)", ObjectKind::Line},
        {"ActionAddRectangle", "四角形(&R)", ObjectKind::Rectangle},
        {"ActionAddNameBlock", "宛名(&N)", ObjectKind::NameBlock},
    };
    for (const auto &k : kinds) {
        QAction *a = makeAction(k.name, QString::fromUtf8(k.text));
        // The slot runs long after this local table is gone, so it captures a copy of the kind and
        // not the loop's reference.
        const ObjectKind kind = k.kind;
        connect(a, &QAction::triggered, this, [this, kind] { addObject(kind); });
        insert->addAction(a);
    }

    QMenu *view = bar->addMenu(QStringLiteral("表示(&V)"));
    QAction *values = makeAction("ActionShowValues", QStringLiteral("現在の行のデータで表示(&D)"), QKeySequence(Qt::CTRL | Qt::Key_R));
    values->setIconText(QStringLiteral("データ表示"));
    values->setCheckable(true);
    // The check mark is set before the signal is connected, so taking over the state doesn't send
    // it back to the scene. The toggles below do the same.
    values->setChecked(m_scene->showsValues());
    connect(values, &QAction::toggled, m_scene, &DesignScene::setShowValues);
    QAction *grid = makeAction("ActionShowGrid", QStringLiteral("グリッドを表示(&G)"));
    grid->setCheckable(true);
    grid->setChecked(m_scene->gridVisible());
    connect(grid, &QAction::toggled, m_scene, &DesignScene::setGridVisible);
    QAction *snapGrid = makeAction("ActionSnapToGrid", QStringLiteral("グリッドに合わせる(&S)"));
    snapGrid->setCheckable(true);
    snapGrid->setChecked(m_view->snapping().toGrid);
    // Snapping belongs to the view and drawing the grid to the scene, so objects can snap to a
    // grid that is hidden.
    connect(snapGrid, &QAction::toggled, this, [this](bool on) { m_view->snapping().toGrid = on; });
    QAction *snapGuides = makeAction("ActionSnapToGuides", QStringLiteral("ガイドに合わせる(&U)"));
    snapGuides->setCheckable(true);
    snapGuides->setChecked(m_view->snapping().toGuides);
    connect(snapGuides, &QAction::toggled, this, [this](bool on) { m_view->snapping().toGuides = on; });
    view->addActions({values});
    view->addSeparator();
    view->addActions({grid, snapGrid, snapGuides});
    QMenu *steps = view->addMenu(QStringLiteral("グリッドの間隔(&I)"));
    auto *stepGroup = new QActionGroup(this);
    for (double step : {0.5, 1.0, 2.0, 5.0}) {
        QAction *a = steps->addAction(QStringLiteral("%1 mm").arg(step));
        // Tenths of a millimetre keep the point out of the name: 0.5 gives "ActionGrid5" and 5.0
        // gives "ActionGrid50". These actions aren't entered in m_actions, so action() doesn't
        // find them.
        a->setObjectName(QStringLiteral("ActionGrid%1").arg(qRound(step * 10)));
        a->setCheckable(true);
        // An exact comparison works because these four steps have exact binary forms. If the scene
        // has another step, no entry is checked.
        a->setChecked(step == m_scene->gridStep());
        stepGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, step] {
            // The step is held twice, by the scene for the drawn grid and by the view for
            // snapping. Setting just one would make objects snap beside the visible lines.
            m_scene->setGridStep(step);
            m_view->snapping().gridStep = step;
        });
    }
    view->addSeparator();
    connect(makeAction("ActionZoomIn", QStringLiteral("拡大(&I)"), QKeySequence::ZoomIn), &QAction::triggered, m_view,
            &DesignView::zoomIn);
    connect(makeAction("ActionZoomOut", QStringLiteral("縮小(&O)"), QKeySequence::ZoomOut), &QAction::triggered, m_view,
            &DesignView::zoomOut);
    connect(makeAction("ActionZoom100", QStringLiteral("実際の大きさ(&A)"), QKeySequence(Qt::CTRL | Qt::Key_0)),
            &QAction::triggered, this, [this] { m_view->setZoom(1.0); });
    connect(makeAction("ActionZoomFit", QStringLiteral("ページ全体(&W)")), &QAction::triggered, m_view, &DesignView::zoomToFit);
    view->addActions({action(QStringLiteral("ActionZoomIn")), action(QStringLiteral("ActionZoomOut")),
                      action(QStringLiteral("ActionZoom100")), action(QStringLiteral("ActionZoomFit"))});
    return bar;
}

// Puts the menu's own actions on the bar, so that enabling or checking one shows in both places.
// Only undo, redo and the zoom box are made here.
QToolBar *ReportDesignerDialog::buildToolBar()
{
    auto *bar = new QToolBar;
    bar->setObjectName(QStringLiteral("ToolBarDesigner"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char *name : {"ActionSave", "ActionPreview"})
        bar->addAction(action(QString::fromLatin1(name)));
    bar->addSeparator();
    // The menu's undo and redo name the step; the tool bar's stay short.
    QUndoStack &stack = document().undoStack();
    QAction *undo = bar->addAction(QStringLiteral("元に戻す"), &stack, &QUndoStack::undo);
    // canUndoChanged tells of changes only, so the button needs the present state once at the
    // start.
    undo->setEnabled(stack.canUndo());
    connect(&stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    QAction *redo = bar->addAction(QStringLiteral("やり直し"), &stack, &QUndoStack::redo);
    redo->setEnabled(stack.canRedo());
    connect(&stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    bar->addSeparator();
    for (const char *name : {"ActionAddText", "ActionAddPostalCode", "ActionAddPicture", "ActionAddLine", "ActionAddRectangle",
                             "ActionAddNameBlock"})
        bar->addAction(action(QString::fromLatin1(name)));
    bar->addSeparator();
    bar->addAction(action(QStringLiteral("ActionShowValues")));
    bar->addSeparator();
    bar->addAction(action(QStringLiteral("ActionZoomOut")));
    m_zoom = new QComboBox;
    m_zoom->setObjectName(QStringLiteral("ComboZoom"));
    m_zoom->setAccessibleName(QStringLiteral("倍率"));
    m_zoom->setEditable(true);
    // A typed zoom such as 110 is applied without joining the list of suggestions.
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    for (int percent : kZoomSteps)
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    m_zoom->setEditText(QStringLiteral("%1%").arg(qRound(m_view->zoom() * 100)));
    // Reads a zoom with or without the percent sign: "150 %" loses the sign and the blank and
    // gives 150, a factor of 1.5. Text that is no whole number above zero, such as "abc", "0" or
    // "12.5%", leaves the view as it is.
    auto applyZoom = [this](const QString &text) {
        bool ok = false;
        const int percent = QString(text).remove(u'%').trimmed().toInt(&ok);
        if (ok && percent > 0)
            m_view->setZoom(percent / 100.0);
    };
    connect(m_zoom, &QComboBox::textActivated, this, applyZoom);
    // textActivated covers a choice from the list; this covers a typed value, taken on Enter or
    // when the box loses the focus.
    connect(m_zoom->lineEdit(), &QLineEdit::editingFinished, this, [this, applyZoom] { applyZoom(m_zoom->currentText()); });
    bar->addWidget(m_zoom);
    bar->addAction(action(QStringLiteral("ActionZoomIn")));
    bar->addAction(action(QStringLiteral("ActionZoomFit")));
    return bar;
}

// Creates the two labels that updateStatus() and the view's pointerMoved signal write to. The
// selection label gets the spare width, which keeps the pointer position at the right edge.
QWidget *ReportDesignerDialog::buildStatusBar()
{
    auto *status = new QWidget;
    status->setObjectName(QStringLiteral("DesignerStatus"));
    auto *row = new QHBoxLayout(status);
    row->setContentsMargins(6, 2, 6, 2);
    m_geometry = new QLabel;
    m_geometry->setObjectName(QStringLiteral("LabelSelection"));
    m_pointer = new QLabel;
    m_pointer->setObjectName(QStringLiteral("LabelPointer"));
    row->addWidget(m_geometry, 1);
    row->addWidget(m_pointer);
    return status;
}

// The file name without its folder, or a word for "untitled" as long as the session has no file.
QString ReportDesignerDialog::displayName() const
{
    const QString &file = m_session.fileName();
    return file.isEmpty() ? QStringLiteral("無題") : QFileInfo(file).fileName();
}

// "[*]" is Qt's placeholder: it shows as the modified mark while windowModified is set and
// vanishes otherwise. Saving calls this directly, because a new file name needs a new title even
// if the clean state didn't change.
void ReportDesignerDialog::updateTitle()
{
    setWindowTitle(QStringLiteral("レポートの設計 - %1[*]").arg(displayName()));
    setWindowModified(m_session.isModified());
}

// Deleting and duplicating work on one or more objects, restacking on exactly one: single() is
// negative when there is no such object. Undo and redo aren't handled here, since the stack's
// signals do that.
void ReportDesignerDialog::updateActions()
{
    const bool any = !m_selection.isEmpty();
    for (const char *name : {"ActionDelete", "ActionDuplicate"})
        action(QString::fromLatin1(name))->setEnabled(any);
    for (const char *name : {"ActionBringToFront", "ActionSendToBack"})
        action(QString::fromLatin1(name))->setEnabled(m_selection.single() >= 0);
}

// Runs on changes of the selection and of the document, so the figures follow an object that is
// moved or resized. With several objects selected it shows the rectangle around them all.
void ReportDesignerDialog::updateStatus()
{
    if (m_selection.isEmpty()) {
        const QSizeF paper = document().definition().page.size();
        m_geometry->setText(QStringLiteral("用紙 %1 × %2 mm　オブジェクト %3個")
                                .arg(mm(paper.width()), mm(paper.height()))
                                .arg(document().objectCount()));
        return;
    }
    const QRectF bounds = boundsOf(document().definition().objects, m_selection.indices());
    m_geometry->setText(QStringLiteral("左 %1　上 %2　幅 %3　高さ %4 mm")
                            .arg(mm(bounds.left()), mm(bounds.top()), mm(bounds.width()), mm(bounds.height())));
}

// The scene calls this to get an object with its values filled in. Objects other than pictures are
// resolved again on each call; pictures come from m_pictures after the first time.
ReportObject ReportDesignerDialog::resolveForDisplay(const ReportObject &object)
{
    const auto *picture = std::get_if<Picture>(&object);
    if (!picture)
        return resolvedObject(object, m_session.report().sources(), m_session.templateFolder());
    // A camera photo read and decoded on every repaint would make dragging
    // crawl: the page shows a copy no larger than the screen needs, read once.
    const QString key = picture->field + u'|' + picture->file;
    auto it = m_pictures.find(key);
    if (it == m_pictures.end()) {
        const ReportObject resolved = resolvedObject(object, m_session.report().sources(), m_session.templateFolder());
        QByteArray shown = std::get<Picture>(resolved).data;
        QImage image = decodePictureForPrinting(shown);
        // Only larger pictures are reduced, keeping their proportions: 4000 × 3000 becomes 800 ×
        // 600, while 600 × 400 isn't encoded again. Data that can't be decoded is stored too, so
        // it isn't read again on the next repaint.
        if (!image.isNull() && std::max(image.width(), image.height()) > 800) {
            image = image.scaled(800, 800, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            // QBuffer overwrites from the start without shortening the array, so old bytes could
            // remain behind a shorter PNG.
            shown.clear();
            QBuffer buffer(&shown);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        it = m_pictures.insert(key, shown);
    }
    // Starts from the object as passed in, not from the one resolved earlier: position and size
    // are then the present ones, and only the picture data is taken from the cache.
    Picture shown = *picture;
    shown.data = it.value();
    return shown;
}

// Returns true only when the file has been written. Closing relies on this: a failed save, or a
// cancelled file choice in saveAs(), keeps the window open.
bool ReportDesignerDialog::save()
{
    // Comes first, since a value still being typed in the panel isn't in the document yet and
    // would be missing from the file.
    m_panel->commitPendingEdits();
    if (m_session.fileName().isEmpty())
        return saveAs();
    QString error;
    if (!m_session.save(&error)) {
        // Both places are filled by one arg() call, so a file name that itself contains "%2" isn't
        // taken for a placeholder.
        m_dialogs.prompter().warning(
            QStringLiteral("レポートファイル「%1」を保存できませんでした。\n%2").arg(m_session.fileName(), error));
        return false;
    }
    updateTitle();
    return true;
}

// Asks for a file, starting in the folder of the present one if there is one. An empty choice
// means cancelled and returns false without a message.
bool ReportDesignerDialog::saveAs()
{
    m_panel->commitPendingEdits();
    const QString &current = m_session.fileName();
    const QString chosen = m_dialogs.chooseTemplateFile(current.isEmpty() ? QString() : QFileInfo(current).absolutePath());
    if (chosen.isEmpty())
        return false;
    QString error;
    if (!m_session.saveAs(chosen, &error)) {
        m_dialogs.prompter().warning(
            QStringLiteral("レポートファイル「%1」を保存できませんでした。\n%2").arg(chosen, error));
        return false;
    }
    m_pictures.clear(); // picture files are found beside the template
    m_scene->update();
    updateTitle();
    return true;
}

// Shows the design as it stands, saved or not. The order matters: the panel's value goes into the
// document, the document into the report, and only then is the report run.
void ReportDesignerDialog::preview()
{
    m_panel->commitPendingEdits();
    m_session.applyToReport();
    m_session.report().ShowCurrentRecord(m_dialogs.prompter());
    // Preparing stores a pending edit of the record; the page shows what is stored.
    m_pictures.clear();
    m_scene->update();
}

// Replaces the whole definition but keeps the main data source. The replacement is one undo step,
// so the former design can be brought back.
void ReportDesignerDialog::newReport()
{
    ReportDefinition fresh = newReportDefinition();
    fresh.mainDataSource = document().definition().mainDataSource;
    document().undoStack().push(new ReplaceDefinitionCommand(document(), std::move(fresh), QStringLiteral("新規作成")));
    // The settingsChanged handler fits the view only when the paper size differs; this call also
    // covers a new report on paper of the same size.
    m_view->fitPage();
}

// Adds one object at the place the view proposes, as one undo step, and selects it.
void ReportDesignerDialog::addObject(ObjectKind kind)
{
    const ReportDefinition &def = document().definition();
    const ReportObject object = placedNewObject(kind, def, m_view->placementPoint());
    auto *command = new AddObjectsCommand(document(), {object},
                                          QStringLiteral("%1の追加").arg(objectKindLabel(object)));
    // Read before push(), because the undo stack then owns the command and may delete it. The
    // selection is set after push(), when the objects exist at these indices.
    const std::vector<int> added = command->indices();
    document().undoStack().push(command);
    m_selection.set(added);
    // A new text is ready for typing. Other kinds leave the focus on the page, where Delete and
    // Ctrl+D work.
    if (kind == ObjectKind::Text)
        m_panel->focusText();
    else
        m_view->setFocus();
}

// Without the check, an empty selection would leave an undo step that does nothing.
void ReportDesignerDialog::deleteSelection()
{
    if (m_selection.isEmpty())
        return;
    document().undoStack().push(new RemoveObjectsCommand(document(), m_selection.indices()));
}

// Copies the selected objects 5 mm to the right and down, so that a copy doesn't hide its
// original, and adds them in one undo step.
void ReportDesignerDialog::duplicateSelection()
{
    if (m_selection.isEmpty())
        return;
    // A scratch copy of the definition, used for finding free names. Each copy is added to it,
    // otherwise two objects duplicated together, such as Text1 and Text2, could be given the same
    // new name.
    ReportDefinition names = document().definition();
    std::vector<ReportObject> copies;
    for (int index : m_selection.indices()) {
        ReportObject copy = translated(document().object(index), QPointF(5, 5));
        // Drops the number at the end, so "Text12" is numbered anew from "Text". A name of digits
        // only leaves nothing and falls back to "Object".
        const QString base = printing::objectName(copy).remove(QRegularExpression(QStringLiteral("\\d+$")));
        const QString name = uniqueObjectName(names, base.isEmpty() ? QStringLiteral("Object") : base);
        std::visit([&name](auto &o) { o.name = name; }, copy);
        // Has to come before the next line, which moves the contents out of copy.
        names.objects.push_back(copy);
        copies.push_back(std::move(copy));
    }
    auto *command = new AddObjectsCommand(document(), std::move(copies), QStringLiteral("複製"));
    const std::vector<int> added = command->indices();
    document().undoStack().push(command);
    // With the copies selected, duplicating again goes on from them: an object at 20 mm gives
    // copies at 25 and then 30 mm.
    m_selection.set(added);
}

// The order of the objects is their stacking order: index 0 lies at the back, the last one in
// front. With five objects, bringing index 1 to the front moves it to index 4.
void ReportDesignerDialog::restackSelection(bool toFront)
{
    const int index = m_selection.single();
    if (index < 0)
        return;
    const int to = toFront ? document().objectCount() - 1 : 0;
    document().undoStack().push(new RestackObjectCommand(
        document(), index, to, toFront ? QStringLiteral("最前面へ移動") : QStringLiteral("最背面へ移動")));
    // The selection holds indices, not objects, so it must follow the object to its new place.
    m_selection.set({to});
}

// Returns true when the window may close. Pending edits are taken over before isModified() is
// asked, because such an edit can be the only change.
bool ReportDesignerDialog::settleBeforeClosing()
{
    m_panel->commitPendingEdits();
    if (!m_session.isModified()) {
        m_session.applyToReport();
        return true;
    }
    switch (m_dialogs.prompter().confirmYesNoCancel(
        QStringLiteral("レポートファイル「%1」への変更を保存しますか？").arg(displayName()))) {
    case store::Prompter::Answer::Yes: return save();
    case store::Prompter::Answer::No: m_session.discardChanges(); return true;
    case store::Prompter::Answer::Cancel: return false;
    }
    // Reached only by a value outside the three answers; the window then stays open.
    return false;
}

// Returning without calling the base class leaves the window open, which is how a cancelled
// question or a failed save stops the closing.
void ReportDesignerDialog::done(int result)
{
    if (!settleBeforeClosing())
        return;
    QDialog::done(result);
}

// The fit waits for the first show, because it depends on the size the view really gets. Later
// shows keep the zoom the user has chosen.
void ReportDesignerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    m_view->fitPage();
}

} // namespace printing

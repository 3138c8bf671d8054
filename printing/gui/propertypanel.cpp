/*
 * Builds a form of editors from a list of property descriptions and keeps it in step with the
 * document in both directions. An edit goes through commit, which pushes a command on the undo
 * stack; the document's change signal then comes back and either refreshes the values or rebuilds
 * the form when the set of properties differs. While values are written into the editors,
 * m_refreshing stops their signals from being taken for edits. A merge key that rises with each
 * focus change and rebuild separates the undo steps.
 */
#include "propertypanel.h"

#include "printing/design/designcommands.h"
#include "printing/design/designerdialogs.h"
#include "fieldpicker.h"
#include "printing/design/objectselection.h"
#include "printing/reportfields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace printing {

namespace {

QString editorName(const QString &key)
{
    return QStringLiteral("Property_") + key;
}

// Tells whether the existing editors can stay. Key, kind and choices are compared position by
// position, so the same properties in another order also count as a different layout.
bool sameLayout(const std::vector<PropertyInfo> &a, const std::vector<PropertyInfo> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].kind != b[i].kind || a[i].choices != b[i].choices)
            return false;
    }
    return true;
}

// A colour with alpha 0 counts as none and is drawn as a white box with a red slash. With a one
// pixel pen, a rectangle of 15 by 15 covers pixels 0 to 15, which fills the 16 pixel icon exactly.
QIcon swatch(const QColor &color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    if (color.alpha() == 0) {
        painter.setBrush(Qt::white);
        painter.drawRect(0, 0, 15, 15);
        painter.setPen(Qt::red);
        painter.drawLine(1, 14, 14, 1);
    } else {
        painter.setBrush(color);
        painter.drawRect(0, 0, 15, 15);
    }
    return QIcon(pixmap);
}

// An editor with its buttons beside it, on one row.
QWidget *rowOf(QWidget *editor, std::initializer_list<QWidget *> buttons)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor, 1);
    for (QWidget *button : buttons)
        layout->addWidget(button);
    return row;
}

// Uses the same test for none as swatch, so icon and text agree; other colours read as #rrggbb,
// without their alpha.
QString colorText(const QColor &color)
{
    return color.alpha() == 0 ? QStringLiteral("なし") : color.name();
}

QStringList fontFamilies(const QString &current)
{
    // The fonts templates usually name first, then the Japanese ones installed.
    QStringList families{QStringLiteral("IPAex明朝"), QStringLiteral("IPAexゴシック"), QStringLiteral("Meiryo UI")};
    for (const QString &family : QFontDatabase::families(QFontDatabase::Japanese)) {
        if (!families.contains(family))
            families << family;
    }
    // The font in use is listed even when it is not installed, so that it can be picked again
    // after trying another.
    if (!current.isEmpty() && !families.contains(current))
        families.prepend(current);
    return families;
}

} // namespace

// Document, selection and dialogs are held by reference and must outlive the panel. The template
// folder is a function because it is asked for anew at each browse.
PropertyPanel::PropertyPanel(DesignDocument &document, ObjectSelection &selection, DesignerDialogs &dialogs,
                             std::function<QString()> templateFolder, QWidget *parent)
    : QScrollArea(parent), m_document(document), m_selection(selection), m_dialogs(dialogs),
      m_templateFolder(std::move(templateFolder))
{
    setObjectName(QStringLiteral("PropertyPanel"));
    setAccessibleName(QStringLiteral("プロパティ"));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMinimumWidth(300);
    connect(&selection, &ObjectSelection::changed, this, &PropertyPanel::rebuild);
    connect(&document, &DesignDocument::objectChanged, this, &PropertyPanel::objectChanged);
    // Page settings are on show only when nothing is selected. The index -1 passes the selection
    // test in objectChanged, which real object indices have to meet.
    connect(&document, &DesignDocument::settingsChanged, this, [this] {
        if (m_selection.isEmpty())
            objectChanged(-1);
    });
    connect(&document, &DesignDocument::objectsReset, this, &PropertyPanel::rebuild);
    rebuild();
}

// With several objects selected, the first index decides which properties are listed; currentValue
// reads from the same object, so the values shown are that object's too.
std::vector<PropertyInfo> PropertyPanel::currentInfos() const
{
    if (m_selection.isEmpty())
        return settingsProperties(m_document.settings());
    return objectProperties(m_document.object(m_selection.indices().front()));
}

QVariant PropertyPanel::currentValue(const QString &key) const
{
    if (m_selection.isEmpty())
        return settingsProperty(m_document.settings(), key);
    return objectProperty(m_document.object(m_selection.indices().front()), key);
}

void PropertyPanel::objectChanged(int index)
{
    if (index >= 0 && !m_selection.contains(index))
        return;
    // Refreshing keeps the editors, and with them focus and caret, which matters because this also
    // runs after each keystroke that was committed. New editors are made only when the property
    // list itself has changed.
    if (sameLayout(currentInfos(), m_infos))
        refresh();
    else
        rebuild();
}

void PropertyPanel::rebuild()
{
    // Edits in the new editors must not merge with those made before the rebuild.
    ++m_mergeKey;
    // Rebuilding may be asked for from inside one of the editors' signals.
    if (QWidget *old = takeWidget())
        old->deleteLater();
    // These pointers lead into the old form, which is about to be deleted, so they are dropped
    // before makeEditor fills them again.
    m_editors.clear();
    m_fieldPicker = nullptr;
    m_textEditor = nullptr;
    m_infos = currentInfos();

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    m_heading = new QLabel;
    m_heading->setObjectName(QStringLiteral("PropertyHeading"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    const std::vector<int> &selected = m_selection.indices();
    if (selected.empty()) {
        m_heading->setText(QStringLiteral("ページ"));
    } else if (selected.size() == 1) {
        const ReportObject &object = m_document.object(selected.front());
        m_heading->setText(QStringLiteral("%1「%2」").arg(objectKindLabel(object), printing::objectName(object)));
    } else {
        m_heading->setText(QStringLiteral("%1個のオブジェクト").arg(selected.size()));
    }
    column->addWidget(m_heading);

    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    column->addLayout(form);
    for (const PropertyInfo &info : m_infos) {
        QWidget *editor = makeEditor(info);
        if (!info.toolTip.isEmpty())
            editor->setToolTip(info.toolTip);
        // A check box carries its own label, so it takes the whole row and needs no buddy.
        if (info.kind == PropertyKind::Bool) {
            form->addRow(editor);
            continue;
        }
        auto *label = new QLabel(info.label + QStringLiteral("："));
        // The widget returned by makeEditor may be a row holding an editor and its buttons. The
        // one registered under the key is the part that takes focus, so label and accessible name
        // belong to it.
        QWidget *focusTarget = m_editors.value(info.key);
        label->setBuddy(focusTarget);
        focusTarget->setAccessibleName(info.label);
        if (info.kind == PropertyKind::Expression) {
            form->addRow(label);
            form->addRow(editor);
            m_fieldPicker = new FieldPicker;
            const QString main = m_document.definition().mainDataSource;
            // The picker opens on the shown records only if they are the report's main source; any
            // other main source, or none, starts it on the current record.
            m_fieldPicker->setSource(main == kShownRecordsSource ? kShownRecordsSource : kCurrentRecordSource);
            connect(m_fieldPicker, &FieldPicker::fieldChosen, this, [this](const QString &expression) {
                if (!m_textEditor)
                    return;
                // Focus comes first: when it moves here from the picker, eventFilter raises the
                // merge key, so the insertion does not join earlier typing. The insertion then
                // fires textChanged, which commits it like typed text.
                m_textEditor->setFocus();
                m_textEditor->insertPlainText(expression);
            });
            form->addRow(m_fieldPicker);
        } else {
            form->addRow(label, editor);
        }
    }
    column->addStretch(1);
    setWidget(content);
    // The editors are still without their values here; refresh fills them under its guard, so
    // building the form creates no commands.
    refresh();
}

void PropertyPanel::refresh()
{
    // Spin boxes, check boxes and the text editor signal changes made by code as well as by the
    // user. Without this flag, showing a value would push a command for it.
    m_refreshing = true;
    for (const PropertyInfo &info : m_infos)
        setEditorValue(info, currentValue(info.key));
    // The heading contains the object's name, which may be what has just been edited.
    if (m_selection.single() >= 0) {
        const ReportObject &object = m_document.object(m_selection.single());
        m_heading->setText(QStringLiteral("%1「%2」").arg(objectKindLabel(object), printing::objectName(object)));
    }
    m_refreshing = false;
}

// Creates the editor for one property, connects it to commit and registers it under its key. The
// value is left for refresh to set, apart from the font list, which needs the current family.
QWidget *PropertyPanel::makeEditor(const PropertyInfo &info)
{
    QWidget *editor = nullptr;
    switch (info.kind) {
    case PropertyKind::Text:
    case PropertyKind::LengthList: {
        auto *line = new QLineEdit;
        if (info.kind == PropertyKind::Text) {
            // Each keystroke is committed, and textEdited stays silent when refresh sets the text.
            // A list of lengths waits for editingFinished instead, because a half typed list may
            // not read.
            connect(line, &QLineEdit::textEdited, this, [this, info](const QString &text) { commit(info, text); });
        } else {
            connect(line, &QLineEdit::editingFinished, this, [this, info, line] {
                commit(info, line->text());
                refresh(); // a list that did not read shows what is held
            });
        }
        editor = line;
        break;
    }
    case PropertyKind::Expression: {
        auto *text = new QPlainTextEdit;
        text->setTabChangesFocus(true);
        // Room for five lines plus 12 pixels for the frame and margins: a line spacing of 17 gives
        // 17 * 5 + 12 = 97.
        text->setFixedHeight(text->fontMetrics().lineSpacing() * 5 + 12);
        connect(text, &QPlainTextEdit::textChanged, this, [this, info, text] { commit(info, text->toPlainText()); });
        m_textEditor = text;
        editor = text;
        break;
    }
    case PropertyKind::Length:
    case PropertyKind::Number: {
        auto *spin = new QDoubleSpinBox;
        spin->setRange(info.minimum, info.maximum);
        spin->setDecimals(info.decimals);
        spin->setSingleStep(info.step);
        spin->setSuffix(info.suffix);
        // Connected after the range is set: a minimum of 1 already moves the new box from 0 to 1,
        // and that change must not reach commit.
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this, info](double value) { commit(info, value); });
        editor = spin;
        break;
    }
    case PropertyKind::Integer: {
        auto *spin = new QSpinBox;
        spin->setRange(int(info.minimum), int(info.maximum));
        spin->setSuffix(info.suffix);
        connect(spin, &QSpinBox::valueChanged, this, [this, info](int value) { commit(info, value); });
        editor = spin;
        break;
    }
    case PropertyKind::Bool: {
        auto *check = new QCheckBox(info.label);
        connect(check, &QCheckBox::toggled, this, [this, info](bool on) { commit(info, on); });
        editor = check;
        break;
    }
    case PropertyKind::Choice: {
        auto *combo = new QComboBox;
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(8);
        for (const auto &[value, label] : info.choices)
            combo->addItem(label, value);
        // The signal activated fires for the user's choice alone, not when entries are added or
        // refresh sets the index.
        connect(combo, &QComboBox::activated, this,
                [this, info, combo](int index) { commit(info, combo->itemData(index).toString()); });
        editor = combo;
        break;
    }
    case PropertyKind::Font: {
        auto *combo = new QComboBox;
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(8);
        combo->setEditable(true);
        // A typed family is committed but not added to the list. Picking an entry commits at once
        // through textActivated, typing when the field is left or Enter is pressed.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(fontFamilies(currentValue(info.key).toString()));
        connect(combo, &QComboBox::textActivated, this, [this, info](const QString &family) { commit(info, family); });
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this,
                [this, info, combo] { commit(info, combo->currentText()); });
        editor = combo;
        break;
    }
    // Colour and file editors name and register themselves, since what they return may be a row
    // rather than the editor, and so skip the common steps below.
    case PropertyKind::Color: return colorEditor(info);
    case PropertyKind::File: return fileEditor(info);
    }
    editor->setObjectName(editorName(info.key));
    editor->installEventFilter(this);
    m_editors.insert(info.key, editor);
    return editor;
}

QWidget *PropertyPanel::colorEditor(const PropertyInfo &info)
{
    auto *button = new QPushButton;
    button->setObjectName(editorName(info.key));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, info] {
        // Cancelling yields no colour and changes nothing. After a choice, the button is repainted
        // by the refresh that follows the document's change, not here.
        if (const std::optional<QColor> chosen = m_dialogs.chooseColor(currentValue(info.key).value<QColor>()))
            commit(info, *chosen);
    });
    m_editors.insert(info.key, button);
    if (!info.allowsNone)
        return button;
    auto *none = new QPushButton(QStringLiteral("なし"));
    none->setObjectName(editorName(info.key) + QStringLiteral("_none"));
    none->setAutoDefault(false);
    none->setAccessibleName(QStringLiteral("%1なし").arg(info.label));
    // None is stored as a transparent colour, whose alpha of 0 is what swatch and colorText look
    // for.
    connect(none, &QPushButton::clicked, this, [this, info] { commit(info, QColor(Qt::transparent)); });
    return rowOf(button, {none});
}

QWidget *PropertyPanel::fileEditor(const PropertyInfo &info)
{
    auto *line = new QLineEdit;
    line->setObjectName(editorName(info.key));
    line->installEventFilter(this);
    connect(line, &QLineEdit::editingFinished, this, [this, info, line] { commit(info, line->text()); });
    auto *browse = new QPushButton(QStringLiteral("参照(&B)..."));
    browse->setObjectName(editorName(info.key) + QStringLiteral("_browse"));
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this, info] {
        const QString folder = m_templateFolder();
        const QString chosen = m_dialogs.choosePictureFile(folder);
        if (chosen.isEmpty())
            return;
        // Kept beside the template, the picture travels with it.
        const QString relative = folder.isEmpty() ? chosen : QDir(folder).relativeFilePath(chosen);
        // A picked file becomes an undo step of its own instead of merging with a path typed
        // before.
        ++m_mergeKey;
        // With the template in /t, /t/pics/a.png is stored as pics/a.png, while /x/a.png would
        // become ../x/a.png and is stored with its absolute path. Without a folder the chosen path
        // is kept.
        commit(info, relative.startsWith(QStringLiteral("..")) ? QFileInfo(chosen).absoluteFilePath() : relative);
    });
    m_editors.insert(info.key, line);
    return rowOf(line, {browse});
}

// Finds out by widget type how to show the value; a key without an editor matches no branch and is
// ignored.
void PropertyPanel::setEditorValue(const PropertyInfo &info, const QVariant &value)
{
    QWidget *editor = m_editors.value(info.key);
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // Text is set only when it differs, because setText would send the caret to the end in the
        // middle of typing. The plain text editor below is compared first for the same reason.
        if (line->text() != value.toString())
            line->setText(value.toString());
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(editor)) {
        if (text->toPlainText() != value.toString())
            text->setPlainText(value.toString());
    } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor)) {
        // qFuzzyCompare works relative to the size of its arguments and fails to match 0 with a
        // tiny remainder such as 1e-15; adding 1 to both sides makes that comparison hold.
        if (!qFuzzyCompare(spin->value() + 1, value.toDouble() + 1))
            spin->setValue(value.toDouble());
    } else if (auto *ispin = qobject_cast<QSpinBox *>(editor)) {
        if (ispin->value() != value.toInt())
            ispin->setValue(value.toInt());
    } else if (auto *check = qobject_cast<QCheckBox *>(editor)) {
        check->setChecked(value.toBool());
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        if (info.kind == PropertyKind::Font) {
            if (combo->currentText() != value.toString())
                combo->setCurrentText(value.toString());
        } else {
            // A value that is not among the choices gives -1, which leaves the box without a
            // selection.
            combo->setCurrentIndex(combo->findData(value.toString()));
        }
    } else if (auto *button = qobject_cast<QPushButton *>(editor)) {
        const QColor color = value.value<QColor>();
        button->setIcon(swatch(color));
        button->setText(colorText(color));
        button->setAccessibleName(QStringLiteral("%1 %2").arg(info.label, colorText(color)));
    }
}

void PropertyPanel::commit(const PropertyInfo &info, const QVariant &value)
{
    // A field left as the window closes has been handed over already.
    if (m_refreshing || !isVisible())
        return;
    // The shared key starts at 1 and only rises, so 0 never equals it and marks an edit that is
    // not to be merged.
    const int mergeKey = info.mergesEdits() ? m_mergeKey : 0;
    if (m_selection.isEmpty()) {
        const ReportSettings after = withSettingsProperty(m_document.settings(), info.key, value);
        // Only a changed copy is prepared here; the push runs the command, which applies it to the
        // document.
        m_document.undoStack().push(new ChangeSettingsCommand(m_document, after, info.label, mergeKey, info.key));
        return;
    }
    std::vector<int> indices;
    std::vector<ReportObject> after;
    for (int index : m_selection.indices()) {
        const ReportObject &object = m_document.object(index);
        // Objects without this property are skipped. With indices 0, 1 and 2 selected and no such
        // property on 1, the command gets indices 0 and 2 and two new objects, which must stay in
        // matching order.
        if (!objectProperty(object, info.key).isValid())
            continue;
        indices.push_back(index);
        after.push_back(withObjectProperty(object, info.key, value));
    }
    if (!indices.empty())
        m_document.undoStack().push(
            new ChangePropertyCommand(m_document, std::move(indices), std::move(after), info.key, info.label, mergeKey));
}

bool PropertyPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Taking the focus starts a new undo step: two letters typed in one go share a key, while
    // leaving the field and coming back gives a higher one. The event itself is passed on.
    if (event->type() == QEvent::FocusIn)
        ++m_mergeKey;
    return QScrollArea::eventFilter(watched, event);
}

void PropertyPanel::commitPendingEdits()
{
    for (const PropertyInfo &info : m_infos) {
        QLineEdit *line = qobject_cast<QLineEdit *>(m_editors.value(info.key));
        // An editable combo box, here the font, holds its typed text in an inner line edit. Spin
        // boxes and check boxes match neither cast, as they commit on each change.
        if (auto *combo = qobject_cast<QComboBox *>(m_editors.value(info.key)); combo && combo->isEditable())
            line = combo->lineEdit();
        // Plain text has been committed with each keystroke. The flag marks typing by the user and
        // is cleared first, so that a second call does not commit the same text again.
        if (line && line->isModified() && info.kind != PropertyKind::Text) {
            line->setModified(false);
            commit(info, line->text());
        }
    }
}

void PropertyPanel::focusText()
{
    // The text editor exists only while an expression property is listed; otherwise the call does
    // nothing.
    if (m_textEditor) {
        m_textEditor->setFocus(Qt::OtherFocusReason);
        m_textEditor->moveCursor(QTextCursor::End);
    }
}

} // namespace printing

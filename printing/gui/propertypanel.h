#pragma once

#include "printing/design/objectproperties.h"

#include <QHash>
#include <QScrollArea>
#include <functional>

class QFormLayout;
class QLabel;
class QPlainTextEdit;

namespace printing {

class DesignerDialogs;
class FieldPicker;
class ObjectSelection;

// Beside the page: the properties of the selected objects, or of the page
// when nothing is selected, one editor per property as the designer's
// property descriptions list them. Each edit is a command; typing in one
// field makes one step to undo.
class PropertyPanel : public QScrollArea {
    Q_OBJECT

public:
    PropertyPanel(DesignDocument &document, ObjectSelection &selection, DesignerDialogs &dialogs,
                  std::function<QString()> templateFolder, QWidget *parent = nullptr);

    // The editor of a property (objectName "Property_" and the key); null when not shown.
    QWidget *editor(const QString &key) const { return m_editors.value(key); }
    FieldPicker *fieldPicker() const { return m_fieldPicker; }
    // Puts the caret into the text of the selected text box.
    void focusText();
    // Fields that take their value when left (a list of lengths, a file, a
    // font name) hand it over now: before saving, previewing or closing.
    void commitPendingEdits();

private:
    void rebuild();
    void refresh();
    void objectChanged(int index);
    std::vector<PropertyInfo> currentInfos() const;
    QVariant currentValue(const QString &key) const;
    QWidget *makeEditor(const PropertyInfo &info);
    QWidget *colorEditor(const PropertyInfo &info);
    QWidget *fileEditor(const PropertyInfo &info);
    void setEditorValue(const PropertyInfo &info, const QVariant &value);
    void commit(const PropertyInfo &info, const QVariant &value);
    bool eventFilter(QObject *watched, QEvent *event) override;

    DesignDocument &m_document;
    ObjectSelection &m_selection;
    DesignerDialogs &m_dialogs;
    std::function<QString()> m_templateFolder;
    std::vector<PropertyInfo> m_infos;
    QHash<QString, QWidget *> m_editors;
    QLabel *m_heading = nullptr;
    FieldPicker *m_fieldPicker = nullptr;
    QPlainTextEdit *m_textEditor = nullptr;
    bool m_refreshing = false;
    // Edits in one editor, from when it takes the focus, merge into one command.
    int m_mergeKey = 1;
};

} // namespace printing

/*
 * Turns edits of a DesignDocument into steps that can be undone. A command records what it needs
 * for both directions when it is constructed, so it has to be pushed before the document changes
 * again; the push calls redo(), which makes the change for the first time. Objects are known by
 * index only, which holds because the undo stack runs its commands strictly in order. Replacing,
 * settings and restacking commands that would change nothing mark themselves obsolete, and the
 * stack drops them.
 */
#include "designcommands.h"

#include <algorithm>

namespace printing {

AddObjectsCommand::AddObjectsCommand(DesignDocument &document, std::vector<ReportObject> objects, const QString &text)
    : QUndoCommand(text), m_document(document), m_objects(std::move(objects)), m_first(document.objectCount())
{
}

void AddObjectsCommand::redo()
{
    // Ascending, so that each index is at most the current count: with three objects present, two
    // new ones go in at 3 and then 4.
    for (size_t i = 0; i < m_objects.size(); ++i)
        m_document.insertObject(m_first + int(i), m_objects[i]);
}

void AddObjectsCommand::undo()
{
    // Last first, so the indices still to be removed don't shift. The test lowers i before the
    // body uses it, so an empty list does nothing.
    for (size_t i = m_objects.size(); i-- > 0;)
        m_document.removeObject(m_first + int(i));
}

std::vector<int> AddObjectsCommand::indices() const
{
    std::vector<int> list;
    for (size_t i = 0; i < m_objects.size(); ++i)
        list.push_back(m_first + int(i));
    return list;
}

RemoveObjectsCommand::RemoveObjectsCommand(DesignDocument &document, std::vector<int> indices)
    : QUndoCommand(QStringLiteral("削除")), m_document(document), m_indices(std::move(indices))
{
    // {5, 2, 2} becomes {2, 5}. redo() and undo() rely on the order, and a repeated index would
    // take out a second, unrelated object.
    std::sort(m_indices.begin(), m_indices.end());
    m_indices.erase(std::unique(m_indices.begin(), m_indices.end()), m_indices.end());
    for (int index : m_indices)
        m_objects.push_back(document.object(index));
}

void RemoveObjectsCommand::redo()
{
    // From the highest index down: removing 2 first would move the object at 5 to 4.
    for (size_t i = m_indices.size(); i-- > 0;)
        m_document.removeObject(m_indices[i]);
}

void RemoveObjectsCommand::undo()
{
    // Upwards, the reverse of redo(): once 2 is back, 5 is the right place for the other object
    // again.
    for (size_t i = 0; i < m_indices.size(); ++i)
        m_document.insertObject(m_indices[i], m_objects[i]);
}

ReplaceObjectsCommand::ReplaceObjectsCommand(DesignDocument &document, CommandKind kind, std::vector<int> indices,
                                             std::vector<ReportObject> after, const QString &text, int mergeKey,
                                             const QString &property)
    : QUndoCommand(text), m_document(document), m_kind(kind), m_indices(std::move(indices)), m_after(std::move(after)),
      m_mergeKey(mergeKey), m_property(property)
{
    // Reads m_indices because indices has been moved from. after must hold one object per index in
    // the same order, as redo() pairs them by position.
    for (int index : m_indices)
        m_before.push_back(document.object(index));
    setObsolete(m_before == m_after);
}

void ReplaceObjectsCommand::redo()
{
    for (size_t i = 0; i < m_indices.size(); ++i)
        m_document.replaceObject(m_indices[i], m_after[i]);
}

void ReplaceObjectsCommand::undo()
{
    for (size_t i = 0; i < m_indices.size(); ++i)
        m_document.replaceObject(m_indices[i], m_before[i]);
}

bool ReplaceObjectsCommand::mergeWith(const QUndoCommand *other)
{
    // A key of 0 never merges. The newer command has already changed the document, so taking over
    // its m_after is enough, while m_before stays that of the first: moves from 0 to 1 and from 1
    // to 2 become one from 0 to 2.
    const auto *next = dynamic_cast<const ReplaceObjectsCommand *>(other);
    if (!next || m_mergeKey == 0 || next->m_mergeKey != m_mergeKey || next->m_kind != m_kind
        || next->m_indices != m_indices || next->m_property != m_property)
        return false;
    m_after = next->m_after;
    // Back where it started: nothing to undo.
    setObsolete(m_before == m_after);
    return true;
}

MoveObjectsCommand::MoveObjectsCommand(DesignDocument &document, std::vector<int> indices, std::vector<ReportObject> after,
                                       int mergeKey)
    : ReplaceObjectsCommand(document, CommandKind::Move, std::move(indices), std::move(after), QStringLiteral("移動"),
                            mergeKey)
{
}

MoveObjectsCommand *MoveObjectsCommand::by(DesignDocument &document, const std::vector<int> &indices,
                                           const QPointF &offset, int mergeKey)
{
    // The offset counts from where the objects stand now, so repeated calls add up once each
    // command is pushed. The caller owns the result until then.
    std::vector<ReportObject> after;
    for (int index : indices)
        after.push_back(translated(document.object(index), offset));
    return new MoveObjectsCommand(document, indices, std::move(after), mergeKey);
}

ResizeObjectCommand::ResizeObjectCommand(DesignDocument &document, int index, ReportObject after, int mergeKey)
    : ReplaceObjectsCommand(document, CommandKind::Resize, {index}, {std::move(after)}, QStringLiteral("大きさの変更"),
                            mergeKey)
{
}

ChangePropertyCommand::ChangePropertyCommand(DesignDocument &document, std::vector<int> indices,
                                             std::vector<ReportObject> after, const QString &property,
                                             const QString &label, int mergeKey)
    : ReplaceObjectsCommand(document, CommandKind::ChangeProperty, std::move(indices), std::move(after),
                            QStringLiteral("%1の変更").arg(label), mergeKey, property)
{
}

ChangeSettingsCommand::ChangeSettingsCommand(DesignDocument &document, const ReportSettings &after, const QString &label,
                                             int mergeKey, const QString &property)
    : QUndoCommand(QStringLiteral("%1の変更").arg(label)), m_document(document), m_before(document.settings()),
      m_after(after), m_mergeKey(mergeKey), m_property(property)
{
    setObsolete(m_before == m_after);
}

void ChangeSettingsCommand::redo()
{
    m_document.setSettings(m_after);
}

void ChangeSettingsCommand::undo()
{
    m_document.setSettings(m_before);
}

bool ChangeSettingsCommand::mergeWith(const QUndoCommand *other)
{
    // Settings have no indices to compare, so m_property keeps edits of different properties apart
    // when their keys are equal.
    const auto *next = dynamic_cast<const ChangeSettingsCommand *>(other);
    if (!next || m_mergeKey == 0 || next->m_mergeKey != m_mergeKey || next->m_property != m_property)
        return false;
    m_after = next->m_after;
    setObsolete(m_before == m_after);
    return true;
}

RestackObjectCommand::RestackObjectCommand(DesignDocument &document, int from, int to, const QString &text)
    : QUndoCommand(text), m_document(document), m_from(from), m_to(to)
{
    setObsolete(from == to);
}

void RestackObjectCommand::redo()
{
    m_document.moveObjectInStack(m_from, m_to);
}

void RestackObjectCommand::undo()
{
    // Swapping the indices is the exact reverse: B in A B C D moved from 1 to 3 gives A C D B, and
    // from 3 to 1 it is back in place.
    m_document.moveObjectInStack(m_to, m_from);
}

ReplaceDefinitionCommand::ReplaceDefinitionCommand(DesignDocument &document, ReportDefinition after, const QString &text)
    : QUndoCommand(text), m_document(document), m_before(document.definition()), m_after(std::move(after))
{
}

void ReplaceDefinitionCommand::redo()
{
    // Passes a copy, so m_after is still there for a later redo.
    m_document.setDefinition(m_after);
}

void ReplaceDefinitionCommand::undo()
{
    m_document.setDefinition(m_before);
}

} // namespace printing

#pragma once

#include "gridcolumn.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <optional>
#include <vector>

namespace store {
class Dataset;
struct Column;
} // namespace store

namespace mainwin {

class SeasonMarks;

// A table model over a dataset: one row per shown record, plus the record
// being inserted at the dataset's current position. Rows are read from the
// dataset when a view asks for them, so a long table costs nothing up front.
// Writing a cell makes its record current and starts editing it.
class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit DatasetTableModel(GridColumns columns, QObject *parent = nullptr);
    ~DatasetTableModel() override;

    // May be null (no rows); the model follows the dataset until it is destroyed.
    void setDataset(store::Dataset *dataset);
    store::Dataset *dataset() const;
    // The marks the columns with a record mark show; without them those columns are empty.
    void setSeasonMarks(SeasonMarks *marks);

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    const GridColumns &columns() const { return m_columns; }
    // Model column of a table column; -1 when the model does not show it.
    int columnOf(QStringView field) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Row of the dataset's current record (of the new record while inserting); -1 when none.
    int currentRow() const;
    // Makes the record shown at row the current one; false when the move was refused.
    bool makeCurrent(int row);
    // Makes row current and begins editing it (a cell editor's text was changed).
    bool beginEditing(int row);
    // True while rows appear, go or are read anew; a view's current row then says nothing.
    bool isChangingRows() const { return m_changingRows; }
    // While set, writes are refused: a view is being moved to follow the dataset,
    // and an editor it closes on the way belongs to a record that is no longer current.
    void setFollowingDataset(bool following) { m_followingDataset = following; }

    // What the row indicator shows at the current row.
    static QString browseMark() { return QStringLiteral("▶"); }
    static QString editMark() { return QStringLiteral("✎"); }
    static QString insertMark() { return QStringLiteral("*"); }

Q_SIGNALS:
    // The dataset's current record, or its state, changed; the model already shows it.
    void currentRecordChanged();

private:
    struct Shape {
        int rows = 0;
        int insertRow = -1;
        bool operator==(const Shape &) const = default;
    };

    Shape liveShape() const;
    void followShape();
    void resetRows();
    void datasetDestroyed();
    void currentMoved();
    void stateMoved();
    void fieldMoved(int tableColumn);
    void updateIndicator();
    void refreshRow(int row);
    int storedIndex(int row) const;
    QVariant valueAt(int row, int tableColumn) const;
    const store::Column *tableColumn(int modelColumn) const;
    QString indicatorAt(int row) const;
    // The season's marks of the row's address; nullopt for a column without a
    // record mark and for a record not stored yet.
    std::optional<qint64> storedCounter(int row) const;
    void refreshMarkColumns();

    GridColumns m_columns;
    QPointer<store::Dataset> m_dataset;
    std::vector<int> m_tableColumns;
    QPointer<SeasonMarks> m_marks;
    int m_counterColumn = -1;
    bool m_readOnly = false;
    bool m_changingRows = false;
    bool m_followingDataset = false;
    Shape m_shape;
    int m_markedRow = -1;
    QString m_mark;
};

} // namespace mainwin

#pragma once

#include <QAbstractTableModel>
#include <memory>

namespace tw {

namespace db {
class RowStore;
}

// A grid's data: a bound result in compact storage. Row 0 of the grid (the
// header row) is the horizontal header here and the row-header column is the
// vertical header, so model row r is grid row r + 1 and model column c is
// grid column c + 1. Cells are decoded only when they are painted.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject *parent = nullptr);

    // Replaces rows and columns: the header gets the field names.
    void bind(std::shared_ptr<const db::RowStore> rows);
    // Only the header row remains (no columns either).
    void clear();

    const db::RowStore *rows() const { return m_rows.get(); }

    // The cell's text as copy, search and export read it: NULL is empty.
    QString cellText(int row, int column) const;
    bool isNull(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<const db::RowStore> m_rows;
};

}  // namespace tw

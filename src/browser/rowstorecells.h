#pragma once

#include "platform/grid/gridcells.h"

#include <memory>

namespace tw {

namespace db {
class RowStore;
}

// A bound result read as a grid with no window: the field names form the
// header row, the row-header column is empty and every row counts as visible.
// Exports and searches can run over a record set's rows without a widget.
class RowStoreCells : public GridCells {
public:
    explicit RowStoreCells(std::shared_ptr<const db::RowStore> rows);

    int rows() const override;
    int cols() const override;
    QString textMatrix(int row, int col) const override;
    bool rowIsVisible(int row) const override;
    void appendUtf8(int row, int col, QByteArray &out) const override;

private:
    std::shared_ptr<const db::RowStore> m_rows;
};

}  // namespace tw

#pragma once

#include <memory>

namespace tw {

namespace db {
class RowStore;
}

// What the table catalogue needs of the window that shows it.
class CatalogueView {
public:
    virtual ~CatalogueView() = default;

    // Shows the rows in the table list (header: the field names).
    virtual void bindTableList(std::shared_ptr<const db::RowStore> rows) = 0;
    // Makes a row of the table list current (1 is the first data row) and
    // runs the row-change handling before returning. Throws Error for a row
    // the list does not have.
    virtual void setCurrentTableRow(int row) = 0;
    // Prepares the data grid's tooltip (width limit, tool registration).
    virtual void setupTooltip() = 0;
    // Shows the table in the current row of the table list.
    virtual void loadTableView() = 0;
};

}  // namespace tw

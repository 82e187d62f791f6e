#pragma once

#include <functional>

namespace tw {

class GridCells;
struct TableLoad;

// Where the search across tables and the jump to an object get their
// tables: the table list, and the load of a listed table. The load is handed
// on through a continuation, so a loader may read the table elsewhere and
// answer later.
class TableLoader {
public:
    using Loaded = std::function<void(const TableLoad &)>;

    virtual ~TableLoader() = default;

    // The table list: names in column 1 from row 1, the header row included.
    virtual const GridCells &tableList() const = 0;
    // Loads the table of a list row and hands the load to `loaded`, before
    // returning or later. When a newer load has taken its place, `loaded`
    // may never run.
    virtual void load(int tableRow, Loaded loaded) = 0;
};

}  // namespace tw

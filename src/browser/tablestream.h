#pragma once

#include "browser/tableread.h"

namespace tw {

namespace db {
class CellTest;
class Connection;
class Cursor;
}  // namespace db

// Takes a table's rows one at a time while they are read.
class RowSink {
public:
    virtual ~RowSink() = default;

    // Once the data query's result is open, before its first row.
    virtual void begin(db::Cursor &cursor) = 0;
    // Each row while the cursor stands on it. An Error thrown here is the
    // sink's own (a full disk, say): it ends the read and reaches the caller.
    virtual void row(db::Cursor &cursor) = 0;
    // A test the sink puts every cell to, which the connection may then run
    // as it steps the rows: cells that fail it may reach the sink as NULL.
    // Null for a sink that takes every cell.
    virtual const db::CellTest *cellTest() const { return nullptr; }
};

// readTable without keeping the rows: each goes to the sink as the cursor
// reaches it, so the memory used stays the same whatever the table's size.
// The load's `data` holds the headers and no rows; `rowCount` counts the rows
// the sink took. A read that fails after some rows leaves them with the sink
// and sets `error` as a read that failed at once would.
TableLoad streamTable(db::Connection &connection, const TableLoadRequest &request, RowSink &sink);

}  // namespace tw

#pragma once

#include "platform/db/celltest.h"
#include "platform/db/cursor.h"

#include <QString>
#include <memory>

struct sqlite3;

namespace tw::db::sqlite {

// Adds to a connection the function that a tested read calls with each
// row's cells; once, when the connection opens.
void addCellTestFunction(sqlite3 *db);

// The rows of `sql` with every cell tested inside the engine as it steps
// them, so that a cell costs no call of ours: cells that fail read as NULL,
// and numbers too while no number can pass. Null when the query's columns
// cannot be named apart, for the caller to read it plainly.
std::unique_ptr<Cursor> testedQuery(sqlite3 *db, const QString &sql, const CellTest &test);

}  // namespace tw::db::sqlite

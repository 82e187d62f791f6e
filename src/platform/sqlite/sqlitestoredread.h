#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

struct sqlite3;

namespace tw::db {
class RowStore;
}

namespace tw::db::sqlite {

// Adds to a connection the function that a stored read calls with each
// row's cells; once, when the connection opens.
void addStoreRowFunction(sqlite3 *db);

// Appends every row of `sql` to `store` from inside the engine as it steps
// them: a row costs one call of ours, not one a cell, and the engine stays
// in its own loop. `sawBlob` (a flag a column) learns the columns that held
// bytes. `progress` hears the rows appended every `every` rows and stops
// the read by saying false. Whether every row was read; std::nullopt when
// the query cannot be read so, for the caller to read it plainly. Throws
// DbError, with the rows read until then appended.
std::optional<bool> storedRead(sqlite3 *db, const QString &sql, const QVariantList &params, RowStore &store,
                               std::vector<bool> &sawBlob, const std::function<bool(qint64)> &progress, qint64 every);

}  // namespace tw::db::sqlite

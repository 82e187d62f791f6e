#include "platform/sqlite/sqlitestoredread.h"

#include "platform/db/rowstore.h"
#include "platform/sqlite/sqliteouterquery.h"
#include "platform/sqlite/sqlitestatement.h"

#include <exception>

namespace tw::db::sqlite {

namespace {

constexpr char FunctionName[] = "tw_storerow";
// Names the pointer a read binds, so that no other value reaches the function as one.
constexpr char ReadPointerType[] = "tw::db::sqlite::StoredRead";
constexpr char ReadParameter[] = ":tw_read";
// The cells of a row go to one call: builds of the engine allow 127 arguments.
constexpr int MaxCells = 126;

// The read's state, reached by the function on every row.
struct StoredRead {
    RowStore *store = nullptr;
    std::vector<bool> *sawBlob = nullptr;
    const std::function<bool(qint64)> *progress = nullptr;
    qint64 every = 0;
    std::vector<Cursor::RowCell> cells;
    std::vector<IntegerBuffer> numbers;  // one a column: a row's views all live until it is stored
    std::vector<QByteArray> hex;
    qint64 rows = 0;
    bool stopped = false;
    std::exception_ptr failure;  // what a call could not let through the engine's frames
};

// The cells as SqliteCursor::rowCells() gives them, numbers with their text.
void readCells(StoredRead &read, sqlite3_value **values)
{
    for (std::size_t c = 0; c < read.cells.size(); ++c) {
        sqlite3_value *value = values[c];
        Cursor::RowCell &cell = read.cells[c];
        switch (sqlite3_value_type(value)) {
        case SQLITE_NULL:
            cell = {};
            break;
        case SQLITE_INTEGER:
            cell = {Cursor::RowCell::Number, integerText(sqlite3_value_int64(value), read.numbers[c])};
            break;
        case SQLITE_FLOAT:
            cell = {Cursor::RowCell::Number, valueText(value)};
            break;
        case SQLITE_BLOB:
            (*read.sawBlob)[c] = true;
            cell = {Cursor::RowCell::Text,
                    binaryCellText({static_cast<const char *>(sqlite3_value_blob(value)), sqlite3_value_bytes(value)},
                                   read.hex[c])};
            break;
        default:
            cell = {Cursor::RowCell::Text, valueText(value)};
            break;
        }
    }
}

// tw_storerow(read, cell, cell, ...): appends the row to the read's store
// and is false, so that the engine goes on to the next row.
void storeRow(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    StoredRead *read = argc >= 1 ? static_cast<StoredRead *>(boundState(context, argv[0], ReadPointerType)) : nullptr;
    if (!read || std::size_t(argc - 1) != read->cells.size()) {
        sqlite3_result_error(context, "tw_storerow serves the program's own reads only", -1);
        return;
    }
    try {
        readCells(*read, argv + 1);
        read->store->appendCells(read->cells.data(), read->cells.size());
        ++read->rows;
        if (*read->progress && read->rows % read->every == 0 && !(*read->progress)(read->rows)) {
            read->stopped = true;
            sqlite3_result_error(context, "tw_storerow stopped", -1);
            return;
        }
        sqlite3_result_int(context, 0);
    } catch (...) {
        // Nothing may leave the engine's own frames but a result.
        read->failure = std::current_exception();
        sqlite3_result_error(context, "tw_storerow could not store a row", -1);
    }
}

}  // namespace

void addStoreRowFunction(sqlite3 *db)
{
    // Direct only: no view or trigger of a database's own can call it.
    sqlite3_create_function_v2(db, FunctionName, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, storeRow, nullptr,
                               nullptr, nullptr);
}

std::optional<bool> storedRead(sqlite3 *db, const QString &sql, const QVariantList &params, RowStore &store,
                               std::vector<bool> &sawBlob, const std::function<bool(qint64)> &progress, qint64 every)
{
    // The query's parameters would be numbered anew where the outer query
    // names the read before it: a query with values is stepped through.
    if (!params.isEmpty())
        return std::nullopt;
    const std::optional<OuterColumns> columns = outerColumns(db, sql);
    if (!columns || columns->names.size() > MaxCells || std::size_t(store.columnCount()) != std::size_t(columns->names.size())
        || sawBlob.size() != std::size_t(columns->names.size()))
        return std::nullopt;
    const QString calls =
        QLatin1StringView(FunctionName) + u'(' + QLatin1StringView(ReadParameter)
        + columnArguments(columns->names, 0, int(columns->names.size())) + u')';
    std::optional<Statement> statement;
    try {
        statement.emplace(db, callingEachRow(db, sql, calls), QVariantList());
    } catch (const DbError &) {
        // A query that cannot stand within another (one ending in a
        // semicolon, say) is read plainly, and fails there if it must.
        return std::nullopt;
    }
    StoredRead read;
    read.store = &store;
    read.sawBlob = &sawBlob;
    read.progress = &progress;
    read.every = std::max<qint64>(every, 1);
    const auto count = std::size_t(columns->names.size());
    read.cells.resize(count);
    read.numbers.resize(count);
    read.hex.resize(count);
    const int index = sqlite3_bind_parameter_index(statement->get(), ReadParameter);
    const int rc = index ? sqlite3_bind_pointer(statement->get(), index, &read, ReadPointerType, nullptr) : SQLITE_MISUSE;
    if (rc != SQLITE_OK)
        return std::nullopt;
    try {
        while (statement->step()) {
        }
    } catch (const DbError &) {
        if (read.failure)
            std::rethrow_exception(read.failure);
        if (read.stopped)
            return false;
        throw;
    }
    return true;
}

}  // namespace tw::db::sqlite

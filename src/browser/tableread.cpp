// The reads of a table load, on whatever thread runs them.
#include "browser/tableread.h"
#include "browser/tablestream.h"

#include "platform/db/connection.h"
#include "platform/db/cursor.h"
#include "platform/db/dberror.h"
#include "platform/usertext.h"

namespace tw {

namespace {

bool isCancel(const Error &error)
{
    return error.number() == db::errc::Cancelled;
}

}  // namespace

QString loadStepName(LoadStep step)
{
    switch (step) {
    case LoadStep::ColumnList:
        return QCoreApplication::translate("tw::TableBrowser", "the column list");
    case LoadStep::UniqueColumn:
        return QCoreApplication::translate("tw::TableBrowser", "the unique ID column");
    case LoadStep::Rows:
        return QCoreApplication::translate("tw::TableBrowser", "the rows");
    }
    return {};
}

RowsRead readRows(db::Connection &connection, const DataQuery &query, const db::RecordSet::Progress &progress)
{
    RowsRead out;
    std::unique_ptr<db::Cursor> cursor;
    try {
        cursor = connection.query(query.sql);
    } catch (const Error &error) {
        // The grid still gets the new table's headers, so it never shows the
        // rows of the table before under them.
        out.rows = std::make_shared<const db::RowStore>(query.columns);
        if (isCancel(error))
            out.cancelled = true;
        else
            out.error = error;
        return out;
    }
    QStringList names;
    for (int c = 0; c < cursor->columnCount(); ++c)
        names << cursor->columnName(c);
    // Made before the read, so the rows read stay when a cancel on the
    // server makes a row fail.
    auto store = std::make_shared<db::RowStore>(names);
    try {
        out.cancelled = !db::readInto(*cursor, *store, progress);
        out.rows = std::move(store);
    } catch (const Error &error) {
        if (isCancel(error)) {
            out.cancelled = true;
            out.rows = std::move(store);
        } else {
            out.rows = std::make_shared<const db::RowStore>(names);
            out.error = error;
        }
    }
    return out;
}

namespace {

TableLoad cancelledTable(const TableLoadRequest &request)
{
    TableLoad cancelled = emptyTable(request);
    cancelled.cancelled = true;
    return cancelled;
}

// The steps before the rows: the column list, the unique ID column and the
// data query they make, in a load with no rows yet. Every step that fails is
// passed over and the next one runs. nullopt when a cancel came during the
// column list.
std::optional<TableLoad> readShape(db::Connection &connection, const TableLoadRequest &request,
                                   std::optional<Error> &columnListError)
{
    TableLoad load;
    load.tableName = request.tableName;
    load.tableInfo = request.tableInfo;
    load.connectionString = request.connectionString;
    const db::DbKind kind = connection.kind();
    QStringList columns;
    try {
        const Statement statement = columnListStatement(kind, request.tableName);
        const auto cursor = connection.query(statement.sql, statement.params);
        load.columns = db::readAll(*cursor);
        for (qsizetype r = 0; r < load.columns->rowCount(); ++r)
            columns << load.columns->text(r, 0);
    } catch (const Error &error) {
        if (isCancel(error))
            return std::nullopt;
        columnListError = error;
        load.stepErrors.append({LoadStep::ColumnList, error});
    }
    try {
        load.uniqueColumnName =
            connection.primaryKeyColumns(uniqueColumnTable(request.dictionaryName)).value(0);
    } catch (const Error &error) {
        load.stepErrors.append({LoadStep::UniqueColumn, error});
    }

    const DataQuery query = dataQuery(kind, request.tableName, columns, load.uniqueColumnName, request.locks);
    load.query = query;
    load.uniqueColumnRow = query.uniqueColumnRow;
    load.lockedColumns = query.lockedColumns;
    return load;
}

void keepRowsError(TableLoad &load, const std::optional<Error> &columnListError, const Error &rowsError)
{
    // Without the column list the data query names no columns and cannot
    // run: the list's failure is the one that says why, and the rows' own
    // failure only repeats its cause.
    if (columnListError) {
        load.error = columnListError;
    } else {
        load.error = rowsError;
        load.stepErrors.append({LoadStep::Rows, rowsError});
    }
}

}  // namespace

TableLoad readTable(db::Connection &connection, const TableLoadRequest &request,
                    const db::RecordSet::Progress &progress)
{
    std::optional<Error> columnListError;
    std::optional<TableLoad> shape = readShape(connection, request, columnListError);
    if (!shape)
        return cancelledTable(request);
    TableLoad &load = *shape;
    RowsRead rows = readRows(connection, *load.query, progress);
    load.data = std::move(rows.rows);
    load.cancelled = rows.cancelled;
    if (rows.error)
        keepRowsError(load, columnListError, *rows.error);
    else
        load.rowCount = QString::number(load.data->rowCount());
    return load;
}

TableLoad streamTable(db::Connection &connection, const TableLoadRequest &request, RowSink &sink)
{
    std::optional<Error> columnListError;
    std::optional<TableLoad> shape = readShape(connection, request, columnListError);
    if (!shape)
        return cancelledTable(request);
    TableLoad &load = *shape;
    std::unique_ptr<db::Cursor> cursor;
    try {
        const db::CellTest *test = sink.cellTest();
        cursor = test ? connection.queryTested(load.query->sql, *test) : connection.query(load.query->sql);
    } catch (const Error &error) {
        load.data = std::make_shared<const db::RowStore>(load.query->columns);
        keepRowsError(load, columnListError, error);
        return load;
    }
    QStringList names;
    for (int c = 0; c < cursor->columnCount(); ++c)
        names << cursor->columnName(c);
    load.data = std::make_shared<const db::RowStore>(names);
    sink.begin(*cursor);
    qint64 rows = 0;
    for (;;) {
        // Only the cursor's failures are the read's; the sink's own reach the caller.
        try {
            if (!cursor->next())
                break;
        } catch (const Error &error) {
            keepRowsError(load, columnListError, error);
            return load;
        }
        sink.row(*cursor);
        ++rows;
    }
    load.rowCount = QString::number(rows);
    return load;
}

TableLoad emptyTable(const TableLoadRequest &request)
{
    TableLoad load;
    load.tableName = request.tableName;
    load.tableInfo = request.tableInfo;
    load.connectionString = request.connectionString;
    load.data = std::make_shared<const db::RowStore>(QStringList{});
    // Refresh tries the database again.
    load.query = dataQuery(db::DbKind::SqlServer, request.tableName, {}, {}, request.locks);
    return load;
}

TableLoad unreachableTable(const TableLoadRequest &request, const Error &error)
{
    TableLoad load = emptyTable(request);
    load.error = error;
    load.stepErrors = {{LoadStep::ColumnList, error}, {LoadStep::UniqueColumn, error}};
    return load;
}

}  // namespace tw

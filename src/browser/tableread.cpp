// The reads of a table load, on whatever thread runs them.
#include "browser/tableread.h"

#include "platform/db/connection.h"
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

TableLoad readTable(db::Connection &connection, const TableLoadRequest &request,
                    const db::RecordSet::Progress &progress)
{
    // Every step that fails is passed over and the next one runs.
    TableLoad load;
    load.tableName = request.tableName;
    load.tableInfo = request.tableInfo;
    load.connectionString = request.connectionString;
    const db::DbKind kind = connection.kind();

    QStringList columns;
    std::optional<Error> columnListError;
    try {
        const Statement statement = columnListStatement(kind, request.tableName);
        const auto cursor = connection.query(statement.sql, statement.params);
        load.columns = db::readAll(*cursor);
        for (qsizetype r = 0; r < load.columns->rowCount(); ++r)
            columns << load.columns->text(r, 0);
    } catch (const Error &error) {
        if (isCancel(error)) {
            TableLoad cancelled = emptyTable(request);
            cancelled.cancelled = true;
            return cancelled;
        }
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
    RowsRead rows = readRows(connection, query, progress);
    load.data = std::move(rows.rows);
    load.cancelled = rows.cancelled;
    if (rows.error) {
        // Without the column list the data query names no columns and cannot
        // run: the list's failure is the one that says why, and the rows'
        // own failure only repeats its cause.
        if (columnListError) {
            load.error = columnListError;
        } else {
            load.error = rows.error;
            load.stepErrors.append({LoadStep::Rows, *rows.error});
        }
    } else {
        load.rowCount = QString::number(load.data->rowCount());
    }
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

#pragma once

#include "browser/tablestatements.h"
#include "platform/db/recordset.h"
#include "platform/error.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace tw {

namespace db {
class Connection;
}

// The reads a table load makes, in order.
enum class LoadStep { ColumnList, UniqueColumn, Rows };

// How a step is named when its failure is told: "the column list", ...
QString loadStepName(LoadStep step);

// What one table load produced, for the window to show. The load shows no
// messages: a part that could not be read is left empty, and the rows' own
// failure is handed over in `error`.
struct TableLoad {
    QString tableName;
    QString tableInfo;                                // the table pane's text
    std::shared_ptr<const db::RowStore> columns;      // the column list, or null
    // The rows: all of them; those read before a cancel; or, when they could
    // not be read, none under the headers known (the result's own, else the
    // columns the query selects, else none). Null only before a load.
    std::shared_ptr<const db::RowStore> data;
    QString rowCount;                                 // empty when the rows could not be read
    int lockedColumns = 0;
    int uniqueColumnRow = 0;                          // row in the column list to mark, 0 for none
    bool cancelled = false;                           // the read was cancelled part-way
    // The database's error from the step that left the grid without rows:
    // the rows' read, or the column list when there was none to select. A
    // failed column list or key lookup is no error while the rows are read.
    std::optional<Error> error;
    // Every step that failed, in the order they ran, with the database's own
    // error: the window shows `error`, the command-line tool tells them all.
    struct StepError {
        LoadStep step;
        Error error;
    };
    QList<StepError> stepErrors;

    // What Refresh reads again.
    QString connectionString;
    QString uniqueColumnName;
    std::optional<DataQuery> query;
};

// What a table load needs, gathered where the load is asked for, so that the
// read itself touches nothing the window's thread uses.
struct TableLoadRequest {
    QString tableName;
    QString dictionaryName;  // the name the data dictionary and the key lookup know
    LockOptions locks;
    QString connectionString;
    QString tableInfo;
};

// Reads a table on a connection: the column list, the unique ID column and
// the rows, each step's failure kept and the next step run. A cancel (the
// progress callback, or the statement stopped on the server) keeps the rows
// read so far. Runs on any thread.
TableLoad readTable(db::Connection &connection, const TableLoadRequest &request,
                    const db::RecordSet::Progress &progress = {});

// The rows of a data query, read for a load or again for Refresh.
struct RowsRead {
    std::shared_ptr<const db::RowStore> rows;  // never null; see TableLoad::data
    bool cancelled = false;
    std::optional<Error> error;
};

RowsRead readRows(db::Connection &connection, const DataQuery &query, const db::RecordSet::Progress &progress = {});

// The load of a table cancelled before it read anything: no rows, no headers.
TableLoad emptyTable(const TableLoadRequest &request);
// The load of a table whose database could not be reached at all.
TableLoad unreachableTable(const TableLoadRequest &request, const Error &error);

}  // namespace tw

#pragma once

#include "browser/tablestatements.h"
#include "platform/db/recordset.h"
#include "platform/error.h"

#include <QString>
#include <memory>
#include <optional>
#include <pugixml.hpp>

namespace tw {

struct ServerContext;
class DataDictionary;
namespace db {
class DbClient;
}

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
    bool cancelled = false;                           // the progress callback stopped the read
    // The database's error from the step that left the grid without rows:
    // the rows' read, or the column list when there was none to select. A
    // failed column list or key lookup is no error while the rows are read.
    std::optional<Error> error;
};

// The table view's logic: the column list, the unique ID column, the data
// query with the locked columns in front, and the descriptions. It owns the
// column-list and table-data record sets of the main window.
class TableBrowser {
public:
    TableBrowser(const ServerContext &context, db::DbClient &client, const DataDictionary &dictionary);

    // Called every few thousand rows while a table is read; false cancels.
    void setProgress(db::RecordSet::Progress progress);

    TableLoad LoadTableView(const QString &tableName, LockOptions locks);

    // Re-reads the rows of the table shown with the query of its load, and
    // returns them; after a cancel, the rows read so far (readCancelled()
    // then says so). A failed read throws the database's Error: the table
    // shown then has no rows, and shownRows() gives the empty store with its
    // headers for the grid. Throws errc::ObjectClosed when no table is shown.
    std::shared_ptr<const db::RowStore> refresh();

    // The rows of the table shown as the last load or refresh left them
    // (TableLoad::data); null when none is shown.
    std::shared_ptr<const db::RowStore> shownRows() const { return m_shownRows; }
    // Whether the last load or refresh was cancelled part-way.
    bool readCancelled() const { return m_readCancelled; }

    // The column pane's text for a column of the table shown.
    QString columnInfo(const QString &columnName) const;

    // The first primary-key column of the base table behind a dictionary
    // name, in the database the connection names. Throws Error.
    QString GetUniqueColumn(const QString &dictionaryName);

    const QString &UniqueColumnName() const { return m_uniqueColumnName; }
    const pugi::xml_node &CurrentTableEntry() const { return m_currentTableEntry; }

    void closeRecordSets();

private:
    // Reads the rows of m_shownQuery into m_shownRows; the error when they
    // could not be read.
    std::optional<Error> readRows();

    const ServerContext &m_context;
    db::DbClient &m_client;
    const DataDictionary &m_dictionary;
    db::RecordSet m_columnList;
    db::RecordSet m_tableData;
    QString m_uniqueColumnName;
    pugi::xml_node m_currentTableEntry;
    std::optional<DataQuery> m_shownQuery;
    QString m_shownConnectionString;
    std::shared_ptr<const db::RowStore> m_shownRows;
    std::optional<Error> m_columnListError;  // of the load shown
    bool m_readCancelled = false;
};

}  // namespace tw

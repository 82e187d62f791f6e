#pragma once

#include "browser/tablestatements.h"
#include "platform/db/recordset.h"

#include <QString>
#include <memory>
#include <pugixml.hpp>

namespace tw {

struct ServerContext;
class DataDictionary;
namespace db {
class DbClient;
}

// What one table load produced, for the window to show. A part that could
// not be read is left empty: the load shows no messages.
struct TableLoad {
    QString tableName;
    QString tableInfo;                                // the table pane's text
    std::shared_ptr<const db::RowStore> columns;      // the column list, or null
    std::shared_ptr<const db::RowStore> data;         // the rows, or null
    QString rowCount;                                 // empty when it could not be read
    int lockedColumns = 0;
    int uniqueColumnRow = 0;                          // row in the column list to mark, 0 for none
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

    // Re-reads the rows of the table shown. Throws Error.
    std::shared_ptr<const db::RowStore> refresh();

    // The column pane's text for a column of the table shown.
    QString columnInfo(const QString &columnName) const;

    // The first primary-key column of the base table behind a dictionary
    // name, in the database the connection names. Throws Error.
    QString GetUniqueColumn(const QString &dictionaryName);

    const QString &UniqueColumnName() const { return m_uniqueColumnName; }
    const pugi::xml_node &CurrentTableEntry() const { return m_currentTableEntry; }

    void closeRecordSets();

private:
    const ServerContext &m_context;
    db::DbClient &m_client;
    const DataDictionary &m_dictionary;
    db::RecordSet m_columnList;
    db::RecordSet m_tableData;
    QString m_uniqueColumnName;
    pugi::xml_node m_currentTableEntry;
};

}  // namespace tw

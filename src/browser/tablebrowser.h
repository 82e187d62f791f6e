#pragma once

#include "browser/tableread.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <pugixml.hpp>

namespace tw {

struct ServerContext;
class DataDictionary;
class RowSink;
namespace db {
class DbClient;
class QueryRunner;
}

// The table view's logic: the column list, the unique ID column, the data
// query with the locked columns in front, and the descriptions, and which
// table is shown.
class TableBrowser {
public:
    TableBrowser(const ServerContext &context, db::DbClient &client, const DataDictionary &dictionary);

    // Loads a table through the runner (on its worker, or inline) and makes it
    // the table shown; `loaded` runs then. A load a newer one superseded does
    // neither.
    void load(const QString &tableName, LockOptions locks, db::QueryRunner &runner,
              std::function<void(const TableLoad &)> loaded);

    // The same load on the calling thread, with the client's own connection.
    TableLoad loadTable(const QString &tableName, LockOptions locks);
    // The same read with each row handed to the sink instead of kept (see
    // streamTable); the table shown stays as it was.
    TableLoad streamTable(const QString &tableName, LockOptions locks, RowSink &sink);
    // Called every few thousand rows while loadTable and refresh() read; false cancels.
    void setProgress(db::RecordSet::Progress progress) { m_progress = std::move(progress); }

    // Re-reads the rows of the table shown with the query of its load through
    // the runner; `done` gets them (after a cancel, those read so far; after a
    // failure, none under the headers, and the error).
    void refresh(db::QueryRunner &runner, std::function<void(const RowsRead &)> done);

    // The same on the calling thread: returns the rows, or throws the
    // database's Error (the table shown then has no rows, and shownRows()
    // gives the empty store with its headers). Throws errc::ObjectClosed when
    // no table is shown.
    std::shared_ptr<const db::RowStore> refresh();

    // The rows of the table shown as the last load or refresh left them
    // (TableLoad::data); null when none is shown.
    std::shared_ptr<const db::RowStore> shownRows() const { return m_shownRows; }
    // Whether the last load or refresh was cancelled part-way.
    bool readCancelled() const { return m_readCancelled; }

    // The column pane's text for a column of the table shown.
    QString columnInfo(const QString &columnName) const;

    const QString &uniqueColumnName() const { return m_uniqueColumnName; }
    const pugi::xml_node &currentTableEntry() const { return m_currentTableEntry; }

    // Forgets the table shown (a database switch, or a list with no table),
    // and whatever a read still running would have shown.
    void forgetShownTable();

private:
    TableLoadRequest request(const QString &tableName, LockOptions locks) const;
    void show(const TableLoad &load);
    void showRows(const RowsRead &rows);
    void requireShown() const;

    const ServerContext &m_context;
    db::DbClient &m_client;
    const DataDictionary &m_dictionary;
    db::RecordSet::Progress m_progress;
    QString m_uniqueColumnName;
    pugi::xml_node m_currentTableEntry;
    std::optional<DataQuery> m_shownQuery;
    QString m_shownConnectionString;
    std::shared_ptr<const db::RowStore> m_shownRows;
    std::optional<Error> m_columnListError;  // of the load shown
    bool m_readCancelled = false;
    // The newest read asked for; an older one that still reports (a cancel
    // lets it finish) changes nothing.
    quint64 m_readSerial = 0;
};

}  // namespace tw

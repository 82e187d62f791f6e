/*
 * Reads database tables and keeps the state of the one on show. A request is built from the
 * current context, then read through a query runner or on the calling thread, and show() or
 * showRows() stores the outcome for later refreshes. Reads through the runner carry a serial
 * number: load(), loadTable(), the runner's refresh() and forgetShownTable() raise it, and a
 * completion holding an older number is dropped. streamTable() hands rows to a sink and leaves the
 * shown state alone. refresh() needs a table already shown.
 */
#include "browser/tablebrowser.h"

#include "browser/datadictionary.h"
#include "browser/descriptiontext.h"
#include "browser/servercontext.h"
#include "browser/tablestream.h"
#include "platform/db/connection.h"
#include "platform/db/dbclient.h"
#include "platform/db/dberror.h"
#include "platform/db/queryrunner.h"
#include "platform/error.h"

namespace tw {

TableBrowser::TableBrowser(const ServerContext &context, db::DbClient &client, const DataDictionary &dictionary)
    : m_context(context), m_client(client), m_dictionary(dictionary)
{
}

void TableBrowser::forgetShownTable()
{
    m_shownQuery.reset();
    m_shownRows.reset();
    m_columnListError.reset();
    m_readCancelled = false;
    // Makes the number held by any running read stale, so its completion cannot bring the
    // forgotten table back.
    ++m_readSerial;
}

TableLoadRequest TableBrowser::request(const QString &tableName, LockOptions locks) const
{
    TableLoadRequest request;
    request.tableName = tableName;
    request.dictionaryName = dictionaryTableName(tableName, m_context.useTables, m_context.showZorvaDb);
    request.locks = locks;
    // The connection of the database being listed, so a switch or an attach
    // is followed at once.
    request.connectionString = m_context.connectionString;
    // Looked up by dictionaryName, which therefore has to be set first.
    request.tableInfo = tableInfoText(tableName, m_dictionary.table(request.dictionaryName));
    return request;
}

void TableBrowser::show(const TableLoad &load)
{
    m_currentTableEntry =
        m_dictionary.table(dictionaryTableName(load.tableName, m_context.useTables, m_context.showZorvaDb));
    m_uniqueColumnName = load.uniqueColumnName;
    m_shownQuery = load.query;
    // Kept with the query, so a refresh goes to the database the rows came from even if the
    // context has since changed.
    m_shownConnectionString = load.connectionString;
    m_shownRows = load.data;
    m_readCancelled = load.cancelled;
    // Cleared first, so an error from the previous table does not survive a load whose column list
    // succeeded.
    m_columnListError.reset();
    for (const TableLoad::StepError &e : load.stepErrors)
        if (e.step == LoadStep::ColumnList)
            m_columnListError = e.error;
}

void TableBrowser::load(const QString &tableName, LockOptions locks, db::QueryRunner &runner,
                        std::function<void(const TableLoad &)> loaded)
{
    const TableLoadRequest request = this->request(tableName, locks);
    // Shared by both lambdas: the read fills it and the completion takes the result from it, after
    // this method has returned.
    auto load = std::make_shared<TableLoad>();
    auto read = [request, load](db::Connection &connection, const db::RecordSet::Progress &progress) {
        *load = readTable(connection, request, progress);
    };
    // If load A takes 5 and load B then takes 6, A's completion finds 5 != 6 and returns without
    // calling its callback.
    const quint64 serial = ++m_readSerial;
    runner.run(request.connectionString, std::move(read),
               [this, serial, request, load, loaded = std::move(loaded)](std::optional<Error> error,
                                                                          bool cancelled) {
                   if (serial != m_readSerial)
                       return;  // another table, or none, is shown since
                   // No load came back: the connection did not open, or the
                   // cancel came before the read began.
                   if (!load->data)
                       *load = error ? unreachableTable(request, *error) : emptyTable(request);
                   // Either side may have noticed the cancel: the read itself, or the runner.
                   load->cancelled = load->cancelled || cancelled;
                   // State is updated before the callback, so shownRows() and the other getters
                   // already match the load it receives.
                   show(*load);
                   if (loaded)
                       loaded(*load);
               });
}

TableLoad TableBrowser::loadTable(const QString &tableName, LockOptions locks)
{
    // Raised though nothing here compares it: a runner read still under way must not replace this
    // table when it completes.
    ++m_readSerial;
    const TableLoadRequest request = this->request(tableName, locks);
    TableLoad load;
    try {
        // An Error from connecting or one thrown by the read ends in the same place, as a load
        // describing an unreachable table.
        load = readTable(*m_client.connect(request.connectionString), request, m_progress);
    } catch (const Error &error) {
        load = unreachableTable(request, error);
    }
    // The connection may be the thing that broke: the next read starts afresh.
    if (!load.stepErrors.isEmpty())
        m_client.discard(request.connectionString);
    show(load);
    return load;
}

TableLoad TableBrowser::streamTable(const QString &tableName, LockOptions locks, RowSink &sink)
{
    const TableLoadRequest request = this->request(tableName, locks);
    std::shared_ptr<db::Connection> connection;
    try {
        connection = m_client.connect(request.connectionString);
    } catch (const Error &error) {
        // No rows reach the sink in this case; the failure is told only through the returned load.
        return unreachableTable(request, error);
    }
    TableLoad load;
    try {
        // The tw:: is needed: the bare name would find this member function instead of the free
        // one.
        load = tw::streamTable(*connection, request, sink);
    } catch (...) {
        // The sink gave up with the result half read.
        m_client.discard(request.connectionString);
        // Passed on unchanged after the connection is dropped, so the caller sees what the sink
        // threw.
        throw;
    }
    // The connection may be the thing that broke: the next read starts afresh.
    if (!load.stepErrors.isEmpty())
        m_client.discard(request.connectionString);
    return load;
}

void TableBrowser::requireShown() const
{
    if (!m_shownQuery)
        throw db::objectClosedError();
}

void TableBrowser::showRows(const RowsRead &rows)
{
    m_shownRows = rows.rows;
    m_readCancelled = rows.cancelled;
}

namespace {

// With no read error the result is empty even if a column-list error is stored; that one only
// replaces an existing failure.
std::optional<Error> columnListOr(const std::optional<Error> &columnListError, const std::optional<Error> &error)
{
    // Without the column list the data query cannot run: the list's failure
    // is the one that says why.
    return error && columnListError ? columnListError : error;
}

}  // namespace

void TableBrowser::refresh(db::QueryRunner &runner, std::function<void(const RowsRead &)> done)
{
    requireShown();
    // Copied, because forgetShownTable() or another load may change m_shownQuery while the read is
    // running.
    const DataQuery query = *m_shownQuery;
    auto rows = std::make_shared<RowsRead>();
    auto read = [query, rows](db::Connection &connection, const db::RecordSet::Progress &progress) {
        *rows = readRows(connection, query, progress);
    };
    const quint64 serial = ++m_readSerial;
    runner.run(m_shownConnectionString, std::move(read),
               [this, serial, query, rows, done = std::move(done)](std::optional<Error> error, bool cancelled) {
                   if (serial != m_readSerial)
                       return;
                   // Nothing was read, so an empty store with the query's columns stands in and
                   // the grid keeps its headers. The runner's error is taken only here; otherwise
                   // the one readRows() recorded stands.
                   if (!rows->rows) {
                       rows->rows = std::make_shared<const db::RowStore>(query.columns);
                       rows->error = error;
                   }
                   rows->cancelled = rows->cancelled || cancelled;
                   rows->error = columnListOr(m_columnListError, rows->error);
                   showRows(*rows);
                   if (done)
                       done(*rows);
               });
}

std::shared_ptr<const db::RowStore> TableBrowser::refresh()
{
    requireShown();
    RowsRead rows;
    try {
        rows = readRows(*m_client.connect(m_shownConnectionString), *m_shownQuery, m_progress);
    } catch (const Error &error) {
        // Gives the view a header-only store in place of the earlier rows when connecting fails.
        rows.rows = std::make_shared<const db::RowStore>(m_shownQuery->columns);
        rows.error = error;
    }
    if (rows.error)
        m_client.discard(m_shownConnectionString);
    rows.error = columnListOr(m_columnListError, rows.error);
    // Stored before the throw below, so the shown state already reflects the failed read when the
    // caller catches the error.
    showRows(rows);
    if (rows.error)
        throw *rows.error;
    return m_shownRows;
}

QString TableBrowser::columnInfo(const QString &columnName) const
{
    // Uses the dictionary entry that show() stored, so the answer belongs to the table last
    // loaded.
    return columnInfoText(dictionaryColumn(m_currentTableEntry, columnName));
}

}  // namespace tw

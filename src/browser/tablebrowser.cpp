#include "browser/tablebrowser.h"

#include "browser/datadictionary.h"
#include "browser/descriptiontext.h"
#include "browser/servercontext.h"
#include "platform/db/connection.h"
#include "platform/db/dbclient.h"
#include "platform/db/dberror.h"
#include "platform/error.h"

namespace tw {

TableBrowser::TableBrowser(const ServerContext &context, db::DbClient &client, const DataDictionary &dictionary)
    : m_context(context), m_client(client), m_dictionary(dictionary)
{
}

void TableBrowser::setProgress(db::RecordSet::Progress progress)
{
    m_tableData.setProgress(std::move(progress));
}

void TableBrowser::closeRecordSets()
{
    if (m_columnList.isOpen())
        m_columnList.close();
    if (m_tableData.isOpen())
        m_tableData.close();
    m_shownQuery.reset();
    m_shownRows.reset();
    m_columnListError.reset();
    m_readCancelled = false;
}

QString TableBrowser::GetUniqueColumn(const QString &dictionaryName)
{
    // The connection of the database being listed, so a switch or an attach
    // is followed at once.
    const auto connection = m_client.connect(m_context.ConnectionString);
    const QStringList keys = connection->primaryKeyColumns(uniqueColumnTable(dictionaryName));
    return keys.value(0);
}

TableLoad TableBrowser::LoadTableView(const QString &tableName, LockOptions locks)
{
    // Every step that fails is passed over and the next one runs.
    TableLoad load;
    load.tableName = tableName;
    const QString dictionaryName = DictionaryTableName(tableName, m_context.UseTables, m_context.ShowZorvaDb);
    m_currentTableEntry = m_dictionary.table(dictionaryName);
    load.tableInfo = tableInfoText(tableName, m_currentTableEntry);
    closeRecordSets();

    db::DbKind kind = db::DbKind::SqlServer;
    QStringList columns;
    std::optional<Error> columnListError;
    try {
        kind = m_client.connect(m_context.ConnectionString)->kind();
        const Statement statement = columnListStatement(kind, tableName);
        m_columnList.open(m_client, statement.sql, m_context.ConnectionString, statement.params);
        load.columns = m_columnList.rows();
        for (qsizetype r = 0; r < load.columns->rowCount(); ++r)
            columns << load.columns->text(r, 0);
    } catch (const Error &error) {
        columnListError = error;
    }
    try {
        m_uniqueColumnName = GetUniqueColumn(dictionaryName);
    } catch (const Error &) {
        m_uniqueColumnName.clear();
    }
    const DataQuery query = dataQuery(kind, tableName, columns, m_uniqueColumnName, locks);
    load.uniqueColumnRow = query.uniqueColumnRow;
    load.lockedColumns = query.lockedColumns;
    m_shownQuery = query;
    m_shownConnectionString = m_context.ConnectionString;
    m_columnListError = columnListError;
    load.error = readRows();
    load.data = m_shownRows;
    load.cancelled = m_readCancelled;
    if (!load.error)
        load.rowCount = QString::number(m_shownRows->rowCount());
    return load;
}

std::optional<Error> TableBrowser::readRows()
{
    m_readCancelled = false;
    try {
        m_tableData.open(m_client, m_shownQuery->sql, m_shownConnectionString);
        m_shownRows = m_tableData.rows();
        m_readCancelled = m_tableData.cancelled();
        return std::nullopt;
    } catch (const Error &error) {
        // The grid still gets the new table's headers, so it never shows the
        // rows of the table before under them.
        QStringList headers = m_tableData.resultColumns();
        if (headers.isEmpty())
            headers = m_shownQuery->columns;
        m_shownRows = std::make_shared<const db::RowStore>(headers);
        // Without the column list the data query names no columns and cannot
        // run: the list's failure is the one that says why.
        if (m_columnListError)
            return m_columnListError;
        return error;
    }
}

std::shared_ptr<const db::RowStore> TableBrowser::refresh()
{
    if (!m_shownQuery)
        throw db::DbError(db::errc::ObjectClosed,
                          QStringLiteral("Operation is not allowed when the object is closed."));
    if (const std::optional<Error> error = readRows())
        throw *error;
    return m_shownRows;
}

QString TableBrowser::columnInfo(const QString &columnName) const
{
    return columnInfoText(dictionaryColumn(m_currentTableEntry, columnName));
}

}  // namespace tw

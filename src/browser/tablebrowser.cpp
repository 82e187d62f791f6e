#include "browser/tablebrowser.h"

#include "browser/datadictionary.h"
#include "browser/descriptiontext.h"
#include "browser/servercontext.h"
#include "platform/db/connection.h"
#include "platform/db/dbclient.h"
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
    try {
        kind = m_client.connect(m_context.ConnectionString)->kind();
        const Statement statement = columnListStatement(kind, tableName);
        m_columnList.open(m_client, statement.sql, m_context.ConnectionString, statement.params);
        load.columns = m_columnList.rows();
        for (qsizetype r = 0; r < load.columns->rowCount(); ++r)
            columns << load.columns->text(r, 0);
    } catch (const Error &) {
    }
    try {
        m_uniqueColumnName = GetUniqueColumn(dictionaryName);
    } catch (const Error &) {
        m_uniqueColumnName.clear();
    }
    const DataQuery query = dataQuery(kind, tableName, columns, m_uniqueColumnName, locks);
    load.uniqueColumnRow = query.uniqueColumnRow;
    load.lockedColumns = query.lockedColumns;
    try {
        m_tableData.open(m_client, query.sql, m_context.ConnectionString);
        load.data = m_tableData.rows();
        load.rowCount = QString::number(m_tableData.recordCount());
    } catch (const Error &) {
    }
    return load;
}

std::shared_ptr<const db::RowStore> TableBrowser::refresh()
{
    m_tableData.requery();
    return m_tableData.rows();
}

QString TableBrowser::columnInfo(const QString &columnName) const
{
    return columnInfoText(dictionaryColumn(m_currentTableEntry, columnName));
}

}  // namespace tw

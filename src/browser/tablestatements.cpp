/*
 * Builds the SQL a table load runs, without touching a connection itself. The names the column
 * list statement returns are passed to dataQuery, along with the key column looked up under the
 * name uniqueColumnTable gives.
 */
#include "browser/tablestatements.h"

#include "platform/db/dialect.h"

namespace tw {

Statement columnListStatement(db::DbKind kind, const QString &table)
{
    switch (kind) {
    case db::DbKind::SqlServer:
        // quotename() keeps a name with quotes, dots or brackets one name.
        return {QStringLiteral("select name as 'Column Name' from syscolumns where id=object_id(quotename(?)) "
                               "ORDER By name"),
                {table}};
    case db::DbKind::MariaDb:
        // Without the schema test, a table of the same name in another database would add its
        // columns.
        return {QStringLiteral("select column_name as 'Column Name' from information_schema.columns "
                               "where table_schema = database() and table_name = ? order by column_name"),
                {table}};
    case db::DbKind::Sqlite:
        // twnocase is not built into SQLite, so the connection must have registered it.
        return {QStringLiteral("select name as 'Column Name' from pragma_table_info(?) order by name collate twnocase"),
                {table}};
    }
    return {};
}

DataQuery dataQuery(db::DbKind kind, const QString &table, const QStringList &columns,
                    const QString &uniqueColumn, LockOptions locks)
{
    DataQuery out;
    QString head;
    QString tail;
    QStringList headNames;
    QStringList tailNames;
    int row = 1;
    // With Alias, Name, ObjectID, unique column ObjectID and both locks on, the order becomes
    // Alias, ObjectID, Name, with lockedColumns 2 and uniqueColumnRow 3.
    for (const QString &c : columns) {
        const bool isUnique = !uniqueColumn.isEmpty() && c.compare(uniqueColumn, Qt::CaseInsensitive) == 0;
        if (locks.lockAlias && c.compare(u"Alias", Qt::CaseInsensitive) == 0) {
            // Prepended because the unique column may come earlier in the list and already be in
            // head.
            head.prepend(u"Alias, ");
            headNames.prepend(u"Alias"_qs);
            ++out.lockedColumns;
        } else if (locks.lockObjectId && isUnique) {
            head += db::quoteIdentifier(kind, uniqueColumn) + u", ";
            headNames << uniqueColumn;
            ++out.lockedColumns;
        } else {
            tail += db::quoteIdentifier(kind, c) + u", ";
            tailNames << c;
        }
        // Outside the chain above, so a unique column named Alias is marked too.
        if (isUnique)
            out.uniqueColumnRow = row;
        ++row;
    }
    out.columns = headNames + tailNames;
    QString list = head + tail;
    // Drops the last ", "; with no columns the list is already empty and stays so.
    list.chop(2);
    out.sql = u"SELECT " + list + u" FROM " + db::quoteIdentifier(kind, table);
    return out;
}

QString uniqueColumnTable(const QString &dictionaryName)
{
    QString name = dictionaryName;
    if (name.startsWith(u"vw_", Qt::CaseInsensitive))
        name.remove(0, 3);
    // Case-sensitive, unlike the prefix test: vw_Subscriber_Global gives GlobalSubscriber.
    name.replace(u"Subscriber_Global"_qs, u"GlobalSubscriber"_qs);
    name.replace(u"Location_Global"_qs, u"GlobalLocation"_qs);
    return name;
}

}  // namespace tw

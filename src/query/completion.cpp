#include "query/completion.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"

#include <functional>

namespace tw {

namespace {

// The primary database, whose catalogue names the tables whatever database
// the connection selects.
const QString PrimaryDatabase = QStringLiteral("Zorvadb");

struct Statements {
    QString views;
    QString tables;
    QVariantList namesParams;
    // One parameter, the name as columnsParam() gives it.
    QString columnsOfOne;
    // Two columns, the table's name and the column's; empty: read one by one.
    QString allColumns;
};

Statements statementsFor(db::DbKind kind)
{
    switch (kind) {
    case db::DbKind::SqlServer:
        // object_id() takes the name as SQL text, so it gets the name quoted.
        // No single query: object_id() resolves a name through the user's
        // default schema, which a join over sysobjects cannot repeat.
        return {QStringLiteral("select name from Zorvadb.dbo.sysobjects where type ='v' and name like 'vw_%' "
                               "order by name"),
                QStringLiteral("select name from Zorvadb.dbo.sysobjects where type ='u' and name not like "
                               "'conflict_%' order by name"),
                {},
                QStringLiteral("select name from syscolumns where id=object_id(?) ORDER By name"),
                {}};
    case db::DbKind::MariaDb:
        return {QStringLiteral("select table_name from information_schema.tables where table_schema = ? "
                               "and table_type = 'VIEW' and table_name like 'vw_%' order by table_name"),
                QStringLiteral("select table_name from information_schema.tables where table_schema = ? "
                               "and table_type = 'BASE TABLE' and table_name not like 'conflict_%' "
                               "order by table_name"),
                {PrimaryDatabase},
                QStringLiteral("select column_name from information_schema.columns "
                               "where table_schema = database() and table_name = ? order by column_name"),
                QStringLiteral("select table_name, column_name from information_schema.columns "
                               "where table_schema = database() order by table_name, column_name")};
    case db::DbKind::Sqlite:
        // A sample file is one database: names and columns both come from it.
        // twnocase orders like the servers' case-insensitive collations; the
        // plain name after it keeps names it calls equal in a fixed order.
        return {QStringLiteral("select name from sqlite_master where type = 'view' and name like 'vw_%' "
                               "order by name collate twnocase, name"),
                QStringLiteral("select name from sqlite_master where type = 'table' and name not like "
                               "'conflict_%' and name not like 'sqlite_%' order by name collate twnocase, name"),
                {},
                QStringLiteral("select name from pragma_table_info(?) order by name collate twnocase, name"),
                QStringLiteral("select m.name, p.name from sqlite_master m join pragma_table_info(m.name) p "
                               "where (m.type = 'view' and m.name like 'vw_%') or (m.type = 'table' "
                               "and m.name not like 'conflict_%' and m.name not like 'sqlite_%') "
                               "order by m.name, p.name collate twnocase, p.name")};
    }
    return {};
}

QVariant columnsParam(db::DbKind kind, const QString &name)
{
    return kind == db::DbKind::SqlServer ? db::quoteIdentifier(kind, name) : name;
}

// Runs one catalogue statement and hands each row to `row`. A failure is
// passed over (false); a cancel ends the whole build.
bool readRows(db::Connection &connection, const QString &sql, const QVariantList &params,
              const std::function<void(db::Cursor &)> &row)
{
    try {
        const auto cursor = connection.query(sql, params);
        while (cursor->next())
            row(*cursor);
        return true;
    } catch (const db::DbError &error) {
        if (error.number() == db::errc::Cancelled)
            throw;
        return false;
    }
}

QString textAt(db::Cursor &cursor, int column)
{
    return cursor.isNull(column) ? QString() : QString::fromUtf8(cursor.text(column));
}

QStringList readNames(db::Connection &connection, const QString &sql, const QVariantList &params)
{
    QStringList names;
    readRows(connection, sql, params, [&](db::Cursor &cursor) {
        if (!cursor.isNull(0))
            names << textAt(cursor, 0);
    });
    return names;
}

// Every column of the database in one query, by table name; nullopt when
// the query failed.
std::optional<QHash<QString, QStringList>> readAllColumns(db::Connection &connection, const QString &sql)
{
    QHash<QString, QStringList> byTable;
    const bool read = readRows(connection, sql, {}, [&](db::Cursor &cursor) {
        if (!cursor.isNull(0) && !cursor.isNull(1))
            byTable[textAt(cursor, 0)] << textAt(cursor, 1);
    });
    if (!read)
        return std::nullopt;
    return byTable;
}

// The columns of a name in a whole-database read. The servers find a table
// by name without regard to case, and so must the lookup here.
QStringList columnsIn(const QHash<QString, QStringList> &byTable, const QString &name)
{
    if (const auto it = byTable.constFind(name); it != byTable.cend())
        return *it;
    for (auto it = byTable.cbegin(); it != byTable.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return *it;
    return {};
}

}  // namespace

const QStringList *CompletionLists::columnsOf(const QString &name) const
{
    if (const auto it = columns.constFind(name); it != columns.cend())
        return &*it;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return &*it;
    return nullptr;
}

CompletionLists buildCompletionLists(db::Connection &connection, const db::RecordSet::Progress &progress,
                                     ColumnReads reads)
{
    const db::DbKind kind = connection.kind();
    const Statements sql = statementsFor(kind);
    CompletionLists lists;
    qint64 read = 0;
    const auto step = [&](qint64 rows) {
        read += rows;
        if (progress && !progress(read))
            throw db::cancelledError();
    };

    lists.tables = readNames(connection, sql.views, sql.namesParams);
    step(lists.tables.size());
    const QStringList tables = readNames(connection, sql.tables, sql.namesParams);
    lists.tables += tables;
    step(tables.size());

    std::optional<QHash<QString, QStringList>> all;
    if (reads == ColumnReads::OneQuery && !sql.allColumns.isEmpty())
        all = readAllColumns(connection, sql.allColumns);
    for (const QString &name : std::as_const(lists.tables)) {
        const QStringList columns = all ? columnsIn(*all, name)
                                        : readNames(connection, sql.columnsOfOne, {columnsParam(kind, name)});
        lists.columns.insert(name, columns);
        lists.columnWords += columns;
        step(columns.size());
    }
    return lists;
}

}  // namespace tw

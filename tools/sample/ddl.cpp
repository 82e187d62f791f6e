/*
 * Turns descriptions of tables, views and procedures into SQL text for the database kind passed
 * in. The functions keep no state and run nothing; the caller executes the text. Creating a table
 * goes column by column through the type mapping, which is where the kinds differ most. An insert
 * text carries only markers, so the caller has to bind the values itself, row after row in column
 * order.
 */
#include "sample/ddl.h"

#include "platform/db/dialect.h"

namespace tw::sample {

using db::DbKind;
using db::quoteIdentifier;

QString columnTypeSql(DbKind kind, const Column &column)
{
    // Only Text and Decimal use the size; the other types ignore it.
    const QString size = QString::number(column.size);
    switch (column.type) {
    case ColumnType::Guid:
        // 36 characters hold a GUID in its hyphenated form without braces.
        return kind == DbKind::SqlServer ? u"uniqueidentifier"_qs : u"char(36)"_qs;
    case ColumnType::Int:
        return u"int"_qs;
    case ColumnType::SmallInt:
        return u"smallint"_qs;
    case ColumnType::TinyInt:
        // SQL Server's tinyint is unsigned.
        return kind == DbKind::MariaDb ? u"tinyint unsigned"_qs : u"tinyint"_qs;
    case ColumnType::Bit:
        // MariaDB's bit(1) reaches clients as a raw byte; tinyint(1) reads as 0 or 1.
        return kind == DbKind::MariaDb ? u"tinyint(1)"_qs : u"bit"_qs;
    case ColumnType::Text:
        return (kind == DbKind::SqlServer ? u"nvarchar("_qs : u"varchar("_qs) + size + u')';
    case ColumnType::LongText:
        // MariaDB's plain text type ends at 64 KB, mediumtext at 16 MB; the same holds for blob
        // and mediumblob below.
        return kind == DbKind::MariaDb ? u"mediumtext"_qs
               : kind == DbKind::SqlServer ? u"nvarchar(max)"_qs : u"text"_qs;
    case ColumnType::DateTime:
        return u"datetime"_qs;
    case ColumnType::Blob:
        return kind == DbKind::MariaDb ? u"mediumblob"_qs
               : kind == DbKind::SqlServer ? u"varbinary(max)"_qs : u"blob"_qs;
    case ColumnType::Decimal:
        // The size is the total number of digits and the scale is fixed at 2, so size 10 gives
        // decimal(10,2).
        return u"decimal("_qs + size + u",2)"_qs;
    }
    return u"text"_qs;
}

QString createTableSql(DbKind kind, const Table &table)
{
    QStringList parts;
    for (const Column &c : table.columns) {
        // Key columns are made NOT NULL even when the column doesn't ask for it: SQL Server
        // refuses a nullable key column, and SQLite would otherwise let NULL into most keys.
        const bool notNull = c.notNull || table.primaryKey.contains(c.name);
        parts << quoteIdentifier(kind, c.name) + u' ' + columnTypeSql(kind, c) + (notNull ? u" NOT NULL"_qs : QString());
    }
    // A table without a key gets no clause at all, as an empty column list is not valid SQL.
    if (!table.primaryKey.isEmpty()) {
        QStringList keys;
        for (const QString &k : table.primaryKey)
            keys << quoteIdentifier(kind, k);
        parts << u"PRIMARY KEY ("_qs + keys.join(u", ") + u')';
    }
    return u"CREATE TABLE "_qs + quoteIdentifier(kind, table.name) + u" (\n    "_qs + parts.join(u",\n    ")
           + u"\n)"_qs;
}

QString createViewSql(DbKind kind, const View &view)
{
    return u"CREATE VIEW "_qs + quoteIdentifier(kind, view.name) + u" AS "_qs + view.select(kind);
}

QString createProcedureSql(DbKind kind, const Procedure &procedure)
{
    // Nothing is put between name and definition, so the definition must bring its own leading
    // space or parenthesis.
    return u"CREATE PROCEDURE "_qs + quoteIdentifier(kind, procedure.name) + procedure.definition;
}

QString dropTableSql(DbKind kind, const QString &table)
{
    return u"DROP TABLE IF EXISTS "_qs + quoteIdentifier(kind, table);
}

QString dropViewSql(DbKind kind, const QString &view)
{
    return u"DROP VIEW IF EXISTS "_qs + quoteIdentifier(kind, view);
}

QString dropProcedureSql(DbKind kind, const QString &procedure)
{
    return u"DROP PROCEDURE IF EXISTS "_qs + quoteIdentifier(kind, procedure);
}

// rowCount must be 1 or more, since with 0 the text ends at VALUES. Three columns and two rows
// give "(?, ?, ?), (?, ?, ?)", so six values to bind.
QString insertSql(DbKind kind, const QString &table, const QList<Column> &columns, int rowCount)
{
    QStringList names;
    for (const Column &c : columns)
        names << quoteIdentifier(kind, c.name);
    QString markers = u"("_qs;
    for (int i = 0; i < columns.size(); ++i)
        markers += i ? u", ?"_qs : u"?"_qs;
    markers += u')';
    QString sql = u"INSERT INTO "_qs + quoteIdentifier(kind, table) + u" ("_qs + names.join(u", ") + u") VALUES "_qs;
    // The 2 is the ", " between rows; reserving once avoids repeated growth for large batches.
    sql.reserve(sql.size() + rowCount * (markers.size() + 2));
    for (int r = 0; r < rowCount; ++r) {
        if (r)
            sql += u", "_qs;
        sql += markers;
    }
    return sql;
}

}  // namespace tw::sample

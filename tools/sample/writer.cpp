/*
 * Turns a database description into SQL and runs it on an open connection. Statement text comes
 * from the DDL helpers according to the connection's kind, so the same path serves SQLite and
 * MariaDB. writeDatabase drops old objects if asked, then creates and fills tables, and adds views
 * and procedures last.
 */
#include "sample/writer.h"

#include "sample/ddl.h"
#include "sample/sample.h"

#include <algorithm>

namespace tw::sample {

namespace {

int rowsPerStatement(const Table &table, int maxParameters)
{
    // Bound values divided by columns, kept within 1 to 500. A table with more columns than
    // maxParameters still gets one row per statement, which then exceeds that limit.
    return std::clamp(maxParameters / int(std::max<qsizetype>(1, table.columns.size())), 1, 500);
}

void dropAll(db::Connection &c, const Database &database)
{
    const db::DbKind kind = c.kind();
    for (const Procedure &p : database.procedures)
        c.execute(dropProcedureSql(kind, p.name));
    for (const View &v : database.views)
        c.execute(dropViewSql(kind, v.name));
    for (const Table &t : database.tables)
        c.execute(dropTableSql(kind, t.name));
    if (database.name == u"ZorvaDb") {
        // These tables are not part of database.tables. They are dropped even when this load asks
        // for none, so an earlier benchmark load does not linger.
        c.execute(dropTableSql(kind, callDetailTable().name));
        dropSyntheticCatalogue(c);
    }
}

}  // namespace

void insertRows(db::Connection &c, const Table &table, const QList<QVariantList> &rows, int maxParameters)
{
    const int perStatement = rowsPerStatement(table, maxParameters);
    // The full-size statement is built once and reused; only a shorter last batch needs its own
    // text. With 333 rows per statement, 1000 rows go out as 333, 333, 333 and 1. An empty list
    // executes nothing.
    const QString full = insertSql(c.kind(), table.name, table.columns, perStatement);
    QVariantList params;
    params.reserve(perStatement * table.columns.size());
    for (qsizetype start = 0; start < rows.size(); start += perStatement) {
        const qsizetype count = std::min<qsizetype>(perStatement, rows.size() - start);
        params.clear();
        // Values are flattened row by row, so each row must hold one value per column, in column
        // order.
        for (qsizetype r = start; r < start + count; ++r)
            params += rows[r];
        c.execute(count == perStatement ? full : insertSql(c.kind(), table.name, table.columns, int(count)), params);
    }
}

void writeDatabase(db::Connection &c, const Database &database, const WriteOptions &options)
{
    const db::DbKind kind = c.kind();
    if (options.dropExisting)
        dropAll(c, database);

    // The table is created before the transaction starts because MariaDB commits implicitly on
    // CREATE TABLE.
    auto fill = [&](const Table &table, const std::function<void()> &insert) {
        c.execute(createTableSql(kind, table));
        if (options.wrapInserts)
            c.execute(u"START TRANSACTION"_qs);
        insert();
        if (options.wrapInserts)
            c.execute(u"COMMIT"_qs);
    };

    for (const Table &table : database.tables)
        fill(table, [&] { insertRows(c, table, table.rows, options.maxParameters); });

    if (options.callDetailRows > 0) {
        const Table cdr = callDetailTable();
        fill(cdr, [&] {
            generateCallDetails(options.callDetailRows, rowsPerStatement(cdr, options.maxParameters),
                                [&](const QList<QVariantList> &batch) { insertRows(c, cdr, batch, options.maxParameters); });
        });
    }

    for (const Table &table : syntheticCatalogue(options.catalogue.tables, options.catalogue.columns))
        c.execute(createTableSql(kind, table));

    // MariaDB resolves a view's tables when the view is created, so the tables must exist by now.
    for (const View &view : database.views)
        c.execute(createViewSql(kind, view));
    if (options.withProcedures)
        for (const Procedure &p : database.procedures)
            c.execute(createProcedureSql(kind, p));
}

}  // namespace tw::sample

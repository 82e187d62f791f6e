#pragma once

#include "sample/model.h"

#include <QString>

namespace tw::sample {

// Statement texts for one database kind. Every identifier goes through
// db::quoteIdentifier; values never appear in the text (inserts use markers).
QString columnTypeSql(db::DbKind kind, const Column &column);
QString createTableSql(db::DbKind kind, const Table &table);
QString createViewSql(db::DbKind kind, const View &view);
QString createProcedureSql(db::DbKind kind, const Procedure &procedure);
QString dropTableSql(db::DbKind kind, const QString &table);
QString dropViewSql(db::DbKind kind, const QString &view);
QString dropProcedureSql(db::DbKind kind, const QString &procedure);

// "INSERT INTO t (c1, c2) VALUES (?, ?), (?, ?) ..." for rowCount rows.
QString insertSql(db::DbKind kind, const QString &table, const QList<Column> &columns, int rowCount);

}  // namespace tw::sample

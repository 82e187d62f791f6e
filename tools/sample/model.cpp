/*
 * Looks up tables and columns by name and turns named cells into positional rows for the sample
 * database model. Misspelled names throw std::logic_error, except in findTable, which returns
 * null.
 */
#include "sample/model.h"

#include "platform/db/dialect.h"

#include <stdexcept>

namespace tw::sample {

int Table::columnIndex(const QString &column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name == column)
            return i;
    throw std::logic_error(QStringLiteral("table %1 has no column %2").arg(name, column).toStdString());
}

QVariantList &Table::add(std::initializer_list<Cell> values)
{
    // Starts with a null QVariant for each column, so columns without a cell stay NULL. If a
    // column is named twice, the last cell wins.
    QVariantList row(columns.size());
    for (const Cell &cell : values)
        row[columnIndex(QString::fromUtf8(cell.column))] = cell.value;
    rows.append(std::move(row));
    // The reference holds only until the list of rows changes again.
    return rows.last();
}

Table &Database::table(const QString &tableName)
{
    for (Table &t : tables)
        if (t.name == tableName)
            return t;
    throw std::logic_error(QStringLiteral("no table %1 in %2").arg(tableName, name).toStdString());
}

const Table *Database::findTable(const QString &tableName) const
{
    for (const Table &t : tables)
        if (t.name == tableName)
            return &t;
    return nullptr;
}

View viewOf(const QString &viewName, const QString &baseTable)
{
    // The lambda keeps its own copy of baseTable, because it runs later, when the caller's string
    // may be gone.
    return {viewName, [baseTable](db::DbKind kind) -> QString {
                return u"SELECT * FROM "_qs + db::quoteIdentifier(kind, baseTable);
            }};
}

// 36 is the length of a GUID written with hyphens and without braces.
Column guidCol(const QString &name, bool notNull) { return {name, ColumnType::Guid, 36, notNull}; }
Column intCol(const QString &name, bool notNull) { return {name, ColumnType::Int, 0, notNull}; }
Column smallCol(const QString &name) { return {name, ColumnType::SmallInt}; }
Column tinyCol(const QString &name) { return {name, ColumnType::TinyInt}; }
Column bitCol(const QString &name) { return {name, ColumnType::Bit}; }
Column textCol(const QString &name, int size, bool notNull) { return {name, ColumnType::Text, size, notNull}; }
Column longTextCol(const QString &name) { return {name, ColumnType::LongText}; }
Column dateCol(const QString &name) { return {name, ColumnType::DateTime}; }
Column blobCol(const QString &name) { return {name, ColumnType::Blob}; }
Column decimalCol(const QString &name, int precision) { return {name, ColumnType::Decimal, precision}; }

}  // namespace tw::sample

#pragma once

#include "platform/db/dbkind.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <type_traits>

namespace tw::sample {

// Column types as the product declares them; ddl.cpp spells them per database.
enum class ColumnType { Guid, Int, SmallInt, TinyInt, Bit, Text, LongText, DateTime, Blob, Decimal };

struct Column {
    QString name;
    ColumnType type = ColumnType::Text;
    int size = 0;          // Text: characters; Decimal: precision (scale 2)
    bool notNull = false;
};

// Anything a QVariant or a QString can be made from, string concatenations included.
template<typename T>
QVariant toVariant(const T &v)
{
    if constexpr (std::is_constructible_v<QVariant, const T &>)
        return QVariant(v);
    else
        return QVariant(QString(v));
}

// NULL when isNull, else the value.
template<typename T>
QVariant orNull(bool isNull, const T &v)
{
    return isNull ? QVariant() : toVariant(v);
}

// A value for one named column of a new row.
struct Cell {
    template<typename T>
    Cell(const char *columnName, const T &v) : column(columnName), value(toVariant(v))
    {
    }
    const char *column;
    QVariant value;
};

// One base table with its rows. Rows are positional, in column order; a null
// QVariant is NULL. Dates are text "yyyy-MM-dd HH:mm:ss".
struct Table {
    Table(QString tableName, QList<Column> tableColumns, QStringList key = {})
        : name(std::move(tableName)), columns(std::move(tableColumns)), primaryKey(std::move(key))
    {
    }

    QString name;
    QList<Column> columns;
    QStringList primaryKey;
    QList<QVariantList> rows;

    int columnIndex(const QString &column) const;  // throws std::logic_error when absent

    // Appends a row from name/value pairs; columns not named stay NULL.
    QVariantList &add(std::initializer_list<Cell> values);
    // The value of a column in a row already added.
    const QVariant &value(int row, const QString &column) const { return rows[row][columnIndex(column)]; }
};

// A view; its SELECT is built per database kind so names are quoted for it.
struct View {
    QString name;
    std::function<QString(db::DbKind)> select;
};

// A stored procedure for the servers that have them: the parameter list and
// body as the server takes them after "CREATE PROCEDURE name".
struct Procedure {
    QString name;
    QString definition;
};

struct Database {
    QString name;
    QList<Table> tables;
    QList<View> views;
    QList<Procedure> procedures;

    Table &table(const QString &name);
    const Table *findTable(const QString &name) const;
};

// A view "SELECT * FROM base".
View viewOf(const QString &viewName, const QString &baseTable);

// Shorthands for column lists.
Column guidCol(const QString &name, bool notNull = false);
Column intCol(const QString &name, bool notNull = false);
Column smallCol(const QString &name);
Column tinyCol(const QString &name);
Column bitCol(const QString &name);
Column textCol(const QString &name, int size, bool notNull = false);
Column longTextCol(const QString &name);
Column dateCol(const QString &name);
Column blobCol(const QString &name);
Column decimalCol(const QString &name, int precision);

}  // namespace tw::sample

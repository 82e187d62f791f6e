#pragma once

#include "browser/catalogue.h"
#include "platform/db/dbkind.h"

#include <QString>
#include <QStringList>

namespace tw {

// The column list of a table or view: one column headed "Column Name", in
// name order. The table's name travels as a bound value.
Statement columnListStatement(db::DbKind kind, const QString &table);

// The data query of the table view, with the locked columns in front.
struct DataQuery {
    QString sql;
    QStringList columns;     // the names it selects, in its order (the headers its rows will have)
    int lockedColumns = 0;   // how many columns lead and stay put (0 to 2)
    int uniqueColumnRow = 0; // grid row of the unique ID column in the column list, 0 when none
};

struct LockOptions {
    bool lockAlias = true;     // "Lock alias column to left"
    bool lockObjectId = true;  // "Lock unique ID column to left"
};

// columns: the column list in its order. A column named "Alias" (any case)
// leads when locked, the unique ID column follows when locked, the rest keep
// their order. Every name is quoted for the database kind.
DataQuery dataQuery(db::DbKind kind, const QString &table, const QStringList &columns,
                    const QString &uniqueColumn, LockOptions locks);

// The base table whose key names the unique ID column of a table or view.
QString uniqueColumnTable(const QString &dictionaryName);

}  // namespace tw

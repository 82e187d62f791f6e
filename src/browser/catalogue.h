#pragma once

#include "platform/db/dbkind.h"

#include <QString>
#include <QVariantList>

namespace tw {

struct Statement {
    QString sql;
    QVariantList params;
};

// The table list: user tables without 'conflict_%', or the product's 'vw_%'
// views, by name, in one column headed "Table Name". The patterns follow LIKE,
// where "_" is any one character. The database is named explicitly, so the
// list is the chosen database's whatever the connection names.
Statement catalogueStatement(db::DbKind kind, bool useTables, bool showZorvaDb);

// The same connection string pointed at another database ("ZorvaDb"),
// written as it was otherwise.
QString withDatabase(const QString &connectionString, const QString &database);

}  // namespace tw

#pragma once

#include "platform/db/dbkind.h"

#include <QString>
#include <QStringView>

namespace tw::db {

// The one identifier-quoting function for each database kind. It always
// quotes and always doubles the closing quote character, so no name can end
// the identifier early: [a]]b] for SQL Server, `a``b` for MariaDB (whose
// ODBC driver parses backticks, not brackets), "a""b" for SQLite.
QString quoteIdentifier(DbKind kind, QStringView name);

// "expression = ?" comparing text without regard to case, as the servers'
// collations compare it; SQLite needs to be told.
QString equalsParameterIgnoringCase(DbKind kind, QStringView expression);

}  // namespace tw::db

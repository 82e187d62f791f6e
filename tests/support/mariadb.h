#pragma once

#include <QString>

namespace tw::test {

// The ODBC string of the private test server for a database. Only tests
// declared MARIADB have a server (TW_MARIADB_SOCKET).
inline QString mariadbConnectionString(const QString &database = QStringLiteral("ZorvaDb"))
{
#ifdef TW_MARIADB_SOCKET
    return u"Driver={MariaDB Unicode};Socket=" TW_MARIADB_SOCKET ";Database=" + database
           + u";User=root;InitStmt=SET sql_mode='MSSQL'";
#else
    Q_UNUSED(database);
    return {};
#endif
}

}  // namespace tw::test

#pragma once

#include <QString>

namespace tw::db {

// The ODBC connection string for the driver registered as "SQL Server", from
// the server and database of the product's own connection strings:
//  - an empty server (or "." or "(local)") is the local default instance;
//  - "host\instance" asks that host's SQL Server Browser (UDP ssrpPort) for
//    the instance's TCP port and passes "host,port"; when nobody answers,
//    "host\instance" is passed on for the driver to try;
//  - "host" and "host,port" are passed on as they are.
// The login is always the user's own (integrated security).
QString sqlServerOdbcString(const QString &server, const QString &database, quint16 ssrpPort = 1434);

}  // namespace tw::db

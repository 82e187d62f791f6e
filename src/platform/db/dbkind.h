#pragma once

namespace tw::db {

// The database kinds the client speaks to. Statement texts and identifier
// quoting are chosen by kind (see dialect.h).
enum class DbKind {
    SqlServer,  // production target, through the ODBC driver "SQL Server"
    MariaDb,    // stand-in server for tests, sql_mode=MSSQL
    Sqlite,     // embedded sample database
};

}  // namespace tw::db

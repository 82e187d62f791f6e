#pragma once

#include "platform/db/connection.h"
#include "sample/model.h"
#include "sample/sample.h"

namespace tw::sample {

struct WriteOptions {
    bool dropExisting = false;   // a server that may hold an earlier load
    bool withProcedures = false; // the server has stored procedures
    bool wrapInserts = false;    // one transaction per table (servers); SQLite runs in one outer transaction
    int maxParameters = 30000;   // bound values per INSERT statement
    qint64 callDetailRows = 0;   // rows of the benchmark table; 0: none
    CatalogueSize catalogue;     // the benchmark catalogue; 0 tables: none
};

// Writes one database description through an open connection whose current
// database is the target.
void writeDatabase(db::Connection &connection, const Database &database, const WriteOptions &options);

// Inserts rows with multi-row INSERT statements and bound values.
void insertRows(db::Connection &connection, const Table &table, const QList<QVariantList> &rows, int maxParameters);

}  // namespace tw::sample

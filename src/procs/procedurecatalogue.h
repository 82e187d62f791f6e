#pragma once

#include "platform/db/recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

namespace tw::db {
class Connection;
}

namespace tw::procs {

// A procedure's parameters as the browser's parameter grid takes them: the
// listing's column names (they may repeat), each column's longest value in
// characters, and one row of texts per parameter in the procedure's order.
// The columns are the name with its leading "@", the type as the server
// names it, the length, the base type (a column the grid hides) and "1" for
// an output parameter, "0" otherwise. A procedure without parameters has the
// columns and no rows.
struct ParameterListing {
    QStringList columns;
    QList<int> maxLengths;
    QList<QStringList> rows;
};

struct StoredProcedure {
    qint32 id = 0;   // the server's object ID; never 0
    QString name;
    QString source;  // the whole definition, as the server keeps it
    ParameterListing parameters;
};

// Reads a database's stored procedures with their sources and parameters in
// a few catalogue queries, whatever the procedure count. One implementation
// per kind of server, chosen by the connection in use.
class ProcedureCatalogue {
public:
    virtual ~ProcedureCatalogue() = default;

    // Every stored procedure of the connection's database, in catalogue
    // order. `progress` is RecordSet's: returning false stops the read, which
    // then throws errc::Cancelled. Throws DbError.
    virtual std::vector<StoredProcedure> readAll(const db::RecordSet::Progress &progress = {}) = 0;
};

// The catalogue for the connection's kind of server; the connection must
// outlive it. The embedded database has no procedures: its catalogue is
// empty and never fails.
std::unique_ptr<ProcedureCatalogue> procedureCatalogue(db::Connection &connection);

// The product's own procedures, the ones the browser lists: names beginning
// with "csp_" or "sp_", without regard to case.
bool isProductProcedure(QStringView name);

// The product's procedures of the connection's database, in catalogue order.
std::vector<StoredProcedure> readProductProcedures(db::Connection &connection,
                                                   const db::RecordSet::Progress &progress = {});

}  // namespace tw::procs

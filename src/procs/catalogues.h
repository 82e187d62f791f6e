#pragma once

// What the catalogues of the different servers share; private to src/procs.

#include "procs/procedurecatalogue.h"

#include <memory>
#include <vector>

namespace tw::db {
class RowStore;
}

namespace tw::procs::detail {

// Each kind of server's reading of ProcedureCatalogue::readAll.
std::vector<StoredProcedure> readSqlServerProcedures(db::Connection &connection,
                                                     const db::RecordSet::Progress &progress);
std::vector<StoredProcedure> readMariaDbProcedures(db::Connection &connection,
                                                   const db::RecordSet::Progress &progress);

// A catalogue's two results: one row per procedure, one per parameter in
// the procedures' order, each parameter with the procedure row whose first
// cell matches its own first cell without regard to case (-1 for none: a
// procedure created between the two queries). A read the progress callback
// stops throws errc::Cancelled.
struct CatalogueRows {
    std::shared_ptr<db::RowStore> procedures;
    std::shared_ptr<db::RowStore> parameters;
    std::vector<qsizetype> owners;
};
CatalogueRows readCatalogue(db::Connection &connection, const QString &proceduresSql, const QString &parametersSql,
                            const db::RecordSet::Progress &progress);

// A procedure whose listing has the parameter grid's columns and no rows yet.
StoredProcedure procedureWithoutParameters(qint32 id, const QString &name, const QString &source);

// Appends one parameter (name, type, length, base type, output) to a
// listing, widening the columns' longest values.
void appendParameter(ParameterListing &listing, const QStringList &row);

}  // namespace tw::procs::detail

// SQL Server: the procedures and their definitions from sys.procedures and
// sys.sql_modules, all parameters from sys.parameters, one query each.
#include "platform/db/connection.h"
#include "platform/db/rowstore.h"
#include "procs/catalogues.h"

namespace tw::procs::detail {

namespace {

// An encrypted or CLR procedure has no definition to show: NULL, an empty source.
const char16_t ProceduresSql[] = uR"(SELECT p.object_id, p.name, m.definition
FROM sys.procedures p LEFT JOIN sys.sql_modules m ON m.object_id = p.object_id
ORDER BY p.name)";

// After the object ID, the listing's columns. Lengths in characters: nchar
// and nvarchar keep two bytes a character, and -1 (max) stays -1. The base
// type is the system type under an alias type.
const char16_t ParametersSql[] = uR"(SELECT pa.object_id, pa.name, TYPE_NAME(pa.user_type_id),
       CASE WHEN TYPE_NAME(pa.system_type_id) IN ('nchar', 'nvarchar') AND pa.max_length > 0
            THEN pa.max_length / 2 ELSE pa.max_length END,
       TYPE_NAME(pa.system_type_id), CAST(pa.is_output AS int)
FROM sys.parameters pa JOIN sys.procedures p ON p.object_id = pa.object_id
ORDER BY pa.object_id, pa.parameter_id)";

}  // namespace

std::vector<StoredProcedure> readSqlServerProcedures(db::Connection &connection,
                                                     const db::RecordSet::Progress &progress)
{
    const CatalogueRows rows = readCatalogue(connection, QString::fromUtf16(ProceduresSql),
                                             QString::fromUtf16(ParametersSql), progress);
    std::vector<StoredProcedure> procedures;
    for (qsizetype r = 0; r < rows.procedures->rowCount(); ++r)
        procedures.push_back(procedureWithoutParameters(rows.procedures->text(r, 0).toInt(),
                                                        rows.procedures->text(r, 1), rows.procedures->text(r, 2)));
    for (qsizetype r = 0; r < rows.parameters->rowCount(); ++r) {
        if (rows.owners[std::size_t(r)] < 0)
            continue;
        QStringList row;
        for (int c = 1; c < rows.parameters->columnCount(); ++c)
            row << rows.parameters->text(r, c);
        appendParameter(procedures[std::size_t(rows.owners[std::size_t(r)])].parameters, row);
    }
    return procedures;
}

}  // namespace tw::procs::detail

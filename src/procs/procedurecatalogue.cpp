/*
 * Lists a database's stored procedures by handing the work to a reader function chosen from the
 * connection's kind. The detail functions are the building blocks for such readers:
 * readCatalogue() runs one query for procedures and one for parameters and links their rows, while
 * procedureWithoutParameters() sets up an empty listing that appendParameter() then fills row by
 * row. Filtering by name comes last, on the finished list.
 */
#include "procs/procedurecatalogue.h"

#include "platform/db/connection.h"
#include "platform/db/rowstore.h"
#include "procs/catalogues.h"

#include <QHash>
#include <algorithm>

namespace tw::procs {

namespace {

using Reader = std::vector<StoredProcedure> (*)(db::Connection &, const db::RecordSet::Progress &);

// The embedded database knows no stored procedures.
std::vector<StoredProcedure> readNoProcedures(db::Connection &, const db::RecordSet::Progress &)
{
    return {};
}

class ServerCatalogue : public ProcedureCatalogue {
public:
    ServerCatalogue(db::Connection &connection, Reader reader) : m_connection(connection), m_reader(reader) {}

    std::vector<StoredProcedure> readAll(const db::RecordSet::Progress &progress) override
    {
        return m_reader(m_connection, progress);
    }

private:
    db::Connection &m_connection;
    Reader m_reader;
};

}  // namespace

namespace detail {

namespace {
std::shared_ptr<db::RowStore> readRows(db::Connection &connection, const QString &sql,
                                       const db::RecordSet::Progress &progress)
{
    auto cursor = connection.query(sql);
    bool cancelled = false;
    auto rows = db::readAll(*cursor, progress, &cancelled);
    // Throwing keeps a listing cut short by `progress` from passing as a complete one.
    if (cancelled)
        throw db::cancelledError();
    return rows;
}
}  // namespace

CatalogueRows readCatalogue(db::Connection &connection, const QString &proceduresSql, const QString &parametersSql,
                            const db::RecordSet::Progress &progress)
{
    // Braces evaluate left to right, so the procedures are read to the end before the parameters
    // query starts.
    CatalogueRows rows{readRows(connection, proceduresSql, progress), readRows(connection, parametersSql, progress),
                       {}};
    // Column 0 of both results is the key, lower-cased so that case does not matter. If a key
    // repeats, the later procedure row replaces the earlier one.
    QHash<QString, qsizetype> byKey;
    for (qsizetype r = 0; r < rows.procedures->rowCount(); ++r)
        byKey.insert(rows.procedures->text(r, 0).toLower(), r);
    rows.owners.reserve(std::size_t(rows.parameters->rowCount()));
    // Keeps `owners` parallel to the parameter rows: each entry is a procedure row index, or -1
    // where no key matches. Procedures "A", "B" and parameters "b", "a", "c" give 1, 0, -1.
    for (qsizetype r = 0; r < rows.parameters->rowCount(); ++r)
        rows.owners.push_back(byKey.value(rows.parameters->text(r, 0).toLower(), -1));
    return rows;
}

StoredProcedure procedureWithoutParameters(qint32 id, const QString &name, const QString &source)
{
    StoredProcedure procedure{id, name, source, {}};
    // The fourth column repeats "Type": it holds the base type, as the
    // server's own listing heads it.
    procedure.parameters.columns = {QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Length"),
                                    QStringLiteral("Type"), QStringLiteral("Output")};
    // Sized from the columns, so they must be set first; appendParameter() measures only as many
    // cells as there are entries here.
    procedure.parameters.maxLengths = QList<int>(procedure.parameters.columns.size(), 0);
    return procedure;
}

void appendParameter(ParameterListing &listing, const QStringList &row)
{
    // Each maximum only grows: values of 3 and then 7 characters leave 7. Cells past the last
    // column are stored but not measured.
    for (qsizetype i = 0; i < row.size() && i < listing.maxLengths.size(); ++i)
        listing.maxLengths[i] = std::max(listing.maxLengths[i], int(row[i].size()));
    listing.rows << row;
}

}  // namespace detail

std::unique_ptr<ProcedureCatalogue> procedureCatalogue(db::Connection &connection)
{
    Reader reader = readNoProcedures;
    switch (connection.kind()) {
    case db::DbKind::SqlServer:
        reader = detail::readSqlServerProcedures;
        break;
    case db::DbKind::MariaDb:
        reader = detail::readMariaDbProcedures;
        break;
    case db::DbKind::Sqlite:
        break;
    }
    return std::make_unique<ServerCatalogue>(connection, reader);
}

bool isProductProcedure(QStringView name)
{
    return name.startsWith(u"csp_", Qt::CaseInsensitive) || name.startsWith(u"sp_", Qt::CaseInsensitive);
}

std::vector<StoredProcedure> readProductProcedures(db::Connection &connection,
                                                   const db::RecordSet::Progress &progress)
{
    std::vector<StoredProcedure> procedures = procedureCatalogue(connection)->readAll(progress);
    // Erasing keeps the catalogue order of the rest.
    std::erase_if(procedures, [](const StoredProcedure &p) { return !isProductProcedure(p.name); });
    return procedures;
}

}  // namespace tw::procs

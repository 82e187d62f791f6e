// MariaDB: the procedures of the connection's database from
// information_schema.ROUTINES, all their parameters from PARAMETERS, one
// query each. Under sql_mode=MSSQL double quotes are identifiers, so the
// strings are single-quoted.
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/rowstore.h"
#include "procs/catalogues.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace tw::procs::detail {

namespace {

const char16_t ProceduresSql[] = uR"(SELECT ROUTINE_NAME, ROUTINE_DEFINITION
FROM information_schema.ROUTINES
WHERE ROUTINE_SCHEMA = DATABASE() AND ROUTINE_TYPE = 'PROCEDURE'
ORDER BY ROUTINE_NAME)";

const char16_t ParametersSql[] = uR"(SELECT SPECIFIC_NAME, PARAMETER_MODE, PARAMETER_NAME, DATA_TYPE,
       CHARACTER_MAXIMUM_LENGTH, CHARACTER_OCTET_LENGTH, NUMERIC_PRECISION, DTD_IDENTIFIER
FROM information_schema.PARAMETERS
WHERE SPECIFIC_SCHEMA = DATABASE() AND ROUTINE_TYPE = 'PROCEDURE'
ORDER BY SPECIFIC_NAME, ORDINAL_POSITION)";

namespace col {
enum { Procedure, Mode, Name, DataType, CharacterLength, OctetLength, Precision, Declared };
}

// The name the grid shows: SQL Server's where the product's checks know one.
QString shownType(const QString &dataType)
{
    return dataType == u"varchar" ? QStringLiteral("nvarchar") : dataType;
}

// The length as SQL Server reports it: characters for text, bytes for
// binary data and for the fixed-size numbers and dates, else the precision.
QString shownLength(const db::RowStore &rows, qsizetype r)
{
    static const QHash<QString, int> fixedSizes{{u"tinyint"_qs, 1}, {u"bit"_qs, 1}, {u"smallint"_qs, 2},
                                                {u"int"_qs, 4},     {u"bigint"_qs, 8}, {u"datetime"_qs, 8}};
    const QString dataType = rows.text(r, col::DataType);
    if (const auto fixed = fixedSizes.constFind(dataType); fixed != fixedSizes.cend())
        return QString::number(*fixed);
    const bool binary = dataType.contains(u"binary") || dataType.contains(u"blob");
    for (const int column : {binary ? int(col::OctetLength) : int(col::CharacterLength), int(col::Precision)})
        if (!rows.isNull(r, column))
            return rows.text(r, column);
    return QStringLiteral("0");
}

// A parameter as the definition declares it: "IN p_Alias varchar(64)".
QString declaration(const db::RowStore &rows, qsizetype r)
{
    static const QRegularExpression plain(u"^[A-Za-z_][A-Za-z0-9_$]*$"_qs);
    const QString name = rows.text(r, col::Name);
    return rows.text(r, col::Mode) + u' '
           + (plain.match(name).hasMatch() ? name : db::quoteIdentifier(db::DbKind::MariaDb, name)) + u' '
           + rows.text(r, col::Declared);
}

// MariaDB has no numeric object ID. The grid wants one per procedure, the
// same on every read: a hash of the lower-cased name (names compare without
// regard to case), non-zero and 31 bits wide, moved on past an ID taken.
qint32 stableId(const QString &name, QSet<qint32> &taken)
{
    quint32 hash = 2166136261u;  // FNV-1a
    for (const char byte : name.toLower().toUtf8()) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    qint32 id = qint32(hash & 0x7fffffffu);
    while (id == 0 || taken.contains(id))
        id = id == 0x7fffffff ? 1 : id + 1;
    taken.insert(id);
    return id;
}

}  // namespace

std::vector<StoredProcedure> readMariaDbProcedures(db::Connection &connection,
                                                   const db::RecordSet::Progress &progress)
{
    const CatalogueRows rows = readCatalogue(connection, QString::fromUtf16(ProceduresSql),
                                             QString::fromUtf16(ParametersSql), progress);
    std::vector<StoredProcedure> procedures;
    QSet<qint32> taken;
    for (qsizetype r = 0; r < rows.procedures->rowCount(); ++r) {
        const QString name = rows.procedures->text(r, 0);
        procedures.push_back(procedureWithoutParameters(stableId(name, taken), name, {}));
    }

    std::vector<QStringList> declarations(procedures.size());
    const db::RowStore &parameters = *rows.parameters;
    for (qsizetype r = 0; r < parameters.rowCount(); ++r) {
        const qsizetype owner = rows.owners[std::size_t(r)];
        if (owner < 0)
            continue;
        appendParameter(procedures[std::size_t(owner)].parameters,
                        {u'@' + parameters.text(r, col::Name), shownType(parameters.text(r, col::DataType)),
                         shownLength(parameters, r), parameters.text(r, col::Declared),
                         parameters.text(r, col::Mode) == u"IN" ? QStringLiteral("0") : QStringLiteral("1")});
        declarations[std::size_t(owner)] << declaration(parameters, r);
    }

    // The server keeps the body only; the source shows the whole definition.
    // A body the user may not see (NULL) gives no source.
    for (std::size_t i = 0; i < procedures.size(); ++i) {
        const QString body = rows.procedures->text(qsizetype(i), 1);
        if (!body.isEmpty())
            procedures[i].source = u"CREATE PROCEDURE "_qs
                                   + db::quoteIdentifier(db::DbKind::MariaDb, procedures[i].name) + u'('
                                   + declarations[i].join(u", ") + u")\n" + body;
    }
    return procedures;
}

}  // namespace tw::procs::detail

#include "platform/odbc/odbcconnection.h"

#include "platform/db/connectionstring.h"
#include "platform/db/dialect.h"
#include "platform/odbc/odbccursor.h"
#include "platform/odbc/odbchandle.h"
#include "platform/odbc/odbcparameters.h"

#include <QHash>
#include <algorithm>
#include <climits>

namespace tw::db {

namespace {

std::unique_ptr<OdbcHandle> newStatement(const OdbcSession &session)
{
    auto statement = std::make_unique<OdbcHandle>(SQL_HANDLE_STMT, session.dbc());
    if (session.queryTimeout() > 0)
        SQLSetStmtAttrW(statement->get(), SQL_ATTR_QUERY_TIMEOUT,
                        reinterpret_cast<SQLPOINTER>(SQLULEN(session.queryTimeout())), 0);
    return statement;
}

SQLRETURN execDirect(OdbcSession &session, const OdbcHandle &statement, const QString &sql)
{
    return session.run(statement, "SQLExecDirect", OdbcWait::Server,
                       [&] { return SQLExecDirectW(statement.get(), sqlWide(sql), SQL_NTS); });
}

SQLRETURN moreResults(OdbcSession &session, const OdbcHandle &statement)
{
    return session.run(statement, "SQLMoreResults", OdbcWait::Server,
                       [&] { return SQLMoreResults(statement.get()); });
}

SQLSMALLINT resultColumns(const OdbcHandle &statement)
{
    SQLSMALLINT count = 0;
    statement.check(SQLNumResultCols(statement.get(), &count), "SQLNumResultCols");
    return count;
}

// The records an executed statement without a row set changed.
qint64 recordsAffected(const OdbcHandle &statement, SQLRETURN executed)
{
    if (executed == SQL_NO_DATA)  // e.g. an UPDATE that matched nothing
        return 0;
    SQLLEN count = -1;
    statement.check(SQLRowCount(statement.get(), &count), "SQLRowCount");
    return count;
}

// MariaDB's driver sends a text of several statements to the server only
// with its MULTI_STATEMENTS flag (OPTION bit 26); without it the server
// rejects the second statement as a syntax error. SQL Server takes batches
// as they are.
constexpr qulonglong MariaDbMultiStatements = 67108864;

QString withBatchesAllowed(const QString &odbcConnectionString)
{
    ConnectionString parsed = ConnectionString::parse(odbcConnectionString);
    // The driver reads the flags under either name.
    const QString key = !parsed.contains(u"OPTION") && parsed.contains(u"OPTIONS") ? u"OPTIONS"_qs : u"OPTION"_qs;
    const qulonglong flags = parsed.value(key).trimmed().toULongLong();
    parsed.set(key, QString::number(flags | MariaDbMultiStatements));
    return parsed.toString();
}

// MariaDB's driver times statements out on the server, which a frozen
// server never does: its socket time-outs bound every wait on the client
// (the handshake included), unless the string sets them itself.
QString withSocketTimeouts(const QString &odbcConnectionString, int seconds)
{
    ConnectionString parsed = ConnectionString::parse(odbcConnectionString);
    for (const QString &key : {u"CONN_TIMEOUT"_qs, u"READ_TIMEOUT"_qs, u"WRITE_TIMEOUT"_qs})
        if (!parsed.contains(key))
            parsed.set(key, QString::number(seconds));
    return parsed.toString();
}

QStringList columnNames(const OdbcHandle &statement, SQLSMALLINT count)
{
    QStringList names;
    for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(count); ++i) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLColAttributeW(statement.get(), i, SQL_DESC_NAME, name, sizeof name, &length, nullptr)))
            return {};
        names << QString::fromUtf16(reinterpret_cast<const char16_t *>(name),
                                    std::clamp<qsizetype>(length / qsizetype(sizeof(SQLWCHAR)), 0, 255));
    }
    return names;
}

QString cellText(OdbcCursor &cursor, int column)
{
    if (column >= cursor.columnCount() || cursor.isNull(column))
        return {};
    return QString::fromUtf8(cursor.text(column));
}

int cellInt(OdbcCursor &cursor, int column, int fallback = 0)
{
    bool ok = false;
    const int value = cellText(cursor, column).toInt(&ok);
    return ok ? value : fallback;
}

// Whether the catalogue's name for a procedure is the one asked for. SQL
// Server reports "name;1" (the procedure group number); a name may hold a
// semicolon of its own.
bool isProcedureNamed(const QString &reported, const QString &wanted)
{
    if (reported.compare(wanted, Qt::CaseInsensitive) == 0)
        return true;
    const qsizetype semi = reported.lastIndexOf(u';');
    if (semi < 0)
        return false;
    bool isGroupNumber = false;
    reported.mid(semi + 1).toInt(&isGroupNumber);
    return isGroupNumber && QStringView(reported).left(semi).compare(wanted, Qt::CaseInsensitive) == 0;
}

ProcedureParameter::Direction directionOf(int columnType)
{
    switch (columnType) {
    case SQL_PARAM_INPUT_OUTPUT:
        return ProcedureParameter::Direction::InOut;
    case SQL_PARAM_OUTPUT:
        return ProcedureParameter::Direction::Out;
    case SQL_RETURN_VALUE:
        return ProcedureParameter::Direction::ReturnValue;
    default:
        return ProcedureParameter::Direction::In;
    }
}

}  // namespace

OdbcConnection::OdbcConnection(const QString &odbcConnectionString, DbKind kind, int timeoutSeconds)
    : m_session(std::make_shared<OdbcSession>()), m_kind(kind)
{
    const ConnectionString parsed = ConnectionString::parse(odbcConnectionString);
    QString secret = parsed.value(u"PWD");
    if (secret.isEmpty())
        secret = parsed.value(u"Password");
    QString effective = kind == DbKind::MariaDb ? withBatchesAllowed(odbcConnectionString) : odbcConnectionString;
    if (timeoutSeconds > 0) {
        if (kind == DbKind::MariaDb)
            effective = withSocketTimeouts(effective, timeoutSeconds);
        else
            m_session->setQueryTimeout(timeoutSeconds);
    }
    m_session->connect(effective, secret, timeoutSeconds);
    m_session->setResultsHeldByClient(kind == DbKind::MariaDb);

    m_databaseName = parsed.value(u"Database");
    if (m_databaseName.isEmpty())
        m_databaseName = parsed.value(u"DB");
    if (m_databaseName.isEmpty())
        m_databaseName = currentCatalog();

    SQLWCHAR escape[8] = {};
    SQLSMALLINT length = 0;
    if (SQL_SUCCEEDED(SQLGetInfoW(m_session->dbc(), SQL_SEARCH_PATTERN_ESCAPE, escape, sizeof escape, &length)))
        m_patternEscape = QString::fromUtf16(reinterpret_cast<const char16_t *>(escape),
                                             std::min<qsizetype>(length / qsizetype(sizeof(SQLWCHAR)), 7));
}

OdbcConnection::~OdbcConnection() = default;

void OdbcConnection::cancel()
{
    m_session->cancel();
}

QString OdbcConnection::currentCatalog() const
{
    SQLWCHAR buffer[512] = {};
    SQLINTEGER length = 0;
    if (!SQL_SUCCEEDED(SQLGetConnectAttrW(m_session->dbc(), SQL_ATTR_CURRENT_CATALOG, buffer,
                                          SQLINTEGER(sizeof buffer - sizeof(SQLWCHAR)), &length)))
        return {};
    const qsizetype chars = std::clamp<qsizetype>(length / qsizetype(sizeof(SQLWCHAR)), 0, 511);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), chars);
}

QString OdbcConnection::searchPattern(const QString &name) const
{
    // Catalogue functions take patterns: "_" and "%" must match themselves.
    if (m_patternEscape.isEmpty())
        return name;
    QString out;
    for (QChar c : name) {
        if (c == u'_' || c == u'%' || m_patternEscape.contains(c))
            out += m_patternEscape;
        out += c;
    }
    return out;
}

std::unique_ptr<Cursor> OdbcConnection::query(const QString &sql, const QVariantList &params)
{
    auto statement = newStatement(*m_session);
    {
        OdbcParameters bound(*statement);
        bound.bindInputs(params);
        execDirect(*m_session, *statement, sql);
        SQLFreeStmt(statement->get(), SQL_RESET_PARAMS);
    }
    // Row counts of statements before the first row set are passed over.
    while (resultColumns(*statement) == 0) {
        if (moreResults(*m_session, *statement) == SQL_NO_DATA)
            break;
    }
    return std::make_unique<OdbcCursor>(m_session, std::move(statement));
}

CommandResult OdbcConnection::execute(const QString &sql, const QVariantList &params)
{
    auto statement = newStatement(*m_session);
    SQLRETURN rc;
    {
        OdbcParameters bound(*statement);
        bound.bindInputs(params);
        rc = execDirect(*m_session, *statement, sql);
        SQLFreeStmt(statement->get(), SQL_RESET_PARAMS);
    }
    CommandResult result;
    if (resultColumns(*statement) > 0) {
        result.rows = std::make_unique<OdbcCursor>(m_session, std::move(statement));
        return result;
    }
    result.recordsAffected = recordsAffected(*statement, rc);
    return result;
}

BatchResult OdbcConnection::executeBatch(const QString &sql, const RecordSet::Progress &progress)
{
    auto statement = newStatement(*m_session);
    const SQLRETURN rc = execDirect(*m_session, *statement, sql);
    BatchResult result;
    if (resultColumns(*statement) > 0) {
        OdbcCursor cursor(m_session, std::move(statement), OdbcCursor::AtEnd::Keep);
        bool cancelled = false;
        result.rows = readAll(cursor, progress, &cancelled);
        if (cancelled)
            throw cancelledError();
        statement = cursor.takeStatement();
    } else {
        result.recordsAffected = recordsAffected(*statement, rc);
    }
    // The results of the statements after the first one are passed over but
    // not dropped: dropping them would stop SQL Server's batch part-way, and
    // a failure among them only shows here.
    while (moreResults(*m_session, *statement) != SQL_NO_DATA)
        if (progress && !progress(result.rows ? result.rows->rowCount() : 0))
            throw cancelledError();
    return result;
}

// Catalogue functions may compare names case-sensitively (MariaDB keeps its
// table names in lower case), while the program's names compare without
// regard to case: a name that finds nothing is tried once more in lower case.
QStringList OdbcConnection::primaryKeyColumns(const QString &table)
{
    QStringList keys = keyColumns(table);
    if (keys.isEmpty() && table != table.toLower())
        keys = keyColumns(table.toLower());
    return keys;
}

std::vector<ProcedureParameter> OdbcConnection::procedureParameters(const QString &procedure)
{
    auto parameters = parametersOf(procedure);
    if (parameters.empty() && procedure != procedure.toLower())
        parameters = parametersOf(procedure.toLower());
    return parameters;
}

QStringList OdbcConnection::keyColumns(const QString &table)
{
    // No catalogue argument: the connection's database is meant, and MariaDB
    // would compare a given one case-sensitively with its lower-case name.
    QStringList keys;
    {
        auto statement = newStatement(*m_session);
        // SQLPrimaryKeys takes plain names, not patterns.
        m_session->run(*statement, "SQLPrimaryKeys", OdbcWait::Server, [&] {
            return SQLPrimaryKeysW(statement->get(), nullptr, 0, nullptr, 0, sqlWide(table), SQL_NTS);
        });
        OdbcCursor rows(m_session, std::move(statement));
        while (rows.next()) {
            const QString name = cellText(rows, 3);
            if (!name.isEmpty() && !keys.contains(name, Qt::CaseInsensitive))
                keys << name;
        }
    }
    if (keys.size() < 2)
        return keys;

    // The key's own order (KEY_SEQ) may differ from the table's column order.
    QHash<QString, int> ordinal;
    {
        const QString pattern = searchPattern(table);
        auto statement = newStatement(*m_session);
        m_session->run(*statement, "SQLColumns", OdbcWait::Server, [&] {
            return SQLColumnsW(statement->get(), nullptr, 0, nullptr, 0, sqlWide(pattern), SQL_NTS, nullptr, 0);
        });
        OdbcCursor rows(m_session, std::move(statement));
        while (rows.next()) {
            if (cellText(rows, 2).compare(table, Qt::CaseInsensitive) != 0)
                continue;
            ordinal.insert(cellText(rows, 3).toLower(), cellInt(rows, 16, INT_MAX));
        }
    }
    std::stable_sort(keys.begin(), keys.end(), [&](const QString &a, const QString &b) {
        return ordinal.value(a.toLower(), INT_MAX) < ordinal.value(b.toLower(), INT_MAX);
    });
    return keys;
}

std::vector<ProcedureParameter> OdbcConnection::parametersOf(const QString &procedure)
{
    const QString pattern = searchPattern(procedure);
    auto statement = newStatement(*m_session);
    m_session->run(*statement, "SQLProcedureColumns", OdbcWait::Server, [&] {
        return SQLProcedureColumnsW(statement->get(), nullptr, 0, nullptr, 0, sqlWide(pattern), SQL_NTS, nullptr, 0);
    });
    OdbcCursor rows(m_session, std::move(statement));

    std::vector<std::pair<int, ProcedureParameter>> found;
    while (rows.next()) {
        if (!isProcedureNamed(cellText(rows, 2), procedure))
            continue;
        const int columnType = cellInt(rows, 4, -1);
        if (columnType != SQL_PARAM_INPUT && columnType != SQL_PARAM_INPUT_OUTPUT && columnType != SQL_PARAM_OUTPUT
            && columnType != SQL_RETURN_VALUE)
            continue;  // result-set columns and unknown kinds
        ProcedureParameter p;
        p.name = cellText(rows, 3);
        p.direction = directionOf(columnType);
        p.sqlType = cellInt(rows, 5);
        p.typeName = cellText(rows, 6);
        p.size = cellInt(rows, 7);
        p.decimalDigits = cellInt(rows, 9);
        // The return value comes first in every driver's order.
        const int position = columnType == SQL_RETURN_VALUE ? -1 : cellInt(rows, 17, int(found.size()) + 1);
        found.emplace_back(position, std::move(p));
    }
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<ProcedureParameter> out;
    out.reserve(found.size());
    for (auto &entry : found)
        out.push_back(std::move(entry.second));
    return out;
}

ProcedureResult OdbcConnection::callProcedure(const QString &procedure, const QVariantList &values, bool keepFirstRows)
{
    const std::vector<ProcedureParameter> parameters = procedureParameters(procedure);
    const bool hasReturn = !parameters.empty()
                           && parameters.front().direction == ProcedureParameter::Direction::ReturnValue;
    QStringList markers;
    for (std::size_t i = hasReturn ? 1 : 0; i < parameters.size(); ++i)
        markers << QStringLiteral("?");
    const QString call = u'{' + (hasReturn ? QStringLiteral("? = ") : QString()) + u"call "
                         + quoteIdentifier(m_kind, procedure) + u'(' + markers.join(u',') + u")}";

    auto statement = newStatement(*m_session);
    OdbcParameters bound(*statement);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const auto number = SQLUSMALLINT(i + 1);
        // Values the caller left out are passed as NULL.
        const QVariant value = qsizetype(i) < values.size() ? values[qsizetype(i)] : QVariant();
        if (parameters[i].direction == ProcedureParameter::Direction::In)
            bound.bindInput(number, value);
        else
            bound.bindOutput(number, parameters[i], value);
    }

    // MariaDB delivers the output values as one more row set of their own,
    // one column per output parameter, after the procedure's own ones.
    QStringList outputNames;
    if (m_kind == DbKind::MariaDb) {
        using Direction = ProcedureParameter::Direction;
        for (const ProcedureParameter &p : parameters)
            if (p.direction == Direction::Out || p.direction == Direction::InOut)
                outputNames << p.name.toLower();
    }

    ProcedureResult result;
    execDirect(*m_session, *statement, call);
    // Output values arrive only once every result has been read.
    std::shared_ptr<RowStore> outputRow;  // the last row set, when it looks like the output values
    for (;;) {
        if (const SQLSMALLINT count = resultColumns(*statement); count > 0) {
            ++result.resultSets;
            QStringList columns = columnNames(*statement, count);
            for (QString &name : columns)
                name = name.toLower();
            const bool mayBeOutputs = !outputNames.isEmpty() && columns == outputNames;
            const bool keep = keepFirstRows && result.resultSets == 1;
            outputRow.reset();
            if (keep || mayBeOutputs) {
                // The handle object stays where it is, so the bound
                // parameters' buffers still belong to it afterwards.
                OdbcCursor cursor(m_session, std::move(statement), OdbcCursor::AtEnd::Keep);
                std::shared_ptr<RowStore> rows = readAll(cursor);
                statement = cursor.takeStatement();
                if (keep)
                    result.firstRows = rows;
                if (mayBeOutputs)
                    outputRow = rows;
            }
        }
        if (moreResults(*m_session, *statement) == SQL_NO_DATA)
            break;
    }
    // That row set is no result of the procedure.
    if (outputRow && --result.resultSets == 0)
        result.firstRows.reset();

    qsizetype outputColumn = 0;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].direction == ProcedureParameter::Direction::In) {
            result.outputs << QVariant();
            continue;
        }
        QVariant value = bound.output(SQLUSMALLINT(i + 1));
        // MariaDB's driver leaves an output that is NULL as empty text; its
        // own row set tells the two apart.
        if (outputRow && outputRow->rowCount() == 1 && outputRow->isNull(0, int(outputColumn)))
            value = QVariant();
        if (parameters[i].direction != ProcedureParameter::Direction::ReturnValue)
            ++outputColumn;
        result.outputs << value;
    }
    return result;
}

std::shared_ptr<Connection> openOdbc(const QString &odbcConnectionString, DbKind kind, int timeoutSeconds)
{
    return std::make_shared<OdbcConnection>(odbcConnectionString, kind, timeoutSeconds);
}

}  // namespace tw::db

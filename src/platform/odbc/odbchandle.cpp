/*
 * Wraps the ODBC driver manager's handles, turns failed calls into DbError with the driver's own
 * messages, and lets one thread cancel what another is running. A session allocates its connection
 * handle under the shared environment and must connect before statements can use it. Statement
 * calls pass through run() in the header, which lists the call with enter(), makes it, takes it
 * off with leave() and then checks its return. cancel() walks that same list under the same mutex,
 * so both sides agree on which calls were still running.
 */
#include "platform/odbc/odbchandle.h"

#include "platform/usertext.h"

#include <algorithm>

namespace tw::db {

namespace {

SQLHENV makeEnvironment()
{
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return SQL_NULL_HENV;
    // The version has to be set before a connection handle can be allocated from this environment.
    // The number itself travels in the pointer argument, not its address.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return env;
}

}  // namespace

SQLHENV odbcEnvironment()
{
    // Kept for the life of the process: connections may outlive any owner.
    static const SQLHENV env = makeEnvironment();
    // The static is set once, so a failed first attempt is remembered and every later call throws
    // as well.
    if (env == SQL_NULL_HENV)
        throw DbError(errc::StatementFailed,
                      QCoreApplication::translate("tw::db::OdbcHandle",
                                                  "The ODBC driver manager could not be initialised."));
    return env;
}

OdbcHandle::OdbcHandle(SQLSMALLINT type, SQLHANDLE parent) : m_type(type)
{
    const SQLRETURN rc = SQLAllocHandle(type, parent, &m_handle);
    if (!SQL_SUCCEEDED(rc)) {
        m_handle = SQL_NULL_HANDLE;
        // The parent holds the reason, if any.
        const SQLSMALLINT parentType = type == SQL_HANDLE_STMT ? SQL_HANDLE_DBC : SQL_HANDLE_ENV;
        const std::vector<OdbcDiagnostic> records = readDiagnostics(parentType, parent);
        throw makeOdbcError(records, OdbcStage::Statement,
                            QCoreApplication::translate("tw::db::OdbcHandle", "Could not allocate an ODBC handle."));
    }
}

OdbcHandle::~OdbcHandle()
{
    if (m_handle != SQL_NULL_HANDLE)
        SQLFreeHandle(m_type, m_handle);
}

std::vector<OdbcDiagnostic> OdbcHandle::diagnostics() const
{
    return readDiagnostics(m_type, m_handle);
}

// Records count from 1 and are read until the driver manager has no more. Call this before any
// other ODBC function on the same handle, since the next call discards them.
std::vector<OdbcDiagnostic> readDiagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    std::vector<OdbcDiagnostic> records;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        std::vector<SQLWCHAR> text(1024);
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetDiagRecW(type, handle, i, state, &native, text.data(),
                                      SQLSMALLINT(text.size()), &length);
        // The length excludes the terminator, so a message of 1024 characters is already cut in a
        // buffer of 1024. One of 1500 is read again into 1501.
        if (rc == SQL_SUCCESS_WITH_INFO && length >= SQLSMALLINT(text.size())) {
            text.resize(std::size_t(length) + 1);
            rc = SQLGetDiagRecW(type, handle, i, state, &native, text.data(),
                                SQLSMALLINT(text.size()), &length);
        }
        if (!SQL_SUCCEEDED(rc))
            break;
        // Keeps the count between 0 and the characters the buffer can hold, whatever length the
        // driver reported.
        const qsizetype n = qBound(qsizetype(0), qsizetype(length), qsizetype(text.size()) - 1);
        records.push_back({QString::fromUtf16(reinterpret_cast<const char16_t *>(state), 5), long(native),
                           QString::fromUtf16(reinterpret_cast<const char16_t *>(text.data()), n)});
    }
    return records;
}

SQLRETURN OdbcHandle::check(SQLRETURN rc, const char *context, OdbcStage stage) const
{
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA)
        return rc;
    //: %1 is the name of the ODBC function that failed.
    throw makeOdbcError(diagnostics(), stage,
                        QCoreApplication::translate("tw::db::OdbcHandle", "%1 failed.")
                            .arg(QLatin1StringView(context)));
}

OdbcSession::OdbcSession() : m_dbc(SQL_HANDLE_DBC, odbcEnvironment()) {}

OdbcSession::~OdbcSession()
{
    // An open connection must be closed before its handle can be freed; m_dbc frees it after this
    // body has run.
    if (m_connected)
        SQLDisconnect(m_dbc.get());
}

void OdbcSession::connect(const QString &connectionString, const QString &secret, int loginTimeoutSeconds)
{
    // Zero and negative values both become 15. The attribute has to be set before the connection
    // attempt to have an effect on it.
    const SQLULEN loginTimeout = loginTimeoutSeconds > 0 ? SQLULEN(loginTimeoutSeconds) : SQLULEN(15);
    SQLSetConnectAttrW(m_dbc.get(), SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(loginTimeout), 0);
    SQLWCHAR out[1024];
    SQLSMALLINT outLength = 0;
    const SQLRETURN rc = SQLDriverConnectW(m_dbc.get(), nullptr, sqlWide(connectionString), SQL_NTS, out, 1024,
                                           &outLength, SQL_DRIVER_NOPROMPT);
    if (SQL_SUCCEEDED(rc)) {
        m_connected = true;
        return;
    }
    std::vector<OdbcDiagnostic> records = m_dbc.diagnostics();
    // An empty secret must be skipped: an empty search text matches between all characters and
    // would fill the message with asterisks.
    if (!secret.isEmpty())
        for (OdbcDiagnostic &r : records)
            r.message.replace(secret, QStringLiteral("****"));
    throw makeOdbcError(records, OdbcStage::Connect,
                        QCoreApplication::translate("tw::db::OdbcHandle", "Could not connect to the database."));
}

// The pointer refers to a local variable of run(), so leave() must remove it before that frame
// ends.
void OdbcSession::enter(Running &running)
{
    const std::lock_guard lock(m_runningMutex);
    m_running.push_back(&running);
}

// Removal and reading the flag share one lock: cancel() has either marked the call before this
// point or no longer finds it.
bool OdbcSession::leave(Running &running)
{
    const std::lock_guard lock(m_runningMutex);
    m_running.erase(std::remove(m_running.begin(), m_running.end(), &running), m_running.end());
    return running.cancelled;
}

void OdbcSession::cancel()
{
    const std::lock_guard lock(m_runningMutex);
    for (Running *running : m_running) {
        // Set even when SQLCancel is not sent, so that run() throws once the call returns. Calls
        // entered after cancel() are not affected.
        running->cancelled = true;
        // A fetch from a result the client holds ends soon by itself, and
        // then throws the cancellation.
        if (running->wait == OdbcWait::Server || !m_resultsHeldByClient)
            SQLCancel(running->statement);
    }
}

}  // namespace tw::db

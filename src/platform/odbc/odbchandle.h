#pragma once

#include "platform/odbc/odbcdiagnostics.h"

#include <QString>
#include <mutex>
#include <sql.h>
#include <sqlext.h>
#include <vector>

namespace tw::db {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager must use UTF-16 SQLWCHAR");

// The process-wide ODBC 3 environment, made on first use.
SQLHENV odbcEnvironment();

std::vector<OdbcDiagnostic> readDiagnostics(SQLSMALLINT type, SQLHANDLE handle);

// Owns one ODBC handle and frees it at the end.
class OdbcHandle {
public:
    OdbcHandle(SQLSMALLINT type, SQLHANDLE parent);
    ~OdbcHandle();
    OdbcHandle(const OdbcHandle &) = delete;
    OdbcHandle &operator=(const OdbcHandle &) = delete;

    SQLHANDLE get() const { return m_handle; }
    SQLSMALLINT type() const { return m_type; }

    std::vector<OdbcDiagnostic> diagnostics() const;

    // Throws DbError for a failed return; success, success with info and
    // SQL_NO_DATA pass through unchanged.
    SQLRETURN check(SQLRETURN rc, const char *context, OdbcStage stage = OdbcStage::Statement) const;

private:
    SQLSMALLINT m_type;
    SQLHANDLE m_handle = SQL_NULL_HANDLE;
};

// What a driver call on a statement waits for: the server (executing, the
// next result, catalogue functions) or the rows of a result.
enum class OdbcWait { Server, Rows };

// One open connection; statements and cursors share it, so it lives until
// the last of them is gone.
class OdbcSession {
public:
    OdbcSession();
    ~OdbcSession();
    OdbcSession(const OdbcSession &) = delete;
    OdbcSession &operator=(const OdbcSession &) = delete;

    // Throws DbError; `secret` (the password, if any) is masked in the text.
    // A login time-out of 0 leaves the usual 15 seconds.
    void connect(const QString &connectionString, const QString &secret, int loginTimeoutSeconds = 0);

    // The time-out each new statement gets from the driver (0: none); for
    // drivers that time statements out on the client.
    void setQueryTimeout(int seconds) { m_queryTimeout = seconds; }
    int queryTimeout() const { return m_queryTimeout; }

    SQLHDBC dbc() const { return m_dbc.get(); }
    const OdbcHandle &handle() const { return m_dbc; }

    // Whether the driver holds a whole result once it is executed, so that
    // fetching never waits on the server (MariaDB's does). Such a driver is
    // not asked to cancel a fetch: its SQLCancel closes a statement that is
    // not executing, under the feet of the thread fetching from it.
    void setResultsHeldByClient(bool held) { m_resultsHeldByClient = held; }

    // Runs one driver call on a statement of this session so that cancel()
    // from another thread can reach it, and checks its return like
    // OdbcHandle::check(). A call that cancel() reached throws the
    // cancellation, whatever the driver returned: MariaDB's reports a killed
    // statement as HY018 with its own number (1317), a fetch from a result it
    // holds may even succeed.
    template <typename Call>
    SQLRETURN run(const OdbcHandle &statement, const char *context, OdbcWait wait, Call &&call)
    {
        Running running{statement.get(), wait};
        enter(running);
        const SQLRETURN rc = call();
        if (leave(running))
            throw cancelledError();
        return statement.check(rc, context);
    }

    // Stops the calls running now (see run()); safe from any thread.
    void cancel();

private:
    struct Running {
        SQLHSTMT statement;
        OdbcWait wait;
        bool cancelled = false;
    };
    void enter(Running &running);
    bool leave(Running &running);  // true when cancel() reached the call

    OdbcHandle m_dbc;
    bool m_connected = false;
    bool m_resultsHeldByClient = false;
    int m_queryTimeout = 0;
    // Guards m_running; cancel() holds it while it calls SQLCancel, so the
    // thread whose call just returned cannot start the next one on that
    // statement meanwhile.
    std::mutex m_runningMutex;
    std::vector<Running *> m_running;
};

inline SQLWCHAR *sqlWide(const QString &text)
{
    return reinterpret_cast<SQLWCHAR *>(const_cast<char16_t *>(reinterpret_cast<const char16_t *>(text.utf16())));
}

}  // namespace tw::db

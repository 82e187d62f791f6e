#pragma once

#include "platform/odbc/odbcdiagnostics.h"

#include <QString>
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

// One open connection; statements and cursors share it, so it lives until
// the last of them is gone.
class OdbcSession {
public:
    OdbcSession();
    ~OdbcSession();
    OdbcSession(const OdbcSession &) = delete;
    OdbcSession &operator=(const OdbcSession &) = delete;

    // Throws DbError; `secret` (the password, if any) is masked in the text.
    void connect(const QString &connectionString, const QString &secret);

    SQLHDBC dbc() const { return m_dbc.get(); }
    const OdbcHandle &handle() const { return m_dbc; }

private:
    OdbcHandle m_dbc;
    bool m_connected = false;
};

inline SQLWCHAR *sqlWide(const QString &text)
{
    return reinterpret_cast<SQLWCHAR *>(const_cast<char16_t *>(reinterpret_cast<const char16_t *>(text.utf16())));
}

}  // namespace tw::db

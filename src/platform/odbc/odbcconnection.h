#pragma once

#include "platform/db/connection.h"
#include "platform/db/dbkind.h"

#include <QString>
#include <memory>

namespace tw::db {

class OdbcSession;

// A connection through the ODBC driver manager (unixODBC): SQL Server via the
// driver registered as "SQL Server", MariaDB in the tests.
class OdbcConnection : public Connection {
public:
    // Connects at once. Throws DbError: errc::GeneralFailure for a refused
    // login or a database the server does not know, the driver's native
    // number for anything else (an unreachable server, say).
    // timeoutSeconds > 0 bounds the login and every later wait on the
    // server, so that a frozen server ends in an error instead of a hang.
    OdbcConnection(const QString &odbcConnectionString, DbKind kind, int timeoutSeconds = 0);
    ~OdbcConnection() override;

    DbKind kind() const override { return m_kind; }
    QString databaseName() const override { return m_databaseName; }

    std::unique_ptr<Cursor> query(const QString &sql, const QVariantList &params = {}) override;
    CommandResult execute(const QString &sql, const QVariantList &params = {}) override;
    BatchResult executeBatch(const QString &sql, const RecordSet::Progress &progress = {}) override;
    QStringList primaryKeyColumns(const QString &table) override;
    std::vector<ProcedureParameter> procedureParameters(const QString &procedure) override;
    ProcedureResult callProcedure(const QString &procedure, const QVariantList &values,
                                  bool keepFirstRows = false) override;
    // SQLCancel on the statement a driver call runs on now.
    void cancel() override;

private:
    QStringList keyColumns(const QString &table);
    std::vector<ProcedureParameter> parametersOf(const QString &procedure);
    QString currentCatalog() const;
    QString searchPattern(const QString &name) const;

    std::shared_ptr<OdbcSession> m_session;
    DbKind m_kind;
    QString m_databaseName;
    QString m_patternEscape;
};

std::shared_ptr<Connection> openOdbc(const QString &odbcConnectionString, DbKind kind, int timeoutSeconds = 0);

}  // namespace tw::db

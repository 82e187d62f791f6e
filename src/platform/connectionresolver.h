#pragma once

#include "platform/db/dbclient.h"
#include "platform/db/dbkind.h"

#include <QHash>
#include <QString>
#include <memory>

namespace tw::db {

// Where a connection string leads.
struct ConnectionTarget {
    enum class Via { SampleFile, Odbc };
    Via via = Via::Odbc;
    DbKind kind = DbKind::SqlServer;
    QString database;    // as the string names it
    QString file;        // SampleFile: the SQLite file
    QString odbcString;  // Odbc: what the driver manager gets
};

// "The sample folder DIR does not exist." when a sample folder is named and
// is no folder; empty otherwise.
QString sampleFolderProblem(const QString &sampleFolder);

// Resolves the product's connection strings into real connections:
//  - "Driver={SQL Server};server=...;database=..." goes to the ODBC driver
//    registered as "SQL Server"; a named instance is found over SSRP.
//  - With a sample folder set, that folder plays the local server: its
//    ZorvaDb.sqlite and PellmarDb.sqlite files are the databases.
//  - Any other ODBC string (MariaDB in the tests) goes to its driver as it is.
// Connections are pooled by connection string; openDedicated() opens one
// outside the pool.
class ConnectionResolver : public DbClient {
public:
    struct Options {
        QString sampleFolder;  // empty: no sample, the local server is real
        QString computerName;  // names the local machine, like an empty server
        quint16 ssrpPort = 1434;
        int timeoutSeconds = 0;  // > 0: bounds each login and each wait on a server
    };

    explicit ConnectionResolver(Options options);

    ConnectionTarget resolve(const QString &connectionString) const;

    std::shared_ptr<Connection> connect(const QString &connectionString) override;
    void discard(const QString &connectionString) override;
    std::shared_ptr<Connection> openDedicated(const QString &connectionString) override;
    QString describeTarget(const QString &connectionString) const override;
    QString unavailableReason() const override { return sampleFolderProblem(m_options.sampleFolder); }

    const Options &options() const { return m_options; }

private:
    bool isLocalServer(const QString &server) const;

    Options m_options;
    QHash<QString, std::shared_ptr<Connection>> m_pool;
};

}  // namespace tw::db

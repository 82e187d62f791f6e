#include "platform/connectionresolver.h"

#include "platform/db/connectionstring.h"
#include "platform/db/dberror.h"
#include "platform/odbc/odbcconnection.h"
#include "platform/odbc/odbcdrivers.h"
#include "platform/odbc/sqlserverodbc.h"
#include "platform/sqlite/sqliteconnection.h"
#include "platform/usertext.h"

#include <QDir>
#include <QFileInfo>

namespace tw::db {

namespace {

DbKind kindOfDriver(const QString &driver)
{
    if (driver.contains(u"mariadb", Qt::CaseInsensitive) || driver.contains(u"mysql", Qt::CaseInsensitive))
        return DbKind::MariaDb;
    return DbKind::SqlServer;
}

// What answers behind the driver registered as "SQL Server": the product's
// server, or (in the tests) MariaDB registered under that name.
DbKind kindBehindSqlServerName()
{
    const QString library = QFileInfo(registeredDriverLibrary(QStringLiteral("SQL Server"))).fileName();
    if (library.contains(u"maodbc", Qt::CaseInsensitive) || library.contains(u"myodbc", Qt::CaseInsensitive))
        return DbKind::MariaDb;
    return DbKind::SqlServer;
}

// The SQL Server form "host,port" as MariaDB's driver takes it (stood in for
// "SQL Server" in the tests): the port on a key of its own.
QString forDriverOf(DbKind kind, const QString &odbcString)
{
    if (kind != DbKind::MariaDb)
        return odbcString;
    ConnectionString cs = ConnectionString::parse(odbcString);
    const QString server = cs.value(u"Server");
    const qsizetype comma = server.lastIndexOf(u',');
    if (comma < 0)
        return odbcString;
    cs.set(QStringLiteral("Server"), server.left(comma).trimmed());
    cs.set(QStringLiteral("Port"), server.mid(comma + 1).trimmed());
    return cs.toString();
}

// An attach's string: "Provider=SQLOLEDB.1;...;Initial Catalog=...;Data Source=...".
bool isAttachString(const ConnectionString &cs)
{
    return cs.value(u"Provider").startsWith(u"SQLOLEDB", Qt::CaseInsensitive);
}

// The sample's database files are named after their databases; the product
// spells the names with varying capitals (PellmarDb, PellmarDB).
QString sampleFile(const QString &folder, const QString &database)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.sqlite")}, QDir::Files))
        if (name.chopped(7).compare(database, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return dir.filePath(database + u".sqlite");
}

}  // namespace

QString sampleFolderProblem(const QString &sampleFolder)
{
    if (sampleFolder.isEmpty() || QFileInfo(sampleFolder).isDir())
        return {};
    return QCoreApplication::translate("tw::db::ConnectionResolver", "The sample folder %1 does not exist.")
        .arg(sampleFolder);
}

ConnectionResolver::ConnectionResolver(Options options) : m_options(std::move(options)) {}

bool ConnectionResolver::isLocalServer(const QString &server) const
{
    const QString host = server.section(u'\\', 0, 0).section(u',', 0, 0).trimmed();
    static const QStringList localNames{u"."_qs, u"(local)"_qs, u"localhost"_qs, u"127.0.0.1"_qs};
    return host.isEmpty() || localNames.contains(host, Qt::CaseInsensitive)
           || (!m_options.computerName.isEmpty()
               && host.compare(m_options.computerName, Qt::CaseInsensitive) == 0);
}

ConnectionTarget ConnectionResolver::resolve(const QString &connectionString) const
{
    const ConnectionString cs = ConnectionString::parse(connectionString);
    const QString driver = cs.value(u"Driver");
    ConnectionTarget target;
    target.database = cs.value(u"Database");
    if (isAttachString(cs)) {
        // An attach always reaches a real server, even one named like this
        // machine while the sample plays the local one.
        target.database = cs.value(u"Initial Catalog");
        target.kind = kindBehindSqlServerName();
        target.odbcString = forDriverOf(
            target.kind, sqlServerOdbcString(cs.value(u"Data Source"), target.database, m_options.ssrpPort));
        return target;
    }
    if (driver.compare(u"SQL Server", Qt::CaseInsensitive) == 0) {
        const QString server = cs.value(u"Server");
        if (!m_options.sampleFolder.isEmpty() && isLocalServer(server)) {
            target.via = ConnectionTarget::Via::SampleFile;
            target.kind = DbKind::Sqlite;
            target.file = sampleFile(m_options.sampleFolder, target.database);
            return target;
        }
        target.kind = kindBehindSqlServerName();
        target.odbcString =
            forDriverOf(target.kind, sqlServerOdbcString(server, target.database, m_options.ssrpPort));
        return target;
    }
    target.kind = kindOfDriver(driver);
    target.odbcString = connectionString;
    return target;
}

std::shared_ptr<Connection> ConnectionResolver::connect(const QString &connectionString)
{
    if (auto it = m_pool.constFind(connectionString); it != m_pool.constEnd())
        return *it;
    auto connection = openDedicated(connectionString);
    m_pool.insert(connectionString, connection);
    return connection;
}

// Reads only the options, never the pool: a worker thread opens its own
// connections here while the window's thread uses the pool.
std::shared_ptr<Connection> ConnectionResolver::openDedicated(const QString &connectionString)
{
    if (connectionString.trimmed().isEmpty())
        throw DbError(errc::GeneralFailure,
                      QCoreApplication::translate("tw::db::ConnectionResolver", "The connection string is empty."));
    const ConnectionTarget target = resolve(connectionString);
    if (target.via == ConnectionTarget::Via::SampleFile)
        return std::make_shared<SqliteConnection>(target.file, target.database);
    return openOdbc(target.odbcString, target.kind, m_options.timeoutSeconds);
}

QString ConnectionResolver::describeTarget(const QString &connectionString) const
{
    const ConnectionTarget target = resolve(connectionString);
    if (target.via == ConnectionTarget::Via::SampleFile)
        return QCoreApplication::translate("tw::db::ConnectionResolver", "database file=%1").arg(target.file);
    return DbClient::describeTarget(connectionString);
}

void ConnectionResolver::discard(const QString &connectionString)
{
    m_pool.remove(connectionString);
}

}  // namespace tw::db

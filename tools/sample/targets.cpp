/*
 * Builds the two sample databases and delivers them either as SQLite files or into a running
 * MariaDB server. Both routes take in-memory descriptions, optionally swap in a generated
 * configuration, and hand them with a WriteOptions to writeDatabase, which issues the SQL. The
 * file route gets its all-or-nothing result from a rename, while the server route drops and
 * recreates objects in place, so a failure there can leave a partial load.
 */
#include "sample/targets.h"

#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/odbc/odbcconnection.h"
#include "platform/sqlite/sqliteconnection.h"
#include "sample/sample.h"
#include "sample/syntheticconfiguration.h"
#include "sample/syntheticprocedures.h"
#include "sample/writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace tw::sample {

namespace {

void writeSqliteFile(const QString &folder, const Database &database, const WriteOptions &options)
{
    const QString target = QDir(folder).filePath(database.name + u".sqlite"_qs);
    // Process 1234 writes ZorvaDb to ".ZorvaDb.sqlite.1234.tmp". Sharing the target's folder keeps
    // the rename within one file system, and the process id keeps concurrent runs apart.
    const QString temp = QDir(folder).filePath(u"."_qs + database.name + u".sqlite."_qs
                                               + QString::number(QCoreApplication::applicationPid()) + u".tmp"_qs);
    // CreateIfMissing would open a leftover file of the same name, with its old tables still in
    // it.
    QFile::remove(temp);
    try {
        {
            // The inner block destroys the connection before the file is renamed or, after an
            // exception, removed.
            db::SqliteConnection c(temp, database.name, db::SqliteConnection::Open::CreateIfMissing);
            // A file nobody reads before the rename needs no journal.
            c.execute(u"PRAGMA journal_mode=OFF"_qs);
            c.execute(u"PRAGMA synchronous=OFF"_qs);
            // This outer transaction is why wrapInserts must stay false here: SQLite does not nest
            // transactions and has no START TRANSACTION statement.
            c.execute(u"BEGIN"_qs);
            writeDatabase(c, database, options);
            c.execute(u"COMMIT"_qs);
        }
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0)
            throw db::DbError(db::errc::GeneralFailure,
                              QStringLiteral("Cannot replace %1: %2").arg(target, QString::fromLocal8Bit(std::strerror(errno))));
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
}

}  // namespace

void writeSqliteFiles(const QString &folder, qint64 callDetailRows, CatalogueSize catalogue, int configNodes)
{
    if (!QDir().mkpath(folder))
        throw db::DbError(db::errc::GeneralFailure, QStringLiteral("Cannot create the folder %1.").arg(folder));
    WriteOptions options;
    options.callDetailRows = callDetailRows;
    options.catalogue = catalogue;
    Database zorva = zorvaDatabase();
    replaceConfiguration(zorva, configNodes);
    writeSqliteFile(folder, zorva, options);
    // Default options: the call detail rows and the catalogue go into ZorvaDb only.
    writeSqliteFile(folder, pellmarDatabase(), {});
}

void loadMariaDb(const QString &odbcConnectionString, qint64 callDetailRows, CatalogueSize catalogue,
                 int generatedProcedures, int configNodes)
{
    const auto c = db::openOdbc(odbcConnectionString, db::DbKind::MariaDb);
    WriteOptions options;
    options.dropExisting = true;
    options.withProcedures = true;
    options.wrapInserts = true;
    // A table of 12 columns gets 4000 / 12 = 333 rows per INSERT, where the default of 30000 would
    // reach the cap of 500.
    options.maxParameters = 4000;
    Database databases[] = {zorvaDatabase(), pellmarDatabase()};
    databases[0].procedures += syntheticProcedures(generatedProcedures);
    replaceConfiguration(databases[0], configNodes);
    for (const Database &database : databases) {
        const QString name = db::quoteIdentifier(db::DbKind::MariaDb, database.name);
        c->execute(u"CREATE DATABASE IF NOT EXISTS "_qs + name);
        c->execute(u"USE "_qs + name);
        const bool primary = database.name == u"ZorvaDb";
        // An earlier load may have generated more of them than this one.
        if (primary)
            dropSyntheticProcedures(*c);
        // Both fields are set on every pass because options is shared by the two databases.
        options.callDetailRows = primary ? callDetailRows : 0;
        options.catalogue = primary ? catalogue : CatalogueSize{};
        writeDatabase(*c, database, options);
    }
    c->execute(u"USE "_qs + db::quoteIdentifier(db::DbKind::MariaDb, c->databaseName()));
}

}  // namespace tw::sample

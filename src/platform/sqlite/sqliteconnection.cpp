#include "platform/sqlite/sqliteconnection.h"

#include "platform/db/dberror.h"
#include "platform/sqlite/sqlitecursor.h"
#include "platform/sqlite/sqlitestatement.h"
#include "platform/sqlite/sqlitestoredread.h"
#include "platform/sqlite/sqlitetestedcursor.h"
#include "platform/usertext.h"

#include <QCollator>
#include <QFileInfo>
#include <sqlite3.h>

namespace tw::db {

using sqlite::SqliteCursor;
using sqlite::Statement;

namespace {

constexpr int BusyTimeoutMs = 3000;

// Orders names the way the servers' case-insensitive collations do, accented
// letters beside their base letters ("Übersicht" among the U's).
int compareNoCase(void *collator, int lengthA, const void *a, int lengthB, const void *b)
{
    const QString left = QString::fromUtf8(static_cast<const char *>(a), lengthA);
    const QString right = QString::fromUtf8(static_cast<const char *>(b), lengthB);
    return static_cast<QCollator *>(collator)->compare(left, right);
}

void destroyCollator(void *collator)
{
    delete static_cast<QCollator *>(collator);
}

}  // namespace

SqliteConnection::SqliteConnection(const QString &file, const QString &databaseName, Open mode)
    : m_databaseName(databaseName)
{
    if (mode == Open::Existing && !QFileInfo(file).isFile())
        throw DbError(errc::GeneralFailure,
                      //: %1 is the database's name, %2 the file's path.
                      QCoreApplication::translate("tw::db::SqliteConnection",
                                                  "Cannot open database \"%1\": the file %2 does not exist.")
                          .arg(databaseName, file));
    // SQLite would take an empty file for an empty database, and the failure
    // would only show later as a table list without tables.
    if (mode == Open::Existing && QFileInfo(file).size() == 0)
        throw DbError(errc::GeneralFailure,
                      //: %1 is the database's name, %2 the file's path.
                      QCoreApplication::translate("tw::db::SqliteConnection",
                                                  "Cannot open database \"%1\": the file %2 is empty, not a database.")
                          .arg(databaseName, file));
    // A connection is used by one thread at a time, so SQLite's own mutex
    // would only cost time on every cell.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX
                      | (mode == Open::CreateIfMissing ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DbError(errc::GeneralFailure,
                      //: %1 is the database's name, %2 the embedded database's own reason.
                      QCoreApplication::translate("tw::db::SqliteConnection", "Cannot open database \"%1\": %2")
                          .arg(databaseName, text));
    }
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    sqlite3_extended_result_codes(m_db, 1);
    auto *collator = new QCollator(QLocale(QLocale::English));
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    sqlite3_create_collation_v2(m_db, "twnocase", SQLITE_UTF8, collator, compareNoCase, destroyCollator);
    sqlite::addCellTestFunction(m_db);
    sqlite::addStoreRowFunction(m_db);
}

SqliteConnection::~SqliteConnection()
{
    sqlite3_close_v2(m_db);
}

std::unique_ptr<Cursor> SqliteConnection::query(const QString &sql, const QVariantList &params)
{
    return std::make_unique<SqliteCursor>(m_db, sql, params);
}

std::unique_ptr<Cursor> SqliteConnection::queryTested(const QString &sql, const CellTest &test)
{
    if (std::unique_ptr<Cursor> tested = sqlite::testedQuery(m_db, sql, test))
        return tested;
    return query(sql);
}

CommandResult SqliteConnection::execute(const QString &sql, const QVariantList &params)
{
    Statement statement(m_db, sql, params);
    CommandResult result;
    if (sqlite3_column_count(statement.get()) > 0) {
        result.rows = std::make_unique<SqliteCursor>(std::move(statement));
        return result;
    }
    result.recordsAffected = statement.runForChanges();
    return result;
}

BatchResult SqliteConnection::executeBatch(const QString &sql, const RecordSet::Progress &progress)
{
    const QByteArray text = sql.toUtf8();
    const char *next = text.constData();
    const char *const end = next + text.size();
    BatchResult result;
    {
        Statement first = Statement::following(m_db, next, end);
        if (!first.get())
            throw Statement::emptyStatement();
        if (sqlite3_column_count(first.get()) > 0) {
            SqliteCursor cursor(std::move(first));
            bool cancelled = false;
            result.rows = readAll(cursor, progress, &cancelled);
            if (cancelled)
                throw cancelledError();
        } else {
            result.recordsAffected = first.runForChanges();
        }
    }
    // The rest run as the text has them, each finished before the next one
    // is prepared: a later statement may use a table an earlier one made.
    for (;;) {
        Statement statement = Statement::following(m_db, next, end);
        if (!statement.get())
            break;
        if (progress && !progress(result.rows ? result.rows->rowCount() : 0))
            throw cancelledError();
        while (statement.step()) {
        }
    }
    return result;
}

void SqliteConnection::executeScript(const QString &sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        if ((rc & 0xff) == SQLITE_INTERRUPT)
            throw cancelledError();
        throw DbError(sqlite3_extended_errcode(m_db), text);
    }
}

void SqliteConnection::cancel()
{
    // Safe from another thread, also without SQLite's own mutex; ignored
    // when no statement runs.
    sqlite3_interrupt(m_db);
}

QStringList SqliteConnection::primaryKeyColumns(const QString &table)
{
    // table_info lists the columns in table order with their key position.
    const bool exists = [&] {
        SqliteCursor c(m_db, QStringLiteral("select 1 from sqlite_master where type='table' and name=? collate nocase"),
                       {table});
        return c.next();
    }();
    if (!exists)
        throw DbError(errc::StatementFailed,
                      QCoreApplication::translate("tw::db::SqliteConnection", "There is no table named %1.")
                          .arg(table));
    QStringList keys;
    SqliteCursor c(m_db, QStringLiteral("select name, pk from pragma_table_info(?) order by cid"), {table});
    while (c.next())
        if (QByteArrayView(c.text(1)) != "0")
            keys << QString::fromUtf8(c.text(0));
    return keys;
}

std::vector<ProcedureParameter> SqliteConnection::procedureParameters(const QString &procedure)
{
    throw DbError(errc::NotSupported,
                  //: %1 is the procedure's name.
                  QCoreApplication::translate("tw::db::SqliteConnection",
                                              "The embedded database has no stored procedures (%1).")
                      .arg(procedure));
}

ProcedureResult SqliteConnection::callProcedure(const QString &procedure, const QVariantList &, bool)
{
    throw DbError(errc::NotSupported,
                  //: %1 is the procedure's name.
                  QCoreApplication::translate("tw::db::SqliteConnection",
                                              "The embedded database has no stored procedures (%1).")
                      .arg(procedure));
}

}  // namespace tw::db

#include "platform/registry/storeconnection.h"

#include "platform/registry/storeerror.h"
#include "platform/usertext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <sqlite3.h>

namespace tw::registry {

namespace {

bool isBusy(sqlite3 *db)
{
    const int code = db ? sqlite3_errcode(db) & 0xff : SQLITE_OK;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// SQLite's text, with the system's reason where a file operation failed
// ("unable to open database file" alone does not say why).
QString reasonOf(sqlite3 *db, int rc)
{
    if (!db)
        return QString::fromUtf8(sqlite3_errstr(rc));
    QString reason = QString::fromUtf8(sqlite3_errmsg(db));
    const int code = sqlite3_errcode(db) & 0xff;
    if ((code == SQLITE_CANTOPEN || code == SQLITE_IOERR) && sqlite3_system_errno(db) != 0)
        reason += u" ("_qs + QString::fromLocal8Bit(std::strerror(sqlite3_system_errno(db))) + u')';
    return reason;
}

QString storeFailure(const QString &path, const QString &reason)
{
    //: %1 is the store's file, %2 the reason.
    return QCoreApplication::translate("tw::registry::RegistryStore", "Registry store %1: %2").arg(path, reason);
}

[[noreturn]] void throwSqlite(sqlite3 *db, const QString &path)
{
    throw StoreError(storeFailure(path, reasonOf(db, SQLITE_NOMEM)), isBusy(db));
}

}  // namespace

void StoreStatement::fail() const
{
    throwSqlite(m_db, *m_path);
}

StoreStatement &StoreStatement::bind(int index, qint64 value)
{
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        fail();
    return *this;
}

StoreStatement &StoreStatement::bind(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    if (sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail();
    return *this;
}

StoreStatement &StoreStatement::bind(int index, const QByteArray &value)
{
    // A zero-length blob, never NULL: an empty value is still a value.
    if (sqlite3_bind_blob(m_stmt, index, value.isEmpty() ? "" : value.constData(), int(value.size()),
                          SQLITE_TRANSIENT)
        != SQLITE_OK)
        fail();
    return *this;
}

bool StoreStatement::next()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    sqlite3_reset(m_stmt);
    if (rc != SQLITE_DONE)
        fail();
    return false;
}

void StoreStatement::run()
{
    while (next()) {
    }
}

qint64 StoreStatement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

QString StoreStatement::text(int column) const
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column));
}

QByteArray StoreStatement::blob(int column) const
{
    const auto *p = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
    return QByteArray(p, sqlite3_column_bytes(m_stmt, column));
}

std::unique_ptr<StoreConnection> StoreConnection::open(const QString &path, Mode mode, int busyTimeoutMs)
{
    const QFileInfo info(path);
    int flags = SQLITE_OPEN_READWRITE;
    if (mode == Mode::Read) {
        if (!info.exists())
            return nullptr;
        // The machine's store belongs to root: everyone else reads it
        // through a read-only connection, which needs no write access to
        // the file or its folder.
        if (!info.isWritable())
            flags = SQLITE_OPEN_READONLY;
    } else {
        if (!QDir().mkpath(info.absolutePath()))
            throw StoreError(QCoreApplication::translate("tw::registry::RegistryStore",
                                                         "Registry store: cannot create the folder %1")
                                 .arg(info.absolutePath()));
        flags |= SQLITE_OPEN_CREATE;
    }
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            QCoreApplication::translate("tw::registry::RegistryStore", "Registry store: cannot open %1: %2")
                .arg(path, reasonOf(db, rc));
        sqlite3_close(db);
        throw StoreError(message);
    }
    std::unique_ptr<StoreConnection> connection(new StoreConnection(db, path));
    sqlite3_busy_timeout(db, busyTimeoutMs);
    if (flags & SQLITE_OPEN_READWRITE) {
        // A rollback journal, not write-ahead logging: a WAL store cannot be
        // read without write access to its -wal and -shm files. Writers still
        // take turns through the file lock. Truncating the journal, rather
        // than deleting it, spares each commit a change of the folder. A
        // store an earlier version left in WAL mode is turned back here by
        // the first process that may write it.
        connection->exec("PRAGMA journal_mode=TRUNCATE");
    }
    return connection;
}

StoreConnection::~StoreConnection()
{
    for (auto &[sql, stmt] : m_statements)
        sqlite3_finalize(stmt);
    sqlite3_close(m_db);
}

void StoreConnection::exec(const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
        sqlite3_free(message);
        throw StoreError(storeFailure(m_path, text), isBusy(m_db));
    }
}

StoreStatement StoreConnection::statement(const char *sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            fail();
        it = m_statements.emplace(sql, stmt).first;
    }
    sqlite3_reset(it->second);
    sqlite3_clear_bindings(it->second);
    return StoreStatement(m_db, it->second, m_path);
}

bool StoreConnection::hasSchema()
{
    StoreStatement s = statement("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'reg_keys'");
    const bool found = s.next() && s.integer(0) > 0;
    while (s.next()) {
    }
    return found;
}

void StoreConnection::createSchema()
{
    exec("CREATE TABLE IF NOT EXISTS reg_keys("
         " id INTEGER PRIMARY KEY,"
         " root INTEGER NOT NULL,"
         " parent INTEGER NOT NULL," // 0 for a key right below its root
         " name TEXT NOT NULL,"
         " folded TEXT NOT NULL,"
         " UNIQUE(root, parent, folded));"
         "CREATE TABLE IF NOT EXISTS reg_values("
         " key INTEGER NOT NULL,"
         " seq INTEGER NOT NULL," // write order; kept when a value is overwritten
         " name TEXT NOT NULL,"
         " folded TEXT NOT NULL,"
         " type INTEGER NOT NULL,"
         " data BLOB NOT NULL,"
         " PRIMARY KEY(key, folded));"
         "CREATE INDEX IF NOT EXISTS reg_values_order ON reg_values(key, seq);");
}

void StoreConnection::fail() const
{
    throwSqlite(m_db, m_path);
}

StoreTransaction::StoreTransaction(StoreConnection &connection, StoreConnection::Mode mode)
    : m_connection(connection)
{
    m_connection.exec(mode == StoreConnection::Mode::Write ? "BEGIN IMMEDIATE" : "BEGIN");
}

StoreTransaction::~StoreTransaction()
{
    if (m_open) {
        try {
            m_connection.exec("ROLLBACK");
        } catch (const StoreError &) {
            // The connection closes next; SQLite discards the open transaction then.
        }
    }
}

void StoreTransaction::commit()
{
    m_connection.exec("COMMIT");
    m_open = false;
}

}  // namespace tw::registry

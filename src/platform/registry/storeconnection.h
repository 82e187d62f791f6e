#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace tw::registry {

// A prepared statement of a StoreConnection; failures throw StoreError,
// naming the store file.
class StoreStatement {
public:
    StoreStatement(sqlite3 *db, sqlite3_stmt *stmt, const QString &path) : m_db(db), m_stmt(stmt), m_path(&path) {}

    StoreStatement &bind(int index, qint64 value);
    StoreStatement &bind(int index, const QString &value);
    StoreStatement &bind(int index, const QByteArray &value);

    // Steps once: true while rows come, false at the end (the statement is
    // then reset for its next use).
    bool next();
    // Runs a statement that returns no rows.
    void run();

    qint64 integer(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;

private:
    [[noreturn]] void fail() const;

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt;
    const QString *m_path;
};

// One connection to the store file, opened for one operation and closed
// after it, so no handle outlives a call.
class StoreConnection {
public:
    enum class Mode { Read, Write };

    // Read: nullptr when the file does not exist (it is not created);
    // read-only when the file may not be written.
    // Write: creates the file and its folder when missing.
    static std::unique_ptr<StoreConnection> open(const QString &path, Mode mode, int busyTimeoutMs);
    ~StoreConnection();
    StoreConnection(const StoreConnection &) = delete;
    StoreConnection &operator=(const StoreConnection &) = delete;

    void exec(const char *sql);
    // A cached statement, reset and with its bindings cleared.
    StoreStatement statement(const char *sql);

    bool hasSchema();
    void createSchema();

    [[noreturn]] void fail() const;

private:
    StoreConnection(sqlite3 *db, QString path) : m_db(db), m_path(std::move(path)) {}

    sqlite3 *m_db;
    QString m_path;
    std::map<const char *, sqlite3_stmt *> m_statements;
};

// BEGIN (deferred for reading, IMMEDIATE for writing) ... COMMIT; rolls back
// when left without commit().
class StoreTransaction {
public:
    StoreTransaction(StoreConnection &connection, StoreConnection::Mode mode);
    ~StoreTransaction();
    void commit();

private:
    StoreConnection &m_connection;
    bool m_open = true;
};

}  // namespace tw::registry

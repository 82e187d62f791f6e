#pragma once

#include "platform/db/connection.h"

#include <memory>

struct sqlite3;

namespace tw::db {

// The embedded sample database through SQLite's own API: the fastest reader
// of the three, and no driver to install.
class SqliteConnection : public Connection {
public:
    enum class Open { Existing, CreateIfMissing };

    // Opens a file for reading and writing. Browsing never creates a file:
    // with Open::Existing a missing file throws errc::GeneralFailure, like a
    // missing database. The sample generator creates its files.
    SqliteConnection(const QString &file, const QString &databaseName, Open mode = Open::Existing);
    ~SqliteConnection() override;

    DbKind kind() const override { return DbKind::Sqlite; }
    QString databaseName() const override { return m_databaseName; }

    std::unique_ptr<Cursor> query(const QString &sql, const QVariantList &params = {}) override;
    std::unique_ptr<Cursor> queryTested(const QString &sql, const CellTest &test) override;
    CommandResult execute(const QString &sql, const QVariantList &params = {}) override;
    BatchResult executeBatch(const QString &sql, const RecordSet::Progress &progress = {}) override;
    QStringList primaryKeyColumns(const QString &table) override;
    std::vector<ProcedureParameter> procedureParameters(const QString &procedure) override;
    ProcedureResult callProcedure(const QString &procedure, const QVariantList &values,
                                  bool keepFirstRows = false) override;
    void cancel() override;

    // Runs statements that take no parameters, one after another (schema scripts).
    void executeScript(const QString &sql);

    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
    QString m_databaseName;
};

}  // namespace tw::db

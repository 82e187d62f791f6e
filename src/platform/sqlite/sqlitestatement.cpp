/*
 * Prepares SQL text, binds its values, steps the statement and finalizes it, with the failing
 * codes of prepare, bind and step thrown as exceptions by fail(). The public constructor takes one
 * statement and its values; following() walks a script, binds nothing and may hand back a null
 * statement. The connection is borrowed, so it must outlive the statement.
 */
#include "platform/sqlite/sqlitestatement.h"

#include <utility>

namespace tw::db::sqlite {

namespace {

void bindAll(sqlite3 *db, sqlite3_stmt *stmt, const QVariantList &params)
{
    // SQLite numbers parameters from 1. A value too many fails with SQLITE_RANGE, while a
    // parameter left without a value reads as NULL.
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params[i];
        const int slot = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, slot);
        } else {
            switch (v.metaType().id()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
                rc = sqlite3_bind_int64(stmt, slot, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, slot, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, since the local array is gone
                // before the first step.
                rc = sqlite3_bind_blob64(stmt, slot, bytes.constData(), sqlite3_uint64(bytes.size()),
                                         SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = v.toString().toUtf8();
                rc = sqlite3_bind_text64(stmt, slot, text.constData(), sqlite3_uint64(text.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
            }
            }
        }
        if (rc != SQLITE_OK)
            fail(db, rc);
    }
}

}  // namespace

// The low byte of an extended code is its primary code: 2067 & 0xff is 19, a constraint failure.
// Message and code come from the connection's latest call, so nothing else may use it before this.
void fail(sqlite3 *db, int rc)
{
    // Only cancel() interrupts a statement here.
    if ((rc & 0xff) == SQLITE_INTERRUPT)
        throw cancelledError();
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw DbError(db ? sqlite3_extended_errcode(db) : rc, text);
}

Statement::Statement(sqlite3 *db, const QString &sql, const QVariantList &params) : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK)
        fail(db, rc);
    if (!m_stmt)
        throw emptyStatement();
    bindAll(db, m_stmt, params);
}

// The source is left null, and finalizing null does nothing, so the statement is finalized once.
Statement::Statement(Statement &&other) noexcept : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr)) {}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement Statement::following(sqlite3 *db, const char *&next, const char *end)
{
    Statement s(db);
    while (!s.m_stmt && next < end) {
        const char *tail = nullptr;
        const int rc = sqlite3_prepare_v2(db, next, int(end - next), &s.m_stmt, &tail);
        if (rc != SQLITE_OK)
            fail(db, rc);
        if (!tail || tail <= next)
            break;
        // Moved only after a successful prepare: on an error, next still points at the text that
        // failed.
        next = tail;
    }
    return s;
}

DbError Statement::emptyStatement()
{
    return DbError(errc::StatementFailed,
                   QCoreApplication::translate("tw::db::SqliteConnection", "The statement is empty."));
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // SQLite starts a finished statement over when it is stepped again, so callers stop at the
    // first false.
    if (rc == SQLITE_DONE)
        return false;
    fail(m_db, rc);
}

qint64 Statement::runForChanges()
{
    // sqlite3_changes() alone would repeat an earlier statement's count for
    // one that changes no records (CREATE TABLE, say).
    const sqlite3_int64 before = sqlite3_total_changes64(m_db);
    while (step()) {
    }
    // The total also counts rows changed by triggers, so it only tells whether anything changed:
    // an INSERT of 3 rows whose trigger writes 2 moves it from 10 to 15, and the result is 3.
    return sqlite3_total_changes64(m_db) == before ? 0 : sqlite3_changes64(m_db);
}

}  // namespace tw::db::sqlite

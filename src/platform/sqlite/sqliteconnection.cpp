#include "platform/sqlite/sqliteconnection.h"

#include "platform/db/dberror.h"
#include "platform/usertext.h"

#include <QCollator>
#include <QFileInfo>
#include <array>
#include <cstdint>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace tw::db {

namespace {

constexpr int BusyTimeoutMs = 3000;

[[noreturn]] void fail(sqlite3 *db, int rc)
{
    // Only cancel() interrupts a statement here.
    if ((rc & 0xff) == SQLITE_INTERRUPT)
        throw cancelledError();
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw DbError(db ? sqlite3_extended_errcode(db) : rc, text);
}

void bindAll(sqlite3 *db, sqlite3_stmt *stmt, const QVariantList &params)
{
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

class Statement {
public:
    // The text's first statement, with its parameters bound.
    Statement(sqlite3 *db, const QString &sql, const QVariantList &params) : m_db(db)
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
    Statement(Statement &&other) noexcept : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr)) {}
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    Statement &operator=(Statement &&) = delete;

    // The statement of a UTF-8 text that starts at `next`, which then points
    // past it. Blanks, comments and lone semicolons are passed over; with
    // nothing else left, the statement is null (get() == nullptr).
    static Statement following(sqlite3 *db, const char *&next, const char *end)
    {
        Statement s(db);
        while (!s.m_stmt && next < end) {
            const char *tail = nullptr;
            const int rc = sqlite3_prepare_v2(db, next, int(end - next), &s.m_stmt, &tail);
            if (rc != SQLITE_OK)
                fail(db, rc);
            if (!tail || tail <= next)
                break;
            next = tail;
        }
        return s;
    }

    static DbError emptyStatement()
    {
        return DbError(errc::StatementFailed,
                       QCoreApplication::translate("tw::db::SqliteConnection", "The statement is empty."));
    }

    // True while a row is available.
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        fail(m_db, rc);
    }
    sqlite3_stmt *get() const { return m_stmt; }

    // Runs the statement to its end and says how many records it changed.
    // sqlite3_changes() alone would repeat an earlier statement's count for
    // one that changes no records (CREATE TABLE, say).
    qint64 runForChanges()
    {
        const sqlite3_int64 before = sqlite3_total_changes64(m_db);
        while (step()) {
        }
        return sqlite3_total_changes64(m_db) == before ? 0 : sqlite3_changes64(m_db);
    }

private:
    explicit Statement(sqlite3 *db) : m_db(db) {}

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

class SqliteCursor : public Cursor {
public:
    SqliteCursor(sqlite3 *db, const QString &sql, const QVariantList &params) : m_stmt(db, sql, params) {}
    explicit SqliteCursor(Statement statement) : m_stmt(std::move(statement)) {}

    int columnCount() const override { return sqlite3_column_count(m_stmt.get()); }
    QString columnName(int column) const override
    {
        return QString::fromUtf8(sqlite3_column_name(m_stmt.get(), column));
    }
    bool next() override
    {
        m_types.assign(std::size_t(columnCount()), -1);
        return m_stmt.step();
    }
    bool isNull(int column) const override { return type(column) == SQLITE_NULL; }
    bool isNumberCell(int column) override
    {
        const int t = type(column);
        return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
    }
    QByteArrayView text(int column) override
    {
        const int t = type(column);
        if (t == SQLITE_BLOB)
            return blobText(column);
        if (t == SQLITE_INTEGER)
            return integerText(column, sqlite3_column_int64(m_stmt.get(), column));
        const unsigned char *data = sqlite3_column_text(m_stmt.get(), column);
        return {reinterpret_cast<const char *>(data), sqlite3_column_bytes(m_stmt.get(), column)};
    }
    void rowCells(RowCell *out, bool numberText) override
    {
        sqlite3_stmt *stmt = m_stmt.get();
        const int columns = columnCount();
        for (int c = 0; c < columns; ++c) {
            // One call reaches the cell; the value's own calls then skip the
            // statement's checks that each sqlite3_column_* repeats. The
            // connection has no mutex, so its values may be read so.
            sqlite3_value *value = sqlite3_column_value(stmt, c);
            RowCell &cell = out[c];
            cell.text = {};
            switch (sqlite3_value_type(value)) {
            case SQLITE_NULL:
                cell.kind = RowCell::Null;
                continue;
            case SQLITE_INTEGER:
                cell.kind = RowCell::Number;
                if (numberText)
                    cell.text = integerText(c, sqlite3_value_int64(value));
                continue;
            case SQLITE_FLOAT:
                cell.kind = RowCell::Number;
                if (!numberText)
                    continue;
                break;
            case SQLITE_BLOB:
                cell.kind = RowCell::Text;
                cell.text = blobText(c);
                continue;
            default:
                cell.kind = RowCell::Text;
                break;
            }
            const unsigned char *data = sqlite3_value_text(value);
            cell.text = {reinterpret_cast<const char *>(data), sqlite3_value_bytes(value)};
        }
    }
    bool isBinaryColumn(int column) const override
    {
        if (std::size_t(column) < m_sawBlob.size() && m_sawBlob[std::size_t(column)])
            return true;
        // A column declared a blob is binary even while it holds only NULLs.
        const char *declared = sqlite3_column_decltype(m_stmt.get(), column);
        return declared && QByteArray(declared).toUpper().contains("BLOB");
    }

private:
    // A cell's type, asked once per row: a million rows make every call count.
    int type(int column) const
    {
        int &t = m_types[std::size_t(column)];
        if (t < 0)
            t = sqlite3_column_type(m_stmt.get(), column);
        return t;
    }

    // The text SQLite would give, written here: its own conversion costs a
    // call chain, a strlen and a change of the value per cell.
    QByteArrayView integerText(int column, sqlite3_int64 value)
    {
        if (m_numbers.size() < std::size_t(columnCount()))
            m_numbers.resize(std::size_t(columnCount()));
        char *const end = m_numbers[std::size_t(column)].data() + IntegerDigits;
        char *p = end;
        // Negated as unsigned, so that the smallest int64 has a positive twin.
        std::uint64_t magnitude = value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
        do {
            *--p = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        if (value < 0)
            *--p = '-';
        return {p, end - p};
    }

    // Bytes never reach the rows raw: they would not be text.
    QByteArrayView blobText(int column)
    {
        if (m_hex.size() < std::size_t(columnCount())) {
            m_hex.resize(std::size_t(columnCount()));
            m_sawBlob.resize(std::size_t(columnCount()));
        }
        m_sawBlob[std::size_t(column)] = true;
        const void *data = sqlite3_column_blob(m_stmt.get(), column);
        const int size = sqlite3_column_bytes(m_stmt.get(), column);
        return binaryCellText({static_cast<const char *>(data), size}, m_hex[std::size_t(column)]);
    }

    Statement m_stmt;
    mutable std::vector<int> m_types;
    static constexpr std::size_t IntegerDigits = 20;  // "-9223372036854775808"
    std::vector<std::array<char, IntegerDigits>> m_numbers;  // one per column, like m_hex
    std::vector<QByteArray> m_hex;  // one per column: a row's views all live until next()
    std::vector<bool> m_sawBlob;
};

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
}

SqliteConnection::~SqliteConnection()
{
    sqlite3_close_v2(m_db);
}

std::unique_ptr<Cursor> SqliteConnection::query(const QString &sql, const QVariantList &params)
{
    return std::make_unique<SqliteCursor>(m_db, sql, params);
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

#pragma once

#include "platform/db/celltest.h"
#include "platform/db/cursor.h"
#include "platform/db/dberror.h"
#include "platform/db/dbkind.h"
#include "platform/db/recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

namespace tw::db {

// A parameter of a stored procedure as the server reports it.
struct ProcedureParameter {
    enum class Direction { In, Out, InOut, ReturnValue };
    QString name;       // as the server spells it, e.g. "@Alias" or "p_alias"
    Direction direction = Direction::In;
    QString typeName;   // the server's type name, e.g. "varchar"
    int sqlType = 0;    // ODBC SQL type code
    int size = 0;       // column size or character length
    int decimalDigits = 0;
};

struct ProcedureResult {
    // Output values by parameter position; a null QVariant stands for NULL.
    QVariantList outputs;
    int resultSets = 0;  // how many row sets the procedure itself returned
    // The first of them read whole, when the caller asked for it and there
    // was one; the others are passed over.
    std::shared_ptr<RowStore> firstRows;
};

// The outcome of a text command: the first result is either a row set
// (rows is set) or none, in which case recordsAffected counts the rows changed.
struct CommandResult {
    std::unique_ptr<Cursor> rows;
    qint64 recordsAffected = -1;
};

// The first result of a text that may hold several statements: a row set
// read whole (rows is set), or else the records the first statement changed
// as the server counts them.
struct BatchResult {
    std::shared_ptr<RowStore> rows;
    qint64 recordsAffected = -1;
};

// One open session with a database. All failures throw DbError.
// Values always travel as bound parameters: a null QVariant binds NULL.
class Connection {
public:
    virtual ~Connection() = default;

    virtual DbKind kind() const = 0;

    // The connection's database as named when it was opened ("ZorvaDb").
    virtual QString databaseName() const = 0;

    virtual std::unique_ptr<Cursor> query(const QString &sql, const QVariantList &params = {}) = 0;
    virtual CommandResult execute(const QString &sql, const QVariantList &params = {}) = 0;

    // The rows of a query, as query() gives them, except that cells failing
    // `test` may read as NULL: a reader that keeps only the cells passing a
    // test (a search) lets an engine that can test them where it steps the
    // rows do so. The reader still tests the cells it is given. `test` must
    // outlive the cursor. By default every cell comes.
    virtual std::unique_ptr<Cursor> queryTested(const QString &sql, const CellTest &test)
    {
        Q_UNUSED(test);
        return query(sql);
    }

    // Runs a text as typed, which may hold several statements, and returns
    // its first result only. The statements after the first one run too,
    // once the first result has been read, their results passed over; a
    // failure of any of them throws. `progress` is RecordSet's: returning
    // false stops the read, which then throws errc::Cancelled. This default
    // knows one statement only.
    virtual BatchResult executeBatch(const QString &sql, const RecordSet::Progress &progress = {})
    {
        CommandResult first = execute(sql);
        BatchResult result;
        result.recordsAffected = first.recordsAffected;
        if (first.rows) {
            bool cancelled = false;
            result.rows = readAll(*first.rows, progress, &cancelled);
            if (cancelled)
                throw cancelledError();
        }
        return result;
    }

    // The primary-key columns of a base table, in the table's column order.
    virtual QStringList primaryKeyColumns(const QString &table) = 0;

    // Stored procedures: the parameter list the server reports, and a call
    // with values in that order (output slots may hold anything; those of
    // input/output parameters are their starting values). `keepFirstRows`
    // asks for the procedure's first row set in ProcedureResult::firstRows.
    virtual std::vector<ProcedureParameter> procedureParameters(const QString &procedure) = 0;
    virtual ProcedureResult callProcedure(const QString &procedure, const QVariantList &values,
                                          bool keepFirstRows = false) = 0;

    // Stops the statement running now on this connection, on the server too,
    // so that a long sort ends before its first row. Safe from any thread
    // while another one is inside query(), execute() or Cursor::next(); the
    // call stopped throws errc::Cancelled. Does nothing when no statement runs.
    virtual void cancel() {}
};

}  // namespace tw::db

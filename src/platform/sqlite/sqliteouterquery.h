#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

// What the reads that run a function of ours on each row of a query share:
// the query stands inside an outer one that passes the function the cells.
namespace tw::db::sqlite {

struct OuterColumns {
    QStringList names;
    std::vector<bool> declaredBinary;
};

// The query's columns as an outer query names them; std::nullopt when it
// cannot tell them apart (a name repeated, ignoring case, or empty) or the
// query has none.
std::optional<OuterColumns> outerColumns(sqlite3 *db, const QString &sql);

// Arguments naming the columns [first, first + count) for a call.
QString columnArguments(const QStringList &names, int first, int count);

// An outer query that runs `calls` on every row `sql` gives, and on no
// other, and gives the rows where they are true.
QString callingEachRow(sqlite3 *db, const QString &sql, const QString &calls);

// The state a read bound for its function as a pointer of `type`; kept
// with the call for the rows after the first, whose bound value's type
// name would otherwise be compared on every row. Null for any other value.
void *boundState(sqlite3_context *context, sqlite3_value *bound, const char *type);

}  // namespace tw::db::sqlite

#include "platform/sqlite/sqliteouterquery.h"

#include "platform/db/dialect.h"
#include "platform/sqlite/sqlitecursor.h"
#include "platform/sqlite/sqlitestatement.h"

#include <QSet>

namespace tw::db::sqlite {

namespace {

// Whether a query reads one table's rows and gives each of them, all its
// columns as they are: its program does nothing else. Anything not known
// to keep every row counts as a filter.
bool keepsEveryRow(sqlite3 *db, const QString &sql)
{
    static const QSet<QByteArray> plainScan{"Init",      "Transaction", "Goto", "OpenRead", "Rewind", "Column",
                                            "Rowid",     "RealAffinity", "ResultRow", "Next", "Halt"};
    try {
        Statement program(db, u"EXPLAIN " + sql + u'\n', {});
        int tables = 0;
        while (program.step()) {
            const QByteArray opcode(reinterpret_cast<const char *>(sqlite3_column_text(program.get(), 1)));
            if (!plainScan.contains(opcode) || (opcode == "OpenRead" && ++tables > 1))
                return false;
        }
        return tables == 1;
    } catch (const DbError &) {
        return false;
    }
}

}  // namespace

std::optional<OuterColumns> outerColumns(sqlite3 *db, const QString &sql)
{
    OuterColumns columns;
    const Statement plain(db, sql, {});
    const int count = sqlite3_column_count(plain.get());
    QSet<QString> seen;
    for (int c = 0; c < count; ++c) {
        const QString name = QString::fromUtf8(sqlite3_column_name(plain.get(), c));
        // The engine takes names without regard to case.
        const QString key = name.toLower();
        if (name.isEmpty() || seen.contains(key))
            return std::nullopt;
        seen.insert(key);
        columns.names << name;
        columns.declaredBinary.push_back(declaredBinary(sqlite3_column_decltype(plain.get(), c)));
    }
    if (columns.names.isEmpty())
        return std::nullopt;
    return columns;
}

QString columnArguments(const QStringList &names, int first, int count)
{
    QString arguments;
    for (int c = first; c < std::min<int>(int(names.size()), first + count); ++c)
        arguments += u", " + quoteIdentifier(DbKind::Sqlite, names.at(c));
    return arguments;
}

QString callingEachRow(sqlite3 *db, const QString &sql, const QString &calls)
{
    // The line breaks end a comment the query may close with.
    return keepsEveryRow(db, sql)
               // Merged with the query, the calls see each row's cells where
               // the engine holds them, and the engine stops only at rows
               // where they are true.
               ? QString(u"SELECT 1 FROM (" + sql + u"\n) WHERE " + calls)
               // Merged, the engine could call them on a row before the
               // query's own conditions drop the row: the calls become the
               // only column of the query merged with the one given, which
               // its LIMIT keeps apart from the outer one. That costs a
               // hand-over a row, still in the engine's loop.
               : QString(u"SELECT 1 FROM (SELECT " + calls + u" AS passed FROM (" + sql + u"\n) LIMIT -1) WHERE passed");
}

void *boundState(sqlite3_context *context, sqlite3_value *bound, const char *type)
{
    if (void *state = sqlite3_get_auxdata(context, 0))
        return state;
    void *state = sqlite3_value_pointer(bound, type);
    if (state)
        sqlite3_set_auxdata(context, 0, state, nullptr);
    return state;
}

}  // namespace tw::db::sqlite

#include "platform/sqlite/sqlitetestedcursor.h"

#include "platform/db/dialect.h"
#include "platform/sqlite/sqlitecursor.h"
#include "platform/sqlite/sqlitestatement.h"

#include <QSet>
#include <exception>
#include <vector>

namespace tw::db::sqlite {

namespace {

constexpr char FunctionName[] = "tw_testcells";
// Names the pointer a read binds, so that no other value reaches the function as one.
constexpr char RowPointerType[] = "tw::db::sqlite::TestedRow";
// A call takes at most this many cells: builds of the engine allow 127 arguments.
constexpr int CellsPerCall = 100;

// The current row's cells that passed, filled by the function during a step.
struct TestedRow {
    const CellTest *test = nullptr;
    bool numbers = false;
    std::vector<Cursor::RowCell> cells;  // Null but for those that passed
    std::vector<QByteArray> texts;       // a passing cell's own copy: the engine's values change after the call
    std::vector<int> passed;             // the columns to clear before the next row
    std::vector<bool> sawBlob;
    qint64 tested = 0;                   // rows whose cells were tested
    IntegerBuffer number;
    QByteArray hex;

    void keep(int column, Cursor::RowCell::Kind kind, QByteArrayView text)
    {
        QByteArray &copy = texts[std::size_t(column)];
        copy.resize(0);  // keeps the capacity for the next row
        copy.append(text);
        cells[std::size_t(column)] = {kind, QByteArrayView(copy)};
        passed.push_back(column);
    }
    void clear()
    {
        for (const int column : passed)
            cells[std::size_t(column)] = {};
        passed.clear();
    }
};

QByteArrayView valueText(sqlite3_value *value)
{
    const unsigned char *data = sqlite3_value_text(value);
    return {reinterpret_cast<const char *>(data), sqlite3_value_bytes(value)};
}

// A text value's bytes where the engine holds them: asked for text, it
// would first copy them to end them with a zero. The database's text is
// UTF-8 (testedQuery checks).
QByteArrayView storedText(sqlite3_value *value)
{
    const void *data = sqlite3_value_blob(value);
    return {static_cast<const char *>(data), sqlite3_value_bytes(value)};
}

// The row a read bound, kept with the call for the rows after the first:
// the bound value's type name would otherwise be compared on every row.
TestedRow *boundRow(sqlite3_context *context, sqlite3_value *bound)
{
    if (auto *row = static_cast<TestedRow *>(sqlite3_get_auxdata(context, 0)))
        return row;
    auto *row = static_cast<TestedRow *>(sqlite3_value_pointer(bound, RowPointerType));
    if (row)
        sqlite3_set_auxdata(context, 0, row, nullptr);
    return row;
}

// Tests `count` cells from column `first` on; whether any passed.
bool testEach(TestedRow &row, int first, int count, sqlite3_value **cells)
{
    bool any = false;
    for (int i = 0; i < count; ++i) {
        sqlite3_value *value = cells[i];
        const int column = first + i;
        QByteArrayView text;
        Cursor::RowCell::Kind kind = Cursor::RowCell::Text;
        switch (sqlite3_value_type(value)) {
        case SQLITE_NULL:
            continue;
        case SQLITE_INTEGER:
            if (!row.numbers)
                continue;
            kind = Cursor::RowCell::Number;
            text = integerText(sqlite3_value_int64(value), row.number);
            break;
        case SQLITE_FLOAT:
            if (!row.numbers)
                continue;
            kind = Cursor::RowCell::Number;
            text = valueText(value);
            break;
        case SQLITE_BLOB:
            row.sawBlob[std::size_t(column)] = true;
            text = binaryCellText({static_cast<const char *>(sqlite3_value_blob(value)), sqlite3_value_bytes(value)},
                                  row.hex);
            break;
        default:
            text = storedText(value);
            break;
        }
        if (row.test->passes(text)) {
            row.keep(column, kind, text);
            any = true;
        }
    }
    return any;
}

// tw_testcells(row, first column, cell, cell, ...): tests each cell as
// SqliteCursor would give its text, keeps those that pass in the row, and
// returns whether any did. The call with the first column counts the row.
void testCells(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    TestedRow *row = argc >= 2 ? boundRow(context, argv[0]) : nullptr;
    const int first = row ? sqlite3_value_int(argv[1]) : 0;
    if (!row || first < 0 || std::size_t(first) + std::size_t(argc - 2) > row->cells.size()) {
        sqlite3_result_error(context, "tw_testcells serves the program's own searches only", -1);
        return;
    }
    if (first == 0)
        ++row->tested;
    try {
        sqlite3_result_int(context, testEach(*row, first, argc - 2, argv + 2));
    } catch (const std::bad_alloc &) {
        // Nothing may leave the engine's own frames but a result.
        sqlite3_result_error_nomem(context);
    } catch (...) {
        sqlite3_result_error(context, "tw_testcells could not test a row", -1);
    }
}

// The engine steps only to the rows with a cell that passed, and stays in
// its own loop over the others; the rows between come from here, with every
// cell NULL, so that each row keeps its number.
class TestedCursor : public Cursor {
public:
    TestedCursor(sqlite3 *db, const QString &sql, QStringList names, std::vector<bool> declaredBinary,
                 const CellTest &test)
        : m_stmt(db, sql, {}), m_names(std::move(names)), m_declaredBinary(std::move(declaredBinary))
    {
        const auto columns = std::size_t(m_names.size());
        m_row.test = &test;
        m_row.numbers = test.numbersMayPass();
        m_row.cells.resize(columns);
        m_row.texts.resize(columns);
        m_row.sawBlob.resize(columns);
        m_noCells.resize(columns);
        const int rc = sqlite3_bind_pointer(m_stmt.get(), 1, &m_row, RowPointerType, nullptr);
        if (rc != SQLITE_OK)
            fail(db, rc);
    }

    int columnCount() const override { return int(m_names.size()); }
    QString columnName(int column) const override { return m_names.at(column); }
    bool next() override
    {
        if (atPassingRow()) {
            m_row.clear();
            m_passingRow = 0;
        }
        if (!m_passingRow && !m_stepped) {
            try {
                if (m_stmt.step())
                    m_passingRow = m_row.tested;
                else
                    m_stepped = true;
            } catch (...) {
                // The rows tested before the failure are read all the same.
                m_failure = std::current_exception();
                m_stepped = true;
            }
        }
        if (m_delivered < (m_passingRow ? m_passingRow : m_row.tested)) {
            ++m_delivered;
            return true;
        }
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
        return false;
    }
    bool isNull(int column) const override { return cell(column).kind == RowCell::Null; }
    bool isNumberCell(int column) override { return cell(column).kind == RowCell::Number; }
    QByteArrayView text(int column) override { return cell(column).text; }
    void rowCells(RowCell *out, bool numberText) override
    {
        const std::vector<RowCell> &cells = atPassingRow() ? m_row.cells : m_noCells;
        std::copy(cells.cbegin(), cells.cend(), out);
        if (!numberText && atPassingRow())
            for (const int column : m_row.passed)
                if (out[column].kind == RowCell::Number)
                    out[column].text = {};
    }
    bool isBinaryColumn(int column) const override
    {
        return m_row.sawBlob[std::size_t(column)] || m_declaredBinary[std::size_t(column)];
    }

private:
    bool atPassingRow() const { return m_passingRow && m_delivered == m_passingRow; }
    const RowCell &cell(int column) const
    {
        return (atPassingRow() ? m_row.cells : m_noCells)[std::size_t(column)];
    }

    Statement m_stmt;
    QStringList m_names;
    std::vector<bool> m_declaredBinary;
    TestedRow m_row;  // stays where the statement's bound pointer finds it: the cursor is never moved
    std::vector<RowCell> m_noCells;
    qint64 m_delivered = 0;   // rows next() has stood on
    qint64 m_passingRow = 0;  // the row the engine stopped at, from 1; 0 when it is to step again
    bool m_stepped = false;   // the engine is at the end, or failed
    std::exception_ptr m_failure;
};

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

void addCellTestFunction(sqlite3 *db)
{
    // Direct only: no view or trigger of a database's own can call it.
    sqlite3_create_function_v2(db, FunctionName, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, testCells, nullptr,
                               nullptr, nullptr);
}

std::unique_ptr<Cursor> testedQuery(sqlite3 *db, const QString &sql, const CellTest &test)
{
    {
        // Text is tested as the engine stores it, which must be UTF-8.
        Statement encoding(db, u"pragma encoding"_qs, {});
        if (!encoding.step() || qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(encoding.get(), 0)), "UTF-8"))
            return nullptr;
    }
    QStringList names;
    std::vector<bool> binary;
    {
        const Statement plain(db, sql, {});
        const int columns = sqlite3_column_count(plain.get());
        QSet<QString> seen;
        for (int c = 0; c < columns; ++c) {
            const QString name = QString::fromUtf8(sqlite3_column_name(plain.get(), c));
            // The outer query names the columns; the engine takes names without regard to case.
            const QString key = name.toLower();
            if (name.isEmpty() || seen.contains(key))
                return nullptr;
            seen.insert(key);
            names << name;
            binary.push_back(declaredBinary(sqlite3_column_decltype(plain.get(), c)));
        }
    }
    if (names.isEmpty())
        return nullptr;
    QString calls;
    for (int first = 0; first < names.size(); first += CellsPerCall) {
        // "|" runs every call, where "or" would stop at the first that passes.
        calls += (first ? u" | "_qs : QString()) + QLatin1StringView(FunctionName) + u"(?1, " + QString::number(first);
        for (int c = first; c < std::min<int>(names.size(), first + CellsPerCall); ++c)
            calls += u", " + quoteIdentifier(DbKind::Sqlite, names.at(c));
        calls += u')';
    }
    // The line breaks end a comment the query may close with.
    const QString tested =
        keepsEveryRow(db, sql)
            // Merged with the query, the calls test each row's cells where
            // the engine holds them, and the engine stops only at rows with
            // a cell that passed.
            ? QString(u"SELECT 1 FROM (" + sql + u"\n) WHERE " + calls)
            // Merged, the engine could test a row's cells before the query's
            // own conditions drop the row, and the rows would lose their
            // numbers: the calls become the only column of the query merged
            // with the one given, which its LIMIT keeps apart from the outer
            // one. That costs a hand-over a row, still in the engine's loop.
            : QString(u"SELECT 1 FROM (SELECT " + calls + u" AS passed FROM (" + sql + u"\n) LIMIT -1) WHERE passed");
    try {
        return std::make_unique<TestedCursor>(db, tested, std::move(names), std::move(binary), test);
    } catch (const DbError &) {
        // A query that cannot stand within another (one ending in a
        // semicolon, say) is read plainly, and fails there if it must.
        return nullptr;
    }
}

}  // namespace tw::db::sqlite

#include "platform/sqlite/sqlitetestedcursor.h"

#include "platform/db/dialect.h"
#include "platform/sqlite/sqlitecursor.h"
#include "platform/sqlite/sqliteouterquery.h"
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

// A text value's bytes where the engine holds them: asked for text, it
// would first copy them to end them with a zero. The database's text is
// UTF-8 (testedQuery checks).
QByteArrayView storedText(sqlite3_value *value)
{
    const void *data = sqlite3_value_blob(value);
    return {static_cast<const char *>(data), sqlite3_value_bytes(value)};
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
    TestedRow *row = argc >= 2 ? static_cast<TestedRow *>(boundState(context, argv[0], RowPointerType)) : nullptr;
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
    std::optional<OuterColumns> columns = outerColumns(db, sql);
    if (!columns)
        return nullptr;
    const QStringList &names = columns->names;
    QString calls;
    for (int first = 0; first < names.size(); first += CellsPerCall) {
        // "|" runs every call, where "or" would stop at the first that passes.
        calls += (first ? u" | "_qs : QString()) + QLatin1StringView(FunctionName) + u"(?1, " + QString::number(first)
                 + columnArguments(names, first, CellsPerCall) + u')';
    }
    const QString tested = callingEachRow(db, sql, calls);
    try {
        return std::make_unique<TestedCursor>(db, tested, std::move(columns->names),
                                              std::move(columns->declaredBinary), test);
    } catch (const DbError &) {
        // A query that cannot stand within another (one ending in a
        // semicolon, say) is read plainly, and fails there if it must.
        return nullptr;
    }
}

}  // namespace tw::db::sqlite

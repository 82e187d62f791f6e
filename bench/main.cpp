// tramwick-bench: the pieces bench/run times, each in a process of its own
// so that peak memory belongs to one load.
#include "completion.h"
#include "explorers.h"
#include "procedures.h"
#include "stall.h"

#include "browser/csvexport.h"
#include "browser/rowstorecells.h"
#include "browser/servercontext.h"
#include "gui/widgets/grid/gridmodel.h"
#include "objects/jumptarget.h"
#include "objects/objectdescription.h"
#include "platform/connectionresolver.h"
#include "platform/db/queryrunner.h"
#include "query/queryexecution.h"
#include "platform/db/recordset.h"
#include "platform/db/rowstore.h"
#include "platform/error.h"
#include "platform/grid/gridcells.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

// Goes to standard error with exit status 2 when run() matches no command. A command added there
// needs its line here too.
constexpr const char *Usage =
    "usage: tramwick-bench sql\n"
    "       tramwick-bench load SAMPLE-DIR [--empty]\n"
    "       tramwick-bench query SAMPLE-DIR\n"
    "       tramwick-bench export|export-store SAMPLE-DIR CSV-FILE\n"
    "       tramwick-bench odbc CONNECTION-STRING\n"
    "       tramwick-bench floor SAMPLE-DIR\n"
    "       tramwick-bench lookup SAMPLE-DIR [COUNT]\n"
    "       tramwick-bench stall SAMPLE-DIR\n"
    "       tramwick-bench completion SAMPLE-DIR\n"
    "       tramwick-bench completion-odbc CONNECTION-STRING\n"
    "       tramwick-bench procs CONNECTION-STRING\n"
    "       tramwick-bench registry STORE-FILE\n"
    "       tramwick-bench config SAMPLE-DIR\n"
    "       tramwick-bench config-odbc CONNECTION-STRING\n"
    "\n"
    "  sql     print the statement every load runs\n"
    "  load    load CallDetailRecord from SAMPLE-DIR/ZorvaDb.sqlite into a grid model;\n"
    "          --empty runs the same statement so that it returns no rows\n"
    "  floor   step the same statement and reach each cell with SQLite's own calls, keeping\n"
    "          nothing: the least any load of it can take\n"
    "  query   run the same statement as the query builder's Execute does, into a grid model\n"
    "  export  load it, then write it as CSV through the grid export (over the model)\n"
    "  export-store  the same, reading the stored rows directly\n"
    "  odbc    load it through ODBC from the server the string reaches\n"
    "  lookup  describe COUNT (default 2000) referenced call handlers and subscribers the\n"
    "          way the tooltip does, and print 'median_us' and 'p99_us'\n"
    "  stall   read it on the query runner's worker and show it in a grid view, as the\n"
    "          window does, and print 'stall_ms': the longest the window's thread stood still,\n"
    "          and 'shown_ms': how long after the read the grid knew every row; then shows the\n"
    "          76-row Handler table in its place and prints the resident sizes before, loaded\n"
    "          and after ('rss_before_kb', 'rss_loaded_kb', 'rss_after_small_kb')\n"
    "  completion  build the query editor's table and column lists from ZorvaDb, as the\n"
    "          query builder does when it opens, and print 'seconds', 'tables', 'columns'\n"
    "  completion-odbc  the same through ODBC from the server the string reaches\n"
    "  procs   read the product's stored procedures with their sources and parameters as the\n"
    "          stored procedure browser does when it opens, and print 'seconds', 'procedures'\n"
    "  registry  open the registry explorer on the registry store STORE-FILE: the tree, then\n"
    "          every key's values; prints 'seconds', 'keys', 'values'\n"
    "  config  open the configuration explorer on ZorvaDb: one read of vw_Configuration, then\n"
    "          the tree; prints 'seconds', 'nodes'\n"
    "  config-odbc  the same through ODBC from the server the string reaches\n"
    "\n"
    "Prints 'seconds S', 'rows N' and 'peak_kb K' (the process's peak resident size).\n";

const QString Table = QStringLiteral("CallDetailRecord");
// The names are joined into the statement as they stand, without quoting, so each must be a plain
// SQL identifier.
const QStringList Columns = {u"CallDetailRecordID"_qs, u"StartTime"_qs,     u"DurationSeconds"_qs,
                             u"CallingNumber"_qs,      u"CalledNumber"_qs,  u"PortNumber"_qs,
                             u"Disposition"_qs,        u"TransferTargetObjectID"_qs};
// Names no server: the commands that use this string also give the resolver a sample folder.
const QString SampleConnection = QStringLiteral("Driver={SQL Server};server=;database=ZorvaDb");

// Yields "SELECT CallDetailRecordID, StartTime, ... FROM CallDetailRecord". It ends at the table
// name, with no WHERE or ORDER BY, because 'load --empty' appends its own WHERE clause to it.
QString selectAll()
{
    return u"SELECT "_qs + Columns.join(u", "_qs) + u" FROM "_qs + Table;
}

// Reads the peak resident size that Linux keeps for the process, in kB, or -1 where the file or
// its VmHWM line is absent. The peak never falls by itself, so it covers everything the process
// did before the call, not only the timed part.
long peakKb()
{
    // procfs files report no size, so they are read whole rather than line by line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmHWM:   51200 kB" loses its six-character label, then its padding, and the
    // first word left, "51200", is the number.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// The grid as the window's export reads it, without the window: row 0 is the
// header, column 0 the row headers, the rest comes from the model.
class ModelCells : public tw::GridCells {
public:
    // Keeps only a reference, so the model must outlive this object.
    explicit ModelCells(const tw::GridModel &model) : m_model(model) {}
    int rows() const override { return m_model.dataRowCount() + 1; }
    int cols() const override { return m_model.columnCount() + 1; }
    // Shifts grid positions by one to reach the model: (0, 0) is the empty corner, (0, 3) the
    // header of model column 2, (5, 0) the row header of model row 4, and (5, 3) the cell at model
    // row 4, column 2.
    QString textMatrix(int row, int col) const override
    {
        if (col == 0)
            return row == 0 ? QString() : m_model.rowHeaderText(row - 1);
        return row == 0 ? m_model.headerText(col - 1) : m_model.cellText(row - 1, col - 1);
    }
    // There is no window in which rows could be hidden, so each row that exists counts as visible,
    // the header included.
    bool rowIsVisible(int row) const override { return row >= 0 && row < rows(); }
    // Data cells are appended by the model itself, with the same shift by one as textMatrix; only
    // header texts go through a QString here. Both paths must give the same text for a cell, or
    // the output would depend on which one the export calls.
    void appendUtf8(int row, int col, QByteArray &out) const override
    {
        if (row == 0 || col == 0)
            out += textMatrix(row, col).toUtf8();
        else
            m_model.appendUtf8(row - 1, col - 1, out);
    }

private:
    const tw::GridModel &m_model;
};

struct Loaded {
    // Shared, so the rows outlive the record set that load() opens and drops; 'export-store' reads
    // them from here after load() has returned.
    std::shared_ptr<const tw::db::RowStore> rows;
    double seconds = 0;
};

// What the table view does: open the record set, bind its rows to the model.
Loaded load(const tw::db::ConnectionResolver::Options &options, const QString &connection, const QString &sql,
            tw::GridModel &model)
{
    // Made before the clock starts, so the time covers opening the record set and binding its
    // rows, but not building the resolver.
    tw::db::ConnectionResolver resolver(options);
    QElapsedTimer timer;
    timer.start();
    tw::db::RecordSet records;
    records.open(resolver, sql, connection);
    model.bind(records.rows());
    // Members in braces are evaluated from left to right, so the clock is read last, after the
    // bind and after the rows were fetched for the result.
    Loaded loaded{records.rows(), double(timer.nsecsElapsed()) / 1e9};
    return loaded;
}

// Lookups report failures through dialogs; here they go to stderr.
class StderrDialogs : public tw::Dialogs {
public:
    void message(const QString &text, const QString &) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void warning(const QString &text, const QString &title) override { message(text, title); }
    // Questions are declined without being printed, so a lookup that asks something cannot hold up
    // the run.
    bool askYesNo(const QString &, const QString &) override { return false; }
    bool askOkCancel(const QString &, const QString &) override { return false; }
    std::optional<QString> inputBox(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> chooseSaveFile(const tw::FileRequest &) override { return {}; }
    std::optional<QString> chooseOpenFile(const tw::FileRequest &) override { return {}; }
};

// The tooltip's lookup, timed one by one over the sample's references.
int timeLookups(const QString &sampleDir, int count)
{
    tw::db::ConnectionResolver resolver({sampleDir, {}, 1434});
    tw::ServerContext context;
    context.connectionString = SampleConnection;
    context.productVersion.major = 4;
    StderrDialogs dialogs;
    tw::ObjectLookup lookup(context, resolver, dialogs);

    std::vector<std::pair<QString, QString>> references;  // kind, identifier
    tw::db::RecordSet ids;
    ids.open(resolver, u"SELECT CallHandlerObjectID, SubscriberObjectID FROM Subscriber"_qs, SampleConnection);
    // Each subscriber row adds two references, its call handler and then itself, so the two kinds
    // alternate in the timed loop. An identifier without a value goes in as an empty string and is
    // looked up like the others.
    for (ids.moveFirst(); !ids.eof(); ids.moveNext()) {
        references.emplace_back(u"CallHandler"_qs, ids.value(u"CallHandlerObjectID"_qs).value_or(QString()));
        references.emplace_back(u"Subscriber"_qs, ids.value(u"SubscriberObjectID"_qs).value_or(QString()));
    }
    // With no references, the remainder in the loop below would divide by zero.
    if (references.empty())
        return 1;
    std::vector<double> micros;
    micros.reserve(std::size_t(count));
    QElapsedTimer timer;
    for (int i = 0; i < count; ++i) {
        // Starts over when the references run out: three subscribers give six references, so
        // lookup 6 asks for the first one again.
        const auto &[kind, id] = references[std::size_t(i) % references.size()];
        tw::JumpTarget target;
        // Restarted for each lookup, so picking the reference, making the empty target and storing
        // the sample stay outside the figure.
        timer.start();
        lookup.objectIdData(kind, id, -1, target);
        micros.push_back(double(timer.nsecsElapsed()) / 1e3);
    }
    std::sort(micros.begin(), micros.end());
    // Picks two samples by position from the sorted list: of 2000, the median is the one at index
    // 1000 and the 99th percentile the one at index 1980.
    std::printf("lookups %d\nmedian_us %.1f\np99_us %.1f\n", count, micros[micros.size() / 2],
                micros[std::min(micros.size() - 1, micros.size() * 99 / 100)]);
    return 0;
}

// The peak is read when this prints, after the work, so for the exports it includes the load that
// came before the timed save.
void report(double seconds, qsizetype rows)
{
    std::printf("seconds %.4f\nrows %lld\npeak_kb %ld\n", seconds, static_cast<long long>(rows), peakKb());
}

// The floor under a load: the database opened, the statement stepped to its
// end and each cell reached with SQLite's fewest calls, as any reader of the
// rows must; nothing converted or kept.
int timeFloor(const QString &sampleDir)
{
    // Started before the database is opened and read after it is closed, so both count in the
    // floor.
    QElapsedTimer timer;
    timer.start();
    sqlite3 *db = nullptr;
    const QByteArray file = QFile::encodeName(QDir(sampleDir).filePath(u"ZorvaDb.sqlite"_qs));
    const QByteArray sql = selectAll().toUtf8();
    sqlite3_stmt *statement = nullptr;
    // The statement is prepared only if the open succeeded. SQLite usually hands back a connection
    // even when the open fails, which is where the error text comes from; a null one means it
    // could not allocate it. Closing is needed in both cases, and does nothing for null.
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "tramwick-bench: %s\n", db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return 1;
    }
    qsizetype rows = 0;
    std::uint64_t bytes = 0;  // what the cells hold, so that no read is idle
    const int columns = sqlite3_column_count(statement);
    int rc = SQLITE_ROW;
    // The last result is kept in rc, because the loop ends both at the end of the rows and on an
    // error, and the check after the cleanup must tell them apart.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            sqlite3_value *value = sqlite3_column_value(statement, c);
            // Each type is read with its own call, so SQLite has nothing to convert. Null adds 0,
            // a non-zero number 1, and a text or blob 1 plus its length: a ten-byte text adds 11.
            switch (sqlite3_value_type(value)) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER:
                bytes += std::uint64_t(sqlite3_value_int64(value) != 0);
                break;
            case SQLITE_FLOAT:
                bytes += std::uint64_t(sqlite3_value_double(value) != 0);
                break;
            case SQLITE_BLOB:
                bytes += std::uint64_t(sqlite3_value_blob(value) != nullptr) + std::uint64_t(sqlite3_value_bytes(value));
                break;
            default:
                bytes += std::uint64_t(sqlite3_value_text(value) != nullptr) + std::uint64_t(sqlite3_value_bytes(value));
                break;
            }
        }
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has an
    // unfinalized statement.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (rc != SQLITE_DONE)
        return 1;
    report(double(timer.nsecsElapsed()) / 1e9, rows);
    std::printf("cell_bytes %llu\n", static_cast<unsigned long long>(bytes));
    return 0;
}

// Picks the command by its name and its exact number of arguments; a known command with one
// argument too many falls through to the usage text like an unknown one. The result is the exit
// status of the process. A tw::Error thrown on the way is left for main() to report.
int run(const QStringList &args)
{
    // value(0) gives an empty string when there are no arguments, which matches no command and so
    // leads to the usage text.
    const QString command = args.value(0);
    if (command == u"sql" && args.size() == 1) {
        std::printf("%s\n", qPrintable(selectAll()));
        return 0;
    }
    // Shared by the commands that load rows into a grid, and made before any of their clocks
    // start.
    tw::GridModel model;
    if (command == u"load" && (args.size() == 2 || (args.size() == 3 && args[2] == u"--empty"))) {
        // The condition is never true, so the statement keeps its columns but returns no rows,
        // leaving the cost of a load without its data.
        const QString sql = args.size() == 3 ? selectAll() + u" WHERE 1 = 0"_qs : selectAll();
        const Loaded loaded = load({args[1], {}, 1434}, SampleConnection, sql, model);
        report(loaded.seconds, model.dataRowCount());
        return 0;
    }
    if (command == u"floor" && args.size() == 2)
        return timeFloor(args[1]);
    if (command == u"query" && args.size() == 2) {
        // The query builder's Execute of the same statement, into the grid's model.
        tw::db::ConnectionResolver resolver({args[1], {}, 1434});
        // The callback writes to locals of this block, and ok is tested straight after the call,
        // so it must have run by the time executeQuery returns; a runner that answered later would
        // break this.
        tw::db::QueryRunner runner(resolver, tw::db::QueryRunner::Mode::Inline);
        QElapsedTimer timer;
        timer.start();
        bool ok = false;
        tw::executeQuery(runner, SampleConnection, selectAll(), [&](tw::QueryExecutionOutcome outcome) {
            // Only an outcome that carries rows counts as success. As ok starts out false, a
            // callback that never ran fails the run too.
            ok = outcome.kind == tw::QueryExecutionOutcome::Kind::Rows;
            if (ok)
                model.bind(outcome.rows);
            else
                std::fprintf(stderr, "tramwick-bench: %s\n", qPrintable(outcome.message));
        });
        if (!ok)
            return 1;
        report(double(timer.nsecsElapsed()) / 1e9, model.dataRowCount());
        return 0;
    }
    if ((command == u"export" || command == u"export-store") && args.size() == 3) {
        // The load's own time is not printed: a second clock, started below, times only the
        // writing of the file.
        const Loaded loaded = load({args[1], {}, 1434}, SampleConnection, selectAll(), model);
        const ModelCells throughModel(model);
        const tw::RowStoreCells throughStore(loaded.rows);
        // The two adapters are unrelated types, so one side is cast to their common base to let
        // the conditional bind either. Both exist in either case, but only the chosen one is
        // handed to the export.
        const tw::GridCells &grid = command == u"export" ? static_cast<const tw::GridCells &>(throughModel)
                                                         : throughStore;
        QElapsedTimer timer;
        timer.start();
        tw::csv::saveGrid(grid, tw::csv::Rows::All, args[2]);
        // The grid counts its header as a row, so 1001 grid rows are reported as 1000.
        report(double(timer.nsecsElapsed()) / 1e9, grid.rows() - 1);
        return 0;
    }
    if (command == u"lookup" && (args.size() == 2 || args.size() == 3))
        return timeLookups(args[1], args.size() == 3 ? args[2].toInt() : 2000);
    if (command == u"stall" && args.size() == 2)
        return bench::measureStall(args[1], selectAll(), u"SELECT * FROM Handler"_qs, SampleConnection);
    if (command == u"completion" && args.size() == 2)
        return bench::timeCompletion(args[1], SampleConnection);
    // The empty folder leaves the connection string alone to say which server is reached.
    if (command == u"completion-odbc" && args.size() == 2)
        return bench::timeCompletion({}, args[1]);
    if (command == u"procs" && args.size() == 2)
        return bench::timeProcedures(args[1]);
    if (command == u"registry" && args.size() == 2)
        return bench::timeRegistryExplorer(args[1]);
    if (command == u"config" && args.size() == 2)
        return bench::timeConfigExplorer(args[1], SampleConnection);
    if (command == u"config-odbc" && args.size() == 2)
        return bench::timeConfigExplorer({}, args[1]);
    // Default resolver options, with no sample folder, are the only difference from a plain
    // 'load'.
    if (command == u"odbc" && args.size() == 2) {
        const Loaded loaded = load({}, args[1], selectAll(), model);
        report(loaded.seconds, model.dataRowCount());
        return 0;
    }
    std::fputs(Usage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char *argv[])
{
    // Only 'stall' shows a widget, and so needs a GUI application (offscreen
    // without a display); the other figures keep the plain one they always had.
    const bool widgets = argc > 1 && qstrcmp(argv[1], "stall") == 0;
    // Qt chooses its platform plugin while QApplication is constructed, so the variable must be
    // set before that. A display or a platform the user has set is left to decide: with DISPLAY=:0
    // nothing is changed here.
    if (widgets && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives until main() returns, since arguments() and the widgets and event loop of 'stall' need
    // an application object.
    std::unique_ptr<QCoreApplication> app =
        widgets ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    try {
        // The first argument is the program's name, so mid(1) makes the command args[0] in run().
        return run(QCoreApplication::arguments().mid(1));
    } catch (const tw::Error &e) {
        // A failure thrown from below ends with status 1, the same as a command that reports its
        // own, while 2 is kept for wrong usage.
        std::fprintf(stderr, "tramwick-bench: error %ld: %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
}

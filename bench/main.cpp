// tramwick-bench: the pieces bench/run times, each in a process of its own
// so that peak memory belongs to one load.
#include "browser/csvexport.h"
#include "browser/rowstorecells.h"
#include "platform/db/connectionresolver.h"
#include "platform/db/recordset.h"
#include "platform/db/rowstore.h"
#include "platform/error.h"
#include "platform/grid/gridcells.h"
#include "platform/grid/gridmodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <memory>

namespace {

constexpr const char *Usage =
    "usage: tramwick-bench sql\n"
    "       tramwick-bench load SAMPLE-DIR [--empty]\n"
    "       tramwick-bench export|export-store SAMPLE-DIR CSV-FILE\n"
    "       tramwick-bench odbc CONNECTION-STRING\n"
    "\n"
    "  sql     print the statement every load runs\n"
    "  load    load CallDetailRecord from SAMPLE-DIR/ZorvaDb.sqlite into a grid model;\n"
    "          --empty runs the same statement so that it returns no rows\n"
    "  export  load it, then write it as CSV through the grid export (over the model)\n"
    "  export-store  the same, reading the stored rows directly\n"
    "  odbc    load it through ODBC from the server the string reaches\n"
    "\n"
    "Prints 'seconds S', 'rows N' and 'peak_kb K' (the process's peak resident size).\n";

const QString Table = QStringLiteral("CallDetailRecord");
const QStringList Columns = {u"CallDetailRecordID"_qs, u"StartTime"_qs,     u"DurationSeconds"_qs,
                             u"CallingNumber"_qs,      u"CalledNumber"_qs,  u"PortNumber"_qs,
                             u"Disposition"_qs,        u"TransferTargetObjectID"_qs};
const QString SampleConnection = QStringLiteral("Driver={SQL Server};server=;database=ZorvaDb");

QString selectAll()
{
    return u"SELECT "_qs + Columns.join(u", "_qs) + u" FROM "_qs + Table;
}

long peakKb()
{
    // procfs files report no size, so they are read whole rather than line by line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// The grid as the window's export reads it, without the window: row 0 is the
// header, column 0 the row headers, the rest comes from the model.
class ModelCells : public tw::GridCells {
public:
    explicit ModelCells(const tw::GridModel &model) : m_model(model) {}
    int rows() const override { return m_model.rowCount() + 1; }
    int cols() const override { return m_model.columnCount() + 1; }
    QString textMatrix(int row, int col) const override
    {
        if (col == 0)
            return row == 0 ? QString() : m_model.rowHeaderText(row - 1);
        return row == 0 ? m_model.headerText(col - 1) : m_model.cellText(row - 1, col - 1);
    }
    bool rowIsVisible(int row) const override { return row >= 0 && row < rows(); }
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
    std::shared_ptr<const tw::db::RowStore> rows;
    double seconds = 0;
};

// What the table view does: open the record set, bind its rows to the model.
Loaded load(const tw::db::ConnectionResolver::Options &options, const QString &connection, const QString &sql,
            tw::GridModel &model)
{
    tw::db::ConnectionResolver resolver(options);
    QElapsedTimer timer;
    timer.start();
    tw::db::RecordSet records;
    records.open(resolver, sql, connection);
    model.bind(records.rows());
    Loaded loaded{records.rows(), double(timer.nsecsElapsed()) / 1e9};
    return loaded;
}

void report(double seconds, qsizetype rows)
{
    std::printf("seconds %.4f\nrows %lld\npeak_kb %ld\n", seconds, static_cast<long long>(rows), peakKb());
}

int run(const QStringList &args)
{
    const QString command = args.value(0);
    if (command == u"sql" && args.size() == 1) {
        std::printf("%s\n", qPrintable(selectAll()));
        return 0;
    }
    tw::GridModel model;
    if (command == u"load" && (args.size() == 2 || (args.size() == 3 && args[2] == u"--empty"))) {
        const QString sql = args.size() == 3 ? selectAll() + u" WHERE 1 = 0"_qs : selectAll();
        const Loaded loaded = load({args[1], {}, 1434}, SampleConnection, sql, model);
        report(loaded.seconds, model.rowCount());
        return 0;
    }
    if ((command == u"export" || command == u"export-store") && args.size() == 3) {
        const Loaded loaded = load({args[1], {}, 1434}, SampleConnection, selectAll(), model);
        const ModelCells throughModel(model);
        const tw::RowStoreCells throughStore(loaded.rows);
        const tw::GridCells &grid = command == u"export" ? static_cast<const tw::GridCells &>(throughModel)
                                                         : throughStore;
        QElapsedTimer timer;
        timer.start();
        tw::csv::saveGrid(grid, tw::csv::Rows::All, args[2]);
        report(double(timer.nsecsElapsed()) / 1e9, grid.rows() - 1);
        return 0;
    }
    if (command == u"odbc" && args.size() == 2) {
        const Loaded loaded = load({}, args[1], selectAll(), model);
        report(loaded.seconds, model.rowCount());
        return 0;
    }
    std::fputs(Usage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    try {
        return run(app.arguments().mid(1));
    } catch (const tw::Error &e) {
        std::fprintf(stderr, "tramwick-bench: error %ld: %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
}

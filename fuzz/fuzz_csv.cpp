// CSV export: the grid written and read back with a strict reader of its own
// gives the same cells; a single field, appended alone, reads back as itself.
//
// Input: a flags byte (1: cells handed over as stored bytes rather than as
// text, 2: visible rows only), a byte whose bits say which rows are in the
// window (row r: bit r % 8), then the cells: rows separated by 0x1e, cells by
// 0x1f.

#include "csvreader.h"
#include "fuzzcheck.h"

#include "browser/csvexport.h"
#include "platform/grid/gridcells.h"

#include <QBuffer>

using namespace tw;
using tw::fuzz::shown;

namespace {

// Cells over plain data. With byteCells the grid copies the stored bytes,
// valid UTF-8 or not, as a grid over compact storage does; otherwise it
// answers through text only.
class PlainGrid : public GridCells {
public:
    QList<QList<QByteArray>> cells;
    quint8 visibleMask = 0xff;
    bool byteCells = false;

    int rows() const override { return int(cells.size()); }
    int cols() const override { return cells.isEmpty() ? 0 : int(cells.first().size()); }
    QString textMatrix(int row, int col) const override { return QString::fromUtf8(cells.at(row).at(col)); }
    bool rowIsVisible(int row) const override { return row == 0 || (visibleMask >> (row % 8) & 1); }
    void appendUtf8(int row, int col, QByteArray &out) const override
    {
        if (byteCells)
            out += cells.at(row).at(col);
        else
            GridCells::appendUtf8(row, col, out);
    }

    // What a reader must find in a cell.
    QByteArray expected(int row, int col) const
    {
        return byteCells ? cells.at(row).at(col) : textMatrix(row, col).toUtf8();
    }
};

void checkSingleField(const QByteArray &field)
{
    QByteArray line;
    csv::appendField(field, line);
    if (!csv::needsQuotes(field))
        FUZZ_CHECK(line == field, u"a field without special bytes was changed: "_qs + shown(field));
    const auto read = fuzz::readCsv(line + csv::LineEnd);
    FUZZ_CHECK(read && read->size() == 1 && read->first() == fuzz::CsvRecord{field},
               u"the field "_qs + shown(field) + u" written as "_qs + shown(line) + u" does not read back"_qs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 2, qsizetype(size - 2));
    PlainGrid grid;
    grid.byteCells = data[0] & 1;
    const csv::Rows rows = data[0] & 2 ? csv::Rows::Visible : csv::Rows::All;
    grid.visibleMask = data[1];

    qsizetype columns = 1;
    for (const QByteArray &row : bytes.split('\x1e')) {
        grid.cells << row.split('\x1f');
        columns = std::max(columns, grid.cells.last().size());
    }
    if (grid.cells.size() * columns > 1024)
        return 0;
    for (auto &row : grid.cells)
        row.resize(columns);

    QBuffer device;
    device.open(QIODevice::WriteOnly);
    csv::writeGrid(grid, rows, device);
    const QByteArray written = device.data();

    const auto read = fuzz::readCsv(written);
    FUZZ_CHECK(read.has_value(), u"the export is no strict CSV: "_qs + shown(written));
    qsizetype record = 0;
    for (int r = 0; r < grid.rows(); ++r) {
        if (rows == csv::Rows::Visible && !grid.rowIsVisible(r))
            continue;
        FUZZ_CHECK(record < read->size(), u"row "_qs + QString::number(r) + u" is missing from "_qs + shown(written));
        const fuzz::CsvRecord &fields = read->at(record++);
        FUZZ_CHECK(fields.size() == columns, u"row "_qs + QString::number(r) + u" reads back with "_qs
                                                 + QString::number(fields.size()) + u" fields: "_qs + shown(written));
        for (int c = 0; c < columns; ++c)
            FUZZ_CHECK(fields[c] == grid.expected(r, c), u"cell "_qs + QString::number(r) + u","_qs
                                                             + QString::number(c) + u" reads back as "_qs
                                                             + shown(fields[c]) + u" from "_qs + shown(written));
    }
    FUZZ_CHECK(record == read->size(), u"rows that the grid does not show in "_qs + shown(written));

    for (const auto &row : grid.cells)
        for (const QByteArray &field : row)
            checkSingleField(field);
    return 0;
}

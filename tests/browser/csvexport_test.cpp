// The CSV format: field quoting, line layout, which rows go out, and files
// that a standard CSV reader reads back cell for cell.
#include "browser/csvexport.h"
#include "browser/rowstorecells.h"
#include "csvreadback.h"
#include "platform/db/rowstore.h"
#include "fixtures/printers.h"
#include "fixtures/tablegrid.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;
using tw::test::TableGrid;

namespace {

// One table drives three tests: field by field, through an outside CSV reader, and through compact
// storage. A case added here is checked in all of them.
struct FieldCase {
    const char *name;
    // nullopt stands for NULL. It is expected as the same empty field as an empty string, so the
    // file does not tell the two apart.
    std::optional<QString> cell;
    QByteArray written;  // the field as it appears in the file
};

const std::vector<FieldCase> &fieldCases()
{
    // A comma, a quote, a carriage return or a line feed puts the field in quotes; outer spaces,
    // semicolons, tabs and non-ASCII letters alone do not. Quotes inside are doubled before
    // wrapping, so x"y becomes "x""y" and a single quote becomes four.
    static const std::vector<FieldCase> cases = {
        {"plain", u"jdoe"_qs, "jdoe"},
        {"comma", u"a,b"_qs, "\"a,b\""},
        {"quote inside", u"x\"y"_qs, "\"x\"\"y\""},
        {"quoted word", u"\"x\""_qs, "\"\"\"x\"\"\""},
        {"lone quote", u"\""_qs, "\"\"\"\""},
        {"carriage return", u"a\rb"_qs, "\"a\rb\""},
        {"line feed", u"a\nb"_qs, "\"a\nb\""},
        {"crlf", u"line 1\r\nline 2"_qs, "\"line 1\r\nline 2\""},
        {"comma and quote", u"say \"hi\", then go"_qs, "\"say \"\"hi\"\", then go\""},
        {"empty", u""_qs, ""},
        {"null", std::nullopt, ""},
        {"non-ascii", u"Grüße, Zoë – 東京"_qs, "\"Grüße, Zoë – 東京\""},
        {"non-ascii plain", u"Ångström"_qs, "Ångström"},
        {"outer spaces", u"  padded  "_qs, "  padded  "},
        {"semicolon and tab", u"a;b\tc"_qs, "a;b\tc"},
    };
    return cases;
}

QByteArray written(const GridCells &grid, csv::Rows rows)
{
    // Declared before the buffer, which holds a pointer to it and so has to be destroyed first.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    csv::writeGrid(grid, rows, buffer);
    return bytes;
}

// Header row plus one data row per case, the case's cell between two plain
// neighbours so that a field bleeding into the next one shows.
TableGrid gridOfCases()
{
    TableGrid grid;
    grid.cells.append({QString(), u"Before"_qs, u"Value"_qs, u"After"_qs});
    // The case name goes into the cell before the value, so a broken row can be recognised. Case i
    // lands in grid row i + 1, below the header.
    for (const FieldCase &c : fieldCases())
        grid.cells.append({QString(), QString::fromLatin1(c.name), c.cell, u"end"_qs});
    return grid;
}

}  // namespace

TEST(CsvField, EachCaseIsWrittenAsExpected)
{
    for (const FieldCase &c : fieldCases()) {
        SCOPED_TRACE(c.name);
        // The output starts non-empty to show that the field is appended and what is already there
        // stays.
        QByteArray out = "x,";
        csv::appendField(c.cell.value_or(QString()).toUtf8(), out);
        EXPECT_EQ(out, "x," + c.written);
        // Expected bytes that begin with a quote mean a quoted field: text that itself begins with
        // a quote has to be quoted too, so no unquoted field can start that way.
        EXPECT_EQ(csv::needsQuotes(c.cell.value_or(QString()).toUtf8()), c.written.startsWith('"'));
    }
}

TEST(CsvGrid, LinesHoldEveryColumnWithCrLfAndNoByteOrderMark)
{
    TableGrid grid;
    grid.cells = {{QString(), u"Alias"_qs, u"Name"_qs},
                  {QString(), u"jdoe"_qs, std::nullopt},
                  {u"*"_qs, QString(), u"Zoë"_qs}};
    // A NULL in the last column still leaves its comma, so each line has two. The first byte is
    // the comma after the empty corner cell, which leaves no room for a byte order mark.
    EXPECT_EQ(written(grid, csv::Rows::All), QByteArray(",Alias,Name\r\n,jdoe,\r\n*,,Zo\xc3\xab\r\n"));
}

TEST(CsvGrid, AStandardReaderGetsBackEveryCell)
{
    const TableGrid grid = gridOfCases();
    QTemporaryDir dir;
    const QString file = dir.filePath(u"cases.csv"_qs);
    csv::saveGrid(grid, csv::Rows::All, file);

    const QList<QStringList> records = test::readCsvWithSqlite(file, grid.cols());
    // Stops here on a wrong count, since the loop below indexes records by grid row.
    ASSERT_EQ(records.size(), grid.rows());
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c)
            EXPECT_EQ(records[r][c], grid.textMatrix(r, c)) << "row " << r << " column " << c;
}

TEST(CsvGrid, VisibleRowsAreTheHeaderAndTheRowsInView)
{
    TableGrid grid;
    grid.cells.append({QString(), u"N"_qs});
    for (int r = 1; r <= 10; ++r)
        grid.cells.append({QString(), QString::number(r)});
    // Row r holds the number r, so the expected lines can be read straight off this list. Row 0 is
    // not in it and is written all the same.
    grid.visible = {5, 6, 7};

    EXPECT_EQ(written(grid, csv::Rows::Visible), QByteArray(",N\r\n,5\r\n,6\r\n,7\r\n"));
    // The entire grid does not care what is in view.
    EXPECT_EQ(written(grid, csv::Rows::All).count("\r\n"), 11);

    // With no data rows the header still goes out, and its texts are quoted like any other field.
    TableGrid headerOnly;
    headerOnly.cells.append({QString(), u"A"_qs, u"B,C"_qs});
    EXPECT_EQ(written(headerOnly, csv::Rows::Visible), QByteArray(",A,\"B,C\"\r\n"));
}

TEST(CsvGrid, StoredRowsWriteLikeTheirCellTexts)
{
    // A grid over compact storage copies stored bytes; the result must be the
    // same as going through each cell's text, NULL and empty alike.
    auto store = std::make_shared<db::RowStore>(QStringList{u"Key"_qs, u"Text,with comma"_qs, u"Other"_qs});
    for (const FieldCase &c : fieldCases()) {
        const QByteArray name(c.name);
        // The views passed to appendRow point into name and text, so both are locals that outlive
        // the call.
        const QByteArray text = c.cell ? c.cell->toUtf8() : QByteArray();
        store->appendRow({QByteArrayView(name), c.cell ? std::optional<QByteArrayView>(text) : std::nullopt,
                          std::nullopt});
    }
    const RowStoreCells fast(store);
    // An ordinary grid filled with the texts the store hands out, to be written without the stored
    // bytes.
    TableGrid slow;
    for (int r = 0; r < fast.rows(); ++r) {
        QList<std::optional<QString>> row;
        for (int c = 0; c < fast.cols(); ++c)
            row << fast.textMatrix(r, c);
        slow.cells << row;
    }
    // The store's column names count as row 0, hence one more than the cases. Checking this first
    // keeps two empty outputs from passing as equal.
    ASSERT_EQ(slow.rows(), int(fieldCases().size()) + 1);
    EXPECT_EQ(slow.textMatrix(0, 2), u"Text,with comma"_qs);
    EXPECT_EQ(written(fast, csv::Rows::All), written(slow, csv::Rows::All));
}

TEST(CsvGrid, ALargeGridIsWrittenWholeAcrossBlocks)
{
    // Several blocks' worth of lines with quoted fields everywhere, so any
    // field cut at a block boundary would break a record.
    TableGrid grid;
    grid.cells.append({QString(), u"A"_qs, u"B"_qs, u"C"_qs});
    QByteArray expected = ",A,B,C\r\n";
    for (int r = 1; r <= 50000; ++r) {
        const QString a = QString::number(r);
        const QString b = u"say \"hi\", row "_qs + a;
        const QString c = u"two\r\nlines "_qs + a;
        grid.cells.append({QString(), a, b, c});
        expected += "," + a.toUtf8() + ",\"say \"\"hi\"\", row " + a.toUtf8() + "\",\"two\r\nlines " + a.toUtf8()
                    + "\"\r\n";
    }
    // A row with a five-digit number takes 51 bytes, so 50,000 rows come to about 2.5 million,
    // above the 2,097,152 asked for here.
    ASSERT_GT(expected.size(), 2 << 20);
    EXPECT_EQ(written(grid, csv::Rows::All), expected);

    QTemporaryDir dir;
    const QString file = dir.filePath(u"large.csv"_qs);
    csv::saveGrid(grid, csv::Rows::All, file);
    const QList<QStringList> records = test::readCsvWithSqlite(file, grid.cols());
    ASSERT_EQ(records.size(), grid.rows());
    // The bytes were already compared in full, so the header, the first, a middle and the last row
    // are enough here.
    for (int r : {0, 1, 12345, 50000})
        for (int c = 0; c < grid.cols(); ++c)
            EXPECT_EQ(records[r][c], grid.textMatrix(r, c)) << "row " << r << " column " << c;
}

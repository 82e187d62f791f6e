// tramwick-cli's export and search on a table of a million rows: the same
// cells as the sqlite3 shell reads, and memory that does not grow with the
// table.
#include "clitarget.h"
#include "fixtures/sqlitefixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace tw;

namespace {

// Runs the tool's export and search on a generated table of LargeRows rows and compares the
// result, cell by cell, with CSV that the sqlite3 shell reads from the database. The suite setup
// generates that database once into a shared temporary folder. Each run goes through a helper
// program that reports exit code and peak memory, and one record reader parses both CSV texts. The
// export supplies the column order, so it has to run before the shell's select can be built. Both
// tests write to the same file names in the shared folder.
constexpr int LargeRows = 1000000;
// AddressSanitizer's shadow memory and quarantine would be measured with
// ours; the sanitized build checks the cells only.
#ifdef TW_SANITIZED
constexpr long MemoryBoundKb = std::numeric_limits<long>::max();
#else
// 64 MiB over a million rows is about 67 bytes a row, so a tool that kept more than that for each
// row would exceed the bound.
constexpr long MemoryBoundKb = 64 * 1024;
#endif

struct MeasuredRun {
    // Stays -1 when the helper gives no usable report, so a check against 0 fails.
    int exitCode = -1;
    long peakKb = 0;
};

// Runs the tool with its standard output in a file and returns its own peak
// resident size, which QProcess cannot tell.
MeasuredRun runMeasured(const QString &folder, const QStringList &arguments, const QString &outFile)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TRAMWICK_REGISTRY"_qs, QDir(folder).filePath(u"registry.db"_qs));
    process.setProcessEnvironment(environment);
    // The helper takes the output file first, then the command to measure. Its own standard output
    // stays free for the report read below.
    process.start(QStringLiteral(TW_PEAKRSS_PATH),
                  QStringList{outFile, QStringLiteral(TW_CLI_PATH), u"--sample=" + folder} + arguments);
    MeasuredRun run;
    // This exit code is the helper's; the tool's own is the first field of the report. The run
    // returned here has a peak of 0, which passes any memory bound, so callers must check exitCode
    // as well.
    if (!process.waitForFinished(300000) || process.exitCode() != 0) {
        ADD_FAILURE() << "tramwick-cli did not run: " << process.readAllStandardError().constData();
        return run;
    }
    // A report such as "0 41234" gives exit code 0 and a peak of 41234 KB.
    const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() == 2) {
        run.exitCode = fields[0].toInt();
        run.peakKb = fields[1].toLong();
    }
    return run;
}

// The records of CSV text, the quoted fields unquoted; lines may end in LF
// or CR LF.
class CsvRecords {
public:
    explicit CsvRecords(QByteArray text) : m_text(std::move(text)) {}

    // Reads one record from m_at on and leaves m_at at the start of the next. False means the text
    // is used up, so a final newline adds no record, while an empty line gives one empty field.
    bool next(QList<QByteArray> &fields)
    {
        fields.clear();
        if (m_at >= m_text.size())
            return false;
        QByteArray field;
        bool quoted = false;
        for (; m_at < m_text.size(); ++m_at) {
            const char c = m_text.at(m_at);
            if (quoted) {
                // A doubled quote inside a quoted field stands for one quote: "a""b" becomes a"b.
                // The extra step skips the second quote, which would otherwise end the quoted
                // part.
                if (c == '"' && m_at + 1 < m_text.size() && m_text.at(m_at + 1) == '"') {
                    field += '"';
                    ++m_at;
                } else if (c == '"') {
                    quoted = false;
                } else {
                    field += c;
                }
            } else if (c == '"') {
                quoted = true;
            } else if (c == ',') {
                fields << field;
                field.clear();
            } else if (c == '\n') {
                // The break skips the loop's own increment. Without this step the next call would
                // start on the newline and return a false record with one empty field.
                ++m_at;
                break;
            } else if (c != '\r') {
                field += c;
            }
        }
        // The last field has no comma after it, so it is added here, also when the text ends
        // without a newline.
        fields << field;
        return true;
    }

private:
    QByteArray m_text;
    qsizetype m_at = 0;
};

QByteArray readFile(const QString &name)
{
    // A file that cannot be opened reads as empty, which the callers notice when no header record
    // comes.
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CliOnLargeTable : public ::testing::Test {
protected:
    // Runs once for the suite. An early return leaves s_ready false, and SetUp then skips each
    // test instead of failing it.
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        const QString sample = test::generatedSampleFolder();
        if (sample.isEmpty())
            return;
        QProcess generator;
        generator.start(QDir(QStringLiteral(TW_BINARY_DIR)).filePath(u"tools/sample/tramwick-sample"_qs),
                        {u"--sqlite"_qs, s_dir->path(), u"--large"_qs, QString::number(LargeRows)});
        if (!generator.waitForFinished(300000) || generator.exitCode() != 0)
            return;
        // runMeasured points TRAMWICK_REGISTRY at this copy.
        QFile::copy(QDir(sample).filePath(u"registry.db"_qs), s_dir->filePath(u"registry.db"_qs));
        s_ready = true;
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "the large sample could not be generated (targets 'sample' and 'tramwick-sample')";
    }

    static QString path(const QString &name) { return s_dir->filePath(name); }

    // The tool's export of the table, read past its header line; `columns`
    // gets the names after the row-header field.
    static CsvRecords exportedRows(QStringList &columns, long &peakKb)
    {
        const MeasuredRun run = runMeasured(s_dir->path(), {u"export"_qs, u"CallDetailRecord"_qs, path(u"ours.csv"_qs)},
                                            path(u"export.out"_qs));
        EXPECT_EQ(run.exitCode, 0);
        peakKb = run.peakKb;
        CsvRecords rows(readFile(path(u"ours.csv"_qs)));
        QList<QByteArray> header;
        // Reading the header here leaves the returned reader at the first data row.
        EXPECT_TRUE(rows.next(header));
        EXPECT_TRUE(!header.isEmpty() && header.takeFirst().isEmpty());  // the row-header column
        for (const QByteArray &name : header)
            columns << QString::fromUtf8(name);
        return rows;
    }

    // The table as the sqlite3 shell reads it, with the columns in the order given.
    static QByteArray shellCsv(const QStringList &columns)
    {
        QStringList quoted;
        for (const QString &c : columns)
            quoted << u'"' + QString(c).replace(u'"', u"\"\""_qs) + u'"';
        QProcess shell;
        shell.setStandardOutputFile(path(u"shell.csv"_qs));
        // Without an ORDER BY the rows come as SQLite reads the table, and the tests compare them
        // by position.
        shell.start(u"sqlite3"_qs, {u"-csv"_qs, u"-header"_qs, path(u"ZorvaDb.sqlite"_qs),
                                    u"select "_qs + quoted.join(u',') + u" from CallDetailRecord"_qs});
        if (!shell.waitForFinished(120000) || shell.exitCode() != 0) {
            ADD_FAILURE() << "sqlite3 did not run: " << shell.readAllStandardError().constData();
            return {};
        }
        return readFile(path(u"shell.csv"_qs));
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline bool s_ready = false;
};

TEST_F(CliOnLargeTable, ExportHasEveryCellTheShellReadsInBoundedMemory)
{
    QStringList columns;
    long peakKb = 0;
    CsvRecords ours = exportedRows(columns, peakKb);
    ASSERT_FALSE(columns.isEmpty());
    EXPECT_LE(peakKb, MemoryBoundKb) << "the export's peak memory grows with the table";
    CsvRecords theirs(shellCsv(columns));
    QList<QByteArray> shellHeader;
    ASSERT_TRUE(theirs.next(shellHeader));
    QStringList shellColumns;
    for (const QByteArray &name : shellHeader)
        shellColumns << QString::fromUtf8(name);
    EXPECT_EQ(shellColumns, columns);

    QList<QByteArray> a;
    QList<QByteArray> b;
    int rows = 0;
    int differences = 0;
    while (theirs.next(b)) {
        ASSERT_TRUE(ours.next(a)) << "the export ends after " << rows << " rows";
        ++rows;
        ASSERT_FALSE(a.isEmpty());
        // Each exported row begins with the empty row-header field, which the shell's rows lack.
        // It has to go before the two lists can be equal.
        EXPECT_TRUE(a.takeFirst().isEmpty());
        // Counts each differing row but prints only the first three, so a general mismatch does
        // not flood the log.
        if (a != b && ++differences <= 3)
            ADD_FAILURE() << "row " << rows << ": " << a.join('|').constData() << " against the shell's "
                          << b.join('|').constData();
    }
    EXPECT_FALSE(ours.next(a)) << "the export has more rows than the table";
    EXPECT_EQ(rows, LargeRows);
    EXPECT_EQ(differences, 0);
}

// The matches in the large table against every cell of the shell's read,
// compared as the window compares: Qt's case-insensitive test on the text.
TEST_F(CliOnLargeTable, SearchFindsEveryMatchingCellInBoundedMemory)
{
    for (const QString &needle : {u"1258"_qs, u"-4d65-"_qs}) {
        SCOPED_TRACE(needle.toStdString());
        const MeasuredRun run = runMeasured(s_dir->path(), {u"search"_qs, needle}, path(u"search.out"_qs));
        ASSERT_EQ(run.exitCode, 0);
        EXPECT_LE(run.peakKb, MemoryBoundKb) << "the search's peak memory grows with the table";
        QStringList found;
        // The tab after the name keeps out other tables whose names merely begin with
        // CallDetailRecord.
        for (const QString &line : test::outputLines(readFile(path(u"search.out"_qs))))
            if (line.startsWith(u"CallDetailRecord\t"))
                found << line;

        // The columns in the order of the tool's own export.
        QStringList columns;
        long exportPeakKb = 0;
        // Called for the column names alone; the returned rows are dropped.
        exportedRows(columns, exportPeakKb);
        ASSERT_FALSE(columns.isEmpty());
        CsvRecords theirs(shellCsv(columns));
        QList<QByteArray> cells;
        ASSERT_TRUE(theirs.next(cells));
        QStringList expected;
        // The header was consumed above, so the first data row is number 1, as in the tool's
        // output.
        for (int row = 1; theirs.next(cells); ++row)
            for (int c = 0; c < cells.size(); ++c) {
                const QString text = QString::fromUtf8(cells[c]);
                if (text.contains(needle, Qt::CaseInsensitive))
                    expected << u"CallDetailRecord\t"_qs + QString::number(row) + u'\t' + columns[c] + u'\t' + text;
            }
        // Keeps the comparison below from passing on two empty lists.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(found, expected);
    }
}

}  // namespace

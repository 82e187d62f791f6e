/*
 * Runs statements, parameters, catalogue lookups and procedure calls through an ODBC connection to
 * a live MariaDB server and checks what comes back. Each test gets a newly opened connection;
 * queries are mostly drained into a RowStore, whose cells are then compared with what was sent.
 * The database itself outlives a test, so tests drop their tables and procedures before creating
 * them and can run in any order or again. Failures are expected as DbError, checked by number and
 * text.
 */
#include "platform/odbc/odbcconnection.h"

#include "platform/db/connectionstring.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/db/rowstore.h"
#include "platform/odbc/odbccursor.h"

#include "fixtures/mariadb.h"

#include <gtest/gtest.h>

namespace tw::db {
namespace {

// Runs against the private MariaDB server of the test fixture, in a database
// of its own, so the sample databases other tests read stay as loaded.
class OdbcMariaDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This first connection names no database, because OdbcTest may not exist yet and opening
        // an unknown database is refused.
        openOdbc(test::mariadbConnectionString(), DbKind::MariaDb)
            ->execute(u"CREATE DATABASE IF NOT EXISTS OdbcTest"_qs);
        m_odbc = test::mariadbConnectionString(u"OdbcTest"_qs);
        db = openOdbc(m_odbc, DbKind::MariaDb);
    }

    // Changes one key of the working connection string and keeps the rest, so a failure to open
    // can be put down to that key.
    QString withKey(const QString &key, const QString &value) const
    {
        ConnectionString cs = ConnectionString::parse(m_odbc);
        cs.set(key, value);
        return cs.toString();
    }

    // Reads to the end before returning: the cursor goes away here, while the store keeps the
    // cells for the caller.
    std::shared_ptr<RowStore> rows(const QString &sql, const QVariantList &params = {})
    {
        auto cursor = db->query(sql, params);
        return readAll(*cursor);
    }

    // For statements whose count and rows don't matter; tests that check those call db->execute()
    // themselves.
    void run(const QString &sql, const QVariantList &params = {}) { db->execute(sql, params); }

    QString m_odbc;
    std::shared_ptr<Connection> db;
};

TEST_F(OdbcMariaDb, DatabaseNameAsOpened)
{
    EXPECT_EQ(db->databaseName(), u"OdbcTest"_qs);
    EXPECT_EQ(db->kind(), DbKind::MariaDb);
}

TEST_F(OdbcMariaDb, CellsKeepNullEmptyUnicodeLongTextAndBytes)
{
    run(u"DROP TABLE IF EXISTS cells"_qs);
    run(u"CREATE TABLE cells (id INT PRIMARY KEY, short_text VARCHAR(40) NULL, long_text LONGTEXT NULL,"
        " small_bin VARBINARY(16) NULL, big_bin LONGBLOB NULL)"_qs);

    QString longText;
    // The loop ends on length, with i only numbering the pieces. In UTF-8 many of these characters
    // take two or three bytes, so a long read split at a fixed byte count can cut through one and
    // has to join it again.
    for (int i = 0; longText.size() < 70000; ++i)
        longText += u"Zeile %1: Grüße ☃ 日本語;"_qs.arg(i);
    QByteArray bigBin;
    // 7 is odd, so i * 7 modulo 256 runs through all 256 byte values before repeating: 0, 7, 14
    // and on to 252, then 3. Zero bytes therefore turn up throughout the data.
    for (int i = 0; i < 100000; ++i)
        bigBin += char((i * 7) & 0xff);
    // The length is given because the first byte is zero; without it the array would end up empty.
    const QByteArray smallBin("\x00\xff\x01]'", 5);
    // The last character lies beyond 16 bits: two units in a QString, four bytes in UTF-8.
    const QString unicode = u"Grüße ☃ 日本語 \U0001F600"_qs;

    const QString insert = u"INSERT INTO cells VALUES (?, ?, ?, ?, ?)"_qs;
    run(insert, {1, QVariant(), QVariant(), QVariant(), QVariant()});
    // These values are empty but not null, and must not turn into the NULLs that the invalid
    // QVariants of row 1 stand for.
    run(insert, {2, u""_qs, u""_qs, QByteArray(""), QByteArray("")});
    run(insert, {3, unicode, longText, smallBin, bigBin});

    const auto store = rows(u"SELECT id, short_text, long_text, small_bin, big_bin FROM cells ORDER BY id"_qs);
    ASSERT_EQ(store->rowCount(), 3);
    EXPECT_EQ(store->columnNames(), (QStringList{u"id"_qs, u"short_text"_qs, u"long_text"_qs, u"small_bin"_qs,
                                                 u"big_bin"_qs}));
    // Column 0 is the key and is never NULL. The ASSERT matters because the cells of row 1 are
    // dereferenced below.
    for (int c = 1; c < 5; ++c) {
        EXPECT_TRUE(store->isNull(0, c)) << "column " << c;
        ASSERT_FALSE(store->isNull(1, c)) << "column " << c;
    }
    EXPECT_TRUE(store->cell(1, 1)->isEmpty());
    EXPECT_TRUE(store->cell(1, 2)->isEmpty());
    EXPECT_EQ(store->text(2, 1), unicode);
    EXPECT_EQ(store->text(2, 2), longText);
    // Bytes come as the text SQL Server tools print, whether the column is
    // bound (VARBINARY) or read in chunks (LONGBLOB).
    EXPECT_EQ(store->text(2, 3), u"0x00FF015D27"_qs);
    EXPECT_EQ(store->text(2, 4), u"0x"_qs + QString::fromLatin1(bigBin.toHex().toUpper()));
    // Empty bytes still print their prefix, which keeps them apart from NULL in the text too.
    EXPECT_EQ(store->text(1, 3), u"0x"_qs);
    EXPECT_EQ(store->text(1, 4), u"0x"_qs);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(store->isBinaryColumn(c), c >= 3) << "column " << c;
}

TEST_F(OdbcMariaDb, ReadsEveryRowAcrossFetchBlocks)
{
    run(u"DROP TABLE IF EXISTS numbers"_qs);
    run(u"CREATE TABLE numbers (n INT PRIMARY KEY, label VARCHAR(20), note TEXT)"_qs);
    // seq_1_to_1000 is a virtual table of MariaDB's sequence engine, giving 1 to 1000 without a
    // table to fill first.
    run(u"INSERT INTO numbers SELECT seq, CONCAT('r', seq), CONCAT('note ', seq) FROM seq_1_to_1000"_qs);

    struct Case {
        int limit;
        bool withLongColumn;
    };
    // 0 gives no rows at all and 1 a single one; 256 and 257 lie either side of a power of two,
    // where a block may end. The last case reads the same 1000 rows with the long column added.
    const Case cases[] = {{0, false}, {1, false}, {256, false}, {257, false}, {1000, false}, {1000, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.limit << (c.withLongColumn ? " with text column" : ""));
        const QString columns = c.withLongColumn ? u"n, label, note"_qs : u"n, label"_qs;
        auto cursor = db->query(u"SELECT "_qs + columns + u" FROM numbers WHERE n <= ? ORDER BY n"_qs, {c.limit});
        // rowsPerFetch() is asked of the ODBC cursor itself, hence the cast; the ASSERT stops the
        // test before a null pointer is used.
        const auto *odbc = dynamic_cast<OdbcCursor *>(cursor.get());
        ASSERT_NE(odbc, nullptr);
        // A TEXT column brings the fetch down to one row at a time, so the cases cover both block
        // and single-row reading.
        if (c.withLongColumn)
            EXPECT_EQ(odbc->rowsPerFetch(), 1u);
        else
            EXPECT_GT(odbc->rowsPerFetch(), 1u);
        const auto store = readAll(*cursor);
        ASSERT_EQ(store->rowCount(), c.limit);
        // n starts at 1, so row r holds r + 1: row 256 must read 257 and "r257". A block skipped
        // or read twice would shift the numbers from there on.
        for (int r = 0; r < c.limit; ++r) {
            ASSERT_EQ(store->text(r, 0), QString::number(r + 1));
            ASSERT_EQ(store->text(r, 1), u"r"_qs + QString::number(r + 1));
            if (c.withLongColumn) {
                ASSERT_EQ(store->text(r, 2), u"note "_qs + QString::number(r + 1));
            }
        }
        EXPECT_FALSE(cursor->next());  // stays at the end
    }
}

TEST_F(OdbcMariaDb, BoundParametersTravelUnchanged)
{
    struct Case {
        const char *name;
        QVariant value;
        std::optional<QByteArray> expected;  // the value as the server prints it
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: a detour through one would print a
    // last digit of 2. The 250 milliseconds come back as .250000, the server printing six
    // decimals.
    const Case cases[] = {
        {"null", QVariant(), std::nullopt},
        {"apostrophe", u"O'Brien"_qs, QByteArray("O'Brien")},
        {"bracket", u"a]b [c]] 'd'"_qs, QByteArray("a]b [c]] 'd'")},
        {"empty text", u""_qs, QByteArray("")},
        {"unicode", u"Grüße ☃"_qs, QString(u"Grüße ☃"_qs).toUtf8()},
        {"int", -42, QByteArray("-42")},
        {"int64", QVariant::fromValue(qint64(9007199254740993)), QByteArray("9007199254740993")},
        {"double", 2.5, QByteArray("2.5")},
        {"bool", true, QByteArray("1")},
        // "?" alone has no binary type: the server hands the bytes back as text.
        {"bytes", QByteArray("\x00\x01\xfe", 3), QByteArray("\x00\x01\xfe", 3)},
        // Dates go as the driver's date structures, not as text in some
        // language: the server prints them in its own form.
        {"date and time", QDateTime(QDate(2024, 1, 15), QTime(22, 30, 15, 250), Qt::UTC),
         QByteArray("2024-01-15 22:30:15.250000")},
        {"date", QDate(2024, 2, 29), QByteArray("2024-02-29")},
        {"time", QTime(7, 5, 9), QByteArray("07:05:09")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto store = rows(u"SELECT ? AS v"_qs, {c.value});
        ASSERT_EQ(store->rowCount(), 1);
        const auto cell = store->cell(0, 0);
        // Compared before the values, since a NULL has no bytes to look at and the expected value
        // is then empty as well.
        ASSERT_EQ(cell.has_value(), c.expected.has_value());
        if (cell) {
            EXPECT_EQ(cell->toByteArray(), *c.expected);
        }
    }

    // Values compare as values, not as statement text.
    run(u"DROP TABLE IF EXISTS people"_qs);
    run(u"CREATE TABLE people (name VARCHAR(40))"_qs);
    run(u"INSERT INTO people VALUES (?), (?), (?)"_qs, {u"O'Brien"_qs, u"x] OR 1=1 --"_qs, u"plain"_qs});
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM people WHERE name = ?"_qs, {u"O'Brien"_qs})->text(0, 0), u"1"_qs);
    // Taken as statement text, OR 1=1 could match all three rows; as a value it equals just the
    // one name.
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM people WHERE name = ?"_qs, {u"x] OR 1=1 --"_qs})->text(0, 0), u"1"_qs);
}

TEST_F(OdbcMariaDb, OddNamesQuotedWithBackticksReachTheServerWhole)
{
    // The driver reads every statement before the server: "; --" inside
    // brackets made it cut the statement short.
    const QString name = u"we]ird 'name; --"_qs;
    const QString quoted = quoteIdentifier(DbKind::MariaDb, name);
    // Within backticks MariaDB wants a backtick doubled. The column name read back below must have
    // a single one again.
    const QString column = quoteIdentifier(DbKind::MariaDb, u"v; x; --`"_qs);
    ASSERT_EQ(quoted, u"`we]ird 'name; --`"_qs);
    run(u"DROP TABLE IF EXISTS "_qs + quoted);
    run(u"CREATE TABLE "_qs + quoted + u" (k INT PRIMARY KEY, "_qs + column + u" VARCHAR(10))"_qs);
    run(u"INSERT INTO "_qs + quoted + u" VALUES (?, ?)"_qs, {7, u"seven"_qs});
    const auto store = rows(u"SELECT k, "_qs + column + u" FROM "_qs + quoted + u" WHERE k = ?"_qs, {7});
    ASSERT_EQ(store->rowCount(), 1);
    EXPECT_EQ(store->columnNames(), (QStringList{u"k"_qs, u"v; x; --`"_qs}));
    EXPECT_EQ(store->text(0, 1), u"seven"_qs);
    // Takes the bare name, not the quoted form used in the statements.
    EXPECT_EQ(db->primaryKeyColumns(name), QStringList{u"k"_qs});
}

TEST_F(OdbcMariaDb, ExecuteCountsRecordsOrReturnsRows)
{
    run(u"DROP TABLE IF EXISTS counted"_qs);
    EXPECT_EQ(db->execute(u"CREATE TABLE counted (id INT, tag VARCHAR(5))"_qs).recordsAffected, 0);
    EXPECT_EQ(db->execute(u"INSERT INTO counted VALUES (1,'a'),(2,'a'),(3,'a'),(4,'b')"_qs).recordsAffected, 4);

    struct Case {
        const char *sql;
        QVariantList params;
        qint64 expected;
    };
    // The cases run in order on one table. The first turns three tags from 'a' to 'c', the third
    // deletes id 4, and the fourth repeats that delete and finds nothing. Three rows are left for
    // the SELECT below.
    const Case cases[] = {
        {"UPDATE counted SET tag = 'c' WHERE tag = ?", {u"a"_qs}, 3},
        {"UPDATE counted SET tag = 'd' WHERE tag = ?", {u"none"_qs}, 0},
        {"DELETE FROM counted WHERE id > ?", {3}, 1},
        {"DELETE FROM counted WHERE id > ?", {3}, 0},
    };
    for (const Case &c : cases) {
        const CommandResult r = db->execute(QString::fromLatin1(c.sql), c.params);
        // No row set even where the count is 0, so callers can tell "changed nothing" from
        // "returned no rows".
        EXPECT_EQ(r.rows, nullptr) << c.sql;
        EXPECT_EQ(r.recordsAffected, c.expected) << c.sql;
    }

    CommandResult select = db->execute(u"SELECT id FROM counted ORDER BY id"_qs);
    ASSERT_NE(select.rows, nullptr);
    EXPECT_EQ(readAll(*select.rows)->rowCount(), 3);
}

TEST_F(OdbcMariaDb, PrimaryKeyInColumnOrder)
{
    // Two tables whose names differ only where "_" stands, so a catalogue
    // pattern left unescaped would mix them up.
    run(u"DROP TABLE IF EXISTS pk_order"_qs);
    run(u"DROP TABLE IF EXISTS pkxorder"_qs);
    // The key is declared third_col first, but the answer is expected in table order, first_col
    // before third_col.
    run(u"CREATE TABLE pk_order (first_col INT, second_col INT, third_col INT,"
        " PRIMARY KEY (third_col, first_col))"_qs);
    run(u"CREATE TABLE pkxorder (zeta INT PRIMARY KEY, first_col INT)"_qs);
    EXPECT_EQ(db->primaryKeyColumns(u"pk_order"_qs), (QStringList{u"first_col"_qs, u"third_col"_qs}));
    EXPECT_EQ(db->primaryKeyColumns(u"PK_Order"_qs), (QStringList{u"first_col"_qs, u"third_col"_qs}));
    EXPECT_EQ(db->primaryKeyColumns(u"pkxorder"_qs), QStringList{u"zeta"_qs});
    // An unknown table gives an empty list here, where the SQLite connection throws.
    EXPECT_TRUE(db->primaryKeyColumns(u"no_such_table"_qs).isEmpty());
}

TEST_F(OdbcMariaDb, ProcedureParametersAndCall)
{
    run(u"DROP PROCEDURE IF EXISTS p_fill"_qs);
    run(u"DROP PROCEDURE IF EXISTS pxfill"_qs);
    // The row set comes before the assignments, so the outputs are final only after the procedure
    // has run past its SELECT. p_out is built before p_io gets its "!".
    run(u"CREATE PROCEDURE p_fill(IN p_in INT, INOUT p_io VARCHAR(20), OUT p_out VARCHAR(50))\n"
        "BEGIN\n"
        "  SELECT p_in AS echo, p_io AS io;\n"
        "  SET p_out = CONCAT('got ', p_in, ' ', p_io);\n"
        "  SET p_io = CONCAT(p_io, '!');\n"
        "END"_qs);
    run(u"CREATE PROCEDURE pxfill(IN other INT) BEGIN SELECT other; END"_qs);

    const auto params = db->procedureParameters(u"p_fill"_qs);
    // "_" is a wildcard in catalogue patterns: left unescaped, p_fill would match pxfill too and
    // its parameter would make four.
    ASSERT_EQ(params.size(), 3u);
    using D = ProcedureParameter::Direction;
    EXPECT_EQ(params[0].name, u"p_in"_qs);
    EXPECT_EQ(params[0].direction, D::In);
    EXPECT_EQ(params[1].name, u"p_io"_qs);
    EXPECT_EQ(params[1].direction, D::InOut);
    // The declared length, from VARCHAR(20).
    EXPECT_EQ(params[1].size, 20);
    EXPECT_EQ(params[2].name, u"p_out"_qs);
    EXPECT_EQ(params[2].direction, D::Out);
    EXPECT_TRUE(params[2].typeName.contains(u"char"_qs, Qt::CaseInsensitive)) << params[2].typeName.toStdString();

    // One value goes in for each parameter, an invalid QVariant holding the place of the OUT one.
    // The outputs use the same positions, and the slot of an IN parameter stays invalid.
    const ProcedureResult result = db->callProcedure(u"p_fill"_qs, {5, u"it's"_qs, QVariant()});
    EXPECT_EQ(result.resultSets, 1);
    ASSERT_EQ(result.outputs.size(), 3);
    EXPECT_FALSE(result.outputs[0].isValid());
    EXPECT_EQ(result.outputs[1].toString(), u"it's!"_qs);
    // p_in = 5 and p_io = "it's" give "got 5 it's", still without the "!" that p_io receives
    // afterwards.
    EXPECT_EQ(result.outputs[2].toString(), u"got 5 it's"_qs);

    EXPECT_EQ(db->procedureParameters(u"P_Fill"_qs).size(), 3u);
    EXPECT_TRUE(db->procedureParameters(u"no_such_proc"_qs).empty());

    // Only the procedure's own row sets count, however many there are.
    run(u"DROP PROCEDURE IF EXISTS p_sets"_qs);
    run(u"CREATE PROCEDURE p_sets(IN how_many INT, OUT total INT)\n"
        "BEGIN\n"
        "  IF how_many > 0 THEN SELECT 1 AS a; END IF;\n"
        "  IF how_many > 1 THEN SELECT 2 AS b; END IF;\n"
        "  SET total = how_many * 10;\n"
        "END"_qs);
    // how_many is also the number of row sets, and total is 0, 10 or 20. With 0 there is no row
    // set to read, yet the output must still arrive.
    for (int sets : {0, 1, 2}) {
        const ProcedureResult r = db->callProcedure(u"p_sets"_qs, {sets, QVariant()});
        EXPECT_EQ(r.resultSets, sets);
        ASSERT_EQ(r.outputs.size(), 2);
        EXPECT_EQ(r.outputs[1].toLongLong(), sets * 10);
    }
    EXPECT_EQ(db->callProcedure(u"pxfill"_qs, {1}).resultSets, 1);
}

TEST_F(OdbcMariaDb, FailuresCarryNumberAndText)
{
    struct Case {
        const char *sql;
        long number;
        const char *inText;
    };
    // 1064 and 1146 are MariaDB's own numbers for a syntax error and a missing table; 42000 is the
    // SQLSTATE, which the description keeps in brackets.
    const Case cases[] = {
        {"SELEC 1", 1064, "[42000]"},
        {"SELECT * FROM no_such_table", 1146, "no_such_table"},
    };
    for (const Case &c : cases) {
        try {
            // No row is fetched: the error has to come from query() itself. ADD_FAILURE records
            // without throwing, so the catch below does not swallow it.
            db->query(QString::fromLatin1(c.sql));
            ADD_FAILURE() << c.sql << " did not fail";
        } catch (const DbError &e) {
            EXPECT_EQ(e.number(), c.number) << c.sql;
            EXPECT_TRUE(e.description().contains(QString::fromLatin1(c.inText))) << e.description().toStdString();
        }
    }
}

TEST_F(OdbcMariaDb, RefusedOpenIsGeneralFailureUnreachableIsNot)
{
    struct Case {
        const char *name;
        QString connectionString;
        bool refused;
    };
    // In the first two cases a server answers and turns the login down; in the third nobody
    // answers at the socket. The first also adds a password, so that the last check has something
    // to look for.
    const Case cases[] = {
        {"wrong user", withKey(u"User"_qs, u"nobody_here"_qs) + u";PWD=s3cr3t-pw"_qs, true},
        {"unknown database", withKey(u"Database"_qs, u"NoSuchDb"_qs), true},
        {"no server", withKey(u"Socket"_qs, u"/nonexistent/sock"_qs), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            openOdbc(c.connectionString, DbKind::MariaDb);
            ADD_FAILURE() << "connected";
        } catch (const DbError &e) {
            // Callers can tell a refused login from a server out of reach by the number alone.
            if (c.refused)
                EXPECT_EQ(e.number(), errc::GeneralFailure) << e.description().toStdString();
            else
                EXPECT_NE(e.number(), errc::GeneralFailure) << e.description().toStdString();
            EXPECT_FALSE(e.description().isEmpty());
            // The connection string carries the password, so the error text must not repeat it.
            EXPECT_FALSE(e.description().contains(u"s3cr3t"_qs));
        }
    }
}

}  // namespace
}  // namespace tw::db

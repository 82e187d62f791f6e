// The procedure catalogue on the test server, loaded with the sample's
// procedures: csp_ and sp_ ones are the product's, usp_ ones a site's.
#include "procs/parameterlisting.h"
#include "procs/procedurecatalogue.h"

#include "platform/db/dberror.h"
#include "platform/db/rowstore.h"
#include "platform/odbc/odbcconnection.h"
#include "platform/sqlite/sqliteconnection.h"
#include "fixtures/mariadb.h"
#include "fixtures/printers.h"
#include "fixtures/sqlitefixture.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::procs;

namespace {

// Holds an apostrophe, spaces, brackets, a semicolon and a comment mark, so code that builds SQL
// from names without quoting them breaks on it.
const QString OddName = u"csp_Support's Report [Large Mailboxes]; Top--N"_qs;

// Opens a new connection on each call, so a test can have one connection killed without disturbing
// the others.
std::shared_ptr<db::Connection> zorva()
{
    return db::openOdbc(test::mariadbConnectionString(), db::DbKind::MariaDb);
}

QStringList namesOf(const std::vector<StoredProcedure> &procedures)
{
    QStringList names;
    for (const StoredProcedure &p : procedures)
        names << p.name;
    return names;
}

// The pointer leads into the given vector and is valid only while that vector lives unchanged, so
// callers keep the list in a local variable. The comparison is exact, case included, and an
// unknown name gives null.
const StoredProcedure *find(const std::vector<StoredProcedure> &procedures, const QString &name)
{
    for (const StoredProcedure &p : procedures)
        if (p.name == name)
            return &p;
    return nullptr;
}

}  // namespace

// Lists are compared whole, so order counts as much as content. The expected order also shows the
// case rule at work: SP_CountDanglingReferences comes before sp_GetMailboxSize because C precedes
// G, where a byte-wise sort would put SP_ ahead of the csp_ names.
TEST(ProcedureCatalogueOnMariaDb, ListsTheProductsProceduresInCatalogueOrder)
{
    auto connection = zorva();
    // The server's collation sorts without regard to case, so SP_ stands
    // among the sp_ ones.
    const QStringList product{u"csp_ListHolidays"_qs,
                              u"csp_MessageTraffic"_qs,
                              u"csp_PurgeOrphanMessages"_qs,
                              u"csp_ServerSummary"_qs,
                              u"csp_SubscriberByAlias"_qs,
                              u"csp_SubscriberByExtension"_qs,
                              OddName,
                              u"SP_CountDanglingReferences"_qs,
                              u"sp_GetMailboxSize"_qs,
                              u"sp_NextFreeExtension"_qs,
                              u"sp_ResetAccountLockout"_qs,
                              u"sp_SetMessageLamp"_qs};
    // The product's list leaves out the two usp_ procedures that the full catalogue below returns
    // at its end.
    EXPECT_EQ(namesOf(readProductProcedures(*connection)), product);

    // The catalogue itself holds the site's procedures too.
    EXPECT_EQ(namesOf(procedureCatalogue(*connection)->readAll()),
              (product + QStringList{u"usp_ArchiveHeardMessages"_qs, u"usp_DirectoryStatistics"_qs}));
}

// The first Type column shows a SQL Server style name and the second the server's own declaration,
// so varchar(64) appears as nvarchar as well. Length depends on the type: characters for text
// (64), bytes for int (4), and the total digits for decimal(10,2), which is 10. Output is "1" for
// an OUT parameter and "0" for an IN one.
TEST(ProcedureCatalogueOnMariaDb, ListsParametersInOrderAsTheGridShowsThem)
{
    // The connection is a temporary that is released at the end of this statement, so the
    // procedures returned must hold their own data and not read from it later.
    const auto procedures = readProductProcedures(*zorva());
    const struct {
        QString procedure;
        QList<QStringList> rows;
    } cases[] = {
        {u"sp_GetMailboxSize"_qs,
         {{u"@p_Alias"_qs, u"nvarchar"_qs, u"64"_qs, u"varchar(64)"_qs, u"0"_qs},
          {u"@p_MessageCount"_qs, u"int"_qs, u"4"_qs, u"int(11)"_qs, u"1"_qs},
          {u"@p_TotalSeconds"_qs, u"int"_qs, u"4"_qs, u"int(11)"_qs, u"1"_qs},
          {u"@p_SizeMB"_qs, u"decimal"_qs, u"10"_qs, u"decimal(10,2)"_qs, u"1"_qs},
          {u"@p_OldestMessage"_qs, u"datetime"_qs, u"8"_qs, u"datetime"_qs, u"1"_qs}}},
        {u"csp_SubscriberByAlias"_qs,
         {{u"@p_Alias"_qs, u"nvarchar"_qs, u"64"_qs, u"varchar(64)"_qs, u"0"_qs},
          {u"@p_IncludeRemote"_qs, u"bit"_qs, u"1"_qs, u"bit(1)"_qs, u"0"_qs}}},
        {u"sp_NextFreeExtension"_qs, {{u"@p_Extension"_qs, u"nvarchar"_qs, u"40"_qs, u"varchar(40)"_qs, u"1"_qs}}},
        {u"csp_ListHolidays"_qs, {{u"@p_Year"_qs, u"smallint"_qs, u"2"_qs, u"smallint(6)"_qs, u"0"_qs}}},
        {u"sp_SetMessageLamp"_qs,
         {{u"@p_Alias"_qs, u"nvarchar"_qs, u"64"_qs, u"varchar(64)"_qs, u"0"_qs},
          {u"@p_LampOn"_qs, u"tinyint"_qs, u"1"_qs, u"tinyint(4)"_qs, u"0"_qs},
          {u"@p_Updated"_qs, u"int"_qs, u"4"_qs, u"int(11)"_qs, u"1"_qs}}},
        {OddName,
         {{u"@p_MinSizeKB"_qs, u"int"_qs, u"4"_qs, u"int(11)"_qs, u"0"_qs},
          {u"@p_Top"_qs, u"smallint"_qs, u"2"_qs, u"smallint(6)"_qs, u"0"_qs}}},
        {u"csp_ServerSummary"_qs, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.procedure.toStdString());
        const StoredProcedure *p = find(procedures, c.procedure);
        // Ends the test before the null pointer is followed if the procedure is not in the list.
        ASSERT_TRUE(p);
        EXPECT_EQ(p->parameters.columns,
                  (QStringList{u"Name"_qs, u"Type"_qs, u"Length"_qs, u"Type"_qs, u"Output"_qs}));
        EXPECT_EQ(p->parameters.rows, c.rows);
    }
    // Each column's longest value, in characters: "@p_OldestMessage",
    // "nvarchar"/"datetime", "64", "decimal(10,2)", "1".
    EXPECT_EQ(find(procedures, u"sp_GetMailboxSize"_qs)->parameters.maxLengths, (QList<int>{16, 8, 2, 13, 1}));
    // A procedure without parameters still has its five columns, each with a longest value of 0.
    EXPECT_EQ(find(procedures, u"csp_ServerSummary"_qs)->parameters.maxLengths, (QList<int>{0, 0, 0, 0, 0}));
}

// The source starts with a header naming the quoted procedure and its parameters, the body begins
// on the next line, and nothing follows the final END. One text from inside each body is looked
// for as well, since a source cut in the middle could still have the right ends.
TEST(ProcedureCatalogueOnMariaDb, TheSourceIsTheWholeDefinition)
{
    const auto procedures = readProductProcedures(*zorva());
    const struct {
        QString procedure;
        QString firstLine;
        QString inBody;
    } cases[] = {
        {u"sp_GetMailboxSize"_qs,
         u"CREATE PROCEDURE `sp_GetMailboxSize`(IN p_Alias varchar(64), OUT p_MessageCount int(11), "
         "OUT p_TotalSeconds int(11), OUT p_SizeMB decimal(10,2), OUT p_OldestMessage datetime)"_qs,
         u"INTO p_MessageCount, p_TotalSeconds, p_SizeMB, p_OldestMessage"_qs},
        {u"csp_ServerSummary"_qs, u"CREATE PROCEDURE `csp_ServerSummary`()"_qs,
         u"UNION ALL SELECT 'Messages', COUNT(*) FROM [MessageHeader];"_qs},
        {OddName,
         u"CREATE PROCEDURE `csp_Support's Report [Large Mailboxes]; Top--N`(IN p_MinSizeKB int(11), "
         "IN p_Top smallint(6))"_qs,
         u"LIMIT n;"_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.procedure.toStdString());
        const StoredProcedure *p = find(procedures, c.procedure);
        ASSERT_TRUE(p);
        // section with 0, 0 takes the text before the first line break, so the header must stand
        // on a single line.
        EXPECT_EQ(p->source.section(u'\n', 0, 0), c.firstLine);
        EXPECT_EQ(p->source.section(u'\n', 1, 1), u"BEGIN"_qs);
        EXPECT_TRUE(p->source.endsWith(u"END"_qs));
        EXPECT_TRUE(p->source.contains(c.inBody));
    }
}

// The two reads use separate connections, so an id counted up within one session or object would
// be likely to differ between them.
TEST(ProcedureCatalogueOnMariaDb, IdsAreNonZeroDistinctAndTheSameOnEveryRead)
{
    const auto first = procedureCatalogue(*zorva())->readAll();
    const auto second = procedureCatalogue(*zorva())->readAll();
    ASSERT_EQ(first.size(), second.size());
    QSet<qint32> ids;
    // Comparing by position relies on both reads coming in the same order, which the size check
    // above alone does not prove; a changed order would show as differing ids.
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_NE(first[i].id, 0) << first[i].name.toStdString();
        EXPECT_EQ(first[i].id, second[i].id) << first[i].name.toStdString();
        ids.insert(first[i].id);
    }
    // A set drops duplicates, so it is as large as the list only when no two procedures share an
    // id.
    EXPECT_EQ(std::size_t(ids.size()), first.size());
}

TEST(ProcedureCatalogueOnMariaDb, TheGridsRecordSetNamesTheRepeatedTypeColumn)
{
    const auto procedures = readProductProcedures(*zorva());
    const StoredProcedure *p = find(procedures, u"sp_NextFreeExtension"_qs);
    ASSERT_TRUE(p);
    const auto rows = parameterRecordSet(p->parameters);
    // The listing has two columns called Type; in the record set the second becomes Type-1, so
    // that each field can be reached by its name.
    EXPECT_EQ(rows->columnNames(), (QStringList{u"Name"_qs, u"Type"_qs, u"Length"_qs, u"Type-1"_qs, u"Output"_qs}));
    ASSERT_EQ(rows->rowCount(), 1);
    // The values arrive unchanged because none of them ends in spaces, which the record set would
    // trim.
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(rows->text(0, c), p->parameters.rows[0][c]);

    const StoredProcedure *none = find(procedures, u"csp_ServerSummary"_qs);
    ASSERT_TRUE(none);
    // Without parameters the fields are still there, so a grid can show its headings above no
    // rows.
    const auto empty = parameterRecordSet(none->parameters);
    EXPECT_EQ(empty->columnCount(), 5);
    EXPECT_EQ(empty->rowCount(), 0);
}

// The same read on another database returns only that database's procedures, so the catalogue is
// limited to the one connected to and does not span the server.
TEST(ProcedureCatalogueOnMariaDb, TheAlternateDatabaseHasItsOwnProcedures)
{
    auto pellmar = db::openOdbc(test::mariadbConnectionString(u"PellmarDb"_qs), db::DbKind::MariaDb);
    EXPECT_EQ(namesOf(readProductProcedures(*pellmar)),
              (QStringList{u"csp_SchemaVersion"_qs, u"sp_SubscriberCount"_qs}));
}

TEST(ProcedureCatalogueOnMariaDb, AMissingDatabaseOrALostConnectionThrows)
{
    // Opening and reading stand in one block, as the test leaves open which of the two reports the
    // missing database.
    EXPECT_THROW(
        {
            auto missing = db::openOdbc(test::mariadbConnectionString(u"NoSuchDatabase"_qs), db::DbKind::MariaDb);
            readProductProcedures(*missing);
        },
        db::DbError);

    auto connection = zorva();
    // Asks the server for the number of this session, which the KILL statement below needs.
    auto id = connection->query(u"SELECT CONNECTION_ID()"_qs);
    ASSERT_TRUE(id->next());
    const QString connectionId = QString::fromUtf8(id->text(0));
    // Releases the result first, so that the later failure comes from the lost connection and not
    // from a query still open on it.
    id.reset();
    // A second connection ends the first one, whose client side learns of it only at its next use.
    // The read below is that use.
    zorva()->execute(u"KILL CONNECTION "_qs + connectionId);
    EXPECT_THROW(readProductProcedures(*connection), db::DbError);
}

// SQLite has no stored procedures, so both ways of reading give an empty list instead of an error.
TEST(ProcedureCatalogueOnSqlite, TheSampleHasNoProcedures)
{
    const QString folder = test::generatedSampleFolder();
    // An empty name would make QDir mean the current directory, and the database would then be
    // looked for there.
    ASSERT_FALSE(folder.isEmpty());
    db::SqliteConnection sample(QDir(folder).filePath(u"ZorvaDb.sqlite"_qs), u"ZorvaDb"_qs);
    EXPECT_TRUE(procedureCatalogue(sample)->readAll().empty());
    EXPECT_TRUE(readProductProcedures(sample).empty());
}

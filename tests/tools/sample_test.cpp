/*
 * Writes the sample databases to temporary folders and checks what they hold, mostly through SQL
 * on the finished files. The SampleFiles tests share one build, which they only read; a test that
 * needs another build or alters one writes its own folder. One test looks at the in-memory model
 * instead of files. Results pass through a few helpers: first-column lists, single numbers and a
 * full text dump for comparing files. Many checks also demand a minimum count, so that a
 * comparison over nothing cannot pass.
 */
#include "platform/db/dialect.h"
#include "platform/sqlite/sqliteconnection.h"
#include "sample/sample.h"
#include "sample/targets.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using tw::db::DbKind;
using tw::db::SqliteConnection;

// Quotes a table or column name for splicing into SQL, since names cannot be bound with ? as
// values can.
QString q(const QString &name)
{
    return tw::db::quoteIdentifier(DbKind::Sqlite, name);
}

// Returns the first cell of each row as text. A NULL cell becomes "<null>", which keeps it apart
// from an empty text and lets a test look for NULL in the list.
QStringList column(SqliteConnection &c, const QString &sql, const QVariantList &params = {})
{
    QStringList out;
    auto cursor = c.query(sql, params);
    while (cursor->next())
        out << (cursor->isNull(0) ? u"<null>"_qs : QString::fromUtf8(cursor->text(0)));
    return out;
}

qint64 scalar(SqliteConnection &c, const QString &sql, const QVariantList &params = {})
{
    // No row at all gives 0, through value's default, and so does a NULL cell, since "<null>" is
    // not a number. A check for more than 0 therefore fails in both cases.
    return column(c, sql, params).value(0).toLongLong();
}

// Every table and view with its columns and rows, cells in hex so blobs and
// text compare alike.
QString dump(const QString &file)
{
    SqliteConnection c(file, u"dump"_qs);
    QString out;
    // Ordering by name makes the dump independent of the order in which the tables were created.
    // Rows are read without an ORDER BY, so a different row order can show as a difference.
    for (const QString &name : column(c, u"select name from sqlite_master where type in ('table','view') order by name"_qs)) {
        out += u"## "_qs + name + u'\n';
        auto cursor = c.query(u"SELECT * FROM "_qs + q(name));
        for (int i = 0; i < cursor->columnCount(); ++i)
            out += cursor->columnName(i) + u'|';
        out += u'\n';
        while (cursor->next()) {
            // A text cell A1 is written as 4131| and NULL as \N|. Hex digits never include a
            // backslash, so NULL cannot be mistaken for a cell's content, and a | inside a cell
            // cannot look like a separator.
            for (int i = 0; i < cursor->columnCount(); ++i)
                out += (cursor->isNull(i) ? u"\\N"_qs : QString::fromLatin1(cursor->text(i).toByteArray().toHex())) + u'|';
            out += u'\n';
        }
    }
    return out;
}

// Holds one build of the sample for the whole suite: the folder is made before the first test and
// deleted after the last. The tests must leave its files unchanged, or the result of one would
// depend on which ran before it.
class SampleFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        tw::sample::writeSqliteFiles(s_dir->path(), 0);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    static QString file(const QString &database) { return s_dir->filePath(database + u".sqlite"_qs); }

    static QTemporaryDir *s_dir;
};

QTemporaryDir *SampleFiles::s_dir = nullptr;

TEST_F(SampleFiles, TwoBuildsHoldTheSameContentAndLeaveNoTemporaryFiles)
{
    QTemporaryDir other;
    tw::sample::writeSqliteFiles(other.path(), 0);
    tw::sample::writeSqliteFiles(other.path(), 0);  // replaces the files of the first run
    // Hidden files are listed too, so a leftover under a dotted name would show. The two names
    // stand in name order, the order QDir uses by default.
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{u"PellmarDb.sqlite"_qs, u"ZorvaDb.sqlite"_qs}));
    for (const QString &db : {u"ZorvaDb"_qs, u"PellmarDb"_qs}) {
        const QString first = dump(file(db));
        // Two empty dumps would be equal, hence the least size. The comparison is wrapped in
        // EXPECT_TRUE so that a mismatch prints the database name and not both dumps.
        EXPECT_GT(first.size(), 10000);
        EXPECT_TRUE(first == dump(other.filePath(db + u".sqlite"_qs))) << db.toStdString();
    }
}

TEST(SampleModel, IdentifiersAreUpperCaseGuids)
{
    static const QRegularExpression guid(u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_qs);
    int checked = 0;
    for (const tw::sample::Database &db : {tw::sample::zorvaDatabase(), tw::sample::pellmarDatabase()})
        for (const tw::sample::Table &t : db.tables)
            for (int c = 0; c < t.columns.size(); ++c) {
                if (t.columns[c].type != tw::sample::ColumnType::Guid)
                    continue;
                for (const QVariantList &row : t.rows) {
                    if (row[c].isNull())
                        continue;
                    ASSERT_TRUE(guid.match(row[c].toString()).hasMatch())
                        << t.name.toStdString() << "." << t.columns[c].name.toStdString() << ": "
                        << row[c].toString().toStdString();
                    ++checked;
                }
            }
    // Proves that the loops reached real cells; with empty tables the pattern would never have
    // been tried.
    EXPECT_GT(checked, 10000);
}

TEST_F(SampleFiles, CatalogueHidesConflictTablesAndListsOnlyVwViews)
{
    SqliteConnection c(file(u"ZorvaDb"_qs), u"ZorvaDb"_qs);
    const QStringList all = column(c, u"select name from sqlite_master where type='table'"_qs);
    // In LIKE the underscore stands for any one character, and SQLite ignores ASCII case there.
    // That is why 'conflict_%' also hides ConflictResolution: Conflict matches the word and R the
    // underscore.
    const QStringList listed =
        column(c, u"select name from sqlite_master where type='table' and name not like 'conflict_%' order by name"_qs);
    for (const QString &hidden : {u"conflict_Subscriber"_qs, u"conflict_CallHandler"_qs, u"ConflictResolution"_qs}) {
        // Present in the full list and absent from the filtered one, which shows that the pattern
        // hides the table and not that it is missing.
        EXPECT_TRUE(all.contains(hidden)) << hidden.toStdString();
        EXPECT_FALSE(listed.contains(hidden)) << hidden.toStdString();
    }

    const QStringList views = column(c, u"select name from sqlite_master where type='view' and name like 'vw_%'"_qs);
    const QStringList allViews = column(c, u"select name from sqlite_master where type='view'"_qs);
    EXPECT_TRUE(views.contains(u"vwDirectoryListing"_qs));  // the underscore of the pattern matches any letter
    EXPECT_FALSE(views.contains(u"Subscriber_Global"_qs));
    EXPECT_TRUE(allViews.contains(u"Subscriber_Global"_qs));
}

// The dictionary name of a view: "vw_" dropped, five names spelled as the
// dictionary spells their tables. Every such view must lead to a table.
TEST_F(SampleFiles, EveryVwViewLeadsToItsTable)
{
    // Keys are names after "vw_" has been dropped, values the table names as spelled in the
    // database. They take effect for ZorvaDb only, because the names looked up for PellmarDb begin
    // with tbl_.
    const QHash<QString, QString> renamed = {{u"Subscriber_Global"_qs, u"GlobalSubscriber"_qs},
                                             {u"Location_Global"_qs, u"GlobalLocation"_qs},
                                             {u"Callhandler"_qs, u"CallHandler"_qs},
                                             {u"PersonalDList"_qs, u"PersonalDlist"_qs},
                                             {u"PersonalDListMember"_qs, u"PersonalDlistMember"_qs}};
    for (const auto &[db, prefix] : {std::pair{u"ZorvaDb"_qs, QString()}, std::pair{u"PellmarDb"_qs, u"tbl_"_qs}}) {
        SqliteConnection c(file(db), db);
        const QStringList tables = column(c, u"select name from sqlite_master where type='table'"_qs);
        // Here the underscore is escaped and means itself, so vwDirectoryListing stays out of the
        // list.
        const QStringList views = column(c, u"select name from sqlite_master where type='view' and name like 'vw!_%' escape '!'"_qs);
        QSet<QString> reached;
        for (const QString &view : views) {
            // For example, vw_Subscriber_Global gives Subscriber_Global, which the map turns into
            // GlobalSubscriber. A name without an entry is its own default and passes through
            // unchanged; in PellmarDb vw_X would give tbl_X.
            QString name = prefix + view.mid(3);
            name = renamed.value(name, name);
            EXPECT_TRUE(tables.contains(name)) << db.toStdString() << ": " << view.toStdString() << " -> " << name.toStdString();
            reached.insert(name);
            // A view that filtered or repeated rows could lead to the right name and still differ
            // here.
            EXPECT_EQ(scalar(c, u"select count(*) from "_qs + q(view)), scalar(c, u"select count(*) from "_qs + q(name)));
        }
        // The reverse direction: each table must have been reached by some view, except those
        // whose name starts with conflict in either letter case.
        for (const QString &table : tables) {
            if (!table.startsWith(u"conflict", Qt::CaseInsensitive)) {
                EXPECT_TRUE(reached.contains(table)) << db.toStdString() << ": no view of " << table.toStdString();
            }
        }
    }
}

// The product's fixed map from table to identifier column: each table is
// there, keyed by that column (the first column of its key).
TEST_F(SampleFiles, EveryCatalogueTableIsKeyedByItsIdentifierColumn)
{
    const QList<std::pair<QString, QString>> catalogue = {
        {u"CallHandler"_qs, u"CallHandlerObjectID"_qs}, {u"Subscriber"_qs, u"SubscriberObjectID"_qs},
        {u"COS"_qs, u"COSObjectID"_qs}, {u"InterviewHandler"_qs, u"InterviewHandlerObjectID"_qs},
        {u"NameLookupHandler"_qs, u"NameLookupHandlerObjectID"_qs}, {u"Location"_qs, u"LocationObjectID"_qs},
        {u"DistributionList"_qs, u"SystemDListObjectID"_qs}, {u"AccountLockout"_qs, u"AccountLockoutObjectID"_qs},
        {u"AccountLockoutPolicy"_qs, u"AccountLockoutPolicyOBjectID"_qs},
        {u"AccountLogonPolicy"_qs, u"AccountLogonPolicyObjectID"_qs}, {u"Application"_qs, u"ApplicationObjectID"_qs},
        {u"ContactRule"_qs, u"ContactRuleObjectID"_qs},
        {u"DefaultDListMembership"_qs, u"DefaultDlistMembershipObjectID"_qs},
        {u"DTMFAccessID"_qs, u"DTMFAccessIDObjectID"_qs}, {u"GlobalLocation"_qs, u"LocationObjectID"_qs},
        {u"GlobalSubscriber"_qs, u"SubscriberObjectID"_qs}, {u"Handler"_qs, u"ObjectID"_qs},
        {u"Holiday"_qs, u"HolidayObjectID"_qs}, {u"InterviewQuestion"_qs, u"InterviewQuestionObjectID"_qs},
        {u"MailboxStore"_qs, u"MailboxStoreObjectID"_qs}, {u"MenuEntry"_qs, u"MenuEntryObjectID"_qs},
        {u"MessagingRule"_qs, u"MessagingRuleObjectID"_qs}, {u"NotificationDevice"_qs, u"NotificationDeviceObjectID"_qs},
        {u"NotificationMWI"_qs, u"NotificationMWIObjectID"_qs}, {u"NotificationRule"_qs, u"NotificationRuleObjectID"_qs},
        {u"PersonalDlist"_qs, u"PersonalDListObjectID"_qs}, {u"PersonalDlistMember"_qs, u"PersonalDListMemberObjectID"_qs},
        {u"PwPolicy"_qs, u"PasswordPolicyObjectID"_qs}, {u"RestrictionTable"_qs, u"RestrictionObjectID"_qs},
        {u"RestrictionPattern"_qs, u"RestrictionPatternObjectID"_qs}, {u"Rule"_qs, u"RoutingRuleObjectID"_qs},
        {u"Schedule"_qs, u"ScheduleObjectID"_qs}, {u"ScopeDList"_qs, u"ScopeDlistObjectID"_qs},
        {u"ScopeDListMember"_qs, u"ScopeDListMemberObjectID"_qs},
        {u"SubscriberTemplate"_qs, u"SubscriberTemplateObjectID"_qs},
        {u"SystemDListMember"_qs, u"SystemDListObjectID"_qs},
    };
    SqliteConnection c(file(u"ZorvaDb"_qs), u"ZorvaDb"_qs);
    for (const auto &[table, idColumn] : catalogue) {
        const QStringList key = c.primaryKeyColumns(table);
        ASSERT_FALSE(key.isEmpty()) << table.toStdString();
        // Exact spelling: the browser writes these names into its queries letter for letter.
        EXPECT_EQ(column(c, u"select name from pragma_table_info(?) where pk = 1"_qs, {table}).value(0), idColumn)
            << table.toStdString();
        EXPECT_GT(scalar(c, u"select count(*) from "_qs + q(table)), 0) << table.toStdString();
    }
    // Its catalogue entry names one column, yet the key has two: the list above only fixes the
    // first.
    EXPECT_EQ(c.primaryKeyColumns(u"SystemDListMember"_qs).size(), 2);
    EXPECT_EQ(c.primaryKeyColumns(u"ReservedAlias"_qs), QStringList{u"Alias"_qs});
    EXPECT_EQ(column(c, u"select name from pragma_table_info('DirectoryImport') where name = 'ALIAS'"_qs).size(), 1);
}

TEST_F(SampleFiles, DescribedKindsHaveTheColumnsTheirDescriptionsRead)
{
    const QList<std::pair<QString, QStringList>> described = {
        {u"CallHandler"_qs, {u"Alias"_qs, u"TextName"_qs, u"DTMFAccessID"_qs, u"isPrimary"_qs}},
        {u"Subscriber"_qs, {u"Alias"_qs, u"DisplayName"_qs, u"CallHandlerObjectID"_qs}},
        {u"GlobalSubscriber"_qs, {u"alias"_qs, u"displayname"_qs, u"DTMFAccessID"_qs}},
        {u"Location"_qs, {u"Alias"_qs, u"TextName"_qs, u"DTMFAccessID"_qs}},
        {u"GlobalLocation"_qs, {u"Alias"_qs, u"TextName"_qs, u"DTMFAccessID"_qs}},
        {u"COS"_qs, {u"Alias"_qs, u"TextName"_qs}},
        {u"RestrictionTable"_qs, {u"Alias"_qs, u"TextName"_qs}},
        {u"DistributionList"_qs, {u"Alias"_qs, u"DisplayName"_qs, u"DTMFAccessID"_qs}},
        {u"Schedule"_qs, {u"DisplayName"_qs}},
        {u"Rule"_qs, {u"DisplayName"_qs}},
        {u"InterviewHandler"_qs, {u"Alias"_qs, u"TextName"_qs, u"DTMFAccessID"_qs}},
        {u"NameLookupHandler"_qs, {u"Alias"_qs, u"TextName"_qs, u"DTMFAccessID"_qs}},
        {u"SubscriberTemplate"_qs, {u"Alias"_qs, u"TextName"_qs}},
        {u"PersonalDlist"_qs, {u"Alias"_qs, u"ParentOBjectID"_qs}},
        {u"Configuration"_qs, {u"NodeID"_qs, u"ParentNodeID"_qs, u"NodeType"_qs, u"HasChildNodes"_qs,
                               u"FullNodeName"_qs, u"NodeName"_qs, u"NodeValue"_qs}},
    };
    SqliteConnection c(file(u"ZorvaDb"_qs), u"ZorvaDb"_qs);
    for (const auto &[table, columns] : described) {
        // The names are read as declared and compared case-sensitively, so alias and displayname
        // in GlobalSubscriber must really be lower case, unlike Alias in Subscriber.
        const QStringList present = column(c, u"select name from pragma_table_info(?)"_qs, {table});
        for (const QString &name : columns)
            EXPECT_TRUE(present.contains(name)) << table.toStdString() << "." << name.toStdString();
    }
    // The primary call handler without name and extension.
    EXPECT_GT(scalar(c, u"select count(*) from CallHandler where isPrimary = 1 and TextName is null and DTMFAccessID is null"_qs), 0);
    // One identifier in two tables.
    EXPECT_GT(scalar(c, u"select count(*) from Handler h join CallHandler c on c.CallHandlerObjectID = h.ObjectID"_qs), 0);
}

// References with a type code: every code points at real rows, and some
// point nowhere; subscribers and locations may exist only in the global tables.
TEST_F(SampleFiles, TypedReferencesCoverEveryCodeAndSomeDangle)
{
    SqliteConnection c(file(u"ZorvaDb"_qs), u"ZorvaDb"_qs);
    QList<std::pair<QString, QString>> pairs;  // table, identifier column with a type column beside it
    for (const QString &table : column(c, u"select name from sqlite_master where type='table'"_qs)) {
        const QStringList cols = column(c, u"select name from pragma_table_info(?)"_qs, {table});
        // The type column gives away the pair: dropping the last four letters of
        // ParentObjectIDType gives ParentObjectID. A plain ObjectType column has no such stem and
        // is paired with ObjectID.
        for (const QString &col : cols)
            if (col.endsWith(u"ObjectIDType", Qt::CaseInsensitive))
                pairs.append({table, col.chopped(4)});
            else if (col == u"ObjectType")
                pairs.append({table, u"ObjectID"_qs});
    }
    // The pairs are found by column name alone, so this guards against a rename that would empty
    // the later loops.
    ASSERT_GE(pairs.size(), 10);

    // Each code comes with the query for the identifiers it may point at. Codes 1 and 9 look in
    // the global tables, so a row known only there still counts as found.
    const QList<std::pair<int, QString>> targets = {
        {1, u"select SubscriberObjectID from GlobalSubscriber"_qs}, {2, u"select SystemDListObjectID from DistributionList"_qs},
        {3, u"select CallHandlerObjectID from CallHandler"_qs}, {5, u"select InterviewHandlerObjectID from InterviewHandler"_qs},
        {6, u"select NameLookupHandlerObjectID from NameLookupHandler"_qs}, {9, u"select LocationObjectID from GlobalLocation"_qs},
        {10, u"select SubscriberTemplateObjectID from SubscriberTemplate"_qs},
        {12, u"select RestrictionObjectID from RestrictionTable"_qs}, {64, u"select PersonalDListObjectID from PersonalDlist"_qs},
    };
    QSet<QString> codesSeen;
    qint64 dangling = 0;
    for (const auto &[table, idColumn] : pairs) {
        const QString typeColumn = idColumn == u"ObjectID" ? u"ObjectType"_qs : idColumn + u"Type"_qs;
        for (const QString &code : column(c, u"select distinct "_qs + q(typeColumn) + u" from "_qs + q(table)))
            codesSeen.insert(code);
        // A NULL identifier is not counted as dangling: NULL not in a non-empty list is NULL,
        // which a where clause rejects.
        for (const auto &[code, ids] : targets)
            dangling += scalar(c, u"select count(*) from "_qs + q(table) + u" where "_qs + q(typeColumn) + u" = ? and "_qs
                                      + q(idColumn) + u" not in ("_qs + ids + u')',
                               {code});
    }
    for (const auto &[code, ids] : targets) {
        qint64 resolved = 0;
        for (const auto &[table, idColumn] : pairs) {
            const QString typeColumn = idColumn == u"ObjectID" ? u"ObjectType"_qs : idColumn + u"Type"_qs;
            resolved += scalar(c, u"select count(*) from "_qs + q(table) + u" where "_qs + q(typeColumn) + u" = ? and "_qs
                                      + q(idColumn) + u" in ("_qs + ids + u')',
                               {code});
        }
        EXPECT_GT(resolved, 0) << "code " << code;
        EXPECT_TRUE(codesSeen.contains(QString::number(code))) << "code " << code;
    }
    EXPECT_GT(dangling, 0);
    EXPECT_TRUE(codesSeen.contains(u"0"_qs));
    EXPECT_TRUE(codesSeen.contains(u"<null>"_qs));
    EXPECT_FALSE((codesSeen - QSet<QString>{u"0"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u"5"_qs, u"6"_qs, u"9"_qs, u"10"_qs,
                                             u"12"_qs, u"64"_qs, u"<null>"_qs})
                     .isEmpty());  // a code the product does not know

    // Code 1 and 9 targets that only the global tables know.
    EXPECT_GT(scalar(c, u"select count(*) from ObjectChangeLog where ChangedObjectIDType = 1 and ChangedObjectID in "
                        "(select SubscriberObjectID from GlobalSubscriber) and ChangedObjectID not in "
                        "(select SubscriberObjectID from Subscriber)"_qs), 0);
    EXPECT_GT(scalar(c, u"select count(*) from ObjectChangeLog where ChangedObjectIDType = 9 and ChangedObjectID in "
                        "(select LocationObjectID from GlobalLocation) and ChangedObjectID not in "
                        "(select LocationObjectID from Location)"_qs), 0);
}

TEST_F(SampleFiles, AwkwardNamesAndCellsAreThere)
{
    SqliteConnection c(file(u"ZorvaDb"_qs), u"ZorvaDb"_qs);
    EXPECT_GT(scalar(c, u"select count(*) from "_qs + q(u"O'Brien Notes"_qs)), 0);
    // length counts the characters of a text, so the longest note has to exceed 10240 of them.
    EXPECT_GT(scalar(c, u"select max(length("_qs + q(u"Note's Text"_qs) + u")) from "_qs + q(u"O'Brien Notes"_qs)), 10240);
    EXPECT_GT(scalar(c, u"select count("_qs + q(u"Cents]Minute"_qs) + u") from "_qs + q(u"Rates]2025"_qs)), 0);
    EXPECT_GT(scalar(c, u"select count("_qs + q(u"Größe"_qs) + u") from "_qs + q(u"Übersicht Zähler"_qs)), 0);
    // In SQLite a blob never equals a text, hence the cast of 'RIFF'; substr on a blob counts
    // bytes from 1.
    EXPECT_GT(scalar(c, u"select count(*) from MessagingRule where typeof(GreetingAudio) = 'blob' "
                        "and substr(GreetingAudio, 1, 4) = cast('RIFF' as blob)"_qs), 0);
}

TEST_F(SampleFiles, ConfigurationIsOneTreeUnderSystem)
{
    SqliteConnection c(file(u"ZorvaDb"_qs), u"ZorvaDb"_qs);
    EXPECT_EQ(column(c, u"select FullNodeName from vw_Configuration where NodeType = 0"_qs), QStringList{u"System"_qs});
    // A least size comes first: the check for zero broken nodes that follows would also pass on an
    // empty view.
    EXPECT_GE(scalar(c, u"select count(*) from vw_Configuration"_qs), 80);
    // Each node hangs below a container, and its full name extends its parent's.
    EXPECT_EQ(scalar(c, u"select count(*) from vw_Configuration n left join vw_Configuration p on p.NodeID = n.ParentNodeID "
                        "where n.NodeType <> 0 and (p.NodeID is null or p.HasChildNodes <> 1 "
                        "or n.FullNodeName <> p.FullNodeName || '.' || n.NodeName)"_qs),
              0);
    // Sorting the group sizes downwards and taking the first gives the largest, so 1 means that no
    // full name occurs twice.
    EXPECT_EQ(scalar(c, u"select count(*) from vw_Configuration group by FullNodeName order by 1 desc limit 1"_qs), 1);
    // A container with no children and one with only containers below it.
    EXPECT_GT(scalar(c, u"select count(*) from vw_Configuration p where p.HasChildNodes = 1 and not exists "
                        "(select 1 from vw_Configuration n where n.ParentNodeID = p.NodeID)"_qs), 0);
    // Both conditions are needed: the first alone would also accept a container with no children
    // at all.
    EXPECT_GT(scalar(c, u"select count(*) from vw_Configuration p where p.NodeType = 1 and not exists "
                        "(select 1 from vw_Configuration n where n.ParentNodeID = p.NodeID and n.HasChildNodes = 0) "
                        "and exists (select 1 from vw_Configuration n where n.ParentNodeID = p.NodeID)"_qs), 0);
    // Inside the SQL literal '' is one apostrophe, so the pattern finds names that contain one.
    EXPECT_GT(scalar(c, u"select count(*) from vw_Configuration where NodeName like '%''%'"_qs), 0);
}

// The catalogue benchmark adds empty tables to ZorvaDb only, and a reload
// finds every one of them, whatever their number was.
TEST_F(SampleFiles, TheBenchmarkCatalogueComesOnlyWhenAskedForAndGoesAgain)
{
    QTemporaryDir dir;
    // Asks for 12 extra tables of 25 columns each, as the checks below confirm, in a folder of its
    // own because the tables are dropped again further down.
    tw::sample::writeSqliteFiles(dir.path(), 0, {12, 25});
    SqliteConnection c(dir.filePath(u"ZorvaDb.sqlite"_qs), u"ZorvaDb"_qs);
    const QString tables = u"select name from sqlite_master where type = 'table' order by name"_qs;
    const QStringList added = column(c, tables).filter(u"CatalogueBench"_qs);
    EXPECT_EQ(added.size(), 12);
    EXPECT_EQ(added.first(), u"CatalogueBench01"_qs);
    for (const QString &table : added) {
        const QStringList declared = column(c, u"select name from pragma_table_info(?)"_qs, {table});
        EXPECT_EQ(QSet<QString>(declared.cbegin(), declared.cend()).size(), 25) << table.toStdString();
        EXPECT_EQ(scalar(c, u"select count(*) from "_qs + q(table)), 0);
    }

    // The shared build was made without the extra argument and serves as the reference for what
    // the drop must leave behind.
    SqliteConnection plain(file(u"ZorvaDb"_qs), u"ZorvaDb"_qs);
    EXPECT_TRUE(column(plain, tables).filter(u"CatalogueBench"_qs).isEmpty());
    tw::sample::dropSyntheticCatalogue(c);
    // Equality fails both if an added table survives and if the drop takes one of the sample's
    // own.
    EXPECT_EQ(column(c, tables), column(plain, tables));
    EXPECT_EQ(dump(dir.filePath(u"PellmarDb.sqlite"_qs)), dump(file(u"PellmarDb"_qs)));
}

}  // namespace

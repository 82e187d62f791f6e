// The start-up sequence, stored settings and the database and mode switches,
// on a sample folder that plays the local server.
#include "browser/tablecatalogue.h"
#include "platform/connectionresolver.h"
#include "platform/registry/registrystore.h"
#include "registry/registryapi.h"
#include "session/mainsession.h"
#include "support/updatecheck.h"
#include "fixtures/fakes.h"
#include "fixtures/scripteddialogs.h"
#include "fixtures/sessionfixture.h"
#include "fixtures/sqlitefixture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// The tables list should keep CallHandler, Conflict and Subscriber, and the views list
// vw_Callhandler, vw_Subscriber and vwxOther. The rest are near misses of the two name patterns:
// Conflict stays because nothing follows its eight letters for '_' to match, and the view vw drops
// out because it has no third character.
const QString ZorvaScript = QStringLiteral(
    "create table CallHandler (CallHandlerObjectID text primary key, Alias text);"
    "create table Subscriber (SubscriberObjectID text primary key, Alias text);"
    "create table conflict_Subscriber (x int);"
    "create table ConflictResolution (x int);"  // '_' is any one character: hidden too
    "create table Conflicts (x int);"           // and '%' may be empty: hidden as well
    "create table Conflict (x int);"
    "create view vw_Callhandler as select * from CallHandler;"
    "create view vw_Subscriber as select * from Subscriber;"
    "create view vwxOther as select 1 as x;"     // 'vw_%' takes any third character
    "create view vw (x) as select 1;"
    "create view Summary as select 1 as x;");
// One table and one view, with names the primary script lacks, so the listed names alone tell
// which database was opened.
const QString PellmarScript = QStringLiteral(
    "create table tbl_Contact (ContactObjectID text primary key);"
    "create view vw_Contact as select * from tbl_Contact;");

// Compared word for word with the dialog text, so a change of wording in the session must be
// repeated here.
const QString Refusal = QStringLiteral("This tool only runs on Zorva 3.1(1) servers or higher");

// Settings, dialogs and view outlive a single start: a test that starts twice carries over stored
// values, earlier messages and the view's last state unless it resets them. The session is
// declared last and so is destroyed first, before the services it was built from.
class Startup : public ::testing::Test {
protected:
    QTemporaryDir dir;
    registry::RegistryStore store{dir.filePath(u"registry.db"_qs)};
    registry::RegistryAPI registry{store};
    test::MemorySettings settings;
    test::ScriptedDialogs dialogs;
    test::FakeMainView view;
    // These three are made anew by each call of start, so they are null until then.
    std::unique_ptr<test::SampleFolder> sample;
    std::unique_ptr<db::ConnectionResolver> resolver;
    std::unique_ptr<MainSession> session;

    // Takes the two packed registry words: major and minor in the first, maintenance and build in
    // the second. 0x00030078 is maintenance 3 and build 0x78, which is 120. Call it before start,
    // since the version is judged during start-up.
    void setVersion(quint32 versionNumber, quint32 buildNumber)
    {
        test::writeProductVersion(registry, versionNumber, buildNumber);
    }

    // Builds a new sample, resolver and session around the fixture's lasting services and returns
    // the result of the start-up. The session stays available afterwards, so a test can look at
    // its context or go on to use its switches.
    bool start(const QString &arguments = {}, bool withPellmar = false, const QString &connectionString = {})
    {
        // An empty second script leaves the sample without a PellmarDb, which the fallback test
        // depends on.
        sample = std::make_unique<test::SampleFolder>(ZorvaScript, withPellmar ? PellmarScript : QString());
        resolver = std::make_unique<db::ConnectionResolver>(db::ConnectionResolver::Options{sample->path(), u"HOST1"_qs});
        // The resolver and the session get the same host name, which makes the sample folder the
        // local server. The temporary folder is passed as the program's own, so the update script
        // and the data dictionary are looked for there.
        session = std::make_unique<MainSession>(
            AppServices{*resolver, registry, settings, dialogs, dir.path(), arguments, u"HOST1"_qs}, view);
        // Must be set before runStartup. An empty string lets the session compose its own, while
        // any other text counts as a connection that was already attached.
        session->context().connectionString = connectionString;
        return session->runStartup();
    }

    // High enough for the gate and for the configuration tree, which is still hidden at build 99
    // of the same release. Tests that need another version overwrite it before they start.
    void SetUp() override { setVersion(0x00040000, 0x00030078); }  // 4.0(3) build 120
};

}  // namespace

TEST_F(Startup, RefusesOldOrMissingProductsBeforeTouchingAnything)
{
    // These are 3.1(0) build 4095, 3.1(0) build 999 and no product at all. The first two show that
    // a high build number does not make up for a maintenance number below 1.
    const struct {
        quint32 version, build;
    } refused[] = {{0x00030001, 0x00000FFF}, {0x00030001, 0x000003E7}, {0, 0}};
    for (const auto &v : refused) {
        setVersion(v.version, v.build);
        dialogs.shown.clear();
        // Back to the value that endProcess has not touched, so that the 0 below can only come
        // from this pass.
        view.endedWith = -1;
        EXPECT_FALSE(start());
        EXPECT_EQ(dialogs.messages(), QStringList{Refusal});
        EXPECT_EQ(view.endedWith, 0);
        EXPECT_EQ(settings.writes, 0);
        // The view is shared by all the passes, so this holds only while no start has succeeded.
        // That is why the accepted version comes last.
        EXPECT_FALSE(view.tableList);
    }
    setVersion(0x00030001, 0x00010000);  // 3.1(1) build 0 is the lowest accepted
    dialogs.shown.clear();
    EXPECT_TRUE(start());
    // The start may still report other things, such as the missing dictionary, so only the refusal
    // is ruled out.
    EXPECT_FALSE(dialogs.messages().contains(Refusal));
}

TEST_F(Startup, WithNothingStoredOpensTheTablesOfTheLocalPrimaryDatabase)
{
    ASSERT_TRUE(start());
    EXPECT_EQ(view.caption, u"Halvex Zorva Tramwick"_qs);
    // With no stored settings these numbers are the session's own defaults; the fake view itself
    // starts with zeros.
    EXPECT_EQ(view.windowGeometry.left, 1000);
    EXPECT_EQ(view.windowGeometry.top, 1000);
    EXPECT_EQ(view.windowGeometry.width, 10000);
    EXPECT_EQ(view.windowGeometry.height, 8500);
    EXPECT_EQ(view.windowGeometry.splitterTop, 2500);
    EXPECT_TRUE(view.sortingEnabled);

    const ServerContext &ctx = session->context();
    // The default local instance is written as an empty server part, and its real name is kept
    // apart in serverName.
    EXPECT_EQ(ctx.connectionString, u"Driver={SQL Server};server=;database=ZorvaDb"_qs);
    EXPECT_EQ(ctx.serverName, u"HOST1"_qs);
    EXPECT_TRUE(ctx.useTables);  // the stored default overrides the views preselection
    EXPECT_TRUE(ctx.showZorvaDb);

    const MainMenus &m = view.menus;
    EXPECT_TRUE(m.useTablesChecked && !m.useViewsChecked && m.useViewsEnabled);
    // The command line is empty, and the choice of database is offered only with the switch word.
    EXPECT_FALSE(m.databaseChoiceVisible);
    EXPECT_TRUE(m.configurationTreeVisible);
    EXPECT_TRUE(m.registryTreeEnabled);
    EXPECT_TRUE(m.lockAlias && m.lockObjectId && m.showObjectId);

    EXPECT_EQ(view.listedTables(), (QStringList{u"CallHandler"_qs, u"Conflict"_qs, u"Subscriber"_qs}));
    EXPECT_EQ(view.tableList->columnNames(), QStringList{u"Table Name"_qs});
    // The fake starts at 0, so 1 proves that the session chose a row.
    EXPECT_EQ(view.currentTableRow, 1);
    EXPECT_EQ(dialogs.messages(), QStringList{u"XML problem at startup"_qs});  // no dictionary beside us
}

// An executable "test.sh" beside the program hears of a local start with the
// version and the home page; a start over a connection made by an attach
// starts nothing.
TEST_F(Startup, TheUpdateScriptHearsOfALocalStartOnly)
{
    const QString script = dir.filePath(u"test.sh"_qs);
    const QString heard = dir.filePath(u"heard.txt"_qs);
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Each argument is written with a '|' after it, into heard.tmp first. The rename then makes
    // heard.txt appear in one step, so the polling below cannot read a half-written file.
    file.write("#!/bin/sh\nprintf '%s|' \"$@\" >\"$(dirname \"$0\")/heard.tmp\" && mv \"$(dirname \"$0\")/heard.tmp\" "
               "\"$(dirname \"$0\")/heard.txt\"\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(file.permissions() | QFile::ExeOwner));
    // Looks every 20 ms until the file appears or the time runs out. An empty result means that
    // the script was not heard.
    auto heardText = [&](int ms) {
        QDeadlineTimer deadline(ms);
        while (!QFile::exists(heard) && !deadline.hasExpired())
            QThread::msleep(20);
        QFile f(heard);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };

    ASSERT_TRUE(start());
    const UpdateCheckSettings site;
    EXPECT_EQ(heardText(5000), runningVersion() + u'|' + site.homePageAddress() + u'|');
    // The file of the first start would otherwise be taken for a call by the second.
    ASSERT_TRUE(QFile::remove(heard));

    ASSERT_TRUE(start({}, false, u"Driver={SQL Server};server=REMOTE1;database=ZorvaDb"_qs));
    EXPECT_FALSE(view.menus.registryTreeEnabled);
    // Silence can only be shown by waiting, so a passing run spends the whole second here.
    EXPECT_EQ(heardText(1000), QString());
}

TEST_F(Startup, MenusFollowTheVersionAndTheCommandLine)
{
    setVersion(0x00040000, 0x00030063);  // 4.0(3) build 99: views offered, no configuration tree
    // The odd capitals show that the switch word is matched without regard to case.
    ASSERT_TRUE(start(u"PellMar"_qs, true));
    EXPECT_TRUE(view.menus.useViewsEnabled);
    EXPECT_FALSE(view.menus.configurationTreeVisible);
    EXPECT_TRUE(view.menus.databaseChoiceVisible);

    setVersion(0x00030002, 0x00000000);  // 3.2: views disabled, yet a stored "False" lists views
    settings.values[u"Config/UseTables"_qs] = u"False"_qs;
    // The named instance is joined to the host name, giving HOST1\SQL2, where the default instance
    // has an empty server part. The switch word is gone, so the database choice is hidden again.
    ASSERT_TRUE(start(u"/named:SQL2"_qs));
    EXPECT_FALSE(view.menus.useViewsEnabled);
    EXPECT_TRUE(view.menus.useViewsChecked);
    EXPECT_FALSE(view.menus.databaseChoiceVisible);
    EXPECT_EQ(session->context().connectionString, u"Driver={SQL Server};server=HOST1\\SQL2;database=ZorvaDb"_qs);
    EXPECT_EQ(view.listedTables(), (QStringList{u"vw_Callhandler"_qs, u"vw_Subscriber"_qs, u"vwxOther"_qs}));
}

TEST_F(Startup, StoredAlternateDatabaseNeedsTheSwitchWord)
{
    settings.values[u"Config/ShowZorvaDB"_qs] = u"False"_qs;
    // The alternate database exists here and is stored as the choice, yet without the word on the
    // command line the primary one is opened.
    ASSERT_TRUE(start(u""_qs, true));
    EXPECT_TRUE(session->context().showZorvaDb);
    EXPECT_TRUE(view.menus.showZorvaDbChecked);

    ASSERT_TRUE(start(u"pellmar"_qs, true));
    EXPECT_FALSE(session->context().showZorvaDb);
    EXPECT_EQ(session->context().connectionString, u"Driver={SQL Server};server=;database=PellmarDb"_qs);
    EXPECT_EQ(view.listedTables(), QStringList{u"tbl_Contact"_qs});
}

TEST_F(Startup, MissingAlternateDatabaseFallsBackToThePrimaryOnce)
{
    settings.values[u"Config/ShowZorvaDB"_qs] = u"False"_qs;
    ASSERT_TRUE(start(u"pellmar"_qs, false));
    // PellmarDb is tried first, reported as missing and replaced by the primary database. A count
    // of 1 shows that the second attempt does not repeat the message.
    EXPECT_EQ(dialogs.messages().count(translated(PellmarMissingMessage)), 1);
    EXPECT_EQ(dialogs.messages().size(), 2);  // and the missing dictionary
    EXPECT_TRUE(session->context().showZorvaDb);
    EXPECT_TRUE(view.menus.showZorvaDbChecked && !view.menus.showPellmarDbChecked);
    EXPECT_EQ(session->context().connectionString, u"Driver={SQL Server};server=;database=ZorvaDb"_qs);
    EXPECT_EQ(view.listedTables().size(), 3);
    EXPECT_EQ(settings.values.value(u"Config/ShowZorvaDB"_qs), u"False"_qs);  // stored until the next save
}

TEST_F(Startup, AMissingDatabaseIsReportedOnceWithItsFileAndLeavesTheGridsEmpty)
{
    const QString bad = u"Driver={SQL Server};server=;database=NoSuchDb"_qs;
    ASSERT_TRUE(start({}, false, bad));
    const QStringList shown = dialogs.messages();
    // An assertion, not an expectation, because the lines below index both entries.
    ASSERT_EQ(shown.size(), 2) << shown.join(u'\n').toStdString();
    const QString file = sample->file(u"NoSuchDb.sqlite"_qs);
    // Only the start and the end are fixed, which leaves the wording of the cause in between free.
    EXPECT_TRUE(shown[0].startsWith(u"(error):-2147467259 (Cannot open database"_qs)) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(u") in procedure InitalizeDB of Form frmMain.  Using database file="_qs + file))
        << shown[0].toStdString();
    EXPECT_EQ(shown[1], u"XML problem at startup"_qs);
    EXPECT_FALSE(view.tableList);
    EXPECT_FALSE(view.menus.registryTreeEnabled);  // a preset connection counts as attached
    // The table view is loaded even though no list was bound.
    EXPECT_EQ(view.tableViewLoads, 1);
}

TEST_F(Startup, APasswordNeverReachesAMessage)
{
    // A string that leads to no sample file is shown as it is, masked.
    ASSERT_TRUE(start({}, false, u"Driver={No Such Driver};server=;database=Gone;UID=sa;PWD=Secr3t"_qs));
    // The loop below would pass on an empty list without having checked anything.
    ASSERT_FALSE(dialogs.messages().isEmpty());
    // Every message is searched, since a later step could quote the connection string as well.
    for (const QString &m : dialogs.messages())
        EXPECT_FALSE(m.contains(u"Secr3t"_qs)) << m.toStdString();
    EXPECT_TRUE(dialogs.messages().first().endsWith(
        u".  Using connection string=Driver={No Such Driver};server=;database=Gone;UID=sa;PWD=****"_qs))
        << dialogs.messages().first().toStdString();
}

TEST_F(Startup, DictionaryProblemsAreReportedButLeaveTheListUsable)
{
    QFile xml(dir.filePath(u"ZorvaDataDictionary.xml"_qs));
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    // The Table element is never closed, so the file is not well-formed. The message is the same
    // as for a missing file.
    xml.write("<ZorvaDataDictionary><Table name='x'></ZorvaDataDictionary>");
    xml.close();
    ASSERT_TRUE(start());
    EXPECT_EQ(dialogs.messages(), QStringList{u"XML problem at startup"_qs});
    EXPECT_EQ(view.currentTableRow, 1);

    ASSERT_TRUE(xml.open(QIODevice::WriteOnly | QIODevice::Truncate));
    xml.write("<ZorvaDataDictionary><Table name='CallHandler' description='d'/></ZorvaDataDictionary>");
    xml.close();
    // The second start reads the repaired file, and without this the message of the first would
    // still be in the list.
    dialogs.shown.clear();
    ASSERT_TRUE(start());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(Startup, SwitchesFlipTheModeAndRestartOnTheOtherDatabase)
{
    ASSERT_TRUE(start(u"pellmar"_qs, true));
    // Taken after the start, so that writes made during start-up do not count against the switch.
    const int writes = settings.writes;
    session->switchDatabase(true);  // already checked: nothing
    EXPECT_EQ(settings.writes, writes);

    // Two flips in a row must lead back to the tables, which leaves the mode as it was for the
    // database switch below.
    session->flipTablesOrViews();
    EXPECT_EQ(view.listedTables(), (QStringList{u"vw_Callhandler"_qs, u"vw_Subscriber"_qs, u"vwxOther"_qs}));
    EXPECT_TRUE(view.menus.useViewsChecked && !view.menus.useTablesChecked);
    session->flipTablesOrViews();
    EXPECT_TRUE(view.menus.useTablesChecked);

    // The choice is stored and the start-up then runs on the other database. The session was
    // started with the switch word, without which a stored "False" is passed over.
    session->switchDatabase(false);
    EXPECT_EQ(settings.values.value(u"Config/ShowZorvaDB"_qs), u"False"_qs);
    EXPECT_EQ(session->context().connectionString, u"Driver={SQL Server};server=;database=PellmarDb"_qs);
    EXPECT_EQ(view.listedTables(), QStringList{u"tbl_Contact"_qs});
    EXPECT_TRUE(view.menus.showPellmarDbChecked);
}

TEST_F(Startup, SettingsLoadStopsAtABadNumberAndSaveSparesAMinimizedGeometry)
{
    // Values are read in a fixed order, left before top and the geometry before the Config flags.
    // "2000" is applied, "12x" fails as a number, and whatever comes after it keeps its former
    // value.
    settings.values[u"Settings/MainLeft"_qs] = u"2000"_qs;
    settings.values[u"Settings/MainTop"_qs] = u"12x"_qs;
    settings.values[u"Config/UseTables"_qs] = u"True"_qs;
    settings.values[u"Config/LockAlias"_qs] = u"true"_qs;  // lower case counts as false, once read
    // Five different numbers, so a field that was not loaded can be recognised.
    view.windowGeometry = {1, 2, 3, 4, 5};
    ASSERT_TRUE(start());
    EXPECT_EQ(view.windowGeometry.left, 2000);
    EXPECT_EQ(view.windowGeometry.top, 2);   // left as it was
    EXPECT_FALSE(session->context().useTables);  // not reached: the version's views preselection stands
    EXPECT_TRUE(view.menus.lockAlias);           // not reached

    settings.values[u"Settings/MainTop"_qs] = u"1500"_qs;
    // With the bad number repaired the same stored values are read to the end, and the two flags
    // that were skipped before now take effect.
    session->loadMainSettings();
    EXPECT_TRUE(session->context().useTables);
    EXPECT_FALSE(view.menus.lockAlias);

    view.minimized = true;
    // If this geometry were saved, MainLeft would become 7. It must stay 2000, while the flags are
    // still written on exit.
    view.windowGeometry = {7, 7, 7, 7, 7};
    session->setShowObjectId(false);
    session->exitProgram();
    EXPECT_EQ(settings.values.value(u"Settings/MainLeft"_qs), u"2000"_qs);
    EXPECT_EQ(settings.values.value(u"Config/ShowObjectID"_qs), u"False"_qs);
    EXPECT_EQ(settings.values.value(u"Config/UseTables"_qs), u"True"_qs);

    view.minimized = false;
    // The order is left, top, width, height and splitter. The fraction of 1234.5 must survive, and
    // a whole number is stored without a decimal point.
    view.windowGeometry = {1234.5f, 10, 11285, 4000, 1215};
    session->saveMainSettings();
    EXPECT_EQ(settings.values.value(u"Settings/MainLeft"_qs), u"1234.5"_qs);
    EXPECT_EQ(settings.values.value(u"Settings/MainWidth"_qs), u"11285"_qs);
}

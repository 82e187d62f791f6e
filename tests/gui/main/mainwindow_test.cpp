// The main window started offscreen on a sample folder.
#include "gui/main/mainwindow.h"
#include "gui/widgets/grid/gridview.h"
#include "fixtures/sessionfixture.h"
#include "fixtures/sqlitefixture.h"

#include <QAction>
#include <QFile>
#include <gtest/gtest.h>

using namespace tw;

namespace {

class MainWindowStart : public ::testing::Test {
protected:
    test::SampleFolder sample{u"create table Subscriber (SubscriberObjectID text primary key);"
                              "create table CallHandler (CallHandlerObjectID text primary key);"
                              "create table conflict_CallHandler (x int);"_qs};
    test::SessionFixture f{sample.path()};
    test::ScriptedDialogs &dialogs = f.dialogs;
    test::MemorySettings &settings = f.settings;
    // Stays -1 until the window reports its end, so a test can tell "not ended" from an end with
    // code 0.
    int endedWith = -1;

    std::unique_ptr<MainWindow> open(quint32 version, quint32 build, const QString &arguments)
    {
        test::writeProductVersion(f.registry, version, build);
        auto window = std::make_unique<MainWindow>(
            AppServices{f.resolver, f.registry, f.settings, f.dialogs, f.dir.path(), arguments, u"HOST1"_qs},
            [this](int code) { endedWith = code; });
        window->session().runStartup();
        return window;
    }
};

}  // namespace

TEST_F(MainWindowStart, ShowsTheTableListWithRowOneCurrent)
{
    auto w = open(0x00040000, 0x00030078, {});
    EXPECT_EQ(w->windowTitle(), u"Halvex Zorva Tramwick"_qs);
    // The header and two tables make 3 rows. conflict_CallHandler is left out, and CallHandler
    // comes first although Subscriber was created before it.
    ASSERT_EQ(w->gridTables()->rows(), 3);
    EXPECT_EQ(w->gridTables()->textMatrix(0, 1), u"Table Name"_qs);
    EXPECT_EQ(w->gridTables()->textMatrix(1, 1), u"CallHandler"_qs);
    EXPECT_EQ(w->gridTables()->textMatrix(2, 1), u"Subscriber"_qs);
    EXPECT_EQ(w->gridTables()->row(), 1);

    EXPECT_FALSE(w->action(u"mnuShowZorvaDB"_qs)->isVisible());
    EXPECT_FALSE(w->action(u"mnuShowPellmarDB"_qs)->isVisible());
    EXPECT_TRUE(w->action(u"mnuUseViews"_qs)->isEnabled());
    EXPECT_TRUE(w->action(u"mnuUseTables"_qs)->isChecked());

    // Either entry flips the mode; the views list is empty here, and says so.
    dialogs.shown.clear();
    w->action(u"mnuUseTables"_qs)->trigger();
    EXPECT_TRUE(w->action(u"mnuUseViews"_qs)->isChecked());
    EXPECT_FALSE(w->action(u"mnuUseTables"_qs)->isChecked());
    // Only the header row is left.
    EXPECT_EQ(w->gridTables()->rows(), 1);
    EXPECT_TRUE(dialogs.messages().value(0).startsWith(u"(error):3021 "_qs));
}

TEST_F(MainWindowStart, VersionAndCommandLineShapeTheMenus)
{
    auto w = open(0x00030001, 0x00010000, u"pellmar /named:SQL2"_qs);
    EXPECT_TRUE(w->action(u"mnuShowZorvaDB"_qs)->isVisible());
    EXPECT_TRUE(w->action(u"mnuShowZorvaDB"_qs)->isChecked());
    EXPECT_FALSE(w->action(u"mnuUseViews"_qs)->isEnabled());
    // The /named: value is joined to the host name as an instance; the doubled backslash in the
    // literal is a single one in the string.
    EXPECT_EQ(w->session().context().connectionString,
              u"Driver={SQL Server};server=HOST1\\SQL2;database=ZorvaDb"_qs);
}

TEST_F(MainWindowStart, RefusesAnOldProductAndClosingBehavesLikeExit)
{
    auto old = open(0x00030000, 0x00090000, {});
    EXPECT_EQ(dialogs.messages().value(0), u"This tool only runs on Zorva 3.1(1) servers or higher"_qs);
    EXPECT_EQ(endedWith, 0);
    // A refused start must leave the stored settings untouched.
    EXPECT_EQ(settings.writes, 0);

    // Reset, so that the 0 expected below can only come from closing the second window.
    endedWith = -1;
    auto w = open(0x00040000, 0x00030078, {});
    w->show();
    w->close();
    EXPECT_EQ(endedWith, 0);
    EXPECT_EQ(settings.values.value(u"Config/ShowZorvaDB"_qs), u"True"_qs);
    EXPECT_TRUE(settings.values.contains(u"Settings/MainWidth"_qs));
}

TEST_F(MainWindowStart, ADamagedDatabaseGivesOneMessageNamingTheFileAndAnEmptyWindow)
{
    QFile file(sample.file(u"ZorvaDb.sqlite"_qs));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // ReadWrite does not truncate the file, so this overwrites just its first 100 bytes, the
    // length of an SQLite header, and the file still exists at its usual path. It has to happen
    // before open() reads the database.
    file.write(QByteArray(100, 'x'));  // the header, where SQLite recognises its files
    file.close();
    ASSERT_TRUE(QFile::copy(QStringLiteral(TW_SOURCE_DIR "/data/ZorvaDataDictionary.xml"),
                            f.dir.filePath(u"ZorvaDataDictionary.xml"_qs)));

    auto w = open(0x00040000, 0x00030078, {});
    w->show();
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.shown.join(u'\n').toStdString();
    // Entries in shown begin with the kind of dialog, here "warning: "; messages() gives the text
    // without it.
    EXPECT_EQ(dialogs.shown.value(0), u"warning: (error):26 (file is not a database) in procedure InitalizeDB of Form "
                                      "frmMain.  Using database file="_qs + sample.file(u"ZorvaDb.sqlite"_qs));
    EXPECT_EQ(w->gridTables()->rows(), 1);
    EXPECT_EQ(w->gridColumns()->rows(), 1);
    EXPECT_EQ(w->gridData()->rows(), 1);
    EXPECT_EQ(w->gridData()->cols(), 1);
    // The failure does not end the program: the window stays open with empty grids.
    EXPECT_EQ(endedWith, -1);
}

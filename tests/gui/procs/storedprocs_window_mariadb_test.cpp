// The stored procedure windows on the private MariaDB server, as a support
// engineer uses them: open the browser from the main window, read a
// procedure's parameters and descriptions, look at sources, run one through
// the execution window; and what the user sees when the list cannot be read
// or a call fails.
#include "gui/main/mainwindow.h"
#include "gui/main/windowmanager.h"
#include "gui/procs/procexecutewindow.h"
#include "gui/procs/procsourcewindow.h"
#include "gui/procs/storedprocswindow.h"
#include "gui/query/sqleditor.h"
#include "gui/widgets/grid/gridmodel.h"
#include "gui/widgets/grid/gridview.h"
#include "platform/connectionresolver.h"
#include "platform/db/connection.h"
#include "fixtures/mariadb.h"
#include "fixtures/sessionfixture.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace tw {
namespace {

// The main window attached to the server's ZorvaDb, with the program's
// data dictionary and language file beside it.
class StoredProcsMariaDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *file : {"ZorvaDataDictionary.xml", "SQL.lng"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(TW_SOURCE_DIR "/data/") + QString::fromLatin1(file),
                                    fixture.dir.filePath(QString::fromLatin1(file))));
        fixture.settings.values[u"Config/UseTables"_qs] = u"True"_qs;
        window = std::make_unique<MainWindow>(AppServices{fixture.resolver, fixture.registry, fixture.settings,
                                                          fixture.dialogs, fixture.dir.path(), QString(),
                                                          u"HOST1"_qs},
                                              [](int) {});
        window->session().context().connectionString = test::mariadbConnectionString();
        ASSERT_TRUE(window->session().runStartup()) << dialogs().join(u'\n').toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        fixture.dialogs.shown.clear();
    }

    QStringList dialogs() const { return fixture.dialogs.shown; }
    WindowManager &windows() const { return window->windows(); }

    StoredProcsWindow *open()
    {
        window->action(u"mnuStoredProcs"_qs)->trigger();
        return windows().find<StoredProcsWindow>();
    }

    // Makes the procedure of that name current as a click would; false when
    // the list does not show it.
    static bool select(StoredProcsWindow *browser, const QString &name)
    {
        GridView *list = browser->gridSPs();
        for (int r = 1; r < list->rows(); ++r)
            if (list->textMatrix(r, list->colIndex(u"Name"_qs)) == name) {
                list->setRow(r);
                return true;
            }
        return false;
    }

    static QStringList row(const GridView *grid, int r)
    {
        QStringList cells;
        for (int c = 1; c < grid->cols(); ++c)
            cells << grid->textMatrix(r, c);
        return cells;
    }

    // Types into a cell of the execution window as the user does.
    static void type(GridView *grid, int r, int c, const QString &text)
    {
        grid->model()->setData(grid->model()->index(r - 1, c - 1), text, Qt::EditRole);
    }

    test::SessionFixture fixture;
    std::unique_ptr<MainWindow> window;
};

TEST_F(StoredProcsMariaDbTest, OpensOnTheFirstProcedureAndDescribesWhatIsSelected)
{
    StoredProcsWindow *browser = open();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join(u'\n').toStdString();

    // The product's procedures in catalogue order; a site's usp_ ones are not listed.
    GridView *list = browser->gridSPs();
    QStringList names;
    for (int r = 1; r < list->rows(); ++r)
        names << list->textMatrix(r, list->colIndex(u"Name"_qs));
    EXPECT_EQ(names.first(), u"csp_ListHolidays"_qs);
    EXPECT_TRUE(names.contains(u"SP_CountDanglingReferences"_qs));
    EXPECT_FALSE(names.contains(u"usp_DirectoryStatistics"_qs));
    EXPECT_EQ(list->row(), 1);

    // Its parameter, with the grid's own headers and the fourth column hidden.
    GridView *params = browser->gridParams();
    ASSERT_EQ(params->rows(), 2);
    EXPECT_EQ(params->textMatrix(0, 1), u"Name"_qs);
    EXPECT_EQ(params->textMatrix(0, 2), u"Type"_qs);
    EXPECT_EQ(params->textMatrix(0, 3), u"Length"_qs);
    EXPECT_EQ(params->textMatrix(0, 5), u"Output"_qs);
    EXPECT_EQ(params->textMatrix(1, 1), u"@p_Year"_qs);
    EXPECT_EQ(params->textMatrix(1, 2), u"smallint"_qs);
    EXPECT_EQ(params->textMatrix(1, 5), u"0"_qs);
    EXPECT_TRUE(params->findChild<QTableView *>(u"gridBody"_qs)->isColumnHidden(3));

    EXPECT_EQ(browser->tabInfo()->tabText(browser->tabInfo()->currentIndex()), u"Parameter Info"_qs);
    EXPECT_EQ(browser->txtParamInfo()->toPlainText(), u"Parameter: @p_Year\n\nDescription: The year, for example 2025.\n"_qs);
    EXPECT_EQ(browser->txtSPInfo()->toPlainText(),
              u"Stored_Procedure: csp_ListHolidays\n\nDescription: Lists the holidays of all holiday schedules for "
              u"one year.\n\nNotes: Recurring holidays are listed whatever the year. Use it to check before the "
              u"turn of the year that the new year's one-time holidays have been entered."_qs);

    // Another parameter row describes that parameter.
    ASSERT_TRUE(select(browser, u"csp_SubscriberByAlias"_qs));
    ASSERT_EQ(params->rows(), 3);
    params->setRow(2);
    EXPECT_EQ(browser->txtParamInfo()->toPlainText(),
              u"Parameter: @p_IncludeRemote\n\nDescription: 1 to include subscribers of other servers, 0 for this "
              u"server's only.\n"_qs);

    // A procedure without parameters: the header row only, nothing to describe.
    ASSERT_TRUE(select(browser, u"csp_ServerSummary"_qs));
    EXPECT_EQ(params->rows(), 1);
    EXPECT_EQ(params->textMatrix(0, 1), u"Name"_qs);
    EXPECT_TRUE(browser->txtParamInfo()->toPlainText().isEmpty());
    EXPECT_TRUE(browser->txtSPInfo()->toPlainText().startsWith(u"Stored_Procedure: csp_ServerSummary\n"_qs));
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join(u'\n').toStdString();
}

// "View Source" twice leaves one viewer, showing the second procedure; it
// stays when the browser closes.
TEST_F(StoredProcsMariaDbTest, OneSourceViewerShowsTheLastProcedureAsked)
{
    QPointer<StoredProcsWindow> browser = open();
    ASSERT_TRUE(browser);
    browser->viewSource();
    ProcSourceWindow *viewer = windows().find<ProcSourceWindow>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), u"csp_ListHolidays"_qs);

    ASSERT_TRUE(select(browser, u"csp_ServerSummary"_qs));
    browser->findChild<QPushButton *>(u"cmdViewSource"_qs)->click();
    EXPECT_EQ(windows().find<ProcSourceWindow>(), viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle(), u"csp_ServerSummary"_qs);
    EXPECT_TRUE(viewer->editor()->text().startsWith(u"CREATE PROCEDURE"_qs)) << viewer->editor()->text().toStdString();
    EXPECT_TRUE(viewer->editor()->text().contains(u"SELECT 'Subscribers' AS [Item]"_qs));
    EXPECT_TRUE(viewer->editor()->isReadOnly());

    browser->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browser; }));
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join(u'\n').toStdString();
}

// The execution window takes the input parameters only, lets the user type
// values and nothing else, refuses a value its type cannot hold, and calls
// the procedure with the rest.
TEST_F(StoredProcsMariaDbTest, ExecutesWithTheValuesTyped)
{
    StoredProcsWindow *browser = open();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(select(browser, u"sp_SetMessageLamp"_qs));
    ASSERT_EQ(browser->gridParams()->rows(), 4);
    browser->findChild<QPushButton *>(u"cmdExecute"_qs)->click();
    ProcExecuteWindow *runner = windows().find<ProcExecuteWindow>();
    ASSERT_NE(runner, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(runner));
    EXPECT_EQ(runner->windowTitle(), u"Execute Stored Procedure: sp_SetMessageLamp"_qs);

    GridView *grid = runner->grid();
    ASSERT_EQ(grid->rows(), 3) << "the output parameter @p_Updated has no row";
    EXPECT_EQ(row(grid, 0), (QStringList{u"Name"_qs, u"Type"_qs, u"Length"_qs, u"Value"_qs}));
    EXPECT_EQ(row(grid, 1), (QStringList{u"@p_Alias"_qs, u"nvarchar"_qs, u"64"_qs, QString()}));
    EXPECT_EQ(row(grid, 2), (QStringList{u"@p_LampOn"_qs, u"tinyint"_qs, u"1"_qs, QString()}));

    // Only the Value column opens an editor (F2 asks for one); a value its
    // type cannot hold is told and emptied.
    auto *body = grid->findChild<QTableView *>(u"gridBody"_qs);
    grid->setRow(2);
    for (int c : {1, 2, 3}) {
        grid->setCol(c);
        QTest::keyClick(body, Qt::Key_F2);
        EXPECT_EQ(body->findChild<QLineEdit *>(), nullptr) << "column " << c;
    }
    grid->setCol(4);
    QTest::keyClick(body, Qt::Key_F2);
    auto *editor = body->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(u"256"_qs);
    QTest::keyClick(editor, Qt::Key_Return);  // the delegate commits through the event loop
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dialogs().isEmpty(); }, 2000));
    EXPECT_EQ(dialogs(), QStringList{u"warning: Value must be a number between 0 and 255"_qs});
    EXPECT_EQ(grid->textMatrix(2, 4), QString());

    // An alias no subscriber has: the call changes nothing, and the quote,
    // semicolon and comment dashes reach the server as a value.
    fixture.dialogs.shown.clear();
    type(grid, 1, 4, u"nobody's; -- alias"_qs);
    type(grid, 2, 4, u"1"_qs);
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join(u'\n').toStdString();
    runner->findChild<QPushButton *>(u"cmdExecute"_qs)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner->isExecuting(); }));
    EXPECT_EQ(dialogs(), QStringList{u"message: Stored procedure complete"_qs});

    // Asked again for a procedure without parameters, the same window is
    // refilled with the header row only, and the call needs no value.
    fixture.dialogs.shown.clear();
    ASSERT_TRUE(select(browser, u"csp_ServerSummary"_qs));
    browser->execute();
    EXPECT_EQ(windows().find<ProcExecuteWindow>(), runner);
    EXPECT_EQ(runner->windowTitle(), u"Execute Stored Procedure: csp_ServerSummary"_qs);
    EXPECT_EQ(grid->rows(), 1);
    runner->execute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner->isExecuting(); }));
    EXPECT_EQ(dialogs(), QStringList{u"message: Stored procedure complete"_qs});
}

// A procedure that raises an error: the call's message names
// cmdExecute_Click, and no completion follows. Kept in a database of its
// own so that the sample other tests read stays as loaded.
TEST_F(StoredProcsMariaDbTest, AnErrorTheProcedureRaisesIsTold)
{
    const QString odbc = test::mariadbConnectionString(u"ProcWindows"_qs);
    fixture.resolver.openDedicated(test::mariadbConnectionString())
        ->execute(u"CREATE DATABASE IF NOT EXISTS ProcWindows"_qs);
    auto setup = fixture.resolver.openDedicated(odbc);
    setup->execute(u"DROP PROCEDURE IF EXISTS csp_MailStoreCheck"_qs);
    setup->execute(uR"(CREATE PROCEDURE csp_MailStoreCheck(IN p_Store VARCHAR(20))
BEGIN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'The mail store is offline';
END)"_qs);
    window->session().context().connectionString = odbc;

    StoredProcsWindow *browser = open();
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->gridSPs()->rows(), 2);
    browser->execute();
    ProcExecuteWindow *runner = windows().find<ProcExecuteWindow>();
    ASSERT_NE(runner, nullptr);
    type(runner->grid(), 1, 4, u"Store 1"_qs);
    runner->execute();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner->isExecuting(); }));
    ASSERT_EQ(dialogs().size(), 1) << dialogs().join(u'\n').toStdString();
    // The server's own number and words.
    EXPECT_TRUE(dialogs().first().startsWith(u"warning: Error 1644 ("_qs)) << dialogs().first().toStdString();
    EXPECT_TRUE(dialogs().first().contains(u"The mail store is offline"_qs)) << dialogs().first().toStdString();
    EXPECT_TRUE(dialogs().first().endsWith(u") in procedure cmdExecute_Click of Form frmStoredProcExecute"_qs))
        << dialogs().first().toStdString();
}

// A database that cannot be read: the two messages, the browser closes and
// the main window goes on as before, opening the browser again once the
// database is there.
TEST_F(StoredProcsMariaDbTest, AListThatCannotBeReadClosesTheBrowser)
{
    const QString good = window->session().context().connectionString;
    window->session().context().connectionString = test::mariadbConnectionString(u"NoSuchDatabase"_qs);
    QPointer<StoredProcsWindow> browser = open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browser; }));
    ASSERT_EQ(dialogs().size(), 2) << dialogs().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs()[0].startsWith(u"warning: (error):-2147467259 ("_qs)) << dialogs()[0].toStdString();
    EXPECT_TRUE(dialogs()[0].contains(u"Unknown database"_qs)) << dialogs()[0].toStdString();
    EXPECT_TRUE(dialogs()[0].endsWith(u") in procedure Form_Load of Form frmStoredProcs"_qs)) << dialogs()[0].toStdString();
    EXPECT_EQ(dialogs()[1], u"warning: The local server may not have SQLDMO libraries installed.  Exiting"_qs);
    EXPECT_TRUE(window->isVisible());

    fixture.dialogs.shown.clear();
    window->session().context().connectionString = good;
    browser = open();
    ASSERT_TRUE(browser);
    EXPECT_GT(browser->gridSPs()->rows(), 1);
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join(u'\n').toStdString();
}

// On a slow server the list is read off the window's thread: the notice
// stands while the window answers, and closing the browser stops the read
// on the server at once. The server is made slow by holding the table of
// procedures locked; the lock goes after a while whatever happens.
TEST_F(StoredProcsMariaDbTest, ClosingWhileLoadingStopsTheRead)
{
    std::shared_ptr<db::Connection> locker = fixture.resolver.openDedicated(test::mariadbConnectionString());
    locker->execute(u"LOCK TABLES mysql.proc WRITE"_qs);
    std::thread unlocker([locker] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        locker->execute(u"UNLOCK TABLES"_qs);
    });
    test::FakeMainView view;
    ServerSession session(SessionServices{fixture.resolver, fixture.registry, fixture.dialogs, fixture.dir.path(),
                                          u"HOST1"_qs, db::QueryRunner::Mode::Worker, &fixture.settings},
                          view);
    session.context().connectionString = test::mariadbConnectionString();
    WindowManager manager(session, nullptr);

    QPointer<StoredProcsWindow> browser = manager.show<StoredProcsWindow>();
    ASSERT_TRUE(browser);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(browser));
    QTest::qWait(300);
    EXPECT_TRUE(browser->isLoading());
    EXPECT_TRUE(browser->loadingNotice()->isVisible());

    QElapsedTimer closing;
    closing.start();
    browser->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !browser; }));
    EXPECT_LT(closing.elapsed(), 2000);
    QTest::qWait(200);
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join(u'\n').toStdString();
    unlocker.join();
}

}  // namespace
}  // namespace tw

// The whole attach from the File menu, to the MariaDB test server registered
// here as "SQL Server": the main window's caption and menus, the query
// builder that was open (its caption and lists follow) and the configuration
// explorer that was open (it closes, to open on the new server next time).
#include "gui/browser/explorerwindow.h"
#include "gui/main/mainwindow.h"
#include "gui/main/windowmanager.h"
#include "gui/query/querybuilderwindow.h"
#include "gui/query/sqleditor.h"
#include "gui/remote/remoteconnectiondialog.h"
#include "attachdriver.h"
#include "fixtures/odbcdrivers.h"
#include "fixtures/sessionfixture.h"
#include "fixtures/socketrelay.h"
#include "fixtures/sqlitefixture.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(MainWindowAttachOnMariaDb, TheWindowsFollowTheAttachedServer)
{
    const test::SqlServerDriverAs drivers(u"MariaDB Unicode"_qs);
    ASSERT_FALSE(drivers.driverLibrary().isEmpty()) << drivers.problem().toStdString();
    const test::SocketRelay relay(QStringLiteral(TW_MARIADB_SOCKET), QByteArray(), test::SocketRelay::Listen::Tcp);
    ASSERT_NE(relay.port(), 0);
    const QString server = u"127.0.0.1,"_qs + QString::number(relay.port());

    test::SessionFixture session(test::generatedSampleFolder());
    test::WindowOnNetwork window(session, {server});
    MainWindow &main = window.main;
    ASSERT_TRUE(main.session().runStartup());

    main.action(u"mnuQueryBuilder"_qs)->trigger();
    auto *builder = main.windows().find<QueryBuilderWindow>();
    ASSERT_NE(builder, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !builder->isBuildingLists(); }, 10000));
    builder->editor()->setText(u"select 42"_qs);
    main.action(u"mnuZorvaConfigurationTree"_qs)->trigger();
    ASSERT_NE(main.windows().find<ConfigExplorerWindow>(), nullptr);

    test::attachToFirstServer(main,
                              [](RemoteConnectionDialog &) { ADD_FAILURE() << "the attach did not hide the dialog"; });

    const QString remoteName = u"ZORVALAB\\"_qs + server;
    EXPECT_EQ(main.windowTitle(), u"Halvex Zorva Tramwick - "_qs + remoteName);
    EXPECT_FALSE(main.action(u"mnuZorvaRegistryTree"_qs)->isEnabled());
    EXPECT_EQ(session.dialogs.messages().filter(u"(error)"_qs), QStringList());

    EXPECT_TRUE(builder->windowTitle().startsWith(u"Query Builder - "_qs + remoteName + u" - DB="))
        << builder->windowTitle().toStdString();
    EXPECT_EQ(builder->editor()->text(), u"select 42"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !builder->isBuildingLists(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            auto *explorer = main.windows().find<ConfigExplorerWindow>();
            return !explorer || !explorer->isVisible();
        },
        5000));
}

}  // namespace
}  // namespace tw

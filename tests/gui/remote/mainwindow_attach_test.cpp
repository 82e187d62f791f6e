// The main window's File entry for the attach: where it sits, and that it
// opens the one attach dialog over the process's discovery, whose close box
// ends the process at once, without File, Exit's saving of the settings.
#include "gui/main/mainwindow.h"
#include "gui/remote/remoteconnectiondialog.h"
#include "remote/discovery.h"
#include "attachdriver.h"
#include "fixtures/localtcpport.h"
#include "fixtures/odbcdrivers.h"
#include "fixtures/sessionfixture.h"
#include "fixtures/sqlitefixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

namespace tw {
namespace {

// The window gets an empty server list, since this test closes the dialog before asking for
// servers. The exit callback only notes its code, so the test process lives on to check it.
TEST(MainWindowAttachTest, FileEntryOpensTheAttachDialogWhoseCloseBoxEndsTheProcess)
{
    test::SessionFixture session;
    QList<int> exitCodes;
    test::WindowOnNetwork window(session, {}, [&](int code) { exitCodes.append(code); });
    MainWindow &main = window.main;

    QAction *attach = main.action(u"mnuAttachRemote"_qs);
    ASSERT_NE(attach, nullptr);
    EXPECT_EQ(attach->text(), u"Attach to remote Zorva server"_qs);
    // The last entry above the separator before "Exit".
    QMenu *fileMenu = nullptr;
    for (QMenu *menu : main.findChildren<QMenu *>())
        if (menu->actions().contains(main.action(u"mnuExit"_qs)))
            fileMenu = menu;
    ASSERT_NE(fileMenu, nullptr);
    const QList<QAction *> entries = fileMenu->actions();
    const qsizetype at = entries.indexOf(attach);
    // This also catches the -1 that indexOf gives for an entry missing from the menu, and it makes
    // the look at `at - 1` below valid.
    ASSERT_GT(at, 0);
    // The entry, the separator and Exit are the last three. In a menu of 12 entries the attach
    // sits at index 9, and 9 + 3 is 12.
    ASSERT_EQ(entries.size(), at + 3);
    EXPECT_EQ(entries.at(at - 1)->objectName(), u"mnuFindObjectID"_qs);
    EXPECT_TRUE(entries.at(at + 1)->isSeparator());
    EXPECT_EQ(entries.at(at + 2)->objectName(), u"mnuExit"_qs);

    RemoteConnectionDialog *seen = nullptr;
    QStringList domains;
    int ticks = 0;
    QTimer poll;
    poll.setInterval(10);
    // The dialog is modal and trigger() comes back only once it is gone, so this timer has to do
    // the looking and the closing from inside the dialog's own event loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<RemoteConnectionDialog *>(QApplication::activeModalWidget());
        // The first opening is busy until the domains are in. Closing earlier would read an empty
        // combo box.
        if (dialog && !dialog->isBusy()) {
            seen = dialog;
            domains = QStringList{dialog->cmbDomain()->currentText()};
            dialog->close();
        } else if (!dialog && ++ticks > 500) {
            // The way out if the dialog never becomes the modal widget: after 500 ticks of 10 ms,
            // about 5 seconds, it is hidden so that trigger() can return. `seen` then stays null
            // and the assertion below fails instead of the test hanging.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (qobject_cast<RemoteConnectionDialog *>(w))
                    w->hide();
        }
    });
    poll.start();
    const int writesBefore = session.settings.writes;
    attach->trigger();
    poll.stop();

    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen, main.remoteConnectionDialog());
    EXPECT_EQ(domains, QStringList{u"ZORVALAB"_qs});
    EXPECT_EQ(exitCodes, QList<int>{0});
    EXPECT_EQ(session.settings.writes, writesBefore);
    EXPECT_TRUE(session.dialogs.shown.isEmpty()) << session.dialogs.shown.join(u'\n').toStdString();
}

TEST(MainWindowAttachTest, ARefusedAttachLeavesTheWindowOnItsDatabaseWithItsCaption)
{
    // The real attach, through the driver registered as "SQL Server".
    const test::SqlServerDriverAs drivers(u"FreeTDS"_qs);
    if (drivers.driverLibrary().isEmpty())
        GTEST_SKIP() << drivers.problem().toStdString();
    const test::LocalTcpPort closed(false);
    ASSERT_NE(closed.port(), 0);
    const QString server = u"127.0.0.1,"_qs + QString::number(closed.port());

    test::SampleFolder local(u"create table LocalOnly (x int);"_qs);
    test::SessionFixture session(local.path());
    test::WindowOnNetwork window(session, {server});
    MainWindow &main = window.main;
    ASSERT_TRUE(main.session().runStartup());
    // Held by value, so that it keeps the state from before the attach. `after` below is read once
    // the attach has been refused.
    const ServerContext before = main.session().context();
    const QString caption = main.windowTitle();
    const qsizetype earlier = session.dialogs.warnings().size();  // the fixture has no description files

    bool keptOpen = false;
    test::attachToFirstServer(main, [&](RemoteConnectionDialog &dialog) { keptOpen = dialog.isVisible(); });
    EXPECT_TRUE(keptOpen) << "a refused attach keeps the dialog open";

    // Only what came after startup counts: with 2 earlier warnings, mid(2) starts at the third.
    EXPECT_EQ(session.dialogs.warnings().mid(earlier),
              QStringList{server + u" does not appear to be a Zorva server or you do not have rights to log into "
                                   u"ZorvaDB on that server"});
    const ServerContext &after = main.session().context();
    EXPECT_EQ(after.connectionString, before.connectionString);
    EXPECT_EQ(after.serverName, before.serverName);
    EXPECT_EQ(after.remoteServerName, QString());
    EXPECT_EQ(main.windowTitle(), caption);
    EXPECT_TRUE(main.action(u"mnuZorvaRegistryTree"_qs)->isEnabled());
}

}  // namespace
}  // namespace tw

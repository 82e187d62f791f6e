// The two explorers on the embedded sample: the registry explorer over a
// copy of the sample's registry store, the configuration explorer from the
// main window's View menu over the sample database.
#include "config/configexplorer.h"
#include "gui/browser/explorerwindow.h"
#include "gui/main/windowmanager.h"
#include "gui/widgets/grid/gridview.h"
#include "platform/registry/registrystore.h"
#include "registry/registryapi.h"
#include "registry/registryexplorer.h"
#include "fixtures/sqlitefixture.h"
#include "fixtures/windowfixture.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace tw {
namespace {

// Drives both explorer windows by tree clicks, keys and menu actions, and checks the tree, grid,
// description pane, clipboard, saved settings and dialogs. The ExplorerWindowTest fixture sets up
// a main window over the generated sample; openConfiguration() goes through its menu action, while
// openRegistryCopy() builds the registry explorer directly over a copy of the store. Showing a
// node fills the grid, whose first data row becomes current and is described in the pane. Reading
// may end later than opening, so the configuration tests wait until isReading() is false before
// they look at nodes.
QStringList childTexts(const QTreeWidgetItem *item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

// The column is found by its key, so column order does not matter. Row 0 holds the headings: data
// starts at row 1, and rows() of 1 means an empty grid.
QString cell(const GridView *grid, int row, const QString &key)
{
    return grid->textMatrix(row, grid->colIndex(key));
}

// The colour of the pane's text at a position: labels are blue, the rest black.
QColor colourAt(QTextEdit *pane, int position)
{
    QTextCursor cursor(pane->document());
    // A cursor's charFormat() belongs to the character before it, so the cursor goes one past the
    // position asked about: for position 0 it stands at 1 and gives the colour of the first
    // character.
    cursor.setPosition(position + 1);
    return cursor.charFormat().foreground().color();
}

class ExplorerWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp() also keeps the test body from running, so no test goes on with a null
        // fixture.
        if (test::generatedSampleFolder().isEmpty())
            GTEST_SKIP() << "the sample is built with the program (target 'sample')";
        open(test::generatedSampleFolder(), db::QueryRunner::Mode::Inline);
    }

    // Builds the session and main window a test works with. A test may call it again to replace
    // what SetUp() made; pointers into the old fixture must not be used after that.
    void open(const QString &sampleFolder, db::QueryRunner::Mode reads)
    {
        fixture = std::make_unique<test::WindowFixture>(sampleFolder, reads);
        // The explorers take their descriptions from the session's folder, not from the source
        // tree, so a test can remove a file there without touching the original.
        for (const char *file : {"ZorvaRegistrySettings.xml", "ZorvaConfigurationData.xml"})
            QFile::copy(QStringLiteral(TW_SOURCE_DIR "/data/") + QString::fromLatin1(file),
                        fixture->session.dir.filePath(QString::fromLatin1(file)));
        ASSERT_TRUE(dialogs().isEmpty()) << dialogs().join(u'\n').toStdString();
    }

    ConfigExplorerWindow *openConfiguration()
    {
        fixture->window->action(u"mnuZorvaConfigurationTree"_qs)->trigger();
        return fixture->window->windows().find<ConfigExplorerWindow>();
    }

    QStringList dialogs() const { return fixture->session.dialogs.shown; }
    ServerSession &server() const { return fixture->window->session().server(); }
    QString setting(const QString &key) const
    {
        return fixture->session.settings.values.value(u"Settings/"_qs + key);
    }

    // The registry explorer, shown, over a copy of the sample's registry store.
    ExplorerWindow *openRegistryCopy()
    {
        // One test deletes a key from this store, so the window works on a copy and the generated
        // sample stays as it was for the others.
        const QString storePath = storeDir.filePath(u"registry.db"_qs);
        EXPECT_TRUE(QFile::copy(QDir(test::generatedSampleFolder()).filePath(u"registry.db"_qs), storePath));
        store = std::make_unique<registry::RegistryStore>(storePath);
        registryCopy = std::make_unique<registry::RegistryAPI>(*store);
        auto *window = new ExplorerWindow(
            server(), std::make_shared<registry::RegistryExplorerSource>(*registryCopy, server().dialogs()));
        window->show();
        return window;
    }

    // Members are destroyed in reverse order: registryCopy before the store it was built on, the
    // store before the folder with its file, and this fixture last.
    std::unique_ptr<test::WindowFixture> fixture;
    QTemporaryDir storeDir;
    std::unique_ptr<registry::RegistryStore> store;
    std::unique_ptr<registry::RegistryAPI> registryCopy;
};

TEST_F(ExplorerWindowTest, RegistryExplorerShowsTheSampleAndCopies)
{
    // The QPointer turns null when the window is deleted, which the end of the test relies on.
    QPointer<ExplorerWindow> window = openRegistryCopy();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join(u'\n').toStdString();
    EXPECT_EQ(window->windowTitle(), u"Zorva Registry Explorer"_qs);
    EXPECT_EQ(window->objectName(), u"frmRegistry"_qs);

    // The tree: registry order, depth first, every key its node.
    QTreeWidgetItem *root = window->node(u"Root"_qs);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), u"Nimbrel"_qs);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(childTexts(root), (QStringList{u"Pellmar"_qs, u"Zorva"_qs}));
    QTreeWidgetItem *zorva = window->node(u"Zorva\\"_qs);
    ASSERT_NE(zorva, nullptr);
    EXPECT_EQ(childTexts(zorva), (QStringList{u"Backup"_qs, u"Directory Connector"_qs, u"Logging"_qs,
                                              u"Messaging"_qs, u"Telephony"_qs}));
    QTreeWidgetItem *ports = window->node(u"Zorva\\Telephony\\Ports\\"_qs);
    ASSERT_NE(ports, nullptr);
    EXPECT_EQ(childTexts(ports), (QStringList{u"Port 01"_qs, u"Port 02"_qs, u"Port 03"_qs, u"Port 04"_qs}));
    EXPECT_EQ(window->node(u"Zorva\\Directory Connector\\Sync State\\"_qs)->parent(),
              window->node(u"Zorva\\Directory Connector\\"_qs));

    // A click lists the key's values; the first is current and described.
    window->clickNode(window->node(u"Zorva\\Telephony\\"_qs));
    GridView *grid = window->grid();
    ASSERT_EQ(grid->rows(), 6);
    EXPECT_EQ(grid->textMatrix(0, grid->colIndex(u"Key"_qs)), u"Key"_qs);
    EXPECT_EQ(grid->textMatrix(0, grid->colIndex(u"Value"_qs)), u"Value"_qs);
    EXPECT_EQ(cell(grid, 1, u"Path"_qs), u"SOFTWARE\\Nimbrel\\Zorva\\Telephony\\"_qs);
    EXPECT_EQ(cell(grid, 1, u"Key"_qs), u"Integration Type"_qs);
    EXPECT_EQ(cell(grid, 1, u"Value"_qs), u"SIP"_qs);
    EXPECT_EQ(cell(grid, 2, u"Key"_qs), u"Port Count"_qs);
    EXPECT_EQ(cell(grid, 2, u"Value"_qs), u"4"_qs);
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(window->description()->toPlainText(),
              u"Name: Integration Type\nType: REG_SZ\nDefault: SIP\n"
              "Description: How the server is connected to the phone system: SIP or TAPI."_qs);
    EXPECT_EQ(colourAt(window->description(), 0), QColor(0, 0, 255));   // "Name:"
    // The label "Name: " takes six characters, so position 6 is the first character of the value.
    EXPECT_EQ(colourAt(window->description(), 6), QColor(Qt::black));  // "Integration"

    // A right click makes its row current, described, and copies from it.
    window->openDataPopup(2);
    EXPECT_EQ(grid->row(), 2);
    EXPECT_TRUE(window->description()->toPlainText().startsWith(u"Name: Port Count\n"_qs));
    ASSERT_NE(window->dataPopup(), nullptr);
    EXPECT_TRUE(window->dataPopup()->isVisible());
    window->findChild<QAction *>(u"mnuCopyKeyPath"_qs)->trigger();
    // The copied text is HKLM\, then the row's Path, which already ends in a backslash, then the
    // row's Key.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"HKLM\\SOFTWARE\\Nimbrel\\Zorva\\Telephony\\Port Count"_qs);
    window->findChild<QAction *>(u"mnuCopyValueToClipboard"_qs)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"4"_qs);
    window->dataPopup()->hide();

    // Selected description text copies with its line ends.
    window->description()->selectAll();
    window->findChild<QAction *>(u"mnuCopyDescriptionText"_qs)->trigger();
    // The pane's own text separates lines with \n, as the checks above show; the copy has to carry
    // \r\n.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(u"Name: Port Count\r\nType: "_qs));

    // The root empties grid and pane.
    window->clickNode(root);
    EXPECT_EQ(grid->rows(), 1);
    EXPECT_TRUE(window->description()->toPlainText().isEmpty());

    window->findChild<QAction *>(u"mnuExpandAll"_qs)->trigger();
    EXPECT_TRUE(ports->isExpanded());
    window->findChild<QAction *>(u"mnuCollapse"_qs)->trigger();
    // Collapsing closes the branches below the root but leaves the root itself open.
    EXPECT_FALSE(zorva->isExpanded());
    EXPECT_TRUE(root->isExpanded());

    // A drag far to the left stops at the bound; closing keeps it.
    window->dragVerticalBy(-100000);
    EXPECT_EQ(window->splitVer(), 2610);
    window->close();
    // A closed window is deleted through a deferred-delete event, which is delivered by hand here
    // because the test does not return to an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // The setting holds the bounded value, not the -100000 asked for, and the vertical drag leaves
    // regSplitHor alone.
    EXPECT_EQ(setting(u"regSplitVer"_qs), u"2610"_qs);
    EXPECT_EQ(setting(u"regSplitHor"_qs), u"3000"_qs);
    EXPECT_FALSE(setting(u"regWidth"_qs).isEmpty());
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join(u'\n').toStdString();
}

// A mouse click shows its node once; the arrow keys show the node they make
// current; a click on the current node reads it again. A key deleted after
// the tree was built makes every showing visible as its message.
TEST_F(ExplorerWindowTest, NodesShowOnceByClickAndByArrowKeys)
{
    QPointer<ExplorerWindow> window = openRegistryCopy();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Items in a collapsed branch have no place on screen, and visualItemRect() would give click()
    // nothing to aim at.
    window->node(u"Zorva\\"_qs)->setExpanded(true);
    // The key goes after the tree was built, so the Backup node is still there with nothing behind
    // it. Each showing of that node adds one message, which makes told() a counter of its
    // showings.
    registryCopy->deleteKeyTree(registry::Root::LocalMachine, u"SOFTWARE\\Nimbrel\\Zorva\\Backup"_qs);

    QTreeWidget *tree = window->tree();
    auto click = [&](const QString &key) {
        // A real mouse click on another node both changes the current item and clicks it, so a
        // window that acted on each would show the node twice.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(window->node(key)).center());
    };
    auto told = [&] { return dialogs().size(); };
    click(u"Zorva\\Backup\\"_qs);
    EXPECT_EQ(told(), 1);
    EXPECT_EQ(window->grid()->rows(), 1);
    // The current item does not change this time, so the second message comes from the click
    // alone.
    click(u"Zorva\\Backup\\"_qs);
    EXPECT_EQ(told(), 2);

    // Backup has no visible children, so Down moves to its next sibling. The key of Directory
    // Connector still exists: the grid fills and the count stays at 2.
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->currentItem(), window->node(u"Zorva\\Directory Connector\\"_qs));
    EXPECT_GT(window->grid()->rows(), 1);
    EXPECT_EQ(cell(window->grid(), 1, u"Path"_qs), u"SOFTWARE\\Nimbrel\\Zorva\\Directory Connector\\"_qs);
    EXPECT_EQ(told(), 2);
    // Up returns to Backup for the third message, and the click on the node, current by then,
    // gives the fourth.
    QTest::keyClick(tree, Qt::Key_Up);
    EXPECT_EQ(told(), 3);
    click(u"Zorva\\Backup\\"_qs);
    EXPECT_EQ(told(), 4);
    EXPECT_TRUE(dialogs().last().endsWith(u") in procedure regTree_NodeClick of Form frmRegistry"_qs));
    window->close();
}

// Without its description file the explorer says so once and shows the bare labels.
TEST_F(ExplorerWindowTest, MissingDescriptionFileIsToldAndPassedOver)
{
    // Removed before the window opens, because the file is looked for then: the message is there
    // before a node has been clicked.
    ASSERT_TRUE(QFile::remove(fixture->session.dir.filePath(u"ZorvaConfigurationData.xml"_qs)));
    ConfigExplorerWindow *window = openConfiguration();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isReading(); }, 10000));
    EXPECT_EQ(dialogs(), QStringList{u"message: XML problem - can't open registry info"_qs});
    // Nodes and rows come from the database, so the leaf is still listed and only its description
    // attributes are missing.
    window->clickNode(window->node(u"Messaging.Retention."_qs));
    EXPECT_EQ(window->description()->toPlainText(),
              u"Name: NewMessageDays\nFull Path: System.Messaging.Retention.NewMessageDays\nType: \nDefault: \n"
              "Min: \nMax: \nDescription: "_qs);
    window->close();
}

TEST_F(ExplorerWindowTest, ConfigurationExplorerOpensFromTheViewMenu)
{
    ConfigExplorerWindow *window = openConfiguration();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The wait keeps handling events for up to 10000 ms, so that a read finishing later can still
    // reach the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isReading(); }, 10000));
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join(u'\n').toStdString();
    EXPECT_EQ(window->windowTitle(), u"Zorva Configuration Data Explorer"_qs);
    EXPECT_EQ(window->objectName(), u"frmZorvaConfiguration"_qs);

    QTreeWidgetItem *root = window->node(u"Root"_qs);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), u"System"_qs);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_TRUE(childTexts(root).startsWith(u"Messaging"_qs)) << childTexts(root).join(u',').toStdString();
    ASSERT_NE(window->node(u"Messaging.Delivery.Smtp."_qs), nullptr);
    EXPECT_EQ(window->node(u"Messaging.Delivery.Smtp."_qs)->parent(), window->node(u"Messaging.Delivery."_qs));
    EXPECT_EQ(window->node(u"Messaging.Delivery.Smtp."_qs)->text(0), u"Smtp"_qs);

    window->clickNode(window->node(u"Messaging.Retention."_qs));
    GridView *grid = window->grid();
    ASSERT_GT(grid->rows(), 1);
    EXPECT_EQ(cell(grid, 1, u"Path"_qs), u"System.Messaging.Retention.NewMessageDays"_qs);
    EXPECT_EQ(cell(grid, 1, u"Key"_qs), u"NewMessageDays"_qs);
    EXPECT_EQ(cell(grid, 1, u"Value"_qs), u"30"_qs);
    EXPECT_EQ(window->description()->toPlainText(),
              u"Name: NewMessageDays\nFull Path: System.Messaging.Retention.NewMessageDays\nType: Integer\n"
              "Default: 30\nMin: 1\nMax: 365\n"
              "Description: Days a new, unheard message is kept before the nightly purge removes it."_qs);
    EXPECT_EQ(colourAt(window->description(), 0), QColor(0, 0, 255));   // "Name:"
    EXPECT_EQ(colourAt(window->description(), 6), QColor(Qt::black));  // "NewMessageDays"
    // "Name: NewMessageDays" has 6 + 14 = 20 characters and the line break is at position 20, so
    // the second label starts at 21.
    EXPECT_EQ(colourAt(window->description(), 21), QColor(0, 0, 255));  // "Full"

    // No copying here.
    EXPECT_EQ(window->dataPopup(), nullptr);
    EXPECT_EQ(window->description()->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_NE(window->findChild<QAction *>(u"mnuExpandAllNodes"_qs), nullptr);
    EXPECT_NE(window->findChild<QAction *>(u"mnuCollapseAllNodes"_qs), nullptr);

    window->clickNode(root);
    EXPECT_EQ(grid->rows(), 1);
    EXPECT_TRUE(window->description()->toPlainText().isEmpty());

    // Asked for again, the one window comes forward.
    EXPECT_EQ(openConfiguration(), window);
    window->close();
    // The splitter is saved during close() itself, under a different key from the registry
    // explorer's regSplitVer.
    EXPECT_EQ(setting(u"configSplitVer"_qs), u"4000"_qs);
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join(u'\n').toStdString();
}

// Read off the window's thread under the busy pointer; a database that has
// gone away is told once and leaves the root alone.
TEST_F(ExplorerWindowTest, ConfigurationIsReadOffTheWindowThread)
{
    // The database file is deleted further down, so the test needs a folder of its own instead of
    // the shared sample.
    QTemporaryDir copy;
    for (const QString &file : QDir(test::generatedSampleFolder()).entryList(QDir::Files))
        QFile::copy(QDir(test::generatedSampleFolder()).filePath(file), copy.filePath(file));
    // Replaces the fixture from SetUp(), whose reads run inline. With Worker they run on another
    // thread, so the reading state can be seen after opening.
    open(copy.path(), db::QueryRunner::Mode::Worker);

    ConfigExplorerWindow *window = openConfiguration();
    ASSERT_NE(window, nullptr);
    // Checked before the wait: the action has returned while the read is still under way, and the
    // override cursor is gone once it ends.
    EXPECT_TRUE(window->isReading());
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isReading(); }, 10000));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_NE(window->node(u"Messaging.Retention."_qs), nullptr);
    window->close();
    // The first window has to be gone by now; otherwise the menu action would bring it forward
    // again instead of opening one that reads anew.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(QFile::remove(copy.filePath(u"ZorvaDb.sqlite"_qs)));
    window = openConfiguration();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isReading(); }, 10000));
    ASSERT_EQ(dialogs().size(), 1) << dialogs().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs()[0].startsWith(u"warning: (error):"_qs)) << dialogs()[0].toStdString();
    EXPECT_TRUE(dialogs()[0].endsWith(
        u") in procedure ConstructTreeFromConfigurationTable of Form frmZorvaConfiguration"_qs))
        << dialogs()[0].toStdString();
    // The failed read leaves the Root item in place with nothing under it.
    EXPECT_EQ(window->tree()->topLevelItemCount(), 1);
    EXPECT_EQ(window->node(u"Root"_qs)->childCount(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ExplorerWindowTest, MenuEntriesFollowVersionAndAttach)
{
    QAction *config = fixture->window->action(u"mnuZorvaConfigurationTree"_qs);
    QAction *registry = fixture->window->action(u"mnuZorvaRegistryTree"_qs);
    ASSERT_NE(config, nullptr);
    ASSERT_NE(registry, nullptr);
    EXPECT_TRUE(config->isVisible());  // 4.0(3) build 120
    EXPECT_TRUE(registry->isEnabled());

    // Build 99, and a start-up over a connection already made, as after an attach.
    test::writeProductVersion(fixture->session.registry, 0x00040000, 0x00030063);
    // The second number, 0x00030063, has the halves 3 and 0x63, which is 99. The 3 is that of
    // 4.0(3), so only the build falls, from 120 to 99. Start-up runs again so that the menu takes
    // in the new version.
    fixture->window->session().runStartup();
    fixture->waitForReads();
    // The configuration entry has to disappear, while the registry entry only has to be disabled.
    EXPECT_FALSE(config->isVisible());
    EXPECT_FALSE(registry->isEnabled());
}

}  // namespace
}  // namespace tw

// The query builder as a new user meets it on the sample: type, list the
// tables with F1 and choose one, run, bring a query back from the history,
// keep one as a favourite.
#include "gui/query/favoritesmanagerwindow.h"
#include "gui/query/querybuilderwindow.h"
#include "gui/query/sqleditor.h"
#include "gui/widgets/grid/gridview.h"
#include "fixtures/sessionfixture.h"
#include "fixtures/sqlitefixture.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QTableView>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tw {
namespace {

class QueryBuilderWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (test::generatedSampleFolder().isEmpty())
            GTEST_SKIP() << "the sample is built with the program (target 'sample')";
        fixture = std::make_unique<test::SessionFixture>(test::generatedSampleFolder());
        ASSERT_TRUE(fixture->start());
        // The language file lies beside the program.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TW_SOURCE_DIR "/data/SQL.lng"), fixture->dir.filePath(u"SQL.lng"_qs)));
        fixture->dialogs.shown.clear();
        window = new QueryBuilderWindow(fixture->session->server());
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isBuildingLists(); }));
    }

    void TearDown() override { delete window; }

    QAction *menuAction(QMenu *menu, const QString &text) const
    {
        for (QAction *a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    QMenu *favoritesMenu() const { return window->findChild<QMenu *>(u"mnuFavorites"_qs); }

    std::unique_ptr<test::SessionFixture> fixture;
    QueryBuilderWindow *window = nullptr;
};

TEST_F(QueryBuilderWindowTest, TypeListRunRecallAndKeep)
{
    EXPECT_EQ(window->windowTitle(), u"Query Builder"_qs);
    SqlEditor *editor = window->editor();
    editor->setFocus();

    // F1 lists the views first; the choice goes in at the caret.
    QTest::keyClicks(editor, u"select * from "_qs);
    QTest::keyClick(editor, Qt::Key_F1);
    ASSERT_TRUE(editor->isListActive());
    EXPECT_TRUE(editor->isListingTables());
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isListingTables());
    EXPECT_TRUE(editor->text().startsWith(u"select * from vw_"_qs)) << editor->text().toStdString();

    // A run fills the grid: a header row and the rows.
    const QString query = u"select Alias from CallHandler where Alias like 'ab%' order by Alias"_qs;
    editor->setText(query);
    window->findChild<QPushButton *>(u"cmdExecute"_qs)->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->grid()->rows() > 1; }));
    EXPECT_EQ(window->grid()->textMatrix(0, 1), u"Alias"_qs);
    EXPECT_EQ(window->grid()->textMatrix(1, 1), u"abrannstrom_ch"_qs);
    EXPECT_TRUE(fixture->dialogs.shown.isEmpty()) << fixture->dialogs.shown.join(u'\n').toStdString();

    // Too short: refused, and the grid keeps what it showed.
    editor->setText(u"sel"_qs);
    window->execute();
    EXPECT_EQ(fixture->dialogs.shown, QStringList{u"warning: Invalid SQL query"_qs});
    EXPECT_EQ(window->grid()->textMatrix(1, 1), u"abrannstrom_ch"_qs);

    // The history holds what ran, newest first; choosing puts it back unrun.
    editor->setText(QString());
    QMenu *history = window->historyMenu();
    ASSERT_FALSE(history->actions().isEmpty());
    EXPECT_EQ(history->actions().first()->text(), query);
    history->actions().first()->trigger();
    EXPECT_EQ(editor->text(), query);

    // A favourite: named, listed under the fixed items, chosen back.
    fixture->dialogs.inputAnswers.push_back(u"Handlers A&B"_qs);
    menuAction(favoritesMenu(), u"Add Query to Favorites"_qs)->trigger();
    QAction *kept = menuAction(favoritesMenu(), u"Handlers A&&B"_qs);
    ASSERT_NE(kept, nullptr);
    editor->setText(QString());
    kept->trigger();
    EXPECT_EQ(editor->text(), query);
}

TEST_F(QueryBuilderWindowTest, FailuresLeaveTheGridAndSayWhy)
{
    window->editor()->setText(u"select Alias from NoSuchTable"_qs);
    window->execute();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !fixture->dialogs.shown.isEmpty(); }));
    EXPECT_TRUE(fixture->dialogs.shown.first().startsWith(u"warning: Invalid SQL entry:\r\n"_qs))
        << fixture->dialogs.shown.first().toStdString();
    EXPECT_EQ(window->grid()->rows(), 1);
    EXPECT_EQ(window->historyMenu()->actions().first()->text(), u"No previous queries stored"_qs);

    // "Manage Favorites" with none says so.
    fixture->dialogs.shown.clear();
    menuAction(favoritesMenu(), u"Manage Favorites"_qs)->trigger();
    EXPECT_EQ(fixture->dialogs.shown, QStringList{u"message: No favorites to manage"_qs});
}

// Attached to another server the caption names it; a window closed while
// minimised keeps the place stored before, and a normal close stores its own.
TEST_F(QueryBuilderWindowTest, CaptionAndPlace)
{
    delete window;
    window = nullptr;
    fixture->settings.values.clear();
    fixture->session->server().context().remoteServerName = u"NIMBREL\\VMSRV2"_qs;
    window = new QueryBuilderWindow(fixture->session->server());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(window->windowTitle(), u"Query Builder - NIMBREL\\VMSRV2 - DB=ZorvaDB"_qs);

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->close();
    for (const char *key : {"QueryLeft", "QueryTop", "QueryWidth", "QueryHeight"})
        EXPECT_TRUE(fixture->settings.values.contains(u"Settings/"_qs + QString::fromLatin1(key))) << key;

    fixture->settings.values[u"Settings/QueryWidth"_qs] = u"7777"_qs;
    window->show();
    window->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->isMinimized(); }));
    window->close();
    EXPECT_EQ(fixture->settings.values.value(u"Settings/QueryWidth"_qs), u"7777"_qs);
}

// "Copy" in the grid's menu takes the cell that was current before the
// right click, not the one clicked.
TEST_F(QueryBuilderWindowTest, GridCopyTakesTheCellCurrentBeforeTheClick)
{
    window->editor()->setText(u"select Alias from CallHandler where Alias like 'a%' order by Alias"_qs);
    window->execute();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->grid()->rows() > 2; }));
    window->grid()->setRow(1);
    window->grid()->setCol(1);
    auto *body = window->grid()->findChild<QTableView *>(u"gridBody"_qs);
    const QRect second = body->visualRect(body->model()->index(1, 0));
    QTest::mouseClick(body->viewport(), Qt::RightButton, {}, second.center());
    auto *popup = window->findChild<QMenu *>(u"mnuGridPopup"_qs);
    ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }));
    window->findChild<QAction *>(u"mnuGridCopy"_qs)->trigger();
    popup->close();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), window->grid()->textMatrix(1, 1));
}

// The manager lists the favourites, shows the first one's query and
// deletes after asking; the builder's menu follows.
TEST_F(QueryBuilderWindowTest, TheManagerShowsAndDeletesFavourites)
{
    Favorites &favorites = window->favorites();
    for (const char *name : {"Daily counts", "Locked out"}) {
        fixture->dialogs.inputAnswers.push_back(QString::fromLatin1(name));
        favorites.addFavorite(u"select count(*) from MessageHeader -- "_qs + QString::fromLatin1(name));
    }
    FavoritesManagerWindow manager(favorites, fixture->dialogs, fixture->dir.path(), window);
    ASSERT_EQ(manager.list()->count(), 2);
    EXPECT_EQ(manager.list()->currentItem()->text(), u"Daily counts"_qs);
    EXPECT_EQ(manager.editor()->text(), u"select count(*) from MessageHeader -- Daily counts"_qs);
    EXPECT_TRUE(manager.editor()->isReadOnly());

    fixture->dialogs.shown.clear();
    fixture->dialogs.yesNoAnswers.push_back(true);
    manager.findChild<QPushButton *>(u"cmdDelete"_qs)->click();
    EXPECT_EQ(fixture->dialogs.shown,
              QStringList{u"question: Are you sure you want to delete the favorite: Daily counts?"_qs});
    ASSERT_EQ(manager.list()->count(), 1);
    EXPECT_EQ(manager.editor()->text(), u"select count(*) from MessageHeader -- Locked out"_qs);
    EXPECT_EQ(menuAction(favoritesMenu(), u"Daily counts"_qs), nullptr);
    EXPECT_NE(menuAction(favoritesMenu(), u"Locked out"_qs), nullptr);
}

}  // namespace
}  // namespace tw

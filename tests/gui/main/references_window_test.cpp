// Object references in the main window on the generated sample: hover a
// reference, read its tooltip, jump through the popup and come back; find a
// bare identifier; search a value across the tables, stopping where
// tramwick-cli's search does and reading the table on screen as the user
// sorted and moved it.
#include "browser/crosstablesearch.h"
#include "gui/browser/findnextmatchwindow.h"
#include "gui/main/mainsearch.h"
#include "gui/main/mainwindow.h"
#include "gui/widgets/grid/gridview.h"
#include "fixtures/searchcases.h"
#include "fixtures/sqlitefixture.h"
#include "fixtures/windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// Drives the main window on the generated sample with mouse events, menu actions and the Find Next
// window, and checks where each leaves the data grid. The searches are compared with places worked
// out separately, either from tables loaded through a second TableBrowser or from the cells on
// screen. Except in the worker test, a search runs inside the call that starts or continues it, so
// its result can be read straight afterwards. Recorded dialogs pile up in the fixture, so tests
// clear them before checking the next step.
class ReferencesWindow : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests may use window
    // without a null check.
    void SetUp() override
    {
        const QString sample = test::generatedSampleFolder();
        ASSERT_FALSE(sample.isEmpty());
        f = std::make_unique<test::WindowFixture>(sample);
        window = f->window.get();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Drops what the start-up recorded, so that value(0) in a test is the test's own first
        // dialog.
        f->session.dialogs.shown.clear();
        f->session.dialogs.titles.clear();
    }

    // The assertion leaves only this helper. A test that calls it carries on after a failure, with
    // the failure recorded.
    void showTable(const QString &name) { ASSERT_TRUE(f->showTable(name)) << name.toStdString(); }
    int dataColumn(const QString &header) const { return f->dataColumn(header); }

    // Sends a mouse event to the middle of a scrolling cell of the data grid.
    void mouseOnCell(QEvent::Type type, int row, int col, Qt::MouseButton button = Qt::NoButton)
    {
        GridView *grid = window->gridData();
        grid->setLeftCol(col);
        grid->setTopRow(row);
        // Lets the scrolling take effect before the cell's position is read from the body.
        QApplication::processEvents();
        auto *body = grid->findChild<QTableView *>(u"gridBody"_qs);
        // The body lacks the header row and column 0, hence the - 1. Half the size is added to the
        // cell's start: a column at x 120 that is 80 wide is hit at 160.
        const QPoint at(body->columnViewportPosition(col - 1) + body->columnWidth(col - 1) / 2,
                        body->rowViewportPosition(row - 1) + body->rowHeight(row - 1) / 2);
        // A hover has no button held down, so a move reports none; a press reports its button both
        // as the cause and as held.
        QMouseEvent event(type, at, body->viewport()->mapToGlobal(at), button,
                          type == QEvent::MouseMove ? Qt::MouseButtons() : Qt::MouseButtons(button), {});
        QApplication::sendEvent(body->viewport(), &event);
    }

    QString currentTable() const { return f->currentTable(); }

    // Searches, saying "&Yes" to "Find next match?" while `more` holds; the
    // places of the matches shown, as tramwick-cli prints them.
    QStringList searchPlaces(const QString &text, bool exact, const std::function<bool()> &more = [] { return true; })
    {
        MainSearch &search = window->crossTableSearch();
        search.start({text, exact});
        FindNextMatchWindow *findNext = search.findNextWindow();
        QStringList places;
        // more() is asked only while a match is showing, before its place is noted. If it says no,
        // that match is not recorded and the window stays open.
        while (findNext->isVisible() && more()) {
            const GridView *data = window->gridData();
            // One place reads table, tab, grid row, tab, column header. Rows count from 1, as row
            // 0 holds the headers.
            places << currentTable() + u'\t' + QString::number(data->row()) + u'\t' + data->textMatrix(0, data->col());
            findNext->findChild<QPushButton *>(u"cmdYes"_qs)->click();
        }
        return places;
    }

    std::unique_ptr<test::WindowFixture> f;
    MainWindow *window = nullptr;
};

// The places of the cells equal to the text (any case), read down the grid
// and across each row.
QStringList placesIn(const QString &table, const GridCells &grid, const QString &text)
{
    QStringList places;
    for (int r = 1; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c)
            if (grid.textMatrix(r, c).compare(text, Qt::CaseInsensitive) == 0)
                places << table + u'\t' + QString::number(r) + u'\t' + grid.textMatrix(0, c);
    return places;
}

}  // namespace

TEST_F(ReferencesWindow, HoverDescribesTheReferenceAndThePopupJumpsThereAndBack)
{
    showTable(u"Subscriber"_qs);
    const int column = dataColumn(u"CallHandlerObjectID"_qs);
    ASSERT_GT(column, 0);
    const QString identifier = window->gridData()->textMatrix(3, column);
    // A GUID as text: 32 hex digits and 4 hyphens. This makes sure the row really holds a
    // reference before it is hovered.
    ASSERT_EQ(identifier.size(), 36);

    mouseOnCell(QEvent::MouseMove, 3, column);
    const QString description = window->objectDescription();
    EXPECT_TRUE(description.startsWith(u"Call Handler\r\nAlias="_qs)) << description.toStdString();

    mouseOnCell(QEvent::MouseButtonPress, 3, column, Qt::RightButton);
    QAction *jump = window->action(u"mnuJump"_qs);
    EXPECT_TRUE(jump->isVisible());
    // A menu entry is a single line, so each line break of the description becomes two spaces:
    // "Call Handler  Alias=...".
    EXPECT_EQ(jump->text(), QString(description).replace(u"\r\n"_qs, u"  "_qs));
    EXPECT_EQ(window->gridData()->row(), 3);
    // The popup is closed by hand, since the test triggers the action directly instead of choosing
    // it there.
    if (auto *popup = window->findChild<QMenu *>(u"mnuGridDataPopup"_qs))
        popup->hide();

    jump->trigger();
    EXPECT_EQ(currentTable(), u"CallHandler"_qs);
    const int key = dataColumn(u"CallHandlerObjectID"_qs);
    // The jump has to land on the row whose key is the reference, not merely open the right table.
    EXPECT_EQ(window->gridData()->textMatrix(window->gridData()->row(), key), identifier);
    auto *back = window->findChild<QPushButton *>(u"cmdBack"_qs);
    EXPECT_TRUE(back->isEnabled());

    // Qt reports a focus widget only while one of the application's windows is active, so the
    // check further down depends on this wait.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // click() alone does not move the focus. The button must hold it for its disabling to pass it
    // on.
    back->setFocus();
    back->click();
    EXPECT_EQ(currentTable(), u"Subscriber"_qs);
    EXPECT_EQ(window->gridData()->row(), 3);
    // There was one jump, so after one step back nothing is left to return to.
    EXPECT_FALSE(back->isEnabled());
    // The disabled button hands the focus on: to the grid, not to the row count.
    const QWidget *focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && window->gridData()->isAncestorOf(focus)) << (focus ? qPrintable(focus->objectName()) : "none");
    EXPECT_TRUE(window->testAttribute(Qt::WA_AlwaysShowToolTips));
    EXPECT_TRUE(f->session.dialogs.messages().isEmpty()) << f->session.dialogs.messages().join(u'\n').toStdString();
}

TEST_F(ReferencesWindow, AnOrdinaryColumnHasNoJumpAndFindObjectIdReturnsWithBack)
{
    showTable(u"Subscriber"_qs);
    mouseOnCell(QEvent::MouseButtonPress, 2, dataColumn(u"DisplayName"_qs), Qt::RightButton);
    EXPECT_FALSE(window->action(u"mnuJump"_qs)->isVisible());
    if (auto *popup = window->findChild<QMenu *>(u"mnuGridDataPopup"_qs))
        popup->hide();

    showTable(u"Location"_qs);
    const QString id = window->gridData()->textMatrix(2, dataColumn(u"LocationObjectID"_qs));
    // The answer is queued before the action is triggered, because the input dialog takes it
    // during the trigger.
    f->session.dialogs.inputAnswers.push_back(id.toLower());  // any case finds it
    window->action(u"mnuFindObjectID"_qs)->trigger();
    EXPECT_EQ(f->session.dialogs.shown.value(0), u"input: Object ID to search for"_qs);
    EXPECT_EQ(f->session.dialogs.titles.value(0), u"Enter ObjectID"_qs);
    EXPECT_EQ(currentTable(), u"Location"_qs);
    EXPECT_EQ(window->gridData()->textMatrix(window->gridData()->row(), dataColumn(u"LocationObjectID"_qs)), id);

    f->session.dialogs.inputAnswers.push_back(u"not-a-guid"_qs);
    window->action(u"mnuFindObjectID"_qs)->trigger();
    // messages() leaves out the input prompts, which is why this is its first entry although two
    // prompts were recorded before it.
    EXPECT_EQ(f->session.dialogs.messages().value(0), u"Invalid ObjectID GUID value"_qs);
}

TEST_F(ReferencesWindow, SearchStopsAtEachMatchUntilThereAreNoMore)
{
    MainSearch &search = window->crossTableSearch();
    search.start({u"nobody-has-this-text"_qs, false});
    EXPECT_EQ(f->session.dialogs.messages(),
              QStringList{u"No matches found for any row in any table on the currently selected database"_qs});

    // Otherwise the closing check would also see the "no matches" message of the first search.
    f->session.dialogs.shown.clear();
    showTable(u"Location"_qs);
    const QString alias = window->gridData()->textMatrix(1, dataColumn(u"Alias"_qs));
    // Every load shows its progress window, which must be gone before the last message.
    window->setProgressDelay(0);
    QStringList visibleProgress;
    // Runs at each dialog the program shows and notes the progress windows still visible at that
    // moment. The list has to be empty at the end.
    f->session.dialogs.onShow = [&](const QString &) {
        for (const QProgressDialog *p : window->findChildren<QProgressDialog *>())
            if (p->isVisible())
                visibleProgress << p->labelText();
    };
    // Searching for the upper-case form shows that an exact search compares whole cells but
    // ignores case.
    search.start({alias.toUpper(), true});
    FindNextMatchWindow *findNext = search.findNextWindow();
    int matches = 0;
    // The limit of 50 ends the loop if the search keeps finding matches; the window would then
    // still be visible and the check after the loop fails.
    while (findNext->isVisible() && matches < 50) {
        ++matches;
        GridView *data = window->gridData();
        EXPECT_EQ(data->textMatrix(data->row(), data->col()).toUpper(), alias.toUpper());
        // The question and the place of the match stand inside the window.
        EXPECT_EQ(findNext->questionText(), u"Find next match?"_qs);
        // For a second match this reads "Match 2 in table Location", then "row 3, column Alias" on
        // the next line. The count runs on across tables.
        EXPECT_EQ(findNext->placeText(), u"Match %1 in table %2\nrow %3, column %4"_qs.arg(matches).arg(currentTable())
                                             .arg(data->row()).arg(data->textMatrix(0, data->col())));
        auto *yes = findNext->findChild<QPushButton *>(u"cmdYes"_qs);
        // A width below the size hint would cut off the text.
        EXPECT_GE(yes->width(), yes->sizeHint().width());
        EXPECT_GE(findNext->width(), findNext->sizeHint().width());
        // The window stays in front but does not block the main window, so the grid can be used
        // between two matches.
        EXPECT_TRUE(findNext->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(findNext->isModal());
        yes->click();
    }
    EXPECT_GT(matches, 0);
    EXPECT_FALSE(findNext->isVisible());
    EXPECT_EQ(f->session.dialogs.messages(), QStringList{u"No more matches found."_qs});
    EXPECT_TRUE(visibleProgress.isEmpty()) << visibleProgress.join(u'\n').toStdString();
}

TEST_F(ReferencesWindow, SearchStopsWhereTramwickCliStops)
{
    // The cases of tramwick-cli's test, against the tables read here.
    TableBrowser browser(window->session().context(), window->session().client(), window->session().dictionary());
    QStringList tables;
    for (int r = 1; r < window->gridTables()->rows(); ++r)
        tables << window->gridTables()->textMatrix(r, 1);
    const QList<test::LoadedTable> grids = test::loadTables(browser, tables);
    // A table that failed to load would be missing from the expected places, so the lists must be
    // equally long.
    ASSERT_EQ(grids.size(), tables.size());
    for (const test::SearchCase &c : test::sampleSearchCases()) {
        SCOPED_TRACE(c.what);
        f->session.dialogs.shown.clear();
        const QStringList expected = test::places(test::expectedSearchHits(grids, c.text, c.exact));
        // Checks the case itself: if the sample lost a value, expected and found would both be
        // empty and the comparison would still pass.
        ASSERT_EQ(!expected.isEmpty(), c.inSample);
        EXPECT_EQ(searchPlaces(c.text, c.exact), expected);
        // Exactly one message may appear, and which one depends on whether there was any match.
        EXPECT_EQ(f->session.dialogs.messages(),
                  QStringList{translated(expected.isEmpty() ? NoMatchesMessage : NoMoreMatchesMessage)});
        // The last table of the list stays on screen.
        EXPECT_EQ(currentTable(), tables.last());
    }
}

// Not a TEST_F, because the fixture class builds its window without the worker mode needed here.
TEST(ReferencesWindowReadingOffThread, SearchStopsWhereTramwickCliStops)
{
    // The same cases with every table read on the worker: the search waits
    // for each load without holding the window's thread.
    const QString sample = test::generatedSampleFolder();
    ASSERT_FALSE(sample.isEmpty());
    test::WindowFixture f(sample, db::QueryRunner::Mode::Worker);
    MainWindow *window = f.window.get();
    TableBrowser browser(window->session().context(), window->session().client(), window->session().dictionary());
    QStringList tables;
    for (int r = 1; r < window->gridTables()->rows(); ++r)
        tables << window->gridTables()->textMatrix(r, 1);
    const QList<test::LoadedTable> grids = test::loadTables(browser, tables);
    for (const test::SearchCase &c : test::sampleSearchCases()) {
        SCOPED_TRACE(c.what);
        f.session.dialogs.shown.clear();
        MainSearch &search = window->crossTableSearch();
        // Fetched before the search starts and kept: with the worker, start() can return before
        // there is a match to show.
        FindNextMatchWindow *findNext = search.findNextWindow();
        search.start({c.text, c.exact});
        QStringList places;
        for (;;) {
            // Each round ends with either a match on show or a closing message. The 30 seconds
            // limit one wait, not the whole search.
            ASSERT_TRUE(QTest::qWaitFor([&] { return findNext->isVisible() || !f.session.dialogs.shown.isEmpty(); },
                                        30000));
            // Without a visible match, the wait ended because of a dialog, which means the search
            // is over.
            if (!findNext->isVisible())
                break;
            const GridView *data = window->gridData();
            places << f.currentTable() + u'\t' + QString::number(data->row()) + u'\t'
                          + data->textMatrix(0, data->col());
            findNext->findChild<QPushButton *>(u"cmdYes"_qs)->click();
        }
        const QStringList expected = test::places(test::expectedSearchHits(grids, c.text, c.exact));
        EXPECT_EQ(places, expected);
        EXPECT_EQ(f.session.dialogs.messages(),
                  QStringList{translated(expected.isEmpty() ? NoMatchesMessage : NoMoreMatchesMessage)});
        // The closing message must not come while a load is still running.
        EXPECT_FALSE(window->isReading());
        EXPECT_EQ(f.currentTable(), tables.last());
    }
}

TEST_F(ReferencesWindow, SearchReadsTheTableOnScreenAsTheUserSortedAndMovedIt)
{
    // The first table of the list is on screen. A value several of its rows
    // hold, searched for as whole cells.
    const QString table = currentTable();
    ASSERT_EQ(window->gridTables()->row(), 1);
    GridView *data = window->gridData();
    QHash<QString, int> counts;
    int column = -1;
    QString text;
    for (int c = 1; c < data->cols(); ++c) {
        for (int r = 1; r < data->rows(); ++r) {
            const QString cell = data->textMatrix(r, c);
            // Keeps a tally over the whole table and holds on to the value with the highest count;
            // a tie keeps the earlier one. For A, B, B, A the choice is A at first, then B with 2,
            // and the last A only draws level.
            if (!cell.isEmpty() && ++counts[cell] > counts.value(text)) {
                text = cell;
                column = c;
            }
        }
    }
    // With several matches, a change of order shows up in the list of places.
    ASSERT_GE(counts.value(text), 3) << table.toStdString();
    const QStringList asLoaded = placesIn(table, *data, text);

    // Sorted downwards by the first column, the value's column moved in front.
    data->sort(1, Qt::DescendingOrder);
    data->moveColumn(column, 1);
    const QStringList asArranged = placesIn(table, *data, text);
    // If the arrangement left the places as they were, the test could not tell reading the screen
    // from reading a fresh load.
    ASSERT_NE(asArranged, asLoaded);

    // Stops as soon as the search moves on to another table, as only the arranged one is compared.
    const QStringList found = searchPlaces(text, true, [&] { return currentTable() == table; });
    EXPECT_EQ(found, asArranged);
}

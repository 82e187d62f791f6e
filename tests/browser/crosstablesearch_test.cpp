// Searching a value through every table of the list, over a fake main window
// whose tables are small stores, and over stores too large for 16-bit
// positions. The fake loader answers at once or, as the window's worker will,
// later.
#include "browser/crosstablesearch.h"
#include "browser/crosstablesearchview.h"
#include "browser/rowstorecells.h"
#include "browser/tablebrowser.h"
#include "browser/tableloader.h"
#include "gui/widgets/gridstores.h"
#include "fixtures/scripteddialogs.h"
#include "fixtures/tablegrid.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace tw;
using test::makeStore;

namespace {

// A grid that fails the test on any read outside itself.
class CheckedCells : public GridCells {
public:
    explicit CheckedCells(std::shared_ptr<const GridCells> cells) : m_cells(std::move(cells)) {}
    int rows() const override { return m_cells->rows(); }
    int cols() const override { return m_cells->cols(); }
    QString textMatrix(int row, int col) const override
    {
        check(row, col);
        return m_cells->textMatrix(row, col);
    }
    bool rowIsVisible(int row) const override { return m_cells->rowIsVisible(row); }
    void appendUtf8(int row, int col, QByteArray &out) const override
    {
        check(row, col);
        m_cells->appendUtf8(row, col, out);
    }

private:
    void check(int row, int col) const
    {
        if (row < 0 || row >= rows() || col < 0 || col >= cols())
            ADD_FAILURE() << "read outside the grid at " << row << "," << col;
    }
    std::shared_ptr<const GridCells> m_cells;
};

std::shared_ptr<db::RowStore> storeOf(const QStringList &headers, const QList<QStringList> &rows)
{
    std::vector<std::vector<test::Cell>> cells;
    for (const QStringList &row : rows)
        cells.emplace_back(row.begin(), row.end());
    return makeStore(headers, cells);
}

// The main window as the search sees it: the table list and its loads, and
// the data grid it shows.
class FakeWindow : public TableLoader, public CrossTableSearchView {
public:
    test::TableGrid list;
    QList<std::shared_ptr<db::RowStore>> stores;
    int shownRow = 0;
    std::shared_ptr<GridCells> shown = std::make_shared<RowStoreCells>(nullptr);
    QStringList loaded;        // names of the tables loaded, in order
    QStringList shownTables;   // names of the tables the search showed, in order
    QStringList rowsSelected;  // "table:row"
    QString match;             // "table:row:col" of the cell shown last
    QString place;             // "table:row:column:number" as "Find next match?" says it
    bool busy = false;
    bool findNextOpen = false;
    bool answerLater = false;            // loads are answered by answerHeld()
    QList<std::function<void()>> held;   // loads not answered yet
    std::function<void()> whileLoading;  // window events during a load
    std::function<void()> whileShowing;  // window events while a table is shown

    FakeWindow() { list.cells << QList<std::optional<QString>>{QString(), u"Table Name"_qs}; }

    void add(const QString &name, std::shared_ptr<db::RowStore> store)
    {
        list.cells << QList<std::optional<QString>>{QString(), name};
        stores << std::move(store);
    }
    QString name(int row) const { return list.textMatrix(row, 1); }
    TableLoad loadOf(int row) const
    {
        TableLoad load;
        load.tableName = name(row);
        load.data = stores.at(row - 1);
        return load;
    }
    // The user chooses a table in the list (the window loads it itself), or
    // arranges the grid it shows.
    void showByHand(int row, std::shared_ptr<const GridCells> arranged = {})
    {
        shownRow = row;
        if (!arranged)
            arranged = std::make_shared<RowStoreCells>(stores.at(row - 1));
        shown = std::make_shared<CheckedCells>(arranged);
    }
    void answerHeld()
    {
        while (!held.isEmpty())
            held.takeFirst()();
    }

    // TableLoader
    const GridCells &tableList() const override { return list; }
    void load(int row, Loaded done) override
    {
        loaded << name(row);
        if (whileLoading)
            whileLoading();
        if (answerLater)
            held << [this, row, done] { done(loadOf(row)); };
        else
            done(loadOf(row));
    }

    // CrossTableSearchView
    int shownTableRow() const override { return shownRow; }
    const GridCells &shownCells() const override { return *shown; }
    void showTableLoad(int row, const TableLoad &load) override
    {
        shownRow = row;
        shown = std::make_shared<CheckedCells>(std::make_shared<RowStoreCells>(load.data));
        shownTables << load.tableName;
        if (whileShowing)
            whileShowing();
    }
    void selectDataRow(int row) override { rowsSelected << name(shownRow) + u':' + QString::number(row); }
    void showDataCell(int row, int col) override
    {
        match = name(shownRow) + u':' + QString::number(row) + u':' + QString::number(col);
    }
    void setBusy(bool b) override { busy = b; }
    void showFindNext(const CrossTableMatch &m) override
    {
        findNextOpen = true;
        place = m.table + u':' + QString::number(m.row) + u':' + m.column + u':' + QString::number(m.number);
    }
    void closeFindNext() override { findNextOpen = false; }
};

// Answers "&Yes" as long as "Find next match?" offers it; returns the
// matches shown after, in order.
QStringList yesToTheEnd(CrossTableSearch &search, FakeWindow &window)
{
    QStringList matches;
    while (window.findNextOpen) {
        EXPECT_FALSE(window.busy);
        search.searchCrossTables(true);
        window.answerHeld();
        if (window.findNextOpen)
            matches << window.match;
    }
    EXPECT_FALSE(window.busy);
    return matches;
}

// Starts a search and answers "&Yes" to the end; returns every match shown.
QStringList allMatches(CrossTableSearch &search, FakeWindow &window, const QString &text, bool exact)
{
    search.searchCrossTables(false, {text, exact});
    window.answerHeld();
    const QStringList first = window.findNextOpen ? QStringList{window.match} : QStringList();
    return first + yesToTheEnd(search, window);
}

// The list as the main window shows it: by name, one table without rows.
void addPeopleAndPlaces(FakeWindow &w)
{
    w.add(u"Empty"_qs, storeOf({u"Name"_qs}, {}));
    w.add(u"People"_qs, storeOf({u"Name"_qs, u"Note"_qs},
                                {{u"Joanna"_qs, u"x"_qs}, {u"ANN"_qs, u"Ann"_qs}, {u"annex"_qs, QString()}}));
    w.add(u"Places"_qs, storeOf({u"City"_qs}, {{QString::fromUtf8("Übersicht ZÄHLER")}, {u"ann"_qs}}));
}

}  // namespace

TEST(CrossTableSearch, FindsEveryMatchInTableRowAndColumnOrder)
{
    struct Case {
        const char *text;
        bool exact;
        QStringList matches;
    };
    const Case cases[] = {
        {"ann", false, {u"People:1:1"_qs, u"People:2:1"_qs, u"People:2:2"_qs, u"People:3:1"_qs, u"Places:2:1"_qs}},
        // Exact: only whole cells, in any case; the mode holds across every "&Yes".
        {"ann", true, {u"People:2:1"_qs, u"People:2:2"_qs, u"Places:2:1"_qs}},
        {"ANNEX", true, {u"People:3:1"_qs}},
        {"zähler", false, {u"Places:1:1"_qs}},
        {"üBERSICHT zäHLER", true, {u"Places:1:1"_qs}},
        {"übersicht", true, {}},
        {"nobody", false, {}},
    };
    for (const bool later : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.text) + (later ? ", loads answered later" : ", loads answered at once"));
            FakeWindow w;
            w.answerLater = later;
            addPeopleAndPlaces(w);
            test::ScriptedDialogs dialogs;
            CrossTableSearch search(w, w, dialogs);
            EXPECT_EQ(allMatches(search, w, QString::fromUtf8(c.text), c.exact), c.matches);
            EXPECT_EQ(search.state().matchCount, c.matches.size());
            EXPECT_EQ(dialogs.messages(), QStringList{c.matches.isEmpty() ? translated(NoMatchesMessage)
                                                                          : translated(NoMoreMatchesMessage)});
            EXPECT_FALSE(w.findNextOpen);
            // The search ends with the last table on screen.
            EXPECT_EQ(w.shownTables.last(), u"Places"_qs);
        }
    }
}

TEST(CrossTableSearch, ShowsEachTableOnceAndPassesOverATableWithoutRows)
{
    FakeWindow w;
    addPeopleAndPlaces(w);
    test::ScriptedDialogs dialogs;
    CrossTableSearch search(w, w, dialogs);
    search.searchCrossTables(false, {u"ann"_qs, false});
    // "Find next match?" names the table, the row and the column's header.
    EXPECT_EQ(w.place, u"People:1:Name:1"_qs);
    search.searchCrossTables(true);
    search.searchCrossTables(true);
    EXPECT_EQ(w.place, u"People:2:Note:3"_qs);
    while (w.findNextOpen)
        search.searchCrossTables(true);
    EXPECT_EQ(w.loaded, (QStringList{u"Empty"_qs, u"People"_qs, u"Places"_qs}));
    EXPECT_EQ(w.shownTables, w.loaded);
    // Row 1 is made current only in tables that have one.
    EXPECT_EQ(w.rowsSelected, (QStringList{u"People:1"_qs, u"Places:1"_qs}));
}

TEST(CrossTableSearch, AnEmptyCatalogueOrAllEmptyTablesFindNothing)
{
    for (int tables : {0, 2}) {
        FakeWindow w;
        for (int i = 0; i < tables; ++i)
            w.add(u"T"_qs + QString::number(i), storeOf({u"A"_qs}, {}));
        test::ScriptedDialogs dialogs;
        CrossTableSearch search(w, w, dialogs);
        search.searchCrossTables(false, {u"a"_qs, false});
        EXPECT_EQ(dialogs.messages(), QStringList{translated(NoMatchesMessage)});
        EXPECT_EQ(w.loaded.size(), tables);
        EXPECT_FALSE(w.busy);
        EXPECT_FALSE(w.findNextOpen);
    }
}

TEST(CrossTableSearch, ClosingTheOptionsWindowStartsNothing)
{
    FakeWindow w;
    addPeopleAndPlaces(w);
    test::ScriptedDialogs dialogs;
    CrossTableSearch search(w, w, dialogs);
    search.searchCrossTables(false, {});
    EXPECT_TRUE(w.loaded.isEmpty());
    EXPECT_FALSE(w.busy);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST(CrossTableSearch, YesAfterTheSearchEndedDoesNothingMore)
{
    FakeWindow w;
    addPeopleAndPlaces(w);
    test::ScriptedDialogs dialogs;
    CrossTableSearch search(w, w, dialogs);
    allMatches(search, w, u"joanna"_qs, false);
    const int loads = int(w.loaded.size());
    search.searchCrossTables(true);
    EXPECT_EQ(w.loaded.size(), loads);
    EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST(CrossTableSearch, ANewSearchRestartsWhateverWasLeft)
{
    FakeWindow w;
    addPeopleAndPlaces(w);
    test::ScriptedDialogs dialogs;
    CrossTableSearch search(w, w, dialogs);
    search.searchCrossTables(false, {u"ann"_qs, false});
    ASSERT_EQ(w.match, u"People:1:1"_qs);
    EXPECT_EQ(allMatches(search, w, u"ann"_qs, true), (QStringList{u"People:2:1"_qs, u"People:2:2"_qs,
                                                                    u"Places:2:1"_qs}));
    EXPECT_EQ(search.state().matchCount, 3);
}

TEST(CrossTableSearch, ContinuingAfterTheUserLoadedASmallerTableStaysInsideIt)
{
    FakeWindow w;
    w.add(u"Big"_qs, storeOf({u"A"_qs, u"B"_qs},
                             {{u"-"_qs, u"-"_qs}, {u"hit"_qs, u"-"_qs}, {u"-"_qs, u"-"_qs}, {u"-"_qs, u"-"_qs}}));
    w.add(u"Other"_qs, storeOf({u"A"_qs}, {{u"-"_qs}}));
    w.add(u"Small"_qs, storeOf({u"A"_qs}, {{u"hit"_qs}}));
    test::ScriptedDialogs dialogs;
    CrossTableSearch search(w, w, dialogs);
    search.searchCrossTables(false, {u"hit"_qs, true});
    ASSERT_EQ(w.match, u"Big:2:1"_qs);
    // While "Find next match?" waits, the user opens the small table by hand;
    // the stored row and column lie outside it (CheckedCells fails on a read
    // there). The search goes on with the table after the one it was in.
    w.showByHand(3);
    EXPECT_EQ(yesToTheEnd(search, w), QStringList{u"Small:1:1"_qs});
    EXPECT_EQ(w.loaded, (QStringList{u"Big"_qs, u"Other"_qs, u"Small"_qs}));
    EXPECT_EQ(dialogs.messages(), QStringList{translated(NoMoreMatchesMessage)});
}

TEST(CrossTableSearch, TheTableOnScreenIsReadAsTheUserArrangedIt)
{
    FakeWindow w;
    w.add(u"People"_qs, storeOf({u"Name"_qs, u"Note"_qs},
                                {{u"Joanna"_qs, u"x"_qs}, {u"ANN"_qs, u"Ann"_qs}, {u"annex"_qs, QString()}}));
    w.add(u"Places"_qs, storeOf({u"City"_qs}, {{u"ann"_qs}}));
    // People on screen, sorted by name downwards and the note moved in front.
    auto arranged = std::make_shared<test::TableGrid>();
    arranged->cells = {{QString(), u"Note"_qs, u"Name"_qs},
                       {QString(), QString(), u"annex"_qs},
                       {QString(), u"x"_qs, u"Joanna"_qs},
                       {QString(), u"Ann"_qs, u"ANN"_qs}};
    w.showByHand(1, arranged);
    test::ScriptedDialogs dialogs;
    CrossTableSearch search(w, w, dialogs);
    search.searchCrossTables(false, {u"ann"_qs, false});
    EXPECT_EQ(w.match, u"People:1:2"_qs);
    EXPECT_EQ(w.place, u"People:1:Name:1"_qs);
    search.searchCrossTables(true);
    EXPECT_EQ(w.match, u"People:2:2"_qs);

    // Sorted back into the order of its load before "&Yes": the search goes
    // on from the cell after the match in the grid as it is now.
    w.showByHand(1);
    EXPECT_EQ(yesToTheEnd(search, w), (QStringList{u"People:3:1"_qs, u"Places:1:1"_qs}));
    // The table on screen was never loaded again.
    EXPECT_EQ(w.loaded, QStringList{u"Places"_qs});
    EXPECT_EQ(w.rowsSelected, (QStringList{u"People:1"_qs, u"Places:1"_qs}));
}

TEST(CrossTableSearch, ASearchStartedWhileATableLoadsOrShowsTakesOver)
{
    struct Moment {
        const char *what;
        std::function<void()> FakeWindow::*hook;
    };
    const Moment moments[] = {{"while a table loads", &FakeWindow::whileLoading},
                              {"while a table is shown", &FakeWindow::whileShowing}};
    for (const Moment &m : moments) {
        SCOPED_TRACE(m.what);
        FakeWindow w;
        addPeopleAndPlaces(w);
        test::ScriptedDialogs dialogs;
        CrossTableSearch search(w, w, dialogs);
        bool started = false;
        w.*m.hook = [&] {
            if (!started) {
                started = true;
                search.searchCrossTables(false, {u"annex"_qs, true});
            }
        };
        search.searchCrossTables(false, {u"ann"_qs, false});
        // The inner search ran to its match; the outer one stopped without
        // reading on or touching the window again.
        EXPECT_EQ(w.match, u"People:3:1"_qs);
        EXPECT_EQ(w.shownTables.last(), u"People"_qs);
        EXPECT_EQ(search.state().searchString, u"annex"_qs);
        EXPECT_EQ(search.state().matchCount, 1);
        EXPECT_TRUE(w.findNextOpen);
        EXPECT_FALSE(w.busy);
        EXPECT_TRUE(dialogs.shown.isEmpty());
    }
}

// People and places, loaded when the test answers.
class SearchWithLoadsToCome : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.answerLater = true;
        addPeopleAndPlaces(w);
    }

    FakeWindow w;
    test::ScriptedDialogs dialogs;
    CrossTableSearch search{w, w, dialogs};
};

TEST_F(SearchWithLoadsToCome, ASupersededSearchDoesNothingWithItsLoad)
{
    search.searchCrossTables(false, {u"ann"_qs, false});
    search.searchCrossTables(false, {u"annex"_qs, true});
    ASSERT_EQ(w.held.size(), 2);

    // The window answers the older request after all: nothing is shown,
    // read or said, and the newer search still waits for its table.
    w.held.takeFirst()();
    EXPECT_TRUE(w.shownTables.isEmpty());
    EXPECT_TRUE(w.match.isEmpty());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(w.busy);
    EXPECT_EQ(w.held.size(), 1);
    EXPECT_EQ(w.loaded.size(), 2);

    w.answerHeld();
    EXPECT_EQ(w.match, u"People:3:1"_qs);
    EXPECT_EQ(w.shownTables, (QStringList{u"Empty"_qs, u"People"_qs}));
    EXPECT_EQ(search.state().matchCount, 1);
    EXPECT_FALSE(w.busy);
}

TEST_F(SearchWithLoadsToCome, AStoppedSearchDoesNothingWithItsLoad)
{
    search.searchCrossTables(false, {u"ann"_qs, false});
    w.answerHeld();
    for (int yes = 0; yes < 4; ++yes)
        search.searchCrossTables(true);
    ASSERT_EQ(w.held.size(), 1);  // Places, after the last match in People

    // The window drops the request for a newer one of its own.
    search.stop();
    EXPECT_FALSE(w.busy);
    w.answerHeld();
    EXPECT_EQ(w.shownTables, (QStringList{u"Empty"_qs, u"People"_qs}));
    EXPECT_EQ(w.match, u"People:3:1"_qs);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // Nothing waits for "&Yes" any more.
    search.searchCrossTables(true);
    EXPECT_TRUE(w.held.isEmpty());
}

TEST(CrossTableSearch, ReachesRowsAndColumnsBeyond32767)
{
    struct Case {
        int rows;
        int cols;
        QString text;
        QString match;
    };
    const Case cases[] = {
        {69999, 2, u"r65537c2"_qs, u"Wide:65537:2"_qs},  // would wrap to row 1 in 16 bits
        {40000, 2, u"r40000c1"_qs, u"Wide:40000:1"_qs},  // the very last row
        {1, 39999, u"r1c39999"_qs, u"Wide:1:39999"_qs},  // the very last column
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        FakeWindow w;
        w.add(u"Small"_qs, storeOf({u"A"_qs}, {{u"r1c1"_qs}}));
        w.add(u"Wide"_qs, test::numberedStore(c.rows, c.cols));
        test::ScriptedDialogs dialogs;
        CrossTableSearch search(w, w, dialogs);
        EXPECT_EQ(allMatches(search, w, c.text, true), QStringList{c.match});
        EXPECT_EQ(dialogs.messages(), QStringList{translated(NoMoreMatchesMessage)});
    }
}

TEST(CrossTableSearch, CountsMoreMatchesThanA16BitCounterHolds)
{
    // 65536 matches: a 16-bit count would be back at 0 and end with the
    // message for no matches at all.
    QStringList headers;
    for (int c = 1; c <= 256; ++c)
        headers << u"C"_qs + QString::number(c);
    FakeWindow w;
    w.add(u"Full"_qs, storeOf(headers, QList<QStringList>(256, QStringList(256, u"x"_qs))));
    test::ScriptedDialogs dialogs;
    CrossTableSearch search(w, w, dialogs);
    const QStringList matches = allMatches(search, w, u"X"_qs, true);
    EXPECT_EQ(matches.size(), 65536);
    EXPECT_EQ(matches.last(), u"Full:256:256"_qs);
    EXPECT_EQ(search.state().matchCount, 65536);
    EXPECT_EQ(dialogs.messages(), QStringList{translated(NoMoreMatchesMessage)});
}

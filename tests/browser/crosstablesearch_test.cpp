// Searching a value through every table of the list, over a fake main window
// whose tables are small grids, and over computed grids too large for 16-bit
// positions.
#include "browser/crosstablesearch.h"
#include "browser/crosstablesearchview.h"
#include "support/scripteddialogs.h"
#include "support/tablegrid.h"

#include <QMap>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace tw;

namespace {

// A grid that fails the test on any read outside itself.
class CheckedGrid : public test::TableGrid {
public:
    QString textMatrix(int row, int col) const override
    {
        if (row < 0 || row >= rows() || col < 0 || col >= cols()) {
            ADD_FAILURE() << "read outside the grid at " << row << "," << col;
            return {};
        }
        return test::TableGrid::textMatrix(row, col);
    }
};

std::shared_ptr<GridCells> gridOf(const QStringList &headers, const QList<QStringList> &rows)
{
    auto g = std::make_shared<CheckedGrid>();
    QList<std::optional<QString>> header{QString()};
    for (const QString &h : headers)
        header << h;
    g->cells << header;
    for (const QStringList &row : rows) {
        QList<std::optional<QString>> cells{QString()};
        for (const QString &c : row)
            cells << c;
        g->cells << cells;
    }
    return g;
}

// A grid whose cells are computed: "r<row>c<col>", or one text everywhere.
class ComputedGrid : public GridCells {
public:
    ComputedGrid(int rows, int cols, QString everywhere = {}) : m_rows(rows), m_cols(cols), m_text(everywhere) {}
    int rows() const override { return m_rows; }
    int cols() const override { return m_cols; }
    QString textMatrix(int row, int col) const override
    {
        if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
            ADD_FAILURE() << "read outside the grid at " << row << "," << col;
        if (row == 0)
            return u"H"_qs + QString::number(col);
        return m_text.isEmpty() ? u"r"_qs + QString::number(row) + u'c' + QString::number(col) : m_text;
    }
    bool rowIsVisible(int) const override { return true; }

private:
    int m_rows;
    int m_cols;
    QString m_text;
};

class FakeWindow : public CrossTableSearchView {
public:
    QStringList names;
    QList<std::shared_ptr<GridCells>> tables;
    std::shared_ptr<GridCells> shown = gridOf({}, {});
    QStringList loaded;        // names of the tables loaded, in order
    QStringList rowsSelected;  // "table:row"
    QString match;             // "table:row:col" of the cell shown last
    bool busy = false;
    bool findNextOpen = false;
    int busyChanges = 0;
    std::function<void()> whileLoading;  // pending events of the window

    void add(const QString &name, std::shared_ptr<GridCells> grid)
    {
        names << name;
        tables << std::move(grid);
    }

    int tableRowCount() const override { return int(names.size()) + 1; }
    void showTable(int row) override
    {
        m_current = names.at(row - 1);
        shown = tables.at(row - 1);
        loaded << m_current;
        if (whileLoading)
            whileLoading();
    }
    const GridCells &dataGrid() const override { return *shown; }
    void selectDataRow(int row) override { rowsSelected << m_current + u':' + QString::number(row); }
    void showDataCell(int row, int col) override
    {
        match = m_current + u':' + QString::number(row) + u':' + QString::number(col);
    }
    void setBusy(bool b) override
    {
        busy = b;
        ++busyChanges;
    }
    void showFindNext() override { findNextOpen = true; }
    void closeFindNext() override { findNextOpen = false; }

private:
    QString m_current;
};

// Starts a search and answers "&Yes" as long as "Find next match?" offers
// it; returns every match shown, in order.
QStringList allMatches(CrossTableSearch &search, FakeWindow &window, const QString &text, bool exact)
{
    QStringList matches;
    search.SearchCrossTables(false, {text, exact});
    while (window.findNextOpen) {
        matches << window.match;
        EXPECT_FALSE(window.busy);
        search.SearchCrossTables(true);
    }
    EXPECT_FALSE(window.busy);
    return matches;
}

// The list as the main window shows it: by name, one table without rows.
void addPeopleAndPlaces(FakeWindow &w)
{
    w.add(u"Empty"_qs, gridOf({u"Name"_qs}, {}));
    w.add(u"People"_qs, gridOf({u"Name"_qs, u"Note"_qs},
                               {{u"Joanna"_qs, u"x"_qs}, {u"ANN"_qs, u"Ann"_qs}, {u"annex"_qs, QString()}}));
    w.add(u"Places"_qs, gridOf({u"City"_qs}, {{QString::fromUtf8("Übersicht ZÄHLER")}, {u"ann"_qs}}));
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
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        FakeWindow w;
        addPeopleAndPlaces(w);
        test::ScriptedDialogs dialogs;
        CrossTableSearch search(w, dialogs);
        EXPECT_EQ(allMatches(search, w, QString::fromUtf8(c.text), c.exact), c.matches);
        EXPECT_EQ(search.state().MatchCount, c.matches.size());
        EXPECT_EQ(dialogs.messages(), QStringList{c.matches.isEmpty() ? QString::fromUtf16(NoMatchesMessage)
                                                                      : QString::fromUtf16(NoMoreMatchesMessage)});
        EXPECT_FALSE(w.findNextOpen);
    }
}

TEST(CrossTableSearch, LoadsEachTableOnceAndPassesOverATableWithoutRows)
{
    FakeWindow w;
    addPeopleAndPlaces(w);
    test::ScriptedDialogs dialogs;
    CrossTableSearch search(w, dialogs);
    allMatches(search, w, u"ann"_qs, false);
    EXPECT_EQ(w.loaded, (QStringList{u"Empty"_qs, u"People"_qs, u"Places"_qs}));
    // Row 1 is made current only in tables that have one.
    EXPECT_EQ(w.rowsSelected, (QStringList{u"People:1"_qs, u"Places:1"_qs}));
}

TEST(CrossTableSearch, AnEmptyCatalogueOrAllEmptyTablesFindNothing)
{
    for (int tables : {0, 2}) {
        FakeWindow w;
        for (int i = 0; i < tables; ++i)
            w.add(u"T"_qs + QString::number(i), gridOf({u"A"_qs}, {}));
        test::ScriptedDialogs dialogs;
        CrossTableSearch search(w, dialogs);
        search.SearchCrossTables(false, {u"a"_qs, false});
        EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf16(NoMatchesMessage)});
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
    CrossTableSearch search(w, dialogs);
    search.SearchCrossTables(false, {});
    EXPECT_TRUE(w.loaded.isEmpty());
    EXPECT_FALSE(w.busy);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST(CrossTableSearch, YesAfterTheSearchEndedDoesNothingMore)
{
    FakeWindow w;
    addPeopleAndPlaces(w);
    test::ScriptedDialogs dialogs;
    CrossTableSearch search(w, dialogs);
    allMatches(search, w, u"joanna"_qs, false);
    const int loads = int(w.loaded.size());
    search.SearchCrossTables(true);
    EXPECT_EQ(w.loaded.size(), loads);
    EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST(CrossTableSearch, ANewSearchRestartsWhateverWasLeft)
{
    FakeWindow w;
    addPeopleAndPlaces(w);
    test::ScriptedDialogs dialogs;
    CrossTableSearch search(w, dialogs);
    search.SearchCrossTables(false, {u"ann"_qs, false});
    ASSERT_EQ(w.match, u"People:1:1"_qs);
    EXPECT_EQ(allMatches(search, w, u"ann"_qs, true), (QStringList{u"People:2:1"_qs, u"People:2:2"_qs,
                                                                    u"Places:2:1"_qs}));
    EXPECT_EQ(search.state().MatchCount, 3);
}

TEST(CrossTableSearch, ContinuingAfterTheUserLoadedASmallerTableStaysInsideIt)
{
    FakeWindow w;
    w.add(u"Big"_qs, gridOf({u"A"_qs, u"B"_qs},
                            {{u"-"_qs, u"-"_qs}, {u"hit"_qs, u"-"_qs}, {u"-"_qs, u"-"_qs}, {u"-"_qs, u"-"_qs}}));
    w.add(u"Other"_qs, gridOf({u"A"_qs}, {{u"-"_qs}}));
    w.add(u"Small"_qs, gridOf({u"A"_qs}, {{u"hit"_qs}}));
    test::ScriptedDialogs dialogs;
    CrossTableSearch search(w, dialogs);
    search.SearchCrossTables(false, {u"hit"_qs, true});
    ASSERT_EQ(w.match, u"Big:2:1"_qs);
    // While "Find next match?" waits, the user opens the small table by hand;
    // the stored row and column lie outside it (CheckedGrid fails on a read
    // there). The search goes on with the table after the one it was in.
    w.showTable(3);
    QStringList next;
    while (w.findNextOpen) {
        search.SearchCrossTables(true);
        if (w.findNextOpen)
            next << w.match;
    }
    EXPECT_EQ(next, QStringList{u"Small:1:1"_qs});
    EXPECT_EQ(w.loaded, (QStringList{u"Big"_qs, u"Small"_qs, u"Other"_qs, u"Small"_qs}));
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf16(NoMoreMatchesMessage)});
}

TEST(CrossTableSearch, ASearchStartedWhileATableLoadsTakesOver)
{
    FakeWindow w;
    addPeopleAndPlaces(w);
    test::ScriptedDialogs dialogs;
    CrossTableSearch search(w, dialogs);
    bool started = false;
    w.whileLoading = [&] {
        if (!started) {
            started = true;
            search.SearchCrossTables(false, {u"annex"_qs, true});
        }
    };
    search.SearchCrossTables(false, {u"ann"_qs, false});
    // The inner search ran to its match; the outer one stopped without
    // reading on or touching the window again.
    EXPECT_EQ(w.match, u"People:3:1"_qs);
    EXPECT_EQ(search.state().SearchString, u"annex"_qs);
    EXPECT_EQ(search.state().MatchCount, 1);
    EXPECT_TRUE(w.findNextOpen);
    EXPECT_FALSE(w.busy);
    EXPECT_TRUE(dialogs.shown.isEmpty());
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
        {70000, 3, u"r65537c2"_qs, u"Wide:65537:2"_qs},  // would wrap to row 1 in 16 bits
        {40001, 3, u"r40000c1"_qs, u"Wide:40000:1"_qs},  // the very last row
        {2, 40000, u"r1c39999"_qs, u"Wide:1:39999"_qs},  // the very last column
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        FakeWindow w;
        w.add(u"Small"_qs, gridOf({u"A"_qs}, {{u"r1c1"_qs}}));
        w.add(u"Wide"_qs, std::make_shared<ComputedGrid>(c.rows, c.cols));
        test::ScriptedDialogs dialogs;
        CrossTableSearch search(w, dialogs);
        EXPECT_EQ(allMatches(search, w, c.text, true), QStringList{c.match});
        EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf16(NoMoreMatchesMessage)});
    }
}

TEST(CrossTableSearch, CountsMoreMatchesThanA16BitCounterHolds)
{
    // 65536 matches: a 16-bit count would be back at 0 and end with the
    // message for no matches at all.
    FakeWindow w;
    w.add(u"Full"_qs, std::make_shared<ComputedGrid>(257, 256, u"x"_qs));
    test::ScriptedDialogs dialogs;
    CrossTableSearch search(w, dialogs);
    const QStringList matches = allMatches(search, w, u"X"_qs, true);
    EXPECT_EQ(matches.size(), 65536);
    EXPECT_EQ(matches.last(), u"Full:256:255"_qs);
    EXPECT_EQ(search.state().MatchCount, 65536);
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf16(NoMoreMatchesMessage)});
}

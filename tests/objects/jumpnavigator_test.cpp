// Jumping between tables and walking back, over a fake window whose tables
// are small stores. The fake loader answers at once or, as the window's
// worker will, later.
#include "browser/rowstorecells.h"
#include "browser/tablebrowser.h"
#include "browser/tableloader.h"
#include "gui/widgets/gridstores.h"
#include "objects/jumpnavigator.h"
#include "fixtures/printers.h"
#include "fixtures/tablegrid.h"

#include <QMap>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace tw;

namespace {

std::shared_ptr<db::RowStore> storeOf(const QStringList &headers, const QList<QStringList> &rows)
{
    std::vector<std::vector<test::Cell>> cells;
    for (const QStringList &row : rows)
        cells.emplace_back(row.begin(), row.end());
    return test::makeStore(headers, cells);
}

class FakeWindow : public TableLoader, public JumpView {
public:
    QMap<QString, std::shared_ptr<db::RowStore>> tables;
    test::TableGrid list;
    std::shared_ptr<const GridCells> shown;
    int tableRow = 0;
    int dataRow = 0;
    bool back = false;
    int forgotten = 0;
    QStringList loaded;                 // names of the tables loaded, in order
    bool answerLater = false;           // loads are answered by answerHeld()
    QList<std::function<void()>> held;  // loads not answered yet

    FakeWindow()
    {
        tables[u"CallHandler"_qs] = storeOf({u"Alias"_qs, u"CallHandlerObjectID"_qs},
                                            {{u"opener"_qs, u"H1"_qs}, {u"sales"_qs, u"H2"_qs}, {u"dup"_qs, u"H2"_qs}});
        tables[u"Subscriber"_qs] = storeOf({u"Alias"_qs, u"SubscriberObjectID"_qs, u"CallHandlerObjectID"_qs},
                                           {{u"jdoe"_qs, u"S1"_qs, u"h1"_qs}, {u"amy"_qs, u"S2"_qs, u"H2"_qs}});
        tables[u"Notes"_qs] = storeOf({u"Text"_qs}, {{u"x"_qs}});
        list.cells = {{QString(), u"Table Name"_qs},
                      {QString(), u"CallHandler"_qs},
                      {QString(), u"Notes"_qs},
                      {QString(), u"Subscriber"_qs}};
        showByHand(3);
    }

    // The user chooses a table in the list (the window loads it itself), or
    // arranges the grid it shows.
    void showByHand(int row, std::shared_ptr<const GridCells> arranged = {})
    {
        show(row, arranged ? arranged : std::make_shared<RowStoreCells>(tables.value(list.textMatrix(row, 1))));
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
        TableLoad load;
        load.tableName = list.textMatrix(row, 1);
        load.data = tables.value(load.tableName);
        loaded << load.tableName;
        if (answerLater)
            held << [load, done] { done(load); };
        else
            done(load);
    }

    // JumpView
    int shownTableRow() const override { return tableRow; }
    const GridCells &shownCells() const override { return *shown; }
    int currentDataRow() const override { return dataRow; }
    void showTableLoad(int row, const TableLoad &load) override
    {
        show(row, std::make_shared<RowStoreCells>(load.data));
    }
    void selectDataRow(int row) override { dataRow = row; }
    void setBackEnabled(bool enabled) override { back = enabled; }
    void forgetColumnRow() override { ++forgotten; }

    QString where() const { return list.textMatrix(tableRow, 1) + u':' + QString::number(dataRow); }

private:
    void show(int row, std::shared_ptr<const GridCells> cells)
    {
        tableRow = row;
        shown = std::move(cells);
        dataRow = shown->rows() > 1 ? 1 : 0;
    }
};

}  // namespace

TEST(Jump, GoesToTheFirstMatchingRowAndBackAgain)
{
    FakeWindow w;
    JumpNavigator nav(w, w);
    w.selectDataRow(2);
    nav.jumpTo({u"CallHandler"_qs, u"CallHandlerObjectID"_qs, u"h2"_qs});  // any case; first of two rows
    EXPECT_EQ(w.where(), u"CallHandler:2"_qs);
    EXPECT_TRUE(w.back);
    EXPECT_EQ(nav.history().newest().value, u"S2"_qs);  // recorded from the row the user was on

    nav.back();
    EXPECT_EQ(w.where(), u"Subscriber:2"_qs);
    EXPECT_FALSE(w.back);
    EXPECT_EQ(w.forgotten, 1);
    EXPECT_EQ(nav.history().index(), 0);

    // An empty table or column goes nowhere and records nothing.
    nav.jumpTo({{}, u"X"_qs, u"1"_qs});
    nav.jumpTo({u"CallHandler"_qs, {}, u"1"_qs});
    EXPECT_EQ(nav.history().index(), 0);
    EXPECT_EQ(w.where(), u"Subscriber:2"_qs);

    // A value nobody holds: the table is shown and no row chosen (the first stays).
    nav.jumpTo({u"CallHandler"_qs, u"CallHandlerObjectID"_qs, u"H9"_qs});
    EXPECT_EQ(w.where(), u"CallHandler:1"_qs);
    // A table the list does not show leaves the list as it is.
    nav.jumpTo({u"Gone"_qs, u"GoneObjectID"_qs, u"1"_qs});
    EXPECT_EQ(w.where(), u"CallHandler:1"_qs);
}

TEST(Jump, KeepsTheTenNewestPositions)
{
    FakeWindow w;
    JumpNavigator nav(w, w);
    // Eleven jumps, each from a subscriber row or a handler row.
    QStringList from;
    for (int i = 0; i < 11; ++i) {
        if (i % 2 == 0)
            nav.jumpTo({u"CallHandler"_qs, u"CallHandlerObjectID"_qs, i % 4 == 0 ? u"H1"_qs : u"H2"_qs});
        else
            nav.jumpTo({u"Subscriber"_qs, u"SubscriberObjectID"_qs, i % 4 == 1 ? u"S1"_qs : u"S2"_qs});
        from << w.where();
    }
    EXPECT_EQ(nav.history().index(), 10);
    // Back visits the ten newest starting points, newest first.
    QStringList visited;
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(w.back);
        nav.back();
        visited << w.where();
    }
    EXPECT_FALSE(w.back);
    QStringList expected;
    for (int i = 9; i >= 0; --i)
        expected << from[i];
    EXPECT_EQ(visited, expected);
}

TEST(Jump, BackToATableWithoutCatalogueEntryUsesUpTheEntry)
{
    FakeWindow w;
    JumpNavigator nav(w, w);
    w.showByHand(2);  // Notes: no identifier column
    nav.jumpTo({u"CallHandler"_qs, u"CallHandlerObjectID"_qs, u"H1"_qs});
    EXPECT_EQ(w.where(), u"CallHandler:1"_qs);
    nav.back();
    EXPECT_EQ(w.where(), u"CallHandler:1"_qs);  // nothing visible happens
    EXPECT_EQ(nav.history().index(), 0);
    EXPECT_FALSE(w.back);
}

TEST(Jump, WithinTheTableOnScreenTheGridIsReadAsTheUserArrangedIt)
{
    FakeWindow w;
    // Call handlers on screen, sorted by alias and the identifier moved in front.
    auto arranged = std::make_shared<test::TableGrid>();
    arranged->cells = {{QString(), u"CallHandlerObjectID"_qs, u"Alias"_qs},
                       {QString(), u"H2"_qs, u"dup"_qs},
                       {QString(), u"H1"_qs, u"opener"_qs},
                       {QString(), u"H2"_qs, u"sales"_qs}};
    w.showByHand(1, arranged);
    w.selectDataRow(2);
    JumpNavigator nav(w, w);
    nav.jumpTo({u"CallHandler"_qs, u"CallHandlerObjectID"_qs, u"h2"_qs});
    EXPECT_EQ(w.where(), u"CallHandler:1"_qs);
    EXPECT_EQ(nav.history().newest().value, u"H1"_qs);  // read from the arranged grid
    EXPECT_TRUE(w.loaded.isEmpty());
}

TEST(Jump, ATableThatComesLaterIsShownUnlessBackCameFirst)
{
    FakeWindow w;
    w.answerLater = true;
    JumpNavigator nav(w, w);
    w.selectDataRow(2);
    nav.jumpTo({u"CallHandler"_qs, u"CallHandlerObjectID"_qs, u"H2"_qs});
    EXPECT_EQ(w.where(), u"Subscriber:2"_qs);
    w.answerHeld();
    EXPECT_EQ(w.where(), u"CallHandler:2"_qs);
    nav.back();
    w.answerHeld();
    EXPECT_EQ(w.where(), u"Subscriber:2"_qs);
    EXPECT_EQ(w.loaded, (QStringList{u"CallHandler"_qs, u"Subscriber"_qs}));

    // Back while the call handlers are on their way: the subscribers on
    // screen stay, and the call handlers are not shown when they come.
    nav.jumpTo({u"CallHandler"_qs, u"CallHandlerObjectID"_qs, u"H2"_qs});
    nav.back();
    EXPECT_EQ(w.where(), u"Subscriber:2"_qs);
    EXPECT_FALSE(w.back);
    ASSERT_EQ(w.held.size(), 1);
    w.answerHeld();
    EXPECT_EQ(w.where(), u"Subscriber:2"_qs);
}

TEST(Jump, MovesIntoTheFrozenBlockWidenIt)
{
    const struct {
        int frozen, position, expected;
    } cases[] = {{2, 3, 3}, {2, 1, 3}, {2, 4, 2}, {2, 9, 2}, {0, 1, 0}, {1, 2, 2}};
    for (const auto &c : cases)
        EXPECT_EQ(frozenCountAfterMove(c.frozen, c.position), c.expected) << c.frozen << " to " << c.position;
}

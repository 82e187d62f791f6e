// Jumping between tables and walking back, over a fake window whose tables
// are small grids.
#include "objects/jumpnavigator.h"
#include "support/printers.h"
#include "support/tablegrid.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace tw;

namespace {

test::TableGrid gridOf(const QStringList &headers, const QList<QStringList> &rows)
{
    test::TableGrid g;
    QList<std::optional<QString>> header{QString()};
    for (const QString &h : headers)
        header << h;
    g.cells << header;
    for (const QStringList &row : rows) {
        QList<std::optional<QString>> cells{QString()};
        for (const QString &c : row)
            cells << c;
        g.cells << cells;
    }
    return g;
}

class FakeWindow : public JumpView {
public:
    QMap<QString, test::TableGrid> tables;
    test::TableGrid list;
    test::TableGrid shown;
    int tableRow = 0;
    int dataRow = 0;
    bool back = false;
    int forgotten = 0;

    FakeWindow()
    {
        tables[u"CallHandler"_qs] = gridOf({u"Alias"_qs, u"CallHandlerObjectID"_qs},
                                           {{u"opener"_qs, u"H1"_qs}, {u"sales"_qs, u"H2"_qs}, {u"dup"_qs, u"H2"_qs}});
        tables[u"Subscriber"_qs] = gridOf({u"Alias"_qs, u"SubscriberObjectID"_qs, u"CallHandlerObjectID"_qs},
                                          {{u"jdoe"_qs, u"S1"_qs, u"h1"_qs}, {u"amy"_qs, u"S2"_qs, u"H2"_qs}});
        tables[u"Notes"_qs] = gridOf({u"Text"_qs}, {{u"x"_qs}});
        list = gridOf({u"Table Name"_qs}, {{u"CallHandler"_qs}, {u"Notes"_qs}, {u"Subscriber"_qs}});
        selectTable(3);
    }

    const GridCells &tableList() const override { return list; }
    int currentTableRow() const override { return tableRow; }
    void selectTable(int row) override
    {
        tableRow = row;
        shown = tables.value(list.textMatrix(row, 1));
        dataRow = shown.rows() > 1 ? 1 : 0;
    }
    const GridCells &dataGrid() const override { return shown; }
    int currentDataRow() const override { return dataRow; }
    void selectDataRow(int row) override { dataRow = row; }
    void setBackEnabled(bool enabled) override { back = enabled; }
    void forgetColumnRow() override { ++forgotten; }

    QString where() const { return list.textMatrix(tableRow, 1) + u':' + QString::number(dataRow); }
};

}  // namespace

TEST(Jump, GoesToTheFirstMatchingRowAndBackAgain)
{
    FakeWindow w;
    JumpNavigator nav(w);
    w.selectDataRow(2);
    nav.mnuJump_Click({u"CallHandler"_qs, u"CallHandlerObjectID"_qs, u"h2"_qs});  // any case; first of two rows
    EXPECT_EQ(w.where(), u"CallHandler:2"_qs);
    EXPECT_TRUE(w.back);
    EXPECT_EQ(nav.history().newest().value, u"S2"_qs);  // recorded from the row the user was on

    nav.cmdBack_Click();
    EXPECT_EQ(w.where(), u"Subscriber:2"_qs);
    EXPECT_FALSE(w.back);
    EXPECT_EQ(w.forgotten, 1);
    EXPECT_EQ(nav.history().index(), 0);

    // An empty table or column goes nowhere and records nothing.
    nav.mnuJump_Click({{}, u"X"_qs, u"1"_qs});
    nav.mnuJump_Click({u"CallHandler"_qs, {}, u"1"_qs});
    EXPECT_EQ(nav.history().index(), 0);
    EXPECT_EQ(w.where(), u"Subscriber:2"_qs);

    // A value nobody holds: the table is shown and no row chosen (the first stays).
    nav.mnuJump_Click({u"CallHandler"_qs, u"CallHandlerObjectID"_qs, u"H9"_qs});
    EXPECT_EQ(w.where(), u"CallHandler:1"_qs);
    // A table the list does not show leaves the list as it is.
    nav.mnuJump_Click({u"Gone"_qs, u"GoneObjectID"_qs, u"1"_qs});
    EXPECT_EQ(w.where(), u"CallHandler:1"_qs);
}

TEST(Jump, KeepsTheTenNewestPositions)
{
    FakeWindow w;
    JumpNavigator nav(w);
    // Eleven jumps, each from a subscriber row or a handler row.
    QStringList from;
    for (int i = 0; i < 11; ++i) {
        if (i % 2 == 0)
            nav.mnuJump_Click({u"CallHandler"_qs, u"CallHandlerObjectID"_qs, i % 4 == 0 ? u"H1"_qs : u"H2"_qs});
        else
            nav.mnuJump_Click({u"Subscriber"_qs, u"SubscriberObjectID"_qs, i % 4 == 1 ? u"S1"_qs : u"S2"_qs});
        from << w.where();
    }
    EXPECT_EQ(nav.history().index(), 10);
    // Back visits the ten newest starting points, newest first.
    QStringList visited;
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(w.back);
        nav.cmdBack_Click();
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
    JumpNavigator nav(w);
    w.selectTable(2);  // Notes: no identifier column
    nav.mnuJump_Click({u"CallHandler"_qs, u"CallHandlerObjectID"_qs, u"H1"_qs});
    EXPECT_EQ(w.where(), u"CallHandler:1"_qs);
    nav.cmdBack_Click();
    EXPECT_EQ(w.where(), u"CallHandler:1"_qs);  // nothing visible happens
    EXPECT_EQ(nav.history().index(), 0);
    EXPECT_FALSE(w.back);
}

TEST(Jump, MovesIntoTheFrozenBlockWidenIt)
{
    const struct {
        int frozen, position, expected;
    } cases[] = {{2, 3, 3}, {2, 1, 3}, {2, 4, 2}, {2, 9, 2}, {0, 1, 0}, {1, 2, 2}};
    for (const auto &c : cases)
        EXPECT_EQ(frozenCountAfterMove(c.frozen, c.position), c.expected) << c.frozen << " to " << c.position;
}

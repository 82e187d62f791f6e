// A frozen pane's window of the grid's rows: what it shows of them, how it
// follows their changes, and selections carried by ranges both ways.
#include "gridstores.h"
#include "gui/widgets/grid/gridmodel.h"
#include "gui/widgets/grid/panerows.h"

#include <QItemSelectionModel>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(PaneRows, ShowsItsWindowAndFollowsTheGridsChanges)
{
    GridModel grid;
    grid.bind(test::numberedStore(1000, 3));
    PaneRows rows(&grid);
    rows.setWindow(10, 5);
    ASSERT_EQ(rows.rowCount(), 5);
    EXPECT_EQ(rows.index(0, 1).data().toString(), u"r11c2"_qs);
    EXPECT_EQ(rows.headerData(1, Qt::Horizontal).toString(), u"C2"_qs);
    EXPECT_FALSE(rows.canFetchMore({}));

    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    grid.setCellText(12, 0, u"edited"_qs);  // in the window
    grid.setCellText(500, 0, u"elsewhere"_qs);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(rows.index(2, 0).data().toString(), u"edited"_qs);

    grid.moveRow(0, 999);  // every row of the window moves up by one
    EXPECT_EQ(rows.index(0, 1).data().toString(), u"r12c2"_qs);

    rows.setWindow(998, 5);  // fewer at the end
    EXPECT_EQ(rows.rowCount(), 2);
    grid.setRowCount(990);
    EXPECT_EQ(rows.rowCount(), 0);
    grid.setRowCount(1000);  // the window it wanted comes back
    EXPECT_EQ(rows.rowCount(), 2);
    grid.clear();
    EXPECT_EQ(rows.rowCount(), 0);
    EXPECT_EQ(rows.columnCount(), 0);
}

TEST(PaneRows, ASelectionOfEveryRowCrossesAsOneRangeEachWay)
{
    constexpr int Rows = 1'000'000;
    GridModel grid;
    grid.bind(test::numberedStore(20, 2));
    grid.setRowCount(Rows);
    grid.showRows(Rows);
    QItemSelectionModel body(&grid);
    PaneRows rows(&grid);
    rows.setWindow(Rows / 2, 40);
    PaneSelection pane(&rows, &body);

    body.select(QItemSelection(grid.index(0, 0), grid.index(Rows - 1, 1)), QItemSelectionModel::Select);
    ASSERT_EQ(pane.selection().size(), 1);
    EXPECT_EQ(pane.selection()[0], QItemSelectionRange(rows.index(0, 0), rows.index(39, 1)));

    // The user's click in the pane is the body's; a reset of the window is not.
    pane.setCurrentIndex(rows.index(3, 1), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(body.currentIndex(), grid.index(Rows / 2 + 3, 1));
    EXPECT_EQ(body.selectedIndexes(), QModelIndexList{grid.index(Rows / 2 + 3, 1)});
    rows.setWindow(Rows / 2 + 2, 40);
    EXPECT_EQ(pane.currentIndex(), rows.index(1, 1));
    EXPECT_TRUE(pane.isSelected(rows.index(1, 1)));
    EXPECT_EQ(body.currentIndex(), grid.index(Rows / 2 + 3, 1));
    pane.clear();
    EXPECT_FALSE(body.hasSelection());
}

}  // namespace
}  // namespace tw

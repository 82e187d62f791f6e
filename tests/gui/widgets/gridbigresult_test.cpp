// A big result in the grid: every reader sees all of its rows at once, the
// views learn of them a step at a time, so binding never holds the window.
#include "gridstores.h"
#include "gridviewfixture.h"
#include "gui/widgets/grid/gridmodel.h"
#include "platform/db/rowstore.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QScrollBar>

namespace tw {
namespace {

using test::GridViewTest;

// Rows "0", "1", ... in one column: a few times the views' step.
constexpr int Rows = 200'000;

std::shared_ptr<db::RowStore> countingStore(int rows, int offset = 0)
{
    auto store = std::make_shared<db::RowStore>(QStringList{"N"});
    for (int r = 0; r < rows; ++r) {
        const QByteArray n = QByteArray::number(r + offset);
        store->appendRow({QByteArrayView(n)});
    }
    return store;
}

int viewRows(QTableView *view)
{
    return view->model() ? view->model()->rowCount() : 0;
}

TEST_F(GridViewTest, ABigResultReachesTheViewsInStepsWhileEveryReaderSeesAllOfIt)
{
    show();
    grid.bind(countingStore(Rows));
    EXPECT_EQ(grid.rows(), Rows + 1);
    EXPECT_EQ(grid.textMatrix(Rows, 1), QString::number(Rows - 1));
    EXPECT_GT(viewRows(body()), 0);
    EXPECT_LT(viewRows(body()), Rows);
    // Panes with nothing frozen keep no rows at all.
    EXPECT_EQ(viewRows(view("gridFrozenCols")), 0);
    EXPECT_EQ(viewRows(view("gridFrozenRows")), 0);

    ASSERT_TRUE(QTest::qWaitFor([this] { return viewRows(body()) == Rows; }));
    EXPECT_EQ(body()->verticalHeader()->count(), Rows);
    EXPECT_FALSE(grid.model()->canFetchMore({}));
}

// What the user or a caller asks of rows the views do not know yet is done
// at once, not after the steps.
TEST_F(GridViewTest, FarRowsAreThereWhenAskedFor)
{
    show();
    grid.bind(countingStore(Rows));
    grid.setRow(Rows - 1);
    EXPECT_EQ(grid.row(), Rows - 1);
    EXPECT_TRUE(grid.rowIsVisible(Rows - 1));

    grid.bind(countingStore(Rows));
    grid.setRow(1);
    QTest::keyClick(body(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.row(), Rows);

    grid.bind(countingStore(Rows));
    QTest::keyClick(body(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(body()->selectionModel()->isSelected(grid.model()->index(Rows - 1, 0)));

    // As far down as it would go with every row known.
    grid.bind(countingStore(Rows));
    grid.setTopRow(Rows - 10);
    const int top = grid.topRow();
    EXPECT_TRUE(grid.rowIsVisible(Rows));
    ASSERT_TRUE(QTest::qWaitFor([this] { return viewRows(body()) == Rows; }));
    grid.setTopRow(Rows - 10);
    EXPECT_EQ(grid.topRow(), top);

    // A sort while the steps go on orders all the rows; the steps continue.
    grid.bind(countingStore(Rows));
    grid.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(grid.textMatrix(1, 1), QString::number(Rows - 1));
    EXPECT_EQ(grid.textMatrix(Rows, 1), u"0"_qs);
    ASSERT_TRUE(QTest::qWaitFor([this] { return viewRows(body()) == Rows; }));
}

// A refresh of a grid scrolled far down stays where the user was.
TEST_F(GridViewTest, ARefreshKeepsAFarScrollPosition)
{
    show();
    grid.bind(countingStore(Rows));
    grid.setTopRow(Rows - 100);
    const int top = grid.topRow();
    grid.rebindKeepingView(countingStore(Rows, 1));
    EXPECT_EQ(grid.topRow(), top);
    EXPECT_EQ(grid.textMatrix(top, 1), QString::number(top));
}

// A frozen pane holds a window of the rows it shows, not a row-header record
// for every row of the body's, and shares the body's selection both ways; it
// holds nothing while nothing is frozen.
TEST_F(GridViewTest, AFrozenPaneKnowsOnlyTheRowsItShowsAndSharesTheSelection)
{
    show();
    grid.bind(test::numberedStore(Rows, 3));
    QTableView *pane = view("gridFrozenCols");
    for (int round = 0; round < 2; ++round) {
        grid.setFrozenCols(1);
        ASSERT_TRUE(QTest::qWaitFor([this] { return viewRows(body()) == Rows; }));
        grid.setTopRow(Rows / 2);
        EXPECT_LT(pane->model()->rowCount(), 100);
        EXPECT_LT(pane->verticalHeader()->count(), 100);

        const int row = Rows / 2 + 3;
        grid.setRow(row);
        EXPECT_EQ(pane->currentIndex().data().toString(), grid.textMatrix(row, 1));
        EXPECT_TRUE(pane->selectionModel()->isSelected(pane->currentIndex()));

        const QPoint at(5, body()->rowViewportPosition(row + 2) + 3);  // two rows further down
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(grid.row(), row + 3);
        EXPECT_EQ(grid.col(), 1);
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::ShiftModifier, at + QPoint(0, -body()->rowHeight(row)));
        EXPECT_TRUE(body()->selectionModel()->isSelected(grid.model()->index(row + 2, 0)));
        EXPECT_TRUE(body()->selectionModel()->isSelected(grid.model()->index(row + 1, 0)));

        grid.setFrozenCols(0);
        EXPECT_EQ(pane->model(), nullptr);
        EXPECT_EQ(grid.row(), row + 2) << "unfreezing leaves the body's selection alone";
    }
}

// A row header keeps a record per row it has known; after a big result a
// small one gets fresh headers that keep the grid's settings, and the big
// result itself is freed once nothing shows it.
TEST_F(GridViewTest, ASmallResultAfterABigOneLeavesNothingOfItBehind)
{
    show();
    grid.setUserSortingAndMoving(true);
    grid.setColWidth(0, 30);
    grid.bind(countingStore(Rows));
    grid.setFrozenCols(1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return viewRows(body()) == Rows; }));
    const QPointer<QHeaderView> bigHeader = body()->verticalHeader();
    std::weak_ptr<const db::RowStore> big;
    {
        auto store = countingStore(Rows, 5);
        big = store;
        grid.bind(std::move(store));
    }
    EXPECT_FALSE(bigHeader) << "the first big result's headers stay";
    ASSERT_TRUE(QTest::qWaitFor([this] { return viewRows(body()) == Rows; }));

    grid.bind(test::numberedStore(4, 2));
    ASSERT_TRUE(QTest::qWaitFor([&big] { return big.expired(); }));
    QHeaderView *rows = body()->verticalHeader();
    EXPECT_EQ(rows->count(), 4);
    EXPECT_EQ(rows->width(), 30);
    EXPECT_TRUE(rows->sectionsMovable());
    EXPECT_TRUE(view("gridFrozenCols")->verticalHeader()->isHidden());
    QApplication::processEvents();
    sendMouse(rows->viewport(), QEvent::MouseMove, QPoint(3, rows->sectionViewportPosition(2) + 3));
    EXPECT_EQ(grid.mouseRow(), 3);
    grid.moveRow(4, 1);
    EXPECT_EQ(grid.textMatrix(1, 1), u"r4c1"_qs);
}

// A guard against work that grows faster than the rows, not a benchmark.
TEST_F(GridViewTest, MillionRowsBindScrollAndSortFast)
{
    constexpr int Rows = 1'000'000;
    auto store = std::make_shared<db::RowStore>(QStringList{"Id", "Name", "Value"});
    for (int r = 0; r < Rows; ++r) {
        const QByteArray id = QByteArray::number(qint64(r) * 7919 % Rows);
        const QByteArray name = "name" + QByteArray::number(r);
        store->appendRow({QByteArrayView(id), QByteArrayView(name), std::nullopt});
    }
    show(600, 400);
    QElapsedTimer timer;
    timer.start();
    grid.bind(store);
    QApplication::processEvents();
    grid.setRow(Rows);
    QApplication::processEvents();
    EXPECT_TRUE(grid.rowIsVisible(Rows));
    grid.repaint();
    RecordProperty("bindAndScrollMs", int(timer.elapsed()));
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(grid.rows(), Rows + 1);

    timer.restart();
    grid.sort(1, Qt::DescendingOrder);
    QApplication::processEvents();
    RecordProperty("sortMs", int(timer.elapsed()));
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(grid.textMatrix(1, 1), QString::number(Rows - 1));
    EXPECT_EQ(grid.textMatrix(Rows, 1), u"0"_qs);
}

}  // namespace
}  // namespace tw

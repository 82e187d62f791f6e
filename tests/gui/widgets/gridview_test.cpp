/*
 * Drives a grid through its public calls and through simulated mouse and key events, then checks
 * the texts, positions and signals that result. Grid coordinates count data from 1, with row 0 and
 * column 0 as headers, while model indexes and header sections count from 0, so many expectations
 * differ by one between the two. Events go to the body, its headers or the panes of frozen cells,
 * and their effect is read back from the grid. Tests that depend on geometry, focus or painting
 * show the grid first, as positions and visibility come from the laid-out views.
 */
#include "gui/widgets/grid/gridview.h"

#include "gridstores.h"
#include "gridviewfixture.h"
#include "gui/widgets/grid/gridmodel.h"
#include "platform/db/rowstore.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>
#include <optional>

namespace tw {
namespace {

using test::Cell;
using test::makeStore;
using test::GridViewTest;
using test::numberedStore;

// Coordinates name the place a cell is shown at now, not where it was bound. Marks, keys, widths
// and NULLs have to travel with their data through moves and sorts.
TEST_F(GridViewTest, MovesAndSortsChangeWhatCoordinatesRead)
{
    grid.bind(makeStore({"A", "B", "C"}, {{"a1", "b1", "c1"}, {"a2", std::nullopt, "c2"}, {"a3", "b3", "c3"}}));
    grid.setCellBold(2, 1, true);  // a2
    grid.setColKey(1, QStringLiteral("keyA"));
    grid.setColWidth(1, 140);

    // The second argument is the position the column ends up at, with the ones between closing the
    // gap: A B C becomes B C A.
    grid.moveColumn(1, 3);  // A to the end: B C A
    grid.moveRow(1, 3);     // row a1 to the end: a2 a3 a1
    struct Case {
        int row, col;
        const char *text;
    };
    const Case afterMoves[] = {
        {0, 1, "B"}, {0, 2, "C"}, {0, 3, "A"},     // header row moved with its column
        {1, 1, ""},  {1, 2, "c2"}, {1, 3, "a2"},   // NULL reads as empty
        {2, 1, "b3"}, {2, 3, "a3"},
        {3, 1, "b1"}, {3, 2, "c1"}, {3, 3, "a1"},
    };
    for (const Case &c : afterMoves) {
        SCOPED_TRACE(testing::Message() << "move " << c.row << "," << c.col);
        EXPECT_EQ(grid.textMatrix(c.row, c.col), QString::fromUtf8(c.text));
    }
    EXPECT_TRUE(grid.isNull(1, 1));
    EXPECT_TRUE(grid.cellBold(1, 3));  // the mark went with a2
    EXPECT_FALSE(grid.cellBold(2, 1));
    // The key finds its column at the new position, and the width set before the move is found
    // there too.
    EXPECT_EQ(grid.colIndex(QStringLiteral("keyA")), 3);
    EXPECT_EQ(grid.colWidth(3), 140);
    // B and C were given no width of their own, so they must still be equally wide; a width left
    // behind at position 1 would show here.
    EXPECT_EQ(grid.colWidth(1), grid.colWidth(2));

    // Sorts by the column now at position 3, which is A; its number before the move would have
    // been 1.
    grid.sort(3, Qt::DescendingOrder);  // by A: a3 a2 a1
    const Case afterSort[] = {
        {1, 3, "a3"}, {1, 1, "b3"}, {2, 3, "a2"}, {2, 2, "c2"}, {3, 3, "a1"}, {3, 1, "b1"},
    };
    for (const Case &c : afterSort) {
        SCOPED_TRACE(testing::Message() << "sort " << c.row << "," << c.col);
        EXPECT_EQ(grid.textMatrix(c.row, c.col), QString::fromUtf8(c.text));
    }
    // a2 now stands in row 2, so its bold mark is at 2, 3 and the NULL of the same row at 2, 1.
    EXPECT_TRUE(grid.cellBold(2, 3));
    EXPECT_TRUE(grid.isNull(2, 1));
}

// A drag moves a header section, but the grid has to turn that into a move of its data and put the
// header back in plain order. Otherwise the shift would count twice, once in the data and once in
// the header.
TEST_F(GridViewTest, UserDragMovesTheDataNotTheHeader)
{
    grid.bind(numberedStore(4, 4));
    grid.setUserSortingAndMoving(true);
    grid.setColWidth(1, 150);
    show();
    grid.setRow(2);  // current cell r2c1
    QSignalSpy columnMoves(&grid, &GridView::afterMoveColumn);
    QSignalSpy rowMoves(&grid, &GridView::afterMoveRow);
    // The spies are created after setRow, so the change of the current cell made there is not
    // counted.
    QSignalSpy rowCol(&grid, &GridView::rowColChange);

    QHeaderView *header = body()->horizontalHeader();
    // Header sections count from 0, so moving section 0 to 2 is reported by the signal as column 1
    // to column 3.
    header->moveSection(0, 2);  // what a drag of column 1 onto column 3 does
    ASSERT_EQ(columnMoves.count(), 1);
    EXPECT_EQ(columnMoves.at(0).at(0).toInt(), 1);
    EXPECT_EQ(columnMoves.at(0).at(1).toInt(), 3);
    // Visual and logical positions must agree again for each section, or header positions would no
    // longer match grid columns.
    for (int i = 0; i < header->count(); ++i)
        EXPECT_EQ(header->visualIndex(i), i);
    EXPECT_EQ(grid.textMatrix(0, 3), u"C1"_qs);
    EXPECT_EQ(grid.textMatrix(1, 1), u"r1c2"_qs);
    EXPECT_EQ(header->sectionSize(2), 150);  // the width went with the column
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 3);  // the current cell stayed on its data
    EXPECT_EQ(grid.textMatrix(grid.row(), grid.col()), u"r2c1"_qs);

    body()->verticalHeader()->moveSection(3, 0);  // row 4 dragged to the top
    ASSERT_EQ(rowMoves.count(), 1);
    EXPECT_EQ(rowMoves.at(0).at(0).toInt(), 4);
    EXPECT_EQ(rowMoves.at(0).at(1).toInt(), 1);
    EXPECT_EQ(body()->verticalHeader()->visualIndex(0), 0);
    EXPECT_EQ(grid.textMatrix(1, 3), u"r4c1"_qs);
    EXPECT_EQ(grid.textMatrix(2, 3), u"r1c1"_qs);
    // Row 4 went in above, which pushes the current row from 2 to 3 although its data is the same.
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(rowCol.count(), 0);  // the user picked no other cell
}

TEST_F(GridViewTest, HeaderClicksSortNumbersByValueAndToggleDirection)
{
    // As text "100" would sort before "9", so these numbers show whether values are compared. The
    // second column mixes upper and lower case for the same purpose.
    grid.bind(makeStore({"N", "T"}, {{"10", "beta"}, {"9", "Alpha"}, {"100", "gamma"}, {"-1", "alpha2"},
                                     {std::nullopt, "Beta0"}}));
    grid.setUserSortingAndMoving(true);
    show();
    QSignalSpy sorted(&grid, &GridView::afterSort);
    QHeaderView *header = body()->horizontalHeader();
    // Clicks ten pixels into the section, clear of its left edge, where a press could start a
    // change of width.
    auto click = [&](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 10, header->height() / 2));
    };
    // Reads a column from top to bottom, starting at row 1 to leave out the header text.
    auto column = [&](int c) {
        QStringList texts;
        for (int r = 1; r < grid.rows(); ++r)
            texts << grid.textMatrix(r, c);
        return texts;
    };

    click(0);
    // The NULL reads as an empty text and sorts below every number, even below -1.
    EXPECT_EQ(column(1), QStringList({"", "-1", "9", "10", "100"}));
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // A second click on the same section turns the order round.
    click(0);
    EXPECT_EQ(column(1), QStringList({"100", "10", "9", "-1", ""}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // A click on another section starts with ascending order again, whatever the last direction
    // was.
    click(1);
    // Case is ignored: by character code "Beta0" would come before "alpha2".
    EXPECT_EQ(column(2), QStringList({"Alpha", "alpha2", "beta", "Beta0", "gamma"}));
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_EQ(sorted.count(), 3);
}

// The frozen columns are shown by a pane of their own laid over the body, which hides them and
// moves its viewport to the right. The two must agree in place, height and row at all times.
TEST_F(GridViewTest, FrozenColumnsStayWhileTheRestScrolls)
{
    grid.bind(numberedStore(200, 30));
    show(500, 300);
    grid.setFrozenCols(2);
    QTableView *pane = view("gridFrozenCols");
    QTableView *b = body();
    ASSERT_TRUE(pane->isVisible());
    const int frame = b->frameWidth();
    const int frozenWidth = grid.colWidth(1) + grid.colWidth(2);
    // The pane starts right of the body's frame and row header and covers the column header too,
    // so its height is header plus viewport.
    EXPECT_EQ(pane->geometry(), QRect(frame + grid.colWidth(0), frame, frozenWidth,
                                      b->horizontalHeader()->height() + b->viewport()->height()));
    EXPECT_EQ(b->viewport()->geometry().left(), frame + grid.colWidth(0) + frozenWidth);

    grid.setLeftCol(10);
    EXPECT_EQ(grid.leftCol(), 10);
    // The column at the left edge of the viewport is section 9, which is grid column 10. The pane
    // must not have scrolled along.
    EXPECT_EQ(b->columnAt(0), 9);
    EXPECT_EQ(pane->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(pane->columnAt(5), 0);
    EXPECT_EQ(pane->columnAt(frozenWidth - 5), 1);

    // The position is relative to the pane's viewport, which lies below its header, so a height of
    // 5 is already in row 1.
    sendMouse(pane->viewport(), QEvent::MouseMove, QPoint(frozenWidth - 5, 5));
    EXPECT_EQ(grid.mouseCol(), 2);
    EXPECT_EQ(grid.mouseRow(), 1);

    // At every height the strip shows, and the mouse finds, the body's row
    // there, also when the body's top row is partly scrolled away.
    const auto rowsLineUp = [&] {
        // Tries a point near the top, the middle and near the bottom, a little inside the edges so
        // that each falls within the viewport.
        for (int y : {1, b->viewport()->height() / 2, b->viewport()->height() - 2}) {
            SCOPED_TRACE(y);
            const int row = b->rowAt(y) + 1;
            // rowAt gives -1 where there is no row, which becomes 0 here and would otherwise be
            // compared with the header's text.
            ASSERT_GT(row, 0);
            EXPECT_EQ(pane->indexAt(QPoint(5, y)).data().toString(), grid.textMatrix(row, 1));
            sendMouse(pane->viewport(), QEvent::MouseMove, QPoint(5, y));
            EXPECT_EQ(grid.mouseRow(), row);
        }
    };
    grid.setTopRow(50);
    EXPECT_EQ(grid.topRow(), 50);
    rowsLineUp();
    b->verticalScrollBar()->setValue(b->verticalScrollBar()->value() + b->rowHeight(0) / 2);
    rowsLineUp();

    grid.resize(700, 420);  // kept in place on resize
    // Lets waiting resize and layout events run before the geometry is read.
    QApplication::processEvents();
    EXPECT_EQ(pane->geometry().height(), b->horizontalHeader()->height() + b->viewport()->height());
    EXPECT_EQ(pane->geometry().left(), frame + grid.colWidth(0));

    grid.setColWidth(1, 60);  // and when a frozen column changes width
    EXPECT_EQ(pane->width(), 60 + grid.colWidth(2));
    EXPECT_EQ(b->viewport()->geometry().left(), frame + grid.colWidth(0) + pane->width());

    // A column that cannot be the leftmost scrolling one is not scrolled to.
    const int left = grid.leftCol();
    // Column 1 is frozen and thus cannot be the first scrolling column, so the request leaves the
    // position as it was.
    grid.setLeftCol(1);
    EXPECT_EQ(grid.leftCol(), left);

    grid.setFrozenCols(0);
    EXPECT_FALSE(pane->isVisible());
    // With nothing frozen the body has to show again the columns it had hidden in favour of the
    // pane.
    EXPECT_FALSE(b->isColumnHidden(0));
}

TEST_F(GridViewTest, FrozenRowsStayWhileTheRestScrolls)
{
    grid.bind(numberedStore(300, 8));
    show(500, 300);
    grid.setFrozenRows(1);
    QTableView *pane = view("gridFrozenRows");
    ASSERT_TRUE(pane->isVisible());
    // With a single frozen row the pane is exactly one row high.
    EXPECT_EQ(pane->height(), body()->rowHeight(1));
    grid.setTopRow(100);
    EXPECT_EQ(grid.topRow(), 100);
    // Row 1 counts as visible through the pane although the body has scrolled to row 100; row 2 is
    // not frozen and has gone out of view.
    EXPECT_TRUE(grid.rowIsVisible(1));  // frozen
    EXPECT_FALSE(grid.rowIsVisible(2));
    EXPECT_EQ(pane->rowAt(1), 0);
    EXPECT_EQ(pane->verticalScrollBar()->value(), 0);

    grid.setFrozenCols(1);
    EXPECT_TRUE(view("gridFrozenCorner")->isVisible());
    // Where frozen rows and columns cross, a third pane takes its left edge from the column pane
    // and its top and height from the row pane.
    EXPECT_EQ(view("gridFrozenCorner")->geometry(),
              QRect(view("gridFrozenCols")->x(), pane->y(), grid.colWidth(1), pane->height()));
}

// The body hides the frozen columns, yet the keys still move from a frozen
// cell, and never into the frozen rows above.
TEST_F(GridViewTest, KeysMoveUpAndDownFromAFrozenCell)
{
    grid.bind(numberedStore(200, 5));
    show(500, 300);
    grid.setFrozenRows(1);
    grid.setFrozenCols(1);
    // Clicks in the pane at the height of the body's section 4, which is grid row 5. The keys
    // afterwards go to the body, which does not show this column.
    QTest::mouseClick(view("gridFrozenCols")->viewport(), Qt::LeftButton, {},
                      QPoint(5, body()->rowViewportPosition(4) + 3));
    ASSERT_EQ(grid.row(), 5);
    ASSERT_EQ(grid.col(), 1);
    QTest::keyClick(body(), Qt::Key_Down);
    EXPECT_EQ(grid.row(), 6);
    // Shift runs the selection down the column from where it began.
    QTest::keyClick(body(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(body(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(body(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(grid.row(), 7);
    // The plain Down reached row 6, where the selection begins. Shift then goes to 7, to 8 and
    // back to 7, which leaves rows 6 and 7, or model rows 5 and 6.
    EXPECT_EQ(body()->selectionModel()->selection(),
              QItemSelection(grid.model()->index(5, 0), grid.model()->index(6, 0)));
    QTest::keyClick(body(), Qt::Key_PageDown);
    // The key starts from row 7, so a page has to cover at least five rows.
    EXPECT_GT(grid.row(), 6 + 5);
    EXPECT_TRUE(grid.rowIsVisible(grid.row()));
    // The next page goes on from there, past the rows shown, and Shift runs
    // the selection down that far.
    const int pageDown = grid.row();
    QTest::keyClick(body(), Qt::Key_PageDown);
    // The first page went pageDown - 7 rows, and the second must go at least as far from there. If
    // the first ended at row 17, the second has to reach row 27 or beyond.
    EXPECT_GE(grid.row(), 2 * pageDown - 7);
    EXPECT_TRUE(grid.rowIsVisible(grid.row()));
    const int shiftFrom = grid.row();
    QTest::keyClick(body(), Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_GE(grid.row(), shiftFrom + 5);
    // Shift keeps the row the page started from as one end of the selection and the new current
    // row as the other.
    EXPECT_EQ(body()->selectionModel()->selection(),
              QItemSelection(grid.model()->index(shiftFrom - 1, 0), grid.model()->index(grid.row() - 1, 0)));
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(body(), Qt::Key_PageUp);
    EXPECT_EQ(grid.row(), 2);  // the frozen row stays the top pane's
    // Single steps get the same test as pages: 40 down lead from row 2 to row 42, and 60 up are 20
    // more than the way back, so the last ones press against the frozen row.
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(body(), Qt::Key_Down);
    for (int i = 0; i < 60; ++i)
        QTest::keyClick(body(), Qt::Key_Up);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.col(), 1);
}

// Callers read the grid inside their handler, so the signal must come while setRow runs, with the
// new row already current and scrolled into view.
TEST_F(GridViewTest, SetRowRaisesRowColChangeBeforeReturning)
{
    grid.bind(numberedStore(1000, 3));
    show();
    int seenRow = -1;
    int events = 0;
    bool visibleWhenRaised = false;
    // The handler runs directly within the emitting call, so what it notes is the grid's state at
    // that moment.
    QObject::connect(&grid, &GridView::rowColChange, [&] {
        ++events;
        seenRow = grid.row();
        visibleWhenRaised = grid.rowIsVisible(grid.row());
    });
    grid.setRow(500);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(seenRow, 500);
    EXPECT_TRUE(visibleWhenRaised);
    EXPECT_EQ(grid.col(), 1);

    grid.setRow(500);  // no change, no event
    EXPECT_EQ(events, 1);

    // Takes a row next to the top one so that the cell is on screen, and column 2 so that the
    // current cell surely changes.
    const QPoint at = cellCenter(body(), grid.topRow() + 1, 2);
    QTest::mouseClick(body()->viewport(), Qt::LeftButton, {}, at);
    // One click raises one event, even when it changes the row and the column together.
    EXPECT_EQ(events, 2);
    EXPECT_EQ(grid.col(), 2);
    EXPECT_EQ(grid.textMatrix(grid.row(), grid.col()), QStringLiteral("r%1c2").arg(grid.topRow() + 1));
}

TEST_F(GridViewTest, RowIsVisibleFollowsTheViewport)
{
    grid.bind(numberedStore(1000, 3));
    show();
    EXPECT_TRUE(grid.rowIsVisible(0));
    EXPECT_TRUE(grid.rowIsVisible(1));
    EXPECT_FALSE(grid.rowIsVisible(300));
    EXPECT_FALSE(grid.rowIsVisible(1000));  // out of range

    grid.setTopRow(300);
    EXPECT_EQ(grid.topRow(), 300);
    // The header row does not scroll, so row 0 stays visible while row 1 has left the view.
    EXPECT_TRUE(grid.rowIsVisible(0));
    EXPECT_TRUE(grid.rowIsVisible(300));
    EXPECT_FALSE(grid.rowIsVisible(299));
    EXPECT_FALSE(grid.rowIsVisible(1));
    // A row partly inside the window counts; the one after it does not.
    const int height = body()->viewport()->height();
    const int rowHeight = body()->rowHeight(0);
    // In a viewport 250 pixels high with rows of 24, rows 300 to 309 fit whole and 310 is the one
    // cut off.
    const int partial = 300 + height / rowHeight;
    // If the rows filled the height exactly, there would be no cut-off row and the next checks
    // would test the wrong one.
    ASSERT_NE(height % rowHeight, 0);
    EXPECT_TRUE(grid.rowIsVisible(partial));
    EXPECT_FALSE(grid.rowIsVisible(partial + 1));
}

TEST_F(GridViewTest, MouseRowAndColumnFollowThePointer)
{
    grid.bind(numberedStore(5, 3));
    show();
    QTableView *b = body();
    sendMouse(b->viewport(), QEvent::MouseMove, cellCenter(b, 2, 3));
    EXPECT_EQ(grid.mouseRow(), 2);
    EXPECT_EQ(grid.mouseCol(), 3);

    QHeaderView *columns = b->horizontalHeader();
    // Over the column header the row is 0, and section 1 stands for grid column 2.
    sendMouse(columns->viewport(), QEvent::MouseMove, QPoint(columns->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(grid.mouseRow(), 0);
    EXPECT_EQ(grid.mouseCol(), 2);

    QHeaderView *rows = b->verticalHeader();
    // Over the row header the column is 0, and section 3 stands for grid row 4.
    sendMouse(rows->viewport(), QEvent::MouseMove, QPoint(3, rows->sectionViewportPosition(3) + 3));
    EXPECT_EQ(grid.mouseRow(), 4);
    EXPECT_EQ(grid.mouseCol(), 0);

    sendMouse(b->viewport(), QEvent::MouseMove, QPoint(5, b->viewport()->height() - 2));  // below the last row
    // Five rows do not fill the window. Below them there is no row, but the column is still known
    // from the horizontal position.
    EXPECT_EQ(grid.mouseRow(), -1);
    EXPECT_EQ(grid.mouseCol(), 1);

    QSignalSpy down(&grid, &GridView::mouseDown);
    QSignalSpy up(&grid, &GridView::mouseUp);
    const QPoint at = cellCenter(b, 1, 2);
    sendMouse(b->viewport(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    sendMouse(b->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::AltModifier);
    ASSERT_EQ(down.count(), 1);
    // The signals give positions relative to the whole grid, not to the body's viewport that
    // received the event.
    const QPoint inGrid = b->viewport()->mapTo(&grid, at);
    // The first number is the button, 2 for the right one. The second adds up the keys held: 1 for
    // Shift and 2 for Ctrl make 3.
    EXPECT_EQ(down.at(0), QVariantList({2, 3, inGrid.x(), inGrid.y()}));
    ASSERT_EQ(up.count(), 1);
    // The left button is 1, and Alt alone counts 4.
    EXPECT_EQ(up.at(0), QVariantList({1, 4, inGrid.x(), inGrid.y()}));
    EXPECT_EQ(grid.mouseRow(), 1);
    EXPECT_EQ(grid.mouseCol(), 2);
}

// Code that reads texts sees NULL and empty text alike and has to ask isNull to tell them apart.
// The user sees the difference, since the model displays a NULL as the word in italics.
TEST_F(GridViewTest, NullDiffersFromEmptyOnlyOnScreen)
{
    grid.bind(makeStore({"X", "Y"}, {{std::nullopt, ""}}));
    EXPECT_EQ(grid.textMatrix(1, 1), QString());
    EXPECT_EQ(grid.textMatrix(1, 2), QString());
    EXPECT_TRUE(grid.isNull(1, 1));
    EXPECT_FALSE(grid.isNull(1, 2));
    GridModel *model = grid.model();
    EXPECT_EQ(model->data(model->index(0, 0), Qt::DisplayRole).toString(), u"NULL"_qs);
    EXPECT_TRUE(model->data(model->index(0, 0), Qt::FontRole).value<QFont>().italic());
    EXPECT_EQ(model->data(model->index(0, 1), Qt::DisplayRole).toString(), QString());
    grid.setTextMatrix(1, 1, QString());  // written by hand: now empty text
    EXPECT_FALSE(grid.isNull(1, 1));
}

// Appending a cell as UTF-8 has to agree with reading its text, whether it comes from the store,
// was written over, is a NULL or belongs to a header.
TEST_F(GridViewTest, AppendUtf8CopiesWhatTextMatrixReads)
{
    grid.bind(makeStore({"Näme", "B"}, {{"grüße", std::nullopt}, {"", "日本"}, {"x,\"y\"", "z"}}));
    grid.setTextMatrix(2, 1, u"écrit"_qs);
    grid.setTextMatrix(3, 0, u"row-head"_qs);
    grid.moveColumn(2, 1);
    // Starts at 0 in both directions, so the header row and header column are compared as well.
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.cols(); ++c) {
            // The text already in the buffer shows that the call adds to it and does not replace
            // it.
            QByteArray out("prefix");
            grid.appendUtf8(r, c, out);
            EXPECT_EQ(out, "prefix" + grid.textMatrix(r, c).toUtf8()) << r << "," << c;
        }
    // The text was written at column 1 and moved to column 2 with its data, while the row header
    // in column 0 stayed in place.
    EXPECT_EQ(grid.textMatrix(2, 2), u"écrit"_qs);
    EXPECT_EQ(grid.textMatrix(3, 0), u"row-head"_qs);
}

TEST_F(GridViewTest, GridsFilledByHand)
{
    // A new grid consists of its header row and header column alone, and both are included in the
    // counts.
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.cols(), 1);
    grid.bind(makeStore({"A"}, {}));
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.cols(), 2);

    // One row means the header only, so this clears the data before the grid is filled by hand.
    grid.setRows(1);
    // Two headers make three columns, as column 0 is counted too.
    grid.setHeaders({"Name", "Value"});
    grid.addRow({"x", "1"});
    grid.addRow({"y"});
    ASSERT_EQ(grid.rows(), 3);
    ASSERT_EQ(grid.cols(), 3);
    EXPECT_EQ(grid.textMatrix(0, 2), u"Value"_qs);
    EXPECT_EQ(grid.textMatrix(1, 2), u"1"_qs);
    EXPECT_EQ(grid.textMatrix(2, 1), u"y"_qs);
    EXPECT_FALSE(grid.isNull(2, 2));  // a missing text is empty, not NULL

    grid.addRow({"w", "2", "extra"});  // more texts add a column
    EXPECT_EQ(grid.cols(), 4);
    EXPECT_EQ(grid.textMatrix(3, 3), u"extra"_qs);
    EXPECT_EQ(grid.textMatrix(1, 1), u"x"_qs);

    grid.setRows(6);
    EXPECT_EQ(grid.rows(), 6);
    // Rows added by raising the count hold empty texts, not NULLs.
    EXPECT_FALSE(grid.isNull(5, 1));
    grid.setTextMatrix(5, 1, u"v"_qs);
    EXPECT_EQ(grid.textMatrix(5, 1), u"v"_qs);
    // Lowering the count drops rows from the end, and row 1 keeps its text.
    grid.setRows(2);
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.textMatrix(1, 1), u"x"_qs);
    grid.addRow({"z"});  // after the dropped rows, however they were stored
    EXPECT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.textMatrix(2, 1), u"z"_qs);
    grid.setRows(1);
    EXPECT_EQ(grid.rows(), 1);
    // Removing the data rows leaves the columns, including the one added by the longer row, and
    // the header texts.
    EXPECT_EQ(grid.cols(), 4);
    EXPECT_EQ(grid.textMatrix(0, 1), u"Name"_qs);
}

// The order is fixed: the grid must be editable, then beforeEdit may refuse, then the editor
// opens, and afterEdit follows once the text is in the grid.
TEST_F(GridViewTest, EditsAskFirstAndReportAfter)
{
    grid.bind(numberedStore(3, 2));
    show();
    EXPECT_FALSE(grid.editable());
    QVariantList asked;
    // The handler answers through the pointer. It refuses column 1 and allows the others, so one
    // grid shows both outcomes.
    QObject::connect(&grid, &GridView::beforeEdit, [&](int row, int col, bool *cancel) {
        asked = {row, col};
        *cancel = col == 1;
    });
    QSignalSpy after(&grid, &GridView::afterEdit);

    grid.setRow(2);
    QTest::keyClick(body(), Qt::Key_F2);
    EXPECT_TRUE(asked.isEmpty());  // not editable: nobody is asked
    EXPECT_EQ(body()->findChild<QLineEdit *>(), nullptr);

    grid.setEditable(true);
    QTest::keyClick(body(), Qt::Key_F2);
    EXPECT_EQ(asked, QVariantList({2, 1}));
    EXPECT_EQ(body()->findChild<QLineEdit *>(), nullptr);  // cancelled

    grid.setCol(2);
    QTest::keyClick(body(), Qt::Key_F2);
    EXPECT_EQ(asked, QVariantList({2, 2}));
    // The editor is created as a descendant of the body, so looking for a line edit there tells
    // whether editing has begun.
    auto *editor = body()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(u"changed"_qs);
    QTest::keyClick(editor, Qt::Key_Return);  // the delegate commits through the event loop
    ASSERT_TRUE(QTest::qWaitFor([&] { return after.count() > 0; }, 2000));
    ASSERT_EQ(after.count(), 1);
    EXPECT_EQ(after.at(0), QVariantList({2, 2}));
    EXPECT_EQ(grid.textMatrix(2, 2), u"changed"_qs);
}

TEST_F(GridViewTest, FillAndToolTip)
{
    grid.bind(numberedStore(3, 2));
    show();
    grid.setCellFill(2, 1, 50);  // not row 1, where focus puts the current cell
    // The left half of the cell is painted in the fill colour, the right half not
    // (looked at along the top edge of the cell, clear of the text).
    const QImage image = body()->viewport()->grab().toImage();
    // Model row 1 is grid row 2, the one filled above; the sample lies two pixels below its top
    // edge.
    const int y = body()->rowViewportPosition(1) + 2;
    const int x0 = body()->columnViewportPosition(0);
    const int w = body()->columnWidth(0);
    // A fill of 50 covers the left half. In a cell 100 pixels wide the samples are at 25, inside
    // the fill, and at 75, outside it.
    EXPECT_EQ(image.pixelColor(x0 + w / 4, y), grid.fillColor());
    EXPECT_NE(image.pixelColor(x0 + w * 3 / 4, y), grid.fillColor());
    grid.setCellFill(2, 1, 0);

    grid.setCellFill(1, 2, 100);
    grid.setCellBold(1, 2, true);
    EXPECT_EQ(grid.cellFill(1, 2), 100);
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 1), GridModel::FillRole).toInt(), 100);
    EXPECT_TRUE(grid.model()->data(grid.model()->index(0, 1), Qt::FontRole).value<QFont>().bold());
    // Lightness runs from 0 to 255, so the fill must be pale enough for text to be read on it.
    EXPECT_GT(grid.fillColor().lightness(), 180);
    grid.sort(1, Qt::DescendingOrder);
    // Descending order turns the three rows round, and the fill goes with its row from 1 to 3.
    EXPECT_EQ(grid.cellFill(3, 2), 100);
    EXPECT_EQ(grid.cellFill(1, 2), 0);

    grid.setToolTipText(u"about this cell"_qs);
    const QPoint at = cellCenter(body(), 1, 1);
    // The event is sent by hand, with the position both in the viewport and on the screen, so the
    // test need not wait for the pointer to rest.
    QHelpEvent help(QEvent::ToolTip, at, body()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(body()->viewport(), &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), u"about this cell"_qs);
    grid.setToolTipText(QString());
    // The tip may take a moment to go after its text is cleared, so the check waits up to two
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

TEST_F(GridViewTest, AutoSizeFitsTexts)
{
    // The second column has the shorter header but the longest cell, so it only becomes the wider
    // one if the cells are measured too.
    grid.bind(makeStore({"Short", "L"}, {{"a", "a much longer text than the header"}, {"b", "c"}}));
    grid.autoSize();
    EXPECT_GT(grid.colWidth(2), grid.colWidth(1));
    EXPECT_GE(grid.colWidth(2), grid.fontMetrics().horizontalAdvance(u"a much longer text than the header"_qs));
}

}  // namespace
}  // namespace tw

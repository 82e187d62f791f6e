// Copying from a grid: Ctrl+C and the pop-up's Copy give the same text.
#include "gui/widgets/grid/gridview.h"

#include "gridstores.h"
#include "gui/widgets/grid/gridmodel.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace tw {
namespace {

using test::Cell;

// Each test gets a shown grid of three rows whose cells hold what makes copying hard: a NULL, a
// tab, quotes, a line break and an empty text.
class GridCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.bind(test::makeStore({u"Alias"_qs, u"Note"_qs, u"Extension"_qs},
                                  {{u"operator"_qs, std::nullopt, u"2262"_qs},
                                   {u"wbrannstrom"_qs, u"two\tparts"_qs, u"say \"hi\""_qs},
                                   {u"line"_qs, u"first\nsecond"_qs, Cell(QString())}}));
        grid.resize(500, 300);
        grid.show();
    }

    // Selects grid rows top..bottom and columns left..right (grid coordinates).
    void select(int top, int left, int bottom, int right)
    {
        // The grid counts data cells from 1 because row 0 and column 0 are headers, while the
        // model counts from 0, hence the "- 1" throughout.
        QItemSelectionModel *s = body()->selectionModel();
        s->setCurrentIndex(grid.model()->index(top - 1, left - 1), QItemSelectionModel::ClearAndSelect);
        // The current cell is set first, and this call then replaces the one selected cell with
        // the whole block without moving the current cell.
        s->select(QItemSelection(grid.model()->index(top - 1, left - 1), grid.model()->index(bottom - 1, right - 1)),
                  QItemSelectionModel::ClearAndSelect);
    }
    QTableView *body() { return grid.findChild<QTableView *>(u"gridBody"_qs); }
    QString ctrlC()
    {
        // Puts a known text on the clipboard, so an empty result shows that the key replaced it
        // and not that nothing was copied.
        QApplication::clipboard()->setText(u"before"_qs);
        QTest::keyClick(body(), Qt::Key_C, Qt::ControlModifier);
        return QApplication::clipboard()->text();
    }

    GridView grid;
};

}  // namespace

TEST_F(GridCopy, ANullCellCopiesAsEmptyTextBothWays)
{
    select(1, 2, 1, 2);
    EXPECT_EQ(ctrlC(), QString());
    grid.copySelection();
    EXPECT_EQ(QApplication::clipboard()->text(), QString());

    select(1, 1, 1, 1);  // one cell: its bare text
    EXPECT_EQ(ctrlC(), u"operator"_qs);
    select(2, 2, 2, 2);
    EXPECT_EQ(ctrlC(), u"two\tparts"_qs);
}

TEST_F(GridCopy, SeveralCellsCopyAsTabSeparatedRows)
{
    select(1, 1, 2, 3);
    // A tab separates cells and a line break ends each row, the last included. Texts with a tab, a
    // quote or a line break are put in quotes and their own quotes doubled, so say "hi" becomes
    // "say ""hi""". The NULL leaves nothing between its two tabs.
    EXPECT_EQ(ctrlC(), u"operator\t\t2262\nwbrannstrom\t\"two\tparts\"\t\"say \"\"hi\"\"\"\n"_qs);
    grid.copySelection();
    EXPECT_EQ(QApplication::clipboard()->text(), u"operator\t\t2262\nwbrannstrom\t\"two\tparts\"\t\"say \"\"hi\"\"\"\n"_qs);

    select(2, 2, 3, 3);
    EXPECT_EQ(ctrlC(), u"\"two\tparts\"\t\"say \"\"hi\"\"\"\n\"first\nsecond\"\t\n"_qs);

    // Moved columns copy in the order shown; hidden ones are left out.
    grid.moveColumn(3, 1);
    // After the move the order is Extension, Alias, Note, so position 2 is now Alias. Row 1 then
    // copies as 2262, a tab and the empty text of its NULL note.
    grid.setColHidden(2, true);
    select(1, 1, 1, 3);
    EXPECT_EQ(ctrlC(), u"2262\t\n"_qs);
}
}  // namespace tw

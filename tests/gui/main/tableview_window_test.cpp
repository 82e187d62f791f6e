// The main window on the generated sample: select a table and read it the
// way a user does.
#include "gui/main/mainwindow.h"
#include "gui/widgets/grid/gridview.h"
#include "fixtures/sqlitefixture.h"
#include "fixtures/windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// Drives a real main window over a private copy of the sample databases and checks what a user
// would see in its grids, text panes, clipboard and exported file. SetUp fills the folder, opens
// the window on it and keeps plain pointers to the window and its session fixture. Tests then
// choose a table by setting the current row of the table list, which loads the data grid, and fire
// menu actions by name. Messages and file questions go through the scripted dialogs, so nothing
// waits for a person.
class TableViewWindow : public ::testing::Test {
protected:
    // The files must be in place before the window fixture opens the folder. A failed ASSERT here
    // leaves SetUp, and the test body is then not run.
    void SetUp() override
    {
        // A copy of the sample, since one test writes to it.
        const QString sample = test::generatedSampleFolder();
        ASSERT_FALSE(sample.isEmpty());
        for (const char *file : {"ZorvaDb.sqlite", "PellmarDb.sqlite"})
            ASSERT_TRUE(QFile::copy(QDir(sample).filePath(QString::fromLatin1(file)),
                                    copy.filePath(QString::fromLatin1(file))));
        f = std::make_unique<test::WindowFixture>(copy.path());
        window = f->window.get();
        fixture = &f->session;
    }

    // Row 0 holds the headers, so the search starts at 1. An unknown name gives -1, which is no
    // row of the grid.
    int tableRow(const QString &name) const
    {
        for (int r = 1; r < window->gridTables()->rows(); ++r)
            if (window->gridTables()->textMatrix(r, 1) == name)
                return r;
        return -1;
    }

    // Members are destroyed in reverse order, so the window fixture goes before the folder its
    // databases live in.
    QTemporaryDir copy;
    std::unique_ptr<test::WindowFixture> f;
    // Borrowed from the fixture above, as is the next pointer; neither may outlive it.
    MainWindow *window = nullptr;
    test::SessionFixture *fixture = nullptr;
};

}  // namespace

TEST_F(TableViewWindow, SelectingATableShowsItsColumnsRowsAndDescriptions)
{
    EXPECT_TRUE(fixture->dialogs.messages().isEmpty()) << fixture->dialogs.messages().join(u'\n').toStdString();
    const int row = tableRow(u"CallHandler"_qs);
    ASSERT_GT(row, 0);
    window->gridTables()->setRow(row);

    GridView *data = window->gridData();
    // The grid counts its header as a row: 380 records make rows() 381.
    EXPECT_EQ(window->txtRows()->text(), QString::number(data->rows() - 1));
    EXPECT_EQ(data->rows() - 1, 380);
    EXPECT_EQ(data->textMatrix(0, 1), u"Alias"_qs);
    EXPECT_EQ(data->textMatrix(0, 2), u"CallHandlerObjectID"_qs);
    EXPECT_EQ(data->frozenCols(), 2);

    GridView *columns = window->gridColumns();
    // Zero stands for not found, since row 0 is the header.
    int keyRow = 0;
    for (int r = 1; r < columns->rows(); ++r)
        if (columns->textMatrix(r, 1) == u"CallHandlerObjectID")
            keyRow = r;
    ASSERT_GT(keyRow, 0);
    EXPECT_TRUE(columns->cellBold(keyRow, 1));
    EXPECT_EQ(columns->cellFill(keyRow, 1), 100);
    EXPECT_TRUE(window->txtTableInfo()->toPlainText().startsWith(u"Table: CallHandler\n\nDescription: "_qs));
    EXPECT_EQ(columns->row(), 1);  // the first column is described at once
    EXPECT_TRUE(window->txtColumnInfo()->toPlainText().startsWith(u"Column: "_qs + columns->textMatrix(1, 1)))
        << window->txtColumnInfo()->toPlainText().toStdString();
    // Labels blue, the rest black, though the pane counts a line break as one character.
    auto colourAt = [&](int position) {
        // A cursor reports the format of the character before it, hence position + 1 to read the
        // one at position.
        QTextCursor cursor(window->txtTableInfo()->document());
        cursor.setPosition(position + 1);
        return cursor.charFormat().foreground().color();
    };
    const int description = int(window->txtTableInfo()->toPlainText().indexOf(u"Description:"_qs));
    EXPECT_EQ(colourAt(0), QColor(0, 0, 255));
    // "Table: " takes positions 0 to 6, so 8 falls inside the table's name.
    EXPECT_EQ(colourAt(8), QColor(Qt::black));
    EXPECT_EQ(colourAt(description), QColor(0, 0, 255));
    // "Description: " is 13 characters long, so this is the first character of the description
    // itself.
    EXPECT_EQ(colourAt(description + 13), QColor(Qt::black));

    // Selecting a column describes it and brings it into view.
    int chosen = 0;
    for (int r = 1; r < columns->rows(); ++r)
        if (columns->textMatrix(r, 1) == u"DTMFAccessID")
            chosen = r;
    columns->setRow(chosen);
    EXPECT_TRUE(window->txtColumnInfo()->toPlainText().startsWith(u"Column: DTMFAccessID\n"_qs))
        << window->txtColumnInfo()->toPlainText().toStdString();
    EXPECT_EQ(data->textMatrix(0, data->leftCol()), u"DTMFAccessID"_qs);

    // The lock switch puts the key first alone.
    window->action(u"mnuLockAlias"_qs)->trigger();
    EXPECT_EQ(data->textMatrix(0, 1), u"CallHandlerObjectID"_qs);
    EXPECT_EQ(data->frozenCols(), 1);

    // Copy takes the current cell.
    data->setRow(1);
    data->setCol(1);
    window->copySelection();
    EXPECT_EQ(QApplication::clipboard()->text(), data->textMatrix(1, 1));
}

TEST_F(TableViewWindow, ExportsTheWholeGridAndRefreshKeepsTheCount)
{
    window->gridTables()->setRow(tableRow(u"Rates]2025"_qs));
    const QString file = fixture->dir.filePath(u"rates.csv"_qs);
    // Queued before the action runs, because the export asks for its file name while it is being
    // triggered.
    fixture->dialogs.fileAnswers.push_back(file);
    window->action(u"mnuExportEntireGrid"_qs)->trigger();
    EXPECT_EQ(fixture->dialogs.messages().value(0), u"File saved"_qs);
    EXPECT_TRUE(fixture->dialogs.lastFileRequest.fileName.startsWith(u"Rates]2025_Export.CSV"_qs));
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    // Splitting text that ends in a line feed leaves one empty piece at the end: 3 grid rows give
    // 4 pieces.
    EXPECT_EQ(lines.size() - 1, window->gridData()->rows());  // every row, header included, then the last CR LF
    EXPECT_TRUE(lines[0].startsWith(",RateID,")) << lines[0].toStdString();

    // Rows added behind the window's back appear on Refresh; the count stays.
    const QString count = window->txtRows()->text();
    const int before = window->gridData()->rows();
    // The table name contains a closing bracket, so it is quoted with double quotes.
    fixture->resolver.connect(u"Driver={SQL Server};server=;database=ZorvaDb"_qs)
        ->execute(u"insert into \"Rates]2025\" (RateID) values (?)"_qs, {9999});
    window->action(u"mnuRefresh"_qs)->trigger();
    EXPECT_EQ(window->gridData()->rows(), before + 1);
    // The row count box is set by a load, not by Refresh: it now reads one less than the records
    // in the grid.
    EXPECT_EQ(window->txtRows()->text(), count);
    fixture->resolver.connect(u"Driver={SQL Server};server=;database=ZorvaDb"_qs)
        ->execute(u"delete from \"Rates]2025\" where RateID = ?"_qs, {9999});
}

TEST_F(TableViewWindow, RefreshKeepsWhatTheUserMadeOfTheGrid)
{
    window->gridTables()->setRow(tableRow(u"CallHandler"_qs));
    GridView *data = window->gridData();
    window->resize(900, 700);
    ASSERT_EQ(data->frozenCols(), 2);
    const int key = 2;  // CallHandlerObjectID, locked beside Alias
    // Both positions lie right of the two locked columns, so the key stays in column 2 for the
    // snapshot.
    data->moveColumn(6, 3);
    data->setColWidth(3, 211);
    data->setColWidth(4, 57);
    data->sort(5, Qt::DescendingOrder);
    // Row numbers are positions in the sorted grid, so scrolling and selecting come after the
    // sort.
    data->setTopRow(120);
    data->setRow(140);
    data->setCol(4);

    // The current cell is recorded by key and header text, so a different record at the same row
    // number would show. Keys are sampled at rows 1, 38, 75 and so on up to 371, enough to notice
    // a lost sort order. The top row is read back rather than assumed to be 120, since selecting a
    // cell may scroll.
    auto snapshot = [&] {
        QStringList s;
        for (int c = 1; c < data->cols(); ++c)
            s << data->textMatrix(0, c) + u'=' + QString::number(data->colWidth(c));
        for (int r = 1; r < data->rows(); r += 37)
            s << data->textMatrix(r, key);
        s << u"frozen "_qs + QString::number(data->frozenCols());
        s << u"current "_qs + data->textMatrix(data->row(), key) + u" col "_qs + data->textMatrix(0, data->col());
        s << u"top "_qs + QString::number(data->topRow());
        return s;
    };
    const QStringList before = snapshot();
    window->action(u"mnuRefresh"_qs)->trigger();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(fixture->dialogs.shown.isEmpty()) << fixture->dialogs.shown.join(u'\n').toStdString();
}

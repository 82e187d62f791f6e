// Reading long and binary cells in the main window.
#include "gui/browser/cellviewer.h"
#include "gui/main/mainwindow.h"
#include "gui/widgets/grid/gridmodel.h"
#include "gui/widgets/grid/gridview.h"
#include "fixtures/sessionfixture.h"
#include "fixtures/sqlitefixture.h"

#include <QAction>
#include <QLocale>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// Starts the main window on a one-table sample and checks how a long text cell and a binary cell
// reach the cell viewer. SetUp runs the start-up and waits until the window is exposed, because a
// test clicks at positions inside it. No test chooses a table, so both count on the start-up
// loading Greeting by itself. One opens the viewer by double click, the other by a menu action on
// the current cell.
class CellViewerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<MainWindow>(
            AppServices{f.resolver, f.registry, f.settings, f.dialogs, f.dir.path(), {}, u"HOST1"_qs}, [](int) {});
        window->session().runStartup();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Compares the header texts in row 0 from column 1 on and gives -1 when none matches, so
    // callers check for a result above 0 before reading cells with it.
    int column(const QString &header) const
    {
        for (int c = 1; c < window->gridData()->cols(); ++c)
            if (window->gridData()->textMatrix(0, c) == header)
                return c;
        return -1;
    }

    // A greeting whose note runs to 12,000 characters and whose recording starts like a WAV file.
    test::SampleFolder sample{
        u"create table Greeting (GreetingObjectID text primary key, Note text, Recording blob);"
        "insert into Greeting values ('6F1C2A4E-0B7D-4C1E-9A52-3E8D7F10B2C4', 'Holiday greeting' || char(10) "
        "|| hex(zeroblob(6000)), x'524946462408000057415645666D7420');"_qs};
    test::SessionFixture f{sample.path()};
    // Declared last, so it is destroyed before the fixture whose services it was given.
    std::unique_ptr<MainWindow> window;
};

}  // namespace

TEST_F(CellViewerWindow, ADoubleClickShowsTheWholeText)
{
    GridView *data = window->gridData();
    const int note = column(u"Note"_qs);
    ASSERT_GT(note, 0);
    const QString text = data->textMatrix(1, note);
    // The greeting is 16 characters, the line break 1 and the hex of 6000 zero bytes 12000,
    // together 12017.
    ASSERT_EQ(text.size(), 12017);

    auto *body = data->findChild<QTableView *>(u"gridBody"_qs);
    data->setLeftCol(note);
    // The body's model leaves out the header row and column 0, so grid cell (1, note) is index (0,
    // note - 1).
    const QRect cell = body->visualRect(data->model()->index(0, note - 1));
    QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, cell.center());  // a double click's first press
    QTest::mouseDClick(body->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_NE(window->cellViewer(), nullptr);
    EXPECT_TRUE(window->cellViewer()->isVisible());
    EXPECT_EQ(window->cellViewer()->shownText(), text);
    EXPECT_EQ(window->cellViewer()->heading(),
              u"Greeting, row 1, column Note \u2014 "_qs + QLocale().toString(12017) + u" characters"_qs);
}

TEST_F(CellViewerWindow, BinaryCellsShowAsHexAndTheViewerDumpsTheirBytes)
{
    GridView *data = window->gridData();
    const int recording = column(u"Recording"_qs);
    ASSERT_GT(recording, 0);
    EXPECT_EQ(data->textMatrix(1, recording), u"0x524946462408000057415645666D7420"_qs);
    EXPECT_TRUE(data->isBinaryColumn(recording));
    EXPECT_FALSE(data->isBinaryColumn(column(u"Note"_qs)));

    // The menu action takes no cell of its own; it shows the current one, so row and column are
    // set first.
    data->setRow(1);
    data->setCol(recording);
    window->action(u"mnuViewCell"_qs)->trigger();
    ASSERT_NE(window->cellViewer(), nullptr);
    // One dump line holds all 16 bytes. 24 prints as $, while 08 00 00 have no printable form and
    // become dots.
    EXPECT_EQ(window->cellViewer()->shownText(),
              u"00000000  52 49 46 46 24 08 00 00  57 41 56 45 66 6D 74 20  |RIFF$...WAVEfmt |\n"_qs);
    EXPECT_EQ(window->cellViewer()->heading(), u"Greeting, row 1, column Recording \u2014 binary, 16 bytes"_qs);
}

// The main window under a real window manager: a title bar and borders make
// the outer size differ from the client area, which offscreen tests never see.
#include "gui/main/mainwindow.h"
#include "gui/widgets/grid/gridview.h"
#include "fixtures/sessionfixture.h"
#include "fixtures/sqlitefixture.h"

#include <QGuiApplication>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace tw;

namespace {

class FramedMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != u"xcb")
            GTEST_FAIL() << "needs the test display (platform is " << qPrintable(QGuiApplication::platformName()) << ")";
    }

    std::unique_ptr<MainWindow> open()
    {
        auto window = std::make_unique<MainWindow>(
            AppServices{f.resolver, f.registry, f.settings, f.dialogs, f.dir.path(), {}, u"HOST1"_qs}, [](int) {});
        window->session().runStartup();
        window->show();
        // The window manager frames the window some moments after it is shown.
        const bool framed = QTest::qWaitFor([&] { return window->frameGeometry().height() > window->height(); }, 5000);
        EXPECT_TRUE(framed) << "the window manager did not frame the window";
        QTest::qWait(100);
        return window;
    }

    // The data grid's bottom edge and the status bar's top, in the window's coordinates.
    static std::pair<int, int> gridBottomAndStatusTop(MainWindow &w)
    {
        const QWidget *grid = w.gridData();
        return {grid->mapTo(&w, QPoint(0, grid->height())).y(), w.statusBar()->mapTo(&w, QPoint(0, 0)).y()};
    }

    test::SampleFolder sample{u"create table CallHandler (CallHandlerObjectID text primary key, Alias text);"
                              "insert into CallHandler values ('02B34B93-7ADB-49D2-8D3B-088FE5A0A08A', 'operator');"_qs};
    test::SessionFixture f{sample.path()};
};

}  // namespace

TEST_F(FramedMainWindow, TheDataGridEndsAboveTheStatusBarAtEverySize)
{
    auto w = open();
    for (const QSize size : {QSize(800, 600), QSize(1200, 900), QSize(760, 320)}) {
        w->resize(size);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->size() == size; }, 2000))
            << "the window manager did not apply " << size.width() << 'x' << size.height();
        QTest::qWait(100);
        const auto [gridBottom, statusTop] = gridBottomAndStatusTop(*w);
        EXPECT_LE(gridBottom, statusTop) << size.width() << 'x' << size.height();
        EXPECT_GT(gridBottom, statusTop - 4) << "the grid should reach the status bar";
        EXPECT_LE(w->gridData()->mapTo(w.get(), QPoint(w->gridData()->width(), 0)).x(), w->width());
    }
}

TEST_F(FramedMainWindow, RestartsKeepTheStoredSize)
{
    f.settings.values[u"Settings/MainWidth"_qs] = u"13500"_qs;
    f.settings.values[u"Settings/MainHeight"_qs] = u"9000"_qs;
    for (int run = 0; run < 3; ++run) {
        auto w = open();
        w->close();  // saves the settings, as File, Exit does
        EXPECT_EQ(f.settings.values.value(u"Settings/MainWidth"_qs), u"13500"_qs) << "run " << run;
        EXPECT_EQ(f.settings.values.value(u"Settings/MainHeight"_qs), u"9000"_qs) << "run " << run;
    }

    // A database switch runs the start-up again on the open window.
    auto w = open();
    w->session().switchDatabase(false);
    w->session().switchDatabase(true);
    QTest::qWait(100);
    w->close();
    EXPECT_EQ(f.settings.values.value(u"Settings/MainWidth"_qs), u"13500"_qs);
    EXPECT_EQ(f.settings.values.value(u"Settings/MainHeight"_qs), u"9000"_qs);
}

// The stored procedure browser on the embedded sample, which has no
// procedures: it opens from the View menu under its notice, empty and
// without a word, and its buttons say what is missing.
#include "gui/main/windowmanager.h"
#include "gui/procs/procexecutewindow.h"
#include "gui/procs/storedprocswindow.h"
#include "gui/widgets/grid/gridview.h"
#include "fixtures/sqlitefixture.h"
#include "fixtures/windowfixture.h"

#include <QAction>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace tw {
namespace {

class StoredProcsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (test::generatedSampleFolder().isEmpty())
            GTEST_SKIP() << "the sample is built with the program (target 'sample')";
        fixture = std::make_unique<test::WindowFixture>(test::generatedSampleFolder());
        ASSERT_TRUE(fixture->session.dialogs.shown.isEmpty()) << dialogs().join(u'\n').toStdString();
    }

    QStringList dialogs() const { return fixture->session.dialogs.shown; }
    WindowManager &windows() const { return fixture->window->windows(); }

    StoredProcsWindow *open()
    {
        fixture->window->action(u"mnuStoredProcs"_qs)->trigger();
        StoredProcsWindow *browser = windows().find<StoredProcsWindow>();
        if (browser && !QTest::qWaitForWindowExposed(browser))
            return nullptr;
        return browser;
    }

    std::unique_ptr<test::WindowFixture> fixture;
};

TEST_F(StoredProcsWindowTest, OpensEmptyUnderItsNoticeWithoutAMessage)
{
    StoredProcsWindow *browser = open();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->windowTitle(), u"Zorva Stored Procedures"_qs);
    EXPECT_EQ(browser->gridSPs()->rows(), 1);
    EXPECT_EQ(browser->gridParams()->rows(), 1);
    EXPECT_TRUE(browser->txtSPInfo()->toPlainText().isEmpty());
    EXPECT_TRUE(browser->txtParamInfo()->toPlainText().isEmpty());
    EXPECT_EQ(browser->tabInfo()->tabText(browser->tabInfo()->currentIndex()), u"Parameter Info"_qs);
    EXPECT_TRUE(dialogs().isEmpty()) << dialogs().join(u'\n').toStdString();
    // The list has no header row.
    EXPECT_EQ(browser->gridSPs()->findChild<QTableView *>(u"gridBody"_qs)->horizontalHeader()->height(), 0);

    // The notice stood borderless over the main window, centred on it, and
    // is gone once the list is read.
    QWidget *notice = browser->loadingNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isHidden());
    EXPECT_TRUE(notice->windowFlags().testFlags(Qt::Tool | Qt::FramelessWindowHint));
    const QRect main = fixture->window->frameGeometry();
    const double dpi = fixture->window->screen()->logicalDotsPerInchY();
    EXPECT_NEAR(notice->geometry().center().x(), main.center().x(), 1);
    EXPECT_NEAR(notice->y(), main.y() + 1700 * dpi / 1440, 1);
    EXPECT_NEAR(notice->width(), 5325 * dpi / 1440, 1);

    // The menu asked again raises the same browser.
    fixture->window->action(u"mnuStoredProcs"_qs)->trigger();
    EXPECT_EQ(windows().find<StoredProcsWindow>(), browser);
}

// Without a procedure "Execute" hands over no name and "View Source" finds
// no row: each says so, and no other window stays open.
TEST_F(StoredProcsWindowTest, ButtonsWithoutAProcedureSaySo)
{
    StoredProcsWindow *browser = open();
    ASSERT_NE(browser, nullptr);
    browser->findChild<QPushButton *>(u"cmdExecute"_qs)->click();
    EXPECT_EQ(dialogs(), QStringList{u"warning: No stored procedure name passed into LoadGridDataRoutine - exiting"_qs});
    ASSERT_TRUE(QTest::qWaitFor([this] { return !windows().find<ProcExecuteWindow>(); }));

    fixture->session.dialogs.shown.clear();
    browser->viewSource();
    EXPECT_EQ(dialogs(), QStringList{u"warning: (error):381 (Invalid Row value) in procedure cmdViewSource_Click "
                                     u"of Form frmStoredProcs"_qs});
}

// Attached to another server the caption names it. The place is stored
// under the "SP" keys on closing, and a close while minimised keeps what
// was stored before.
TEST_F(StoredProcsWindowTest, CaptionAndPlace)
{
    fixture->session.settings.values[u"Settings/SPLeft"_qs] = u"1500"_qs;
    fixture->window->session().context().remoteServerName = u"NIMBREL\\VMSRV2"_qs;
    QPointer<StoredProcsWindow> browser = open();
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->windowTitle(), u"Zorva Stored Procedures - NIMBREL\\VMSRV2"_qs);
    const double dpi = browser->screen()->logicalDotsPerInchY();
    EXPECT_NEAR(browser->frameGeometry().x(), 1500 * dpi / 1440, 1);

    browser->resize(browser->width() + 30, browser->height());
    const int outerWidth = browser->frameGeometry().width();
    browser->findChild<QPushButton *>(u"cmdClose"_qs)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browser; }));
    EXPECT_NEAR(fixture->session.settings.values.value(u"Settings/SPWidth"_qs).toDouble(), outerWidth * 1440 / dpi, 15);
    for (const char *key : {"SPLeft", "SPTop", "SPHeight"})
        EXPECT_TRUE(fixture->session.settings.values.contains(u"Settings/"_qs + QString::fromLatin1(key))) << key;

    fixture->session.settings.values[u"Settings/SPWidth"_qs] = u"13333"_qs;
    browser = open();
    ASSERT_TRUE(browser);
    browser->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser->isMinimized(); }));
    browser->close();
    EXPECT_EQ(fixture->session.settings.values.value(u"Settings/SPWidth"_qs), u"13333"_qs);
}

}  // namespace
}  // namespace tw

// Table loads that do not end with every row: the window always shows one
// table, its own headers, count and note. Loads read off the window's thread:
// the window answers meanwhile, a Cancel keeps the rows read so far, and a
// newer load supersedes the one running.
#include "gui/main/mainsearch.h"
#include "gui/main/mainwindow.h"
#include "gui/widgets/grid/gridview.h"
#include "fixtures/damagedsample.h"
#include "fixtures/pacedclient.h"
#include "fixtures/sessionfixture.h"
#include "fixtures/sqlitefixture.h"
#include "fixtures/windowfixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tw;

namespace {

constexpr int BigRows = 13000;

class TableLoadWindow : public ::testing::Test {
protected:
    // reads: on the window's thread, or on a worker from a server that hands
    // over each row after a pause.
    void open(db::QueryRunner::Mode reads = db::QueryRunner::Mode::Inline)
    {
        db::DbClient &client = reads == db::QueryRunner::Mode::Worker ? static_cast<db::DbClient &>(paced)
                                                                      : f.resolver;
        window = std::make_unique<MainWindow>(
            AppServices{client, f.registry, f.settings, f.dialogs, f.dir.path(), {}, u"HOST1"_qs, reads}, [](int) {});
        window->setProgressDelay(0);
        window->session().runStartup();
        window->show();
        waitForReads();
        ASSERT_EQ(window->gridTables()->textMatrix(1, 1), u"Accounts"_qs);
        ASSERT_EQ(window->gridData()->rows() - 1, 3);
        f.dialogs.shown.clear();
    }
    void waitForReads() const
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isReading(); }, 30000)) << "the read never ended";
    }
    QProgressDialog *visibleProgress() const
    {
        for (QProgressDialog *p : window->findChildren<QProgressDialog *>())
            if (p->isVisible())
                return p;
        return nullptr;
    }
    QStringList headers() const
    {
        QStringList out;
        for (int c = 1; c < window->gridData()->cols(); ++c)
            out << window->gridData()->textMatrix(0, c);
        return out;
    }

    // A small first table, then one big enough to take several progress reports.
    test::SampleFolder sample{
        u"create table Accounts (AccountsObjectID text primary key, Alias text);"
        "insert into Accounts values ('A1', 'one'), ('A2', 'two'), ('A3', 'three');"
        "create table Big (BigObjectID text primary key, Alias text, Note text);"
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < "_qs
        + QString::number(BigRows)
        + u") insert into Big select printf('%08d', i), 'alias' || i, printf('%.200c', 'x') from n;"
          "create table Zebra (ZebraObjectID text primary key, Alias text);"
          "insert into Zebra values ('Z1', 'stripes');"_qs};
    test::SessionFixture f{sample.path()};
    // About a second for the big table.
    test::PacedClient paced{f.resolver, std::chrono::microseconds(80)};
    std::unique_ptr<MainWindow> window;
};

}  // namespace

TEST_F(TableLoadWindow, TheWindowAnswersWhileATableIsRead)
{
    open(db::QueryRunner::Mode::Worker);
    QElapsedTimer clock;
    qint64 last = 0, longestStall = 0;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        longestStall = std::max(longestStall, clock.elapsed() - last);
        last = clock.elapsed();
    });
    ticker.start(5);
    clock.start();
    window->gridTables()->setRow(2);
    // Asked for, not yet read: the window goes on, its progress window shows.
    EXPECT_TRUE(window->isReading());
    EXPECT_TRUE(QTest::qWaitFor([this] { return visibleProgress() != nullptr; }, 5000));
    EXPECT_TRUE(visibleProgress()->labelText().startsWith(u"Reading Big: "_qs)) << visibleProgress()->labelText().toStdString();
    waitForReads();
    ticker.stop();

    EXPECT_EQ(window->gridData()->rows() - 1, BigRows);
    EXPECT_EQ(window->txtRows()->text(), QString::number(BigRows));
    EXPECT_EQ(visibleProgress(), nullptr);
    EXPECT_FALSE(window->lblLoadNote()->isVisible());
    EXPECT_TRUE(f.dialogs.shown.isEmpty()) << f.dialogs.shown.join(u'\n').toStdString();
    // A read on the window's thread would have let no tick through for a second.
    EXPECT_GT(ticks, 20);
    EXPECT_LT(longestStall, 500) << "the window's thread stood still for " << longestStall << " ms";
}

TEST_F(TableLoadWindow, ANewerLoadSupersedesTheOneRunning)
{
    open(db::QueryRunner::Mode::Worker);
    window->gridTables()->setRow(2);
    ASSERT_TRUE(window->isReading());
    window->gridTables()->setRow(1);
    waitForReads();
    // Nothing of the big table arrives afterwards.
    QTest::qWait(300);
    EXPECT_EQ(window->gridData()->rows() - 1, 3);
    EXPECT_EQ(window->txtTableInfo()->toPlainText().section(u'\n', 0, 0), u"Table: Accounts"_qs);
    EXPECT_EQ(window->txtRows()->text(), u"3"_qs);
    EXPECT_EQ(window->gridTables()->row(), 1);
    EXPECT_FALSE(window->lblLoadNote()->isVisible());
    EXPECT_TRUE(f.dialogs.shown.isEmpty()) << f.dialogs.shown.join(u'\n').toStdString();
}

TEST_F(TableLoadWindow, ATableChosenWhileASearchWaitsForALoadEndsTheSearch)
{
    open(db::QueryRunner::Mode::Worker);
    window->crossTableSearch().start({u"nobody-has-this-text"_qs, false});
    // The first table is read off the screen; the big one is being read.
    ASSERT_TRUE(window->isReading());
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    window->gridTables()->setRow(3);
    waitForReads();
    QTest::qWait(300);
    // The user's table stays, the search says nothing more and lets the pointer go.
    EXPECT_EQ(window->txtTableInfo()->toPlainText().section(u'\n', 0, 0), u"Table: Zebra"_qs);
    EXPECT_EQ(window->gridData()->rows() - 1, 1);
    EXPECT_TRUE(f.dialogs.shown.isEmpty()) << f.dialogs.shown.join(u'\n').toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TableLoadWindow, AReadLetGoLeavesTheTableShownAlone)
{
    // A database switch forgets the table shown while a read still runs; the
    // cancelled read then reports, and must change nothing.
    open(db::QueryRunner::Mode::Worker);
    TableBrowser &browser = window->session().tableBrowser();
    db::QueryRunner &runner = window->session().server().runner();
    bool shown = false;
    browser.load(u"Big"_qs, LockOptions{}, runner, [&](const TableLoad &) { shown = true; });
    ASSERT_TRUE(runner.isBusy());
    browser.forgetShownTable();
    runner.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner.isBusy(); }, 10000));
    EXPECT_FALSE(shown);
    EXPECT_FALSE(browser.shownRows());
}

TEST_F(TableLoadWindow, ACancelledLoadShowsTheRowsReadSoFarAndSaysSo)
{
    open(db::QueryRunner::Mode::Worker);
    window->gridTables()->setRow(2);
    // Cancel once the progress window tells of the first rows read.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return visibleProgress() && !visibleProgress()->labelText().endsWith(u": 0 rows"_qs); }, 10000));
    auto *cancel = visibleProgress()->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    waitForReads();

    const int shown = window->gridData()->rows() - 1;
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, BigRows);
    EXPECT_EQ(headers(), (QStringList{u"Alias"_qs, u"BigObjectID"_qs, u"Note"_qs}));
    EXPECT_EQ(window->gridColumns()->rows() - 1, 3);  // the new table's column list
    EXPECT_EQ(window->txtTableInfo()->toPlainText().section(u'\n', 0, 0), u"Table: Big"_qs);
    EXPECT_EQ(window->txtRows()->text(), QString::number(shown));
    EXPECT_TRUE(window->lblLoadNote()->isVisible());
    EXPECT_EQ(window->lblLoadNote()->text(),
              u"Reading Big was cancelled: only the first %L1 rows are shown."_qs.arg(shown));
    EXPECT_TRUE(f.dialogs.shown.isEmpty()) << f.dialogs.shown.join(u'\n').toStdString();

    // The next complete load takes the note away.
    window->gridTables()->setRow(1);
    waitForReads();
    EXPECT_FALSE(window->lblLoadNote()->isVisible());
    EXPECT_EQ(window->txtRows()->text(), u"3"_qs);
}

TEST_F(TableLoadWindow, AFailedLoadShowsTheErrorOnceAndTheNewTablesHeadersWithoutRows)
{
    test::damageTablePage(sample.file(u"ZorvaDb.sqlite"_qs), u"Big"_qs);
    open();
    window->gridTables()->setRow(2);

    ASSERT_EQ(f.dialogs.shown.size(), 1) << f.dialogs.shown.join(u'\n').toStdString();
    EXPECT_TRUE(QRegularExpression(uR"(^warning: \(error\):\d+ \(database disk image is malformed\) in procedure LoadTableView of Form frmMain$)"_qs)
                    .match(f.dialogs.shown.value(0))
                    .hasMatch())
        << f.dialogs.shown.value(0).toStdString();
    EXPECT_EQ(headers(), (QStringList{u"Alias"_qs, u"BigObjectID"_qs, u"Note"_qs}));
    EXPECT_EQ(window->gridData()->rows(), 1);
    EXPECT_EQ(window->txtRows()->text(), QString());
    EXPECT_FALSE(window->lblLoadNote()->isVisible());

    // Refresh meets the same page: one message again, and still no rows.
    f.dialogs.shown.clear();
    window->refresh();
    ASSERT_EQ(f.dialogs.shown.size(), 1);
    EXPECT_TRUE(f.dialogs.shown.value(0).endsWith(u"in procedure mnuRefresh_Click of Form frmMain"_qs));
    EXPECT_EQ(headers(), (QStringList{u"Alias"_qs, u"BigObjectID"_qs, u"Note"_qs}));
    EXPECT_EQ(window->gridData()->rows(), 1);
}

TEST(TableLoadSearch, ASearchThatMeetsTheSameFailureAgainSaysItOnce)
{
    QTemporaryDir dir;
    test::copyGeneratedSample(dir.path());
    for (const QString &table : {u"MenuEntry"_qs, u"MessageHeader"_qs})
        test::damageTablePage(dir.filePath(u"ZorvaDb.sqlite"_qs), table);
    test::WindowFixture f(dir.path());
    test::ScriptedDialogs &dialogs = f.session.dialogs;
    dialogs.shown.clear();

    f.window->crossTableSearch().start({u"nobody-has-this-text"_qs, false});
    ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.shown.join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.shown.value(0).startsWith(u"warning: (error):"_qs));
    EXPECT_TRUE(dialogs.shown.value(0).contains(u"in procedure LoadTableView of Form frmMain"_qs));
    EXPECT_EQ(dialogs.shown.value(1),
              u"message: No matches found for any row in any table on the currently selected database"_qs);

    // Chosen by hand afterwards, a damaged table says so again.
    dialogs.shown.clear();
    ASSERT_TRUE(f.showTable(u"MenuEntry"_qs));
    EXPECT_EQ(dialogs.warnings().size(), 1);
}

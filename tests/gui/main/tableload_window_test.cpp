// Table loads that do not end with every row: the window always shows one
// table, its own headers, count and note.
#include "gui/main/mainsearch.h"
#include "gui/main/mainwindow.h"
#include "gui/widgets/grid/gridview.h"
#include "support/damagedsample.h"
#include "support/sessionfixture.h"
#include "support/sqlitefixture.h"
#include "support/windowfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tw;

namespace {

constexpr int BigRows = 13000;

class TableLoadWindow : public ::testing::Test {
protected:
    void open()
    {
        window = std::make_unique<MainWindow>(
            AppServices{f.resolver, f.registry, f.settings, f.dialogs, f.dir.path(), {}, u"HOST1"_qs}, [](int) {});
        window->setProgressDelay(0);
        window->session().runStartup();
        window->show();
        ASSERT_EQ(window->gridTables()->textMatrix(1, 1), u"Accounts"_qs);
        ASSERT_EQ(window->gridData()->rows() - 1, 3);
        f.dialogs.shown.clear();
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
        + u") insert into Big select printf('%08d', i), 'alias' || i, printf('%.200c', 'x') from n;"_qs};
    test::SessionFixture f{sample.path()};
    std::unique_ptr<MainWindow> window;
};

}  // namespace

TEST_F(TableLoadWindow, ACancelledLoadShowsTheRowsReadSoFarAndSaysSo)
{
    open();
    // Cancel as soon as the progress window shows, after the first block of rows.
    QTimer::singleShot(0, window.get(), [this] {
        for (QProgressDialog *p : window->findChildren<QProgressDialog *>())
            p->cancel();
    });
    window->gridTables()->setRow(2);

    const int shown = window->gridData()->rows() - 1;
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, BigRows / 2);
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
    window->mnuRefresh_Click();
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

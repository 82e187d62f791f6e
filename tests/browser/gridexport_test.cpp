// The export steps as both windows run them: the save dialog, the overwrite
// question, "File saved", the failure messages and the busy pointer.
#include "browser/gridexport.h"
#include "fixtures/scripteddialogs.h"
#include "fixtures/tablegrid.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace tw;
using tw::test::ScriptedDialogs;
using tw::test::TableGrid;

namespace {

// The marker text keeps a file that is not there apart from an empty one.
QByteArray contents(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The ASSERT needs a void function and leaves only this helper, not the test that called it. The
// file is closed on return, before an export looks at it.
void writeFile(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// What differs between the four ways to export: two windows, each with the entire grid or the
// visible rows. Most tests run through all four.
struct ExportKind {
    const char *name;
    ExportWindow window;
    csv::Rows rows;
    QString title;
    // Only the main window uses the table's name; the query builder has a fixed name for each of
    // its two exports.
    QString fileName;  // preset for the table "Subscriber"
    // Appears only in failure messages. It depends on which rows are exported, not on the window.
    QString procedure;
};

const std::vector<ExportKind> &exportKinds()
{
    static const std::vector<ExportKind> kinds = {
        {"main, entire grid", ExportWindow::Main, csv::Rows::All, u"Select CSV file name to save entire table to"_qs,
         u"Subscriber_Export.CSV"_qs, u"mnuExportEntireGrid_Click"_qs},
        {"main, visible rows", ExportWindow::Main, csv::Rows::Visible,
         u"Select CSV file name to save visible rows to"_qs, u"Subscriber_Export.CSV"_qs,
         u"mnuExportVisibleRows_Click"_qs},
        {"query builder, entire grid", ExportWindow::QueryBuilder, csv::Rows::All,
         u"Select CSV file name to save table data to"_qs, u"SQLQueryBuilder_Export.CSV"_qs,
         u"mnuExportEntireGrid_Click"_qs},
        {"query builder, visible rows", ExportWindow::QueryBuilder, csv::Rows::Visible,
         u"Select CSV file name to save visible rows to"_qs, u"SQLQuery_Export.CSV"_qs,
         u"mnuExportVisibleRows_Click"_qs},
    };
    return kinds;
}

class GridExportTest : public ::testing::Test {
protected:
    // A new folder for each test, deleted with its contents when the fixture goes.
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    TableGrid grid;

    GridExportTest()
    {
        // "Doe, Jane" holds a comma, so the exported file must contain a quoted field.
        grid.cells = {{QString(), u"Alias"_qs, u"Name"_qs},
                      {QString(), u"jdoe"_qs, u"Doe, Jane"_qs},
                      {QString(), u"rroe"_qs, u"Roe"_qs},
                      {QString(), u"xkim"_qs, u"Kim"_qs}};
        // Row 2 is rroe. A visible-rows export writes that row and the header.
        grid.visible = {2};
    }

    // The busy pointer is recorded in the same list as the dialogs, so the
    // order of the two shows.
    GridExport exporter(ExportWindow window)
    {
        // The callback captures the fixture, so the exporter must not outlive it.
        GridExport e(dialogs, window, [this](bool busy) { dialogs.shown << (busy ? u"busy"_qs : u"normal"_qs); });
        e.setHomeFolder(dir.path());
        return e;
    }

    // The answers have to be queued in dialogs before this is called. The result is true only when
    // the file was written.
    bool run(const ExportKind &kind, const QString &table = u"Subscriber"_qs)
    {
        GridExport e = exporter(kind.window);
        return kind.rows == csv::Rows::All ? e.exportEntireGrid(grid, table) : e.exportVisibleRows(grid, table);
    }

    // For the main window, "76 (Path not found)" becomes "(error):76 (Path not found) in procedure
    // mnuExportEntireGrid_Click of Form frmMain". The query builder's text starts with "Error "
    // and names its own form.
    QString failure(const ExportKind &kind, const QString &numberAndText) const
    {
        if (kind.window == ExportWindow::Main)
            return u"(error):"_qs + numberAndText + u" in procedure "_qs + kind.procedure + u" of Form frmMain"_qs;
        return u"Error "_qs + numberAndText + u" in procedure "_qs + kind.procedure + u" of Form frmQueryBuilder"_qs;
    }
};

}  // namespace

TEST_F(GridExportTest, DialogIsPresetPerWindowAndExport)
{
    for (const ExportKind &kind : exportKinds()) {
        SCOPED_TRACE(kind.name);
        // No file name means the dialog was cancelled. The request is recorded before that, so the
        // presets can be checked without writing anything.
        dialogs.fileAnswers.push_back(std::nullopt);
        run(kind);
        EXPECT_EQ(dialogs.lastFileRequest.title, kind.title);
        EXPECT_EQ(dialogs.lastFileRequest.folder, dir.path());
        EXPECT_EQ(dialogs.lastFileRequest.fileName, kind.fileName);
        EXPECT_TRUE(dialogs.lastFileRequest.filter.isEmpty());
    }
    // The main window's file is named after the table shown, views included.
    dialogs.fileAnswers.push_back(std::nullopt);
    run(exportKinds()[0], u"vw_Subscriber"_qs);
    EXPECT_EQ(dialogs.lastFileRequest.fileName, u"vw_Subscriber_Export.CSV"_qs);
    // Without a folder set, the dialog starts in the user's home folder.
    EXPECT_EQ(exportPreset(ExportWindow::Main, csv::Rows::All, u"T"_qs, QDir::homePath()).folder, QDir::homePath());
    dialogs.fileAnswers.push_back(std::nullopt);
    // Built directly instead of through exporter(), which would have set the folder.
    EXPECT_EQ(GridExport(dialogs, ExportWindow::Main).exportEntireGrid(grid, u"T"_qs), false);
    EXPECT_EQ(dialogs.lastFileRequest.folder, QDir::homePath());
}

TEST_F(GridExportTest, CancellingTheDialogWritesNothingAndSaysNothing)
{
    for (const ExportKind &kind : exportKinds()) {
        SCOPED_TRACE(kind.name);
        dialogs.shown.clear();
        dialogs.fileAnswers.push_back(std::nullopt);
        EXPECT_FALSE(run(kind));
        // The dialog is the only entry: no busy pointer, no question and no message follow a
        // cancel.
        EXPECT_EQ(dialogs.shown, QStringList{u"save: "_qs + kind.title});
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(GridExportTest, ANewFileIsWrittenAndReported)
{
    const QString file = dir.filePath(u"out.csv"_qs);
    for (const ExportKind &kind : exportKinds()) {
        SCOPED_TRACE(kind.name);
        // The previous kind left its file here. If it stayed, the overwrite question would come
        // up, and no answer is queued for it.
        QFile::remove(file);
        dialogs.shown.clear();
        dialogs.fileAnswers.push_back(file);
        EXPECT_TRUE(run(kind));
        // The pointer is back to normal before the message opens, so the user does not face a box
        // with a busy pointer.
        EXPECT_EQ(dialogs.shown,
                  (QStringList{u"save: "_qs + kind.title, u"busy"_qs, u"normal"_qs, u"message: File saved"_qs}));
        const QByteArray expected = kind.rows == csv::Rows::All
                                        ? ",Alias,Name\r\n,jdoe,\"Doe, Jane\"\r\n,rroe,Roe\r\n,xkim,Kim\r\n"
                                        : ",Alias,Name\r\n,rroe,Roe\r\n";
        EXPECT_EQ(contents(file), expected);
    }
}

TEST_F(GridExportTest, AnExistingFileIsReplacedOnlyOnYes)
{
    const QString file = dir.filePath(u"Subscriber_Export.CSV"_qs);
    for (const ExportKind &kind : exportKinds()) {
        SCOPED_TRACE(kind.name);
        // Written anew for each kind, because the Yes half of the previous round replaced it.
        writeFile(file, "keep me");
        dialogs.shown.clear();
        dialogs.fileAnswers.push_back(file);
        dialogs.yesNoAnswers.push_back(false);
        EXPECT_FALSE(run(kind));
        // No busy entry: a No ends the export before any writing begins.
        EXPECT_EQ(dialogs.shown, (QStringList{u"save: "_qs + kind.title,
                                              u"question: File name already exists, overwrite?"_qs}));
        EXPECT_EQ(contents(file), "keep me");

        dialogs.shown.clear();
        dialogs.fileAnswers.push_back(file);
        dialogs.yesNoAnswers.push_back(true);
        EXPECT_TRUE(run(kind));
        EXPECT_EQ(dialogs.shown.last(), u"message: File saved"_qs);
        EXPECT_TRUE(contents(file).startsWith(",Alias,Name\r\n"));
    }
}

TEST_F(GridExportTest, AMissingFolderIsReportedAndCreatesNothing)
{
    const QString file = dir.filePath(u"no such folder/out.csv"_qs);
    for (const ExportKind &kind : exportKinds()) {
        SCOPED_TRACE(kind.name);
        dialogs.shown.clear();
        dialogs.fileAnswers.push_back(file);
        EXPECT_FALSE(run(kind));
        // The missing folder shows up only once writing starts, so the pointer has already been
        // busy and is reset before the warning. No overwrite question comes, as there is no such
        // file.
        EXPECT_EQ(dialogs.shown, (QStringList{u"save: "_qs + kind.title, u"busy"_qs, u"normal"_qs,
                                              u"warning: "_qs + failure(kind, u"76 (Path not found)"_qs)}));
    }
    // Lists folders too, which would reveal the missing one being created on the way.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(GridExportTest, AFailedWriteLeavesTheExistingFileAsItWas)
{
    // A file size limit makes writing fail part way, as a full disk would.
    grid.cells.clear();
    grid.cells.append({QString(), u"Text"_qs});
    // Each line is 40 characters plus a comma, two quotes and a line break, 45 bytes in all.
    // 20,000 of them make 900,000 bytes, well over the limit of 65,536 set below.
    for (int r = 0; r < 20000; ++r)
        grid.cells.append({QString(), u"a line of some length, to pass the limit"_qs});
    // With the fixture's single row in view, a visible-rows export would be 52 bytes and never
    // reach the limit. Those kinds have to fail here too.
    grid.visible.clear();

    const QString file = dir.filePath(u"Subscriber_Export.CSV"_qs);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it leaves
    // the write to fail with an error the export can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    for (const ExportKind &kind : exportKinds()) {
        SCOPED_TRACE(kind.name);
        writeFile(file, "keep me");
        dialogs.shown.clear();
        dialogs.fileAnswers.push_back(file);
        dialogs.yesNoAnswers.push_back(true);
        rlimit small = saved;
        // Only the soft limit is lowered. The hard one stays, so the old value can be put back
        // without special rights.
        small.rlim_cur = 64 * 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool written = run(kind);
        // The limit applies to the whole process, so it is lifted right after the export, before
        // the checks and the next round's writeFile.
        setrlimit(RLIMIT_FSIZE, &saved);

        EXPECT_FALSE(written);
        // Skips the save dialog and the overwrite question, which were answered as usual.
        EXPECT_EQ(dialogs.shown.mid(2), (QStringList{u"busy"_qs, u"normal"_qs,
                                                     u"warning: "_qs + failure(kind, u"75 (Path/File access error)"_qs)}));
        // The user said Yes and the old content is still there: a file is replaced only by a
        // complete new one.
        EXPECT_EQ(contents(file), "keep me");
        // Hidden files are listed as well, so a partly written file left beside the old one would
        // show.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Subscriber_Export.CSV"_qs});
    }
    std::signal(SIGXFSZ, oldHandler);
}

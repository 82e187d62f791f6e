/*
 * Carries out a grid's CSV export from file choice to final message. Both public export methods go
 * through run(), which takes its dialog texts from exportPreset(), asks before replacing a file,
 * writes it with csv::saveGrid() and reports the outcome. A BusyScope covers just the writing, so
 * the dialogs before and after it appear with the normal pointer.
 */
#include "browser/gridexport.h"

#include "platform/error.h"
#include "platform/errormessage.h"
#include "platform/grid/gridcells.h"
#include "platform/ui/dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace tw {

namespace {

// Shows the busy pointer for as long as it lives, so every way out restores it.
class BusyScope {
public:
    explicit BusyScope(const BusyHook &hook) : m_hook(hook)
    {
        if (m_hook)
            m_hook(true);
    }
    ~BusyScope() { end(); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

    // Can be called more than once: m_active lets the first call alone reach the hook, so the
    // destructor does nothing after an explicit end().
    void end()
    {
        if (m_hook && m_active)
            m_hook(false);
        m_active = false;
    }

private:
    // A reference, not a copy, so the hook must outlive the scope; run() passes the member m_busy.
    const BusyHook &m_hook;
    bool m_active = true;
};

QString failureText(ExportWindow window, const Error &error, QStringView procedure)
{
    if (window == ExportWindow::Main)
        return formErrorText(error, procedure, u"frmMain");
    // The query builder's own wording: "Error" and the number.
    return QCoreApplication::translate("tw::GridExport", "Error %1 (%2) in procedure %3 of Form %4")
        .arg(QString::number(error.number()), error.description(), procedure, u"frmQueryBuilder");
}

}  // namespace

ExportPreset exportPreset(ExportWindow window, csv::Rows rows, const QString &tableName,
                          const QString &homeFolder)
{
    // For the main window, table "Orders" gives "Orders_Export.CSV" whichever rows are asked for.
    // The query builder's name depends on the rows instead.
    const bool all = rows == csv::Rows::All;
    ExportPreset preset;
    preset.folder = homeFolder;
    if (window == ExportWindow::Main) {
        preset.title = all ? QCoreApplication::translate("tw::GridExport",
                                                         "Select CSV file name to save entire table to")
                           : QCoreApplication::translate("tw::GridExport",
                                                         "Select CSV file name to save visible rows to");
        preset.fileName = tableName + u"_Export.CSV";
    } else {
        preset.title = all ? QCoreApplication::translate("tw::GridExport",
                                                         "Select CSV file name to save table data to")
                           : QCoreApplication::translate("tw::GridExport",
                                                         "Select CSV file name to save visible rows to");
        preset.fileName = all ? u"SQLQueryBuilder_Export.CSV"_qs : u"SQLQuery_Export.CSV"_qs;
    }
    return preset;
}

GridExport::GridExport(Dialogs &dialogs, ExportWindow window, BusyHook busy)
    : m_dialogs(dialogs), m_window(window), m_busy(std::move(busy)), m_homeFolder(QDir::homePath())
{
}

bool GridExport::exportEntireGrid(const GridCells &grid, const QString &tableName)
{
    return run(grid, csv::Rows::All, tableName, u"mnuExportEntireGrid_Click");
}

bool GridExport::exportVisibleRows(const GridCells &grid, const QString &tableName)
{
    return run(grid, csv::Rows::Visible, tableName, u"mnuExportVisibleRows_Click");
}

bool GridExport::run(const GridCells &grid, csv::Rows rows, const QString &tableName, QStringView procedure)
{
    const ExportPreset preset = exportPreset(m_window, rows, tableName, m_homeFolder);
    const auto chosen = m_dialogs.chooseSaveFile({preset.title, preset.folder, preset.fileName, QString()});
    // No choice or an empty name ends the export silently; false here means nothing was written,
    // not that an error was shown.
    if (!chosen || chosen->isEmpty())
        return false;
    const QString fileName = *chosen;
    if (QFileInfo::exists(fileName) && !m_dialogs.askYesNo(translated(OverwriteQuestion), QString()))
        return false;

    BusyScope busy(m_busy);
    try {
        csv::saveGrid(grid, rows, fileName);
    } catch (const Error &e) {
        // Ended by hand, because the destructor would run only after the warning had been
        // dismissed.
        busy.end();
        m_dialogs.warning(failureText(m_window, e, procedure), QString());
        return false;
    }
    busy.end();
    m_dialogs.message(translated(FileSavedMessage), QString());
    return true;
}

}  // namespace tw

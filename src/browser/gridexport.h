#pragma once

#include "browser/csvexport.h"
#include "platform/usertext.h"

#include <QString>
#include <functional>

namespace tw {

class Dialogs;
class GridCells;

// The two grids that export to CSV. They take the same steps and differ in
// the file name offered, the dialog titles and the wording of a failure.
enum class ExportWindow {
    Main,          // frmMain's data grid; the file is named after the table shown
    QueryBuilder,  // frmQueryBuilder's result grid
};

namespace exportmenu {
inline constexpr UserText EntireGrid{"tw::GridExport",
                                     QT_TRANSLATE_NOOP("tw::GridExport", "Export entire grid data to CSV file")};
// The File menu's, trailing space and all, as it always read.
inline constexpr UserText MainVisibleRows{"tw::GridExport",
                                          QT_TRANSLATE_NOOP("tw::GridExport", "Export visible rows to CSV file ")};
// frmMain's grid popup.
inline constexpr UserText PopupVisibleRows{
    "tw::GridExport", QT_TRANSLATE_NOOP("tw::GridExport", "Export only visible rows to CSV file")};
// The query builder's grid popup.
inline constexpr UserText QueryVisibleRows{"tw::GridExport",
                                           QT_TRANSLATE_NOOP("tw::GridExport", "Export visible rows to CSV file")};
}  // namespace exportmenu

inline constexpr UserText OverwriteQuestion{
    "tw::GridExport", QT_TRANSLATE_NOOP("tw::GridExport", "File name already exists, overwrite?")};
inline constexpr UserText FileSavedMessage{"tw::GridExport", QT_TRANSLATE_NOOP("tw::GridExport", "File saved")};

// What the save dialog is preset to.
struct ExportPreset {
    QString title;
    QString folder;
    QString fileName;
};

// tableName: the table (or view) shown in the main window; the query builder ignores it.
ExportPreset exportPreset(ExportWindow window, csv::Rows rows, const QString &tableName,
                          const QString &homeFolder);

// The window shows the busy pointer while this is called with true, and the
// normal one again when it is called with false.
using BusyHook = std::function<void(bool busy)>;

// An export as the windows start it from their menus: save dialog, overwrite
// question, the file, then "File saved" or the failure message. Returns true
// when the file was written.
class GridExport {
public:
    GridExport(Dialogs &dialogs, ExportWindow window, BusyHook busy = {});

    // The folder the dialog opens in; the user's home folder unless set.
    void setHomeFolder(const QString &folder) { m_homeFolder = folder; }

    // mnuExportEntireGrid_Click: every row.
    bool exportEntireGrid(const GridCells &grid, const QString &tableName = {});
    // mnuExportVisibleRows_Click: the header row and the rows in the grid's window.
    bool exportVisibleRows(const GridCells &grid, const QString &tableName = {});

private:
    bool run(const GridCells &grid, csv::Rows rows, const QString &tableName, QStringView procedure);

    Dialogs &m_dialogs;
    ExportWindow m_window;
    BusyHook m_busy;
    QString m_homeFolder;
};

}  // namespace tw

/*
 * Answers the table list and each load request straight from the main window, passing m_dropped
 * along with every load.
 */
#include "gui/main/windowtableloader.h"

#include "gui/main/mainwindow.h"
#include "gui/widgets/grid/gridview.h"

namespace tw {

const GridCells &WindowTableLoader::tableList() const
{
    return *m_window.gridTables();
}

void WindowTableLoader::load(int tableRow, Loaded loaded)
{
    m_window.loadTable(tableRow, std::move(loaded), m_dropped);
}

}  // namespace tw

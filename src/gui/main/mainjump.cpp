/*
 * Carries out on the main window what the jump navigator asks for through JumpView, and answers
 * its questions about the shown table and row from the window's grids.
 */
#include "gui/main/mainjump.h"

#include "gui/main/mainwindow.h"
#include "gui/widgets/grid/gridview.h"

namespace tw {

// Members are built in declaration order, so the loader exists when the navigator receives it.
MainJump::MainJump(MainWindow &window)
    : QObject(&window), m_window(window), m_loader(window), m_navigator(m_loader, *this)
{
}

int MainJump::shownTableRow() const
{
    return m_window.shownTableRow();
}

const GridCells &MainJump::shownCells() const
{
    return *m_window.gridData();
}

int MainJump::currentDataRow() const
{
    return m_window.gridData()->row();
}

void MainJump::showTableLoad(int tableRow, const TableLoad &load)
{
    m_window.showTableLoad(tableRow, load);
    m_window.gridTables()->setTopRow(tableRow);
}

void MainJump::selectDataRow(int row)
{
    m_window.gridData()->setRow(row);
    m_window.gridData()->setTopRow(row);
}

void MainJump::setBackEnabled(bool enabled)
{
    m_window.setBackEnabled(enabled);
}

void MainJump::forgetColumnRow()
{
    m_window.forgetColumnRow();
}

}  // namespace tw

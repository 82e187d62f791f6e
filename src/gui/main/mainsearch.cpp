/*
 * Connects the search across tables with the main window. A start passes the options to the
 * search, which reads the shown cells and reports tables, matches and its busy state back through
 * the view methods. Yes in the question window continues the same search.
 */
#include "gui/main/mainsearch.h"

#include "gui/browser/findnextmatchwindow.h"
#include "gui/browser/searchoptionsdialog.h"
#include "gui/main/mainwindow.h"
#include "gui/widgets/busypointer.h"
#include "gui/widgets/grid/gridview.h"

namespace tw {

// The loader's callback stops m_search, which is built after the loader, so it must not run while
// the loader is being constructed.
MainSearch::MainSearch(MainWindow &window, Dialogs &dialogs)
    : QObject(&window), m_window(window), m_dialogs(dialogs), m_loader(window, [this] { m_search.stop(); }),
      m_search(m_loader, *this, dialogs), m_findNext(new FindNextMatchWindow(&window))
{
    // True continues the search, where start() passes false and new options.
    connect(m_findNext, &FindNextMatchWindow::yes, this, [this] { m_search.searchCrossTables(true); });
}

void MainSearch::start()
{
    start(askSearchOptions(m_dialogs, &m_window));
}

void MainSearch::start(const CrossTableSearchOptions &options)
{
    m_window.setQuietLoadRepeats(false, true);
    m_search.searchCrossTables(false, options);
}

int MainSearch::shownTableRow() const
{
    return m_window.shownTableRow();
}

const GridCells &MainSearch::shownCells() const
{
    return *m_window.gridData();
}

void MainSearch::showTableLoad(int tableRow, const TableLoad &load)
{
    m_window.showTableLoad(tableRow, load);
    m_window.gridTables()->showCell(tableRow, 1);
}

void MainSearch::selectDataRow(int row)
{
    m_window.gridData()->setRow(row);
}

void MainSearch::showDataCell(int row, int col)
{
    m_window.gridData()->setRow(row);
    m_window.gridData()->setCol(col);
    m_window.gridData()->showCell(row, col);
}

void MainSearch::setBusy(bool busy)
{
    // Only a change goes further, so setBusyPointer() gets true and false in turn even when a
    // state is reported twice.
    if (busy == m_busy)
        return;
    m_busy = busy;
    m_window.setQuietLoadRepeats(busy, false);
    setBusyPointer(busy);
}

void MainSearch::showFindNext(const CrossTableMatch &match)
{
    m_findNext->showMatch({match.table, match.row, match.column, match.number});
}

void MainSearch::closeFindNext()
{
    m_findNext->close();
}

}  // namespace tw

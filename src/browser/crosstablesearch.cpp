#include "browser/crosstablesearch.h"

#include "browser/cellmatcher.h"
#include "browser/crosstablesearchview.h"
#include "platform/grid/gridcells.h"
#include "platform/ui/dialogs.h"

#include <algorithm>

namespace tw {

void CrossTableSearch::SearchCrossTables(bool continuing, const CrossTableSearchOptions &options)
{
    if (continuing && !m_state.AtMatch)
        return;  // nothing is waiting for "&Yes"
    if (!continuing && options.strSearchString.isEmpty())
        return;  // the options window was closed without "&Search"

    const quint64 generation = ++m_generation;
    m_view.setBusy(true);
    m_state.AtMatch = false;
    if (continuing) {
        ++m_state.DataColumn;
    } else {
        m_state = {};
        m_state.SearchString = options.strSearchString;
        m_state.ExactMatch = options.bExactMatch;
        m_state.LastTableRow = m_view.tableRowCount() - 1;
    }

    CellMatcher matcher(m_state.SearchString, m_state.ExactMatch);
    bool loadTable = !continuing;
    for (;;) {
        if (loadTable) {
            if (m_state.TableRow > m_state.LastTableRow) {
                finish();
                return;
            }
            m_view.showTable(m_state.TableRow);
            if (generation != m_generation)
                return;
            const GridCells &grid = m_view.dataGrid();
            if (grid.rows() > 1)
                m_view.selectDataRow(1);
            m_state.DataRow = 1;
            m_state.LastDataRow = grid.rows() - 1;
            m_state.LastDataColumn = grid.cols() - 1;
            m_state.DataColumn = 0;
        }
        if (scanCells(matcher)) {
            ++m_state.MatchCount;
            m_state.AtMatch = true;
            m_view.showDataCell(m_state.DataRow, m_state.DataColumn);
            m_view.setBusy(false);
            m_view.showFindNext();
            return;
        }
        ++m_state.TableRow;
        loadTable = true;
    }
}

bool CrossTableSearch::scanCells(CellMatcher &matcher)
{
    // A continuation does not know whether the user has loaded another table
    // since the match, so the stored limits are kept inside the grid shown.
    const GridCells &grid = m_view.dataGrid();
    const int lastRow = std::min(m_state.LastDataRow, grid.rows() - 1);
    const int lastColumn = std::min(m_state.LastDataColumn, grid.cols() - 1);
    while (m_state.DataRow <= lastRow) {
        while (m_state.DataColumn <= lastColumn) {
            if (matcher.matches(grid, m_state.DataRow, m_state.DataColumn))
                return true;
            ++m_state.DataColumn;
        }
        ++m_state.DataRow;
        m_state.DataColumn = 0;
    }
    return false;
}

void CrossTableSearch::finish()
{
    m_view.setBusy(false);
    if (m_state.MatchCount == 0) {
        m_dialogs.message(QString::fromUtf16(NoMatchesMessage), QString());
    } else {
        m_view.closeFindNext();
        m_dialogs.message(QString::fromUtf16(NoMoreMatchesMessage), QString());
    }
}

}  // namespace tw

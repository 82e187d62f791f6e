#include "browser/crosstablesearch.h"

#include "browser/cellmatcher.h"
#include "browser/crosstablesearchview.h"
#include "browser/rowstorecells.h"
#include "browser/tablebrowser.h"
#include "browser/tableloader.h"
#include "platform/grid/gridcells.h"
#include "platform/ui/dialogs.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace tw {

void CrossTableSearch::searchCrossTables(bool continuing, const CrossTableSearchOptions &options)
{
    if (continuing && !m_state.atMatch)
        return;  // nothing is waiting for "&Yes"
    if (!continuing && options.searchString.isEmpty())
        return;  // the options window was closed without "&Search"

    const quint64 generation = ++m_generation;
    m_view.setBusy(true);
    m_state.atMatch = false;
    if (continuing) {
        // On from the match in the grid as the user may since have sorted
        // it; a table chosen by hand meanwhile ends the match's table.
        if (m_view.shownTableRow() == m_state.tableRow
            && stopAtMatch(m_view.shownCells(), CellPosition{m_state.dataRow, m_state.dataColumn}.next()))
            return;
        ++m_state.tableRow;
    } else {
        m_state = {};
        m_state.searchString = options.searchString;
        m_state.exactMatch = options.exactMatch;
        m_state.lastTableRow = m_loader.tableList().rows() - 1;
    }
    searchTables(generation);
}

void CrossTableSearch::stop()
{
    ++m_generation;
    m_state.atMatch = false;
    m_view.setBusy(false);
}

void CrossTableSearch::searchTables(quint64 generation)
{
    // A load handed over before load() returns is taken up by this loop,
    // so a long table list does not nest one call per table.
    struct Answer {
        bool inLoadCall = true;
        std::optional<TableLoad> load;
    };
    while (generation == m_generation) {
        const int tableRow = m_state.tableRow;
        if (tableRow > std::min(m_state.lastTableRow, m_loader.tableList().rows() - 1)) {
            finish();
            return;
        }
        if (tableRow == m_view.shownTableRow()) {
            if (searchTable(m_view.shownCells()))
                return;
            continue;
        }
        auto answer = std::make_shared<Answer>();
        m_loader.load(tableRow, [this, generation, tableRow, answer](const TableLoad &load) {
            if (answer->inLoadCall)
                answer->load = load;
            else if (searchLoad(generation, tableRow, load))
                searchTables(generation);
        });
        answer->inLoadCall = false;
        if (!answer->load || !searchLoad(generation, tableRow, *answer->load))
            return;
    }
}

// Shows a table the loader handed over and reads its rows; true when the
// search goes on with the next table.
bool CrossTableSearch::searchLoad(quint64 generation, int tableRow, const TableLoad &load)
{
    if (generation != m_generation)
        return false;
    m_view.showTableLoad(tableRow, load);
    if (generation != m_generation)
        return false;
    return !searchTable(RowStoreCells(load.data));
}

// Reads a table from its first cell; true when it stopped at a match,
// otherwise the next table is up.
bool CrossTableSearch::searchTable(const GridCells &cells)
{
    if (cells.rows() > 1)
        m_view.selectDataRow(1);
    if (stopAtMatch(cells, CellPosition{}))
        return true;
    ++m_state.tableRow;
    return false;
}

bool CrossTableSearch::stopAtMatch(const GridCells &cells, CellPosition from)
{
    CellMatcher matcher(m_state.searchString, m_state.exactMatch);
    const std::optional<CellPosition> at = findNextMatch(cells, matcher, from);
    if (!at)
        return false;
    m_state.dataRow = at->row;
    m_state.dataColumn = at->col;
    ++m_state.matchCount;
    m_state.atMatch = true;
    m_view.showDataCell(at->row, at->col);
    m_view.setBusy(false);
    m_view.showFindNext({m_loader.tableList().textMatrix(m_state.tableRow, 1), at->row, cells.textMatrix(0, at->col),
                         m_state.matchCount});
    return true;
}

void CrossTableSearch::finish()
{
    m_view.setBusy(false);
    if (m_state.matchCount == 0) {
        m_dialogs.message(translated(NoMatchesMessage), QString());
    } else {
        m_view.closeFindNext();
        m_dialogs.message(translated(NoMoreMatchesMessage), QString());
    }
}

}  // namespace tw

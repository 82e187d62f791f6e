#pragma once

#include "browser/cellscan.h"
#include "browser/crosstablesearchoptions.h"
#include "platform/usertext.h"

#include <QString>
#include <QtGlobal>

namespace tw {

class CrossTableSearchView;
class Dialogs;
class GridCells;
class TableLoader;
struct TableLoad;

// Where a search across tables stands, kept between a match and "&Yes".
// Positions are grid coordinates in the grid's own integer type, so tables
// of any size are searched to their end; the match count is 64-bit so it
// cannot come round to 0 and turn "No more matches" into "No matches".
struct CrossTableSearchState {
    QString searchString;
    bool exactMatch = false;
    int tableRow = 1;         // row of the table list being searched, from 1
    int lastTableRow = 0;
    int dataRow = 1;          // row of the data grid being read, from 1
    int dataColumn = 0;       // column of the data grid, from the row-header column 0
    qint64 matchCount = 0;
    bool atMatch = false;     // stopped at a match, "Find next match?" open
};

inline constexpr UserText NoMatchesMessage{
    "tw::CrossTableSearch",
    QT_TRANSLATE_NOOP("tw::CrossTableSearch",
                      "No matches found for any row in any table on the currently selected database")};
inline constexpr UserText NoMoreMatchesMessage{"tw::CrossTableSearch",
                                               QT_TRANSLATE_NOOP("tw::CrossTableSearch", "No more matches found.")};

// "Find value in current DB tables": asks the loader for every table of the
// list in turn, has the window show each while it reads the load's cells,
// and stops at each match. The table the window already shows is read as
// the user arranged it, not loaded again.
class CrossTableSearch {
public:
    CrossTableSearch(TableLoader &loader, CrossTableSearchView &view, Dialogs &dialogs)
        : m_loader(loader), m_view(view), m_dialogs(dialogs)
    {
    }

    // false: a new search with what the options window returned (an empty
    // search string starts nothing); true: "&Yes", on from the cell after
    // the last match with the stored text and mode (options are ignored).
    void searchCrossTables(bool continuing, const CrossTableSearchOptions &options = {});
    // Ends a search whose load the window dropped for a newer one: the
    // pointer is no longer busy, and the load, should it come after all,
    // does nothing.
    void stop();

    const CrossTableSearchState &state() const { return m_state; }

private:
    void searchTables(quint64 generation);
    bool searchLoad(quint64 generation, int tableRow, const TableLoad &load);
    bool searchTable(const GridCells &cells);
    bool stopAtMatch(const GridCells &cells, CellPosition from);
    void finish();

    TableLoader &m_loader;
    CrossTableSearchView &m_view;
    Dialogs &m_dialogs;
    CrossTableSearchState m_state;
    // A newer search supersedes one whose load is still to come or whose
    // table is being shown (which lets window events run); the older one
    // then stops where it is.
    quint64 m_generation = 0;
};

}  // namespace tw

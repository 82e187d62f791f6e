#pragma once

#include "browser/crosstablesearchoptions.h"

#include <QString>
#include <QtGlobal>

namespace tw {

class CellMatcher;
class CrossTableSearchView;
class Dialogs;

// Where a search across tables stands, kept between a match and "&Yes".
// Positions are grid coordinates in the grid's own integer type, so tables
// of any size are searched to their end; the match count is 64-bit so it
// cannot come round to 0 and turn "No more matches" into "No matches".
struct CrossTableSearchState {
    QString SearchString;
    bool ExactMatch = false;
    int TableRow = 1;         // row of the table list being searched, from 1
    int LastTableRow = 0;
    int DataRow = 1;          // row of the data grid being read, from 1
    int LastDataRow = 0;
    int DataColumn = 0;       // column of the data grid, from the row-header column 0
    int LastDataColumn = -1;
    qint64 MatchCount = 0;
    bool AtMatch = false;     // stopped at a match, "Find next match?" open
};

inline constexpr char16_t NoMatchesMessage[] =
    u"No matches found for any row in any table on the currently selected database";
inline constexpr char16_t NoMoreMatchesMessage[] = u"No more matches found.";

// "Find value in current DB tables": loads every table of the list in turn
// through the main window and reads its cells, stopping at each match.
class CrossTableSearch {
public:
    CrossTableSearch(CrossTableSearchView &view, Dialogs &dialogs) : m_view(view), m_dialogs(dialogs) {}

    // false: a new search with what the options window returned (an empty
    // search string starts nothing); true: "&Yes", on from the cell after
    // the last match with the stored text and mode (options are ignored).
    void SearchCrossTables(bool continuing, const CrossTableSearchOptions &options = {});

    const CrossTableSearchState &state() const { return m_state; }

private:
    bool scanCells(CellMatcher &matcher);
    void finish();

    CrossTableSearchView &m_view;
    Dialogs &m_dialogs;
    CrossTableSearchState m_state;
    // Loading a table lets window events run, and one of them may start a
    // new search; the older one then stops where it is.
    quint64 m_generation = 0;
};

}  // namespace tw

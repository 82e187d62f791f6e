#pragma once

#include "objects/jumphistory.h"
#include "objects/jumptarget.h"

#include <QString>
#include <QtGlobal>

namespace tw {

class GridCells;
class TableLoader;
struct TableLoad;

// What jumping shows in the main window.
class JumpView {
public:
    virtual ~JumpView() = default;

    // The row of the table list whose table the data grid shows; 0 when none.
    virtual int shownTableRow() const = 0;
    // The data grid as the user arranged it: sorted, rows and columns moved.
    virtual const GridCells &shownCells() const = 0;
    virtual int currentDataRow() const = 0;  // 0 when there is none
    // Shows a table: its row of the table list current and first visible
    // (which loads nothing again) and the load in the data grid.
    virtual void showTableLoad(int tableRow, const TableLoad &load) = 0;
    // Makes a data row current and first visible.
    virtual void selectDataRow(int row) = 0;
    virtual void setBackEnabled(bool enabled) = 0;
    // The column pane is shown afresh for the table Back brings up.
    virtual void forgetColumnRow() = 0;
};

// Jumps to the row an object identifier names, recording where the user
// was, and walks those records back. The table comes from the loader and
// the row is found in its load; the table the window already shows is read
// as the user arranged it, not loaded again.
class JumpNavigator {
public:
    JumpNavigator(TableLoader &loader, JumpView &view) : m_loader(loader), m_view(view) {}

    // Jumps to the target; does nothing when its table or column is empty.
    void jumpTo(const JumpTarget &target);
    // Returns to the newest recorded position.
    void back();

    const JumpHistory &history() const { return m_history; }

private:
    JumpTarget currentPosition() const;
    void show(const JumpTarget &target);
    void selectRow(const GridCells &cells, const JumpTarget &target);

    TableLoader &m_loader;
    JumpView &m_view;
    JumpHistory m_history;
    // A newer jump or Back supersedes one whose load is still to come.
    quint64 m_generation = 0;
};

}  // namespace tw

#pragma once

#include "objects/jumphistory.h"
#include "objects/jumptarget.h"

#include <QString>

namespace tw {

class GridCells;

// What jumping needs of the main window.
class JumpView {
public:
    virtual ~JumpView() = default;

    virtual const GridCells &tableList() const = 0;  // gridTables: names in column 1
    virtual int currentTableRow() const = 0;
    // Makes a table row current and first visible; the table is loaded into
    // the data grid before this returns.
    virtual void selectTable(int row) = 0;
    virtual const GridCells &dataGrid() const = 0;
    virtual int currentDataRow() const = 0;  // 0 when there is none
    // Makes a data row current and first visible.
    virtual void selectDataRow(int row) = 0;
    virtual void setBackEnabled(bool enabled) = 0;
    // The column pane is shown afresh for the table Back brings up.
    virtual void forgetColumnRow() = 0;
};

// Jumps to the row an object identifier names, recording where the user
// was, and walks those records back.
class JumpNavigator {
public:
    explicit JumpNavigator(JumpView &view) : m_view(view) {}

    // Jumps to the target; does nothing when its table or column is empty.
    void mnuJump_Click(const JumpTarget &target);
    // Returns to the newest recorded position.
    void cmdBack_Click();

    const JumpHistory &history() const { return m_history; }

private:
    JumpTarget currentPosition() const;

    JumpView &m_view;
    JumpHistory m_history;
    bool m_returning = false;
};

}  // namespace tw

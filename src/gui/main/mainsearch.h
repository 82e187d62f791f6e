#pragma once

#include "browser/crosstablesearch.h"
#include "browser/crosstablesearchview.h"
#include "gui/main/windowtableloader.h"

#include <QObject>

namespace tw {

class Dialogs;
class FindNextMatchWindow;
class MainWindow;

// Shows the search across tables in the main window: the tables the search
// hands over, the match, the busy pointer and "Find next match?".
class MainSearch : public QObject, public CrossTableSearchView {
    Q_OBJECT
public:
    MainSearch(MainWindow &window, Dialogs &dialogs);

    // "Find value in current DB tables": asks what to look for, then searches.
    void start();
    // A new search with options already chosen (the options window's result).
    void start(const CrossTableSearchOptions &options);

    FindNextMatchWindow *findNextWindow() const { return m_findNext; }
    const CrossTableSearch &search() const { return m_search; }

    // CrossTableSearchView
    int shownTableRow() const override;
    const GridCells &shownCells() const override;
    void showTableLoad(int tableRow, const TableLoad &load) override;
    void selectDataRow(int row) override;
    void showDataCell(int row, int col) override;
    void setBusy(bool busy) override;
    void showFindNext(const CrossTableMatch &match) override;
    void closeFindNext() override;

private:
    MainWindow &m_window;
    Dialogs &m_dialogs;
    WindowTableLoader m_loader;
    CrossTableSearch m_search;
    FindNextMatchWindow *m_findNext;
    bool m_busy = false;
};

}  // namespace tw

#pragma once

#include "browser/tableloader.h"

#include <functional>

namespace tw {

class MainWindow;

// The main window's table list and its own table loads, as the search
// across tables and the jump ask for them.
class WindowTableLoader : public TableLoader {
public:
    // dropped: what to do when a newer read supersedes one of these loads.
    explicit WindowTableLoader(MainWindow &window, std::function<void()> dropped = {})
        : m_window(window), m_dropped(std::move(dropped))
    {
    }

    const GridCells &tableList() const override;
    void load(int tableRow, Loaded loaded) override;

private:
    MainWindow &m_window;
    std::function<void()> m_dropped;
};

}  // namespace tw

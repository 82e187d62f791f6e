/*
 * Stands in for the settings store and the main window, so that a session can run without files or
 * widgets. Both fakes keep what the session hands over in public fields, which a test sets
 * beforehand or inspects afterwards. Neither resets itself between two starts.
 */
#pragma once

#include "platform/db/rowstore.h"
#include "session/mainview.h"
#include "session/settingsstore.h"
#include "support/printers.h"

#include <QMap>
#include <QStringList>
#include <memory>

namespace tw::test {

// Settings kept in memory; counts writes so a test can see that nothing was stored.
class MemorySettings : public SettingsStore {
public:
    QMap<QString, QString> values;  // "Section/Key" (the application name is always the same)
    int writes = 0;

    QString read(const QString &, const QString &section, const QString &key,
                 const QString &defaultValue) const override
    {
        // A missing key yields the default without being inserted, so reading leaves the map as
        // the test filled it.
        return values.value(section + u'/' + key, defaultValue);
    }
    void write(const QString &, const QString &section, const QString &key, const QString &value) override
    {
        values[section + u'/' + key] = value;
        // Counts calls, not changes: storing the same value again adds one too.
        ++writes;
    }
};

// A main window without widgets: it records what the session asks of it.
class FakeMainView : public MainView {
public:
    QString caption;
    MainMenus menus;
    WindowGeometry windowGeometry{0, 0, 0, 0, 0};
    bool minimized = false;
    // Stays -1 until endProcess is called, which keeps an exit with code 0 apart from no exit at
    // all.
    int endedWith = -1;
    std::shared_ptr<const db::RowStore> tableList;
    int currentTableRow = 0;
    int tableViewLoads = 0;
    bool sortingEnabled = false;

    // Reads column 0 of each row in the order the list was bound. With no list bound the loop does
    // not run and the result is empty.
    QStringList listedTables() const
    {
        QStringList out;
        for (qsizetype r = 0; tableList && r < tableList->rowCount(); ++r)
            out << tableList->text(r, 0);
        return out;
    }

    void setCaption(const QString &c) override { caption = c; }
    void showMenus(const MainMenus &m) override { menus = m; }
    void enableDataGridSortingAndMoving() override { sortingEnabled = true; }
    // Returns whatever was set last, by the test or by the session.
    WindowGeometry geometry() const override { return windowGeometry; }
    void setGeometry(const WindowGeometry &g) override { windowGeometry = g; }
    bool isMinimized() const override { return minimized; }
    void endProcess(int code) override { endedWith = code; }
    void bindTableList(std::shared_ptr<const db::RowStore> rows) override { tableList = std::move(rows); }
    void setCurrentTableRow(int row) override;
    void setupTooltip() override {}
    void loadTableView() override { ++tableViewLoads; }
};

}  // namespace tw::test

#pragma once

#include "gui/main/mainwindow.h"
#include "support/sessionfixture.h"

#include <memory>

namespace tw::test {

// The main window opened on a sample folder in tables mode, with the
// program's own data dictionary beside it, shown offscreen.
struct WindowFixture {
    explicit WindowFixture(const QString &sampleFolder, db::QueryRunner::Mode reads = db::QueryRunner::Mode::Inline);

    // Until no table load or Refresh is still to come; false when one never ended.
    bool waitForReads() const;

    // Makes the named table current; false when the list does not show it.
    bool showTable(const QString &name);
    // The data grid's column with that header, -1 when none.
    int dataColumn(const QString &header) const;
    QString currentTable() const;

    SessionFixture session;
    std::unique_ptr<MainWindow> window;
};

}  // namespace tw::test

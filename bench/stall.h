#pragma once

#include <QString>

namespace bench {

// Reads the statement's whole result off the window's thread and shows it in
// a grid view; prints 'seconds', 'rows', 'read_stall_ms' (the longest the
// window's thread went without running its event loop while the rows were
// read), 'stall_ms' (the same until they were all shown) and 'shown_ms' (from
// the end of the read until the grid's views knew every row). Needs a
// QApplication.
int measureStall(const QString &sampleDir, const QString &sql, const QString &connection);

}  // namespace bench

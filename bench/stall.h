#pragma once

#include <QString>

namespace bench {

// Reads the statement's whole result off the window's thread and shows it in
// a grid view, then does the same with smallSql; prints 'seconds', 'rows',
// 'read_stall_ms' (the longest the window's thread went without running its
// event loop while the rows were read), 'stall_ms' (the same until both
// results were shown), 'shown_ms' (from the end of the read until the grid's
// views knew every row), and the resident size in kB before the first read
// ('rss_before_kb'), with the large result shown ('rss_loaded_kb') and with
// the small one shown in its place ('rss_after_small_kb'). Needs a
// QApplication.
int measureStall(const QString &sampleDir, const QString &sql, const QString &smallSql, const QString &connection);

}  // namespace bench

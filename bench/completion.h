#pragma once

#include <QString>

namespace bench {

// Builds the query editor's completion lists as the query builder does when
// it opens, through a fresh connection to `connection` (a sample folder
// plays the local server when `sampleDir` is set), and prints 'seconds' (the
// connect included), 'tables' and 'columns' (column names listed in all).
int timeCompletion(const QString &sampleDir, const QString &connection);

}  // namespace bench

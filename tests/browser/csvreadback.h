#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tw::test {

// Reads a CSV file with the sqlite3 shell's CSV importer, a reader that
// follows the common rules and knows nothing of ours. Every line becomes a
// record, the first one included. Fails the test (and returns nothing) when
// the shell cannot be run or complains.
QList<QStringList> readCsvWithSqlite(const QString &file, int columns);

}  // namespace tw::test

#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace tw::db {
class RowStore;
}

namespace tw::cli {

// One output line of tab-separated fields. A backslash, tab, CR or LF inside
// a field is written as \\, \t, \r or \n, so every record stays one line
// with a fixed number of fields whatever the cells hold.
QString tabLine(const QStringList &fields);

// Writes text to standard output as UTF-8.
void printOut(const QString &text);

// Writes a row set as tab-separated lines: its column names, then its rows.
void printRows(const std::shared_ptr<const db::RowStore> &rows);

}  // namespace tw::cli

#pragma once

#include "platform/db/recordset.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace tw {

namespace db {
class Connection;
}

// What the query editor offers while the user types: the table list F1 pops
// up, one column list per listed name, and the words the editor colours.
struct CompletionLists {
    // The "vw_" views, then the user tables without "conflict_" ones, each
    // group in the server's name order. It is the "tables" word group too.
    QStringList tables;
    // Each listed name's columns in the server's name order; a name whose
    // columns could not be read has an empty list.
    QHash<QString, QStringList> columns;
    // Every column name, once for each listed name it belongs to.
    QStringList columnWords;

    const QStringList &tableWords() const { return tables; }

    // The columns of a listed name; a name the user types may differ in
    // case, as the servers compare names. Null when the name is not listed.
    const QStringList *columnsOf(const QString &name) const;

    friend bool operator==(const CompletionLists &, const CompletionLists &) = default;
};

// How the column lists are read: one catalogue query for the whole database,
// or one query a name. One query is much faster on a large catalogue; when
// it fails (a view over a dropped table breaks SQLite's), the names are read
// one by one, so only the broken name's list stays empty.
enum class ColumnReads { OneQuery, PerName };

// Reads the lists through an open connection, so it can run on the query
// runner's worker. The names come from the primary database where the server
// can name it (SQL Server, MariaDB), the columns from the connection's own
// database. A statement that fails is passed over and leaves its part empty;
// a cancelled one, or `progress` returning false, ends the build with
// errc::Cancelled.
CompletionLists buildCompletionLists(db::Connection &connection, const db::RecordSet::Progress &progress = {},
                                     ColumnReads reads = ColumnReads::OneQuery);

}  // namespace tw

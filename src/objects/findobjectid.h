#pragma once

#include "objects/jumptarget.h"
#include "platform/db/dbkind.h"
#include "platform/usertext.h"

#include <QString>
#include <functional>
#include <optional>

namespace tw {

class Dialogs;
class GridCells;
struct ServerContext;
namespace db {
class DbClient;
}

inline constexpr UserText ObjectIdPrompt{"tw::ObjectIdFinder",
                                         QT_TRANSLATE_NOOP("tw::ObjectIdFinder", "Object ID to search for")};
inline constexpr UserText ObjectIdTitle{"tw::ObjectIdFinder",
                                        QT_TRANSLATE_NOOP("tw::ObjectIdFinder", "Enter ObjectID")};
inline constexpr UserText InvalidObjectIdMessage{
    "tw::ObjectIdFinder", QT_TRANSLATE_NOOP("tw::ObjectIdFinder", "Invalid ObjectID GUID value")};
inline constexpr UserText NoObjectIdMatchMessage{"tw::ObjectIdFinder",
                                                 QT_TRANSLATE_NOOP("tw::ObjectIdFinder", "No match found")};

// The only check made on a typed identifier: 36 to 38 characters (room for
// braces) with at least one "-". Digits, dash positions and braces are left
// to the database.
bool isObjectIdForm(const QString &text);

// The identifier as the database compares it: one pair of surrounding braces
// is dropped where identifiers are kept as text (SQLite, MariaDB); SQL Server
// accepts them as typed.
QString objectIdAsStored(db::DbKind kind, const QString &objectId);

// The one table whose identifier column names exactly one row.
struct ObjectIdMatch {
    int tableRow = 0;  // row of the table list
    QString table;     // as the table list shows it
    QString column;    // its identifier column
    QString value;     // the identifier as searched (see objectIdAsStored)

    JumpTarget jumpTarget() const { return {table, column, value}; }
    bool operator==(const ObjectIdMatch &) const = default;
};

// "Find Object ID": finds the table a bare identifier belongs to. The
// window jumps to the result (recording where the user was first).
class ObjectIdFinder {
public:
    using ColumnLookup = std::function<QString(const QString &tableName)>;

    // lookup: the identifier column of a listed table, empty for none;
    // objectIdColumn unless given.
    ObjectIdFinder(const ServerContext &context, db::DbClient &client, Dialogs &dialogs,
                   ColumnLookup lookup = {});

    // Asks for the identifier, checks its form and searches the tables of
    // the list (names in column 1 from row 1). Shows "Invalid ObjectID GUID
    // value" or "No match found" where they apply; nothing when cancelled.
    std::optional<ObjectIdMatch> findObjectId(const GridCells &tableList);

    // The search alone, without questions or messages: the list is walked
    // from its last row up, so of two tables that both match, the one later
    // in name order wins. A table whose query fails, or that holds the
    // identifier in no row or in several, is passed over. The identifier is
    // compared in the form objectIdAsStored gives it.
    std::optional<ObjectIdMatch> searchTables(const GridCells &tableList, const QString &objectId);

private:
    qint64 rowsWithId(const QString &table, const QString &column, const QString &objectId);

    const ServerContext &m_context;
    db::DbClient &m_client;
    Dialogs &m_dialogs;
    ColumnLookup m_lookup;
};

}  // namespace tw

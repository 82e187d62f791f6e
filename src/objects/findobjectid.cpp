/*
 * Asks for an object identifier and finds the listed table that holds it. findObjectId() does the
 * talking and searchTables() the work, running one query per table until one reports exactly one
 * row. Database errors are caught here and count as no match.
 */
#include "objects/findobjectid.h"

#include "browser/servercontext.h"
#include "objects/objecttypecatalogue.h"
#include "platform/db/connection.h"
#include "platform/db/dbclient.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/grid/gridcells.h"
#include "platform/ui/dialogs.h"

namespace tw {

bool isObjectIdForm(const QString &text)
{
    return text.size() >= 36 && text.size() <= 38 && text.contains(u'-');
}

ObjectIdFinder::ObjectIdFinder(const ServerContext &context, db::DbClient &client, Dialogs &dialogs,
                               ColumnLookup lookup)
    : m_context(context), m_client(client), m_dialogs(dialogs),
      m_lookup(lookup ? std::move(lookup) : ColumnLookup(objectIdColumn))
{
}

std::optional<ObjectIdMatch> ObjectIdFinder::findObjectId(const GridCells &tableList)
{
    const std::optional<QString> answer =
        m_dialogs.inputBox(translated(ObjectIdPrompt), translated(ObjectIdTitle), QString());
    // Cancelling and accepting an empty text both end quietly, without the message for a malformed
    // identifier.
    if (!answer || answer->isEmpty())
        return std::nullopt;
    if (!isObjectIdForm(*answer)) {
        m_dialogs.message(translated(InvalidObjectIdMessage), QString());
        return std::nullopt;
    }
    std::optional<ObjectIdMatch> match = searchTables(tableList, *answer);
    if (!match)
        m_dialogs.message(translated(NoObjectIdMatchMessage), QString());
    return match;
}

// For SQLite, "{ab-c}" becomes "ab-c". A lone "{" is returned as it is, since the size check asks
// for two characters.
QString objectIdAsStored(db::DbKind kind, const QString &objectId)
{
    // SQL Server reads "{...}" as the same uniqueidentifier; the other
    // databases keep identifiers as bare text, so the braces go before the
    // comparison there.
    if (kind == db::DbKind::SqlServer || objectId.size() < 2 || !objectId.startsWith(u'{')
        || !objectId.endsWith(u'}'))
        return objectId;
    return objectId.mid(1, objectId.size() - 2);
}

std::optional<ObjectIdMatch> ObjectIdFinder::searchTables(const GridCells &tableList, const QString &objectId)
{
    // Table names are read from column 1, so the list needs at least two columns.
    if (tableList.cols() < 2)
        return std::nullopt;
    QString searched;
    try {
        // The database kind decides the form searched for, so it is settled once before the loop.
        searched = objectIdAsStored(m_client.connect(m_context.connectionString)->kind(), objectId);
    } catch (const Error &) {
        // Every table's query would fail alike.
        return std::nullopt;
    }
    // Row 0 is never searched, as names start in row 1. The first match ends the walk.
    for (int row = tableList.rows() - 1; row >= 1; --row) {
        const QString table = tableList.textMatrix(row, 1);
        const QString column = m_lookup(table);
        if (column.isEmpty())
            continue;
        // A count of 0, 2 or -1 moves on to the next table: the identifier must name a single row.
        if (rowsWithId(table, column, searched) == 1)
            return ObjectIdMatch{row, table, column, searched};
    }
    return std::nullopt;
}

// How many rows of the table hold the identifier; -1 when the query fails
// (a listed table without the column, say), which counts as no match.
qint64 ObjectIdFinder::rowsWithId(const QString &table, const QString &column, const QString &objectId)
{
    try {
        const db::DbKind kind = m_client.connect(m_context.connectionString)->kind();
        // Table and column names cannot be bound as parameters, so they are quoted for the
        // database kind. The identifier itself is passed as a parameter to open().
        const QString sql = u"SELECT * FROM " + db::quoteIdentifier(kind, table) + u" WHERE "
                            + db::equalsParameterIgnoringCase(kind, db::quoteIdentifier(kind, column));
        db::RecordSet rows;
        rows.open(m_client, sql, m_context.connectionString, {objectId});
        const qint64 count = rows.recordCount();
        rows.close();
        return count;
    } catch (const Error &) {
        return -1;
    }
}

}  // namespace tw

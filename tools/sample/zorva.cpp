/*
 * Assembles the in-memory description of ZorvaDb: tables first, then the views derived from them,
 * then the procedures. One random generator and one set of identifiers pass through the table
 * builders in turn, so later tables can refer to rows made earlier. No SQL runs here.
 */
#include "platform/db/dialect.h"
#include "sample/sample.h"
#include "sample/zorvaparts.h"

namespace tw::sample {

namespace {

constexpr std::uint64_t ZorvaSeed = 0x5A6F72766144624Full;

bool isConflictTable(const QString &name)
{
    return name.startsWith(u"conflict", Qt::CaseInsensitive);
}

// Subscribers with their extension, as the old directory export showed them.
View directoryListing()
{
    // The query text is built only when the lambda is called with a database kind, which decides
    // the identifier quoting. The inner join leaves out subscribers without a matching call
    // handler.
    return {u"vwDirectoryListing"_qs, [](db::DbKind kind) -> QString {
                auto q = [kind](const char *name) { return db::quoteIdentifier(kind, QString::fromUtf8(name)); };
                return u"SELECT s."_qs + q("Alias") + u", s."_qs + q("DisplayName") + u", c."_qs + q("DTMFAccessID")
                       + u" AS "_qs + q("Extension") + u" FROM "_qs + q("Subscriber") + u" s JOIN "_qs
                       + q("CallHandler") + u" c ON c."_qs + q("CallHandlerObjectID") + u" = s."_qs
                       + q("CallHandlerObjectID");
            }};
}

}  // namespace

// Most tables just gain a prefix, as Location becomes vw_Location; the listed ones differ in
// letter case or word order.
QString viewNameFor(const QString &table)
{
    if (table == u"CallHandler")
        return u"vw_Callhandler"_qs;
    if (table == u"GlobalSubscriber")
        return u"vw_Subscriber_Global"_qs;
    if (table == u"GlobalLocation")
        return u"vw_Location_Global"_qs;
    if (table == u"PersonalDlist")
        return u"vw_PersonalDList"_qs;
    if (table == u"PersonalDlistMember")
        return u"vw_PersonalDListMember"_qs;
    return u"vw_"_qs + table;
}

Database zorvaDatabase()
{
    Database db{u"ZorvaDb"_qs, {}, {}, {}};
    // The builders draw from one sequence, so reordering the calls or adding a draw changes the
    // values generated after it.
    Random random(ZorvaSeed);
    ZorvaIds ids;
    addDirectoryTables(db, ids, random);
    addMessagingTables(db, ids, random);
    addOddTables(db, ids, random);
    db.tables << configurationTable(random);

    // Runs once the table list is complete, since a table added later would get no view.
    for (const Table &t : std::as_const(db.tables))
        if (!isConflictTable(t.name))
            db.views << viewOf(viewNameFor(t.name), t.name);
    // Older product versions read the global tables under these names.
    db.views << viewOf(u"Subscriber_Global"_qs, u"GlobalSubscriber"_qs)
             << viewOf(u"Location_Global"_qs, u"GlobalLocation"_qs) << directoryListing();
    db.procedures = zorvaProcedures();
    return db;
}

}  // namespace tw::sample

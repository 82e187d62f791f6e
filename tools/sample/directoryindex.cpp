// Tables that index the other directory tables: the handler index and the
// extensions with their owners.
#include "sample/directoryparts.h"

namespace tw::sample {

// A generic index of the handlers that are not a subscriber's own: the key
// is the handler's identifier and ObjectType says which kind it is, so the
// same identifier is found in this table and in the handler's own.
void addHandlerIndex(Database &db)
{
    Table handler{u"Handler"_qs,
                  {guidCol(u"ObjectID"_qs), intCol(u"ObjectType"_qs), textCol(u"Alias"_qs, 64),
                   textCol(u"DisplayName"_qs, 128)},
                  {u"ObjectID"_qs}};
    auto copy = [&](const Table &from, const QString &idColumn, const QString &nameColumn, int type) {
        for (int r = 0; r < from.rows.size(); ++r) {
            const QVariantList &row = from.rows[r];
            if (from.name == u"CallHandler" && row[from.columnIndex(u"isPrimary"_qs)].toInt() == 1)
                continue;
            handler.add({{"ObjectID", row[from.columnIndex(idColumn)]}, {"ObjectType", type},
                         {"Alias", row[from.columnIndex(u"Alias"_qs)]}, {"DisplayName", row[from.columnIndex(nameColumn)]}});
        }
    };
    copy(db.table(u"CallHandler"_qs), u"CallHandlerObjectID"_qs, u"TextName"_qs, code::CallHandler);
    copy(db.table(u"InterviewHandler"_qs), u"InterviewHandlerObjectID"_qs, u"TextName"_qs, code::InterviewHandler);
    copy(db.table(u"NameLookupHandler"_qs), u"NameLookupHandlerObjectID"_qs, u"TextName"_qs, code::NameLookupHandler);
    db.tables << handler;
}

// Every extension with the object that owns it.
void addAccessIds(Database &db, ZorvaIds &ids, Random &random)
{
    Table access{u"DTMFAccessID"_qs,
                 {guidCol(u"DTMFAccessIDObjectID"_qs), textCol(u"DTMFAccessID"_qs, 40, true),
                  guidCol(u"LocationObjectID"_qs), guidCol(u"ParentObjectID"_qs), intCol(u"ParentObjectIDType"_qs)},
                 {u"DTMFAccessIDObjectID"_qs}};
    auto collect = [&](const QString &tableName, const QString &idColumn, int type) {
        const Table &t = db.table(tableName);
        const int dtmf = t.columnIndex(u"DTMFAccessID"_qs);
        const int idIndex = t.columnIndex(idColumn);
        const int loc = t.columnIndex(u"LocationObjectID"_qs);
        for (const QVariantList &row : t.rows)
            if (!row[dtmf].isNull())
                access.add({{"DTMFAccessIDObjectID", random.guid()}, {"DTMFAccessID", row[dtmf]},
                            {"LocationObjectID", row[loc]}, {"ParentObjectID", row[idIndex]},
                            {"ParentObjectIDType", type}});
    };
    collect(u"CallHandler"_qs, u"CallHandlerObjectID"_qs, code::CallHandler);
    collect(u"InterviewHandler"_qs, u"InterviewHandlerObjectID"_qs, code::InterviewHandler);
    collect(u"NameLookupHandler"_qs, u"NameLookupHandlerObjectID"_qs, code::NameLookupHandler);
    collect(u"DistributionList"_qs, u"SystemDListObjectID"_qs, code::DistributionList);
    collect(u"Location"_qs, u"LocationObjectID"_qs, code::Location);
    // Secondary extensions that dial straight into a subscriber, one of them
    // left behind when its subscriber was deleted.
    for (int i = 0; i < 24; ++i)
        access.add({{"DTMFAccessIDObjectID", random.guid()}, {"DTMFAccessID", QString::number(3000 + i)},
                    {"LocationObjectID", ids.locations[0]},
                    {"ParentObjectID", i == 13 ? random.guid() : ids.subscribers[i * 11]},
                    {"ParentObjectIDType", code::Subscriber}});
    db.tables << access;
}

}  // namespace tw::sample

// A large catalogue of empty tables for timing what reads the catalogue (the
// query editor's completion lists). Column names repeat across tables and
// are declared out of name order, as a grown schema's are.
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "sample/ddl.h"
#include "sample/sample.h"

namespace tw::sample {

namespace {

const QString TablePrefix = QStringLiteral("CatalogueBench");

}  // namespace

QList<Table> syntheticCatalogue(int tables, int columns)
{
    static const QStringList words = {
        u"ObjectID"_qs,    u"Alias"_qs,       u"DisplayName"_qs, u"CreationTime"_qs, u"LocationObjectID"_qs,
        u"Extension"_qs,   u"Language"_qs,    u"IsPrimary"_qs,   u"OwnerObjectID"_qs, u"ScheduleObjectID"_qs,
        u"TextName"_qs,    u"Priority"_qs,    u"Enabled"_qs,     u"Description"_qs,  u"ModifiedTime"_qs,
        u"ParentObjectID"_qs, u"SortOrder"_qs, u"Flags"_qs,      u"Notes"_qs,        u"VersionNumber"_qs};
    const int width = int(QString::number(tables).size());
    QList<Table> out;
    out.reserve(tables);
    for (int t = 0; t < tables; ++t) {
        QList<Column> cols;
        cols.reserve(columns);
        // Each table starts the words elsewhere; a word's later uses get a number, so names stay unique.
        for (int c = 0; c < columns; ++c) {
            const qsizetype w = (c + t) % words.size();
            const qsizetype round = c / words.size();
            const QString name = round ? words[w] + QString::number(round) : words[w];
            cols << (c % 3 == 0 ? intCol(name) : textCol(name, 64));
        }
        out << Table(TablePrefix + u"%1"_qs.arg(t + 1, width, 10, QChar(u'0')), cols);
    }
    return out;
}

void dropSyntheticCatalogue(db::Connection &connection)
{
    const db::DbKind kind = connection.kind();
    const QString list = kind == db::DbKind::Sqlite
                             ? u"SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE ?"_qs
                             : u"SELECT table_name FROM information_schema.tables "
                               "WHERE table_schema = database() AND table_name LIKE ?"_qs;
    QStringList names;
    const auto cursor = connection.query(list, {QVariant(TablePrefix + u'%')});
    while (cursor->next())
        names << QString::fromUtf8(cursor->text(0));
    for (const QString &name : std::as_const(names))
        connection.execute(dropTableSql(kind, name));
}

}  // namespace tw::sample

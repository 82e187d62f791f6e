/*
 * Writes the query behind the table list in the dialect of the connected database, and points a
 * connection string at another database. Each dialect's query returns one column under the same
 * heading, so the caller can show the result without knowing the kind.
 */
#include "browser/catalogue.h"

#include "platform/db/connectionstring.h"

namespace tw {

Statement catalogueStatement(db::DbKind kind, bool useTables, bool showZorvaDb)
{
    switch (kind) {
    case db::DbKind::SqlServer: {
        // The name goes into the text because SQL takes no parameter for an object name; it is one
        // of two fixed literals.
        const QString source = showZorvaDb ? QStringLiteral("Zorvadb.dbo.sysobjects")
                                           : QStringLiteral("Pellmardb.dbo.sysobjects");
        if (useTables)
            return {u"select name as 'Table Name' from " + source
                        + u" where type ='u' and name not like 'conflict_%' order by name",
                    {}};
        return {u"select name as 'Table Name' from " + source + u" where type ='v' and name like 'vw_%' order by name",
                {}};
    }
    case db::DbKind::MariaDb: {
        // information_schema.tables covers the whole server, so the schema filter does the
        // choosing. Here the name is a value and can be bound to the question mark.
        const QString schema = showZorvaDb ? QStringLiteral("Zorvadb") : QStringLiteral("Pellmardb");
        if (useTables)
            return {QStringLiteral("select table_name as 'Table Name' from information_schema.tables "
                                   "where table_schema = ? and table_type = 'BASE TABLE' "
                                   "and table_name not like 'conflict_%' order by table_name"),
                    {schema}};
        return {QStringLiteral("select table_name as 'Table Name' from information_schema.tables "
                               "where table_schema = ? and table_type = 'VIEW' "
                               "and table_name like 'vw_%' order by table_name"),
                {schema}};
    }
    // showZorvaDb has no effect here. The tables whose names start with sqlite_, such as
    // sqlite_sequence, are SQLite's own and are left out. SQLite has no built-in twnocase, so the
    // connection must have registered it before either query runs.
    case db::DbKind::Sqlite:
        // A sample file is one database: the connection already names it.
        // twnocase orders like the servers' case-insensitive collations.
        if (useTables)
            return {QStringLiteral("select name as 'Table Name' from sqlite_master where type = 'table' "
                                   "and name not like 'conflict_%' and name not like 'sqlite_%' "
                                   "order by name collate twnocase"),
                    {}};
        return {QStringLiteral("select name as 'Table Name' from sqlite_master where type = 'view' "
                               "and name like 'vw_%' order by name collate twnocase"),
                {}};
    }
    // Reached only by a value outside the cases above: the statement is empty.
    return {};
}

// Changes one key and writes the string back. Using the key that is already there avoids naming
// two databases in one string.
QString withDatabase(const QString &connectionString, const QString &database)
{
    auto cs = db::ConnectionString::parse(connectionString);
    // An attach's string names its database the OLE DB way.
    cs.set(cs.contains(u"Initial Catalog") ? QStringLiteral("Initial Catalog") : QStringLiteral("database"), database);
    return cs.toString();
}

}  // namespace tw

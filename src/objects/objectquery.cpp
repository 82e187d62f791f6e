/*
 * Builds the text of the SELECT that fetches one object's row. readsViews() chooses between views
 * and base tables, and objectQuerySql() applies such a choice, passed as `views`, to the main
 * table and the joined one alike. The key is a bound parameter, not part of the text.
 */
#include "objects/objectquery.h"

#include "objects/objectkinds.h"
#include "platform/db/dialect.h"

#include <QStringList>

namespace tw {

bool readsViews(const ObjectKind &kind, int productMajor)
{
    return kind.source == ObjectKind::Source::View || productMajor > 3;
}

QString objectQuerySql(const ObjectKind &kind, bool views, db::DbKind dbKind)
{
    auto q = [dbKind](const QString &name) { return db::quoteIdentifier(dbKind, name); };
    auto source = [&](const QString &table) { return q(views ? u"vw_" + table : table); };

    QStringList columns;
    bool needsPrimary = false;
    for (const ObjectKind::Line &line : kind.lines) {
        columns << (line.fromJoined ? u"j."_qs : u"o."_qs) + q(line.column);
        needsPrimary = needsPrimary || line.whenNull == ObjectKind::WhenNull::PrimaryDisplayName
                       || line.whenNull == ObjectKind::WhenNull::PrimaryExtension;
    }
    // Appended once and after the kind's own columns, so result column i still belongs to
    // kind.lines[i].
    if (needsPrimary)
        columns << u"o."_qs + q(QStringLiteral("isPrimary"));

    QString sql = u"SELECT "_qs + columns.join(u", ") + u" FROM "_qs + source(kind.table) + u" o"_qs;
    if (kind.join)
        sql += u" JOIN "_qs + source(kind.join->table) + u" j ON o."_qs + q(kind.join->mainColumn) + u" = j."_qs
               + q(kind.join->joinedColumn);
    sql += u" WHERE "_qs + db::equalsParameterIgnoringCase(dbKind, QString(u"o."_qs + q(kind.keyColumn)));
    return sql;
}

}  // namespace tw

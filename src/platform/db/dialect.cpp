#include "platform/db/dialect.h"

namespace tw::db {

QString quoteIdentifier(DbKind kind, QStringView name)
{
    const QChar open = kind == DbKind::Sqlite ? u'"' : u'[';
    const QChar close = kind == DbKind::Sqlite ? u'"' : u']';
    QString out;
    out.reserve(name.size() + 2);
    out += open;
    for (QChar c : name) {
        out += c;
        if (c == close)
            out += close;
    }
    out += close;
    return out;
}

QString equalsParameterIgnoringCase(DbKind kind, QStringView expression)
{
    QString out = expression + u" = ?";
    if (kind == DbKind::Sqlite)
        out += u" COLLATE NOCASE";
    return out;
}

}  // namespace tw::db

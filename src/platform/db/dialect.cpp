#include "platform/db/dialect.h"

namespace tw::db {

namespace {

struct Quotes {
    QChar open;
    QChar close;
};

Quotes quotesFor(DbKind kind)
{
    switch (kind) {
    case DbKind::Sqlite:
        return {u'"', u'"'};
    case DbKind::MariaDb:
        // The MariaDB ODBC driver reads statements before the server does. It
        // knows backticks but not brackets: in a bracketed name holding "; --"
        // it took "--" for a comment and sent the statement cut short.
        return {u'`', u'`'};
    case DbKind::SqlServer:
        break;
    }
    return {u'[', u']'};
}

}  // namespace

QString quoteIdentifier(DbKind kind, QStringView name)
{
    const Quotes q = quotesFor(kind);
    QString out;
    out.reserve(name.size() + 2);
    out += q.open;
    for (QChar c : name) {
        out += c;
        if (c == q.close)
            out += q.close;
    }
    out += q.close;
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

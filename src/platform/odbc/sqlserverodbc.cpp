#include "platform/odbc/sqlserverodbc.h"

#include "platform/odbc/ssrp.h"

#include <QStringList>

namespace tw::db {

namespace {

// Values with separators or braces go in braces, "}" doubled.
QString odbcValue(const QString &value)
{
    if (!value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') && value.trimmed() == value)
        return value;
    QString escaped = value;
    escaped.replace(u'}', QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

QString hostOf(const QString &host)
{
    const QString h = host.trimmed();
    if (h.isEmpty() || h == u"." || h.compare(u"(local)", Qt::CaseInsensitive) == 0)
        return QStringLiteral("localhost");
    return h;
}

QString serverValue(const QString &server, quint16 ssrpPort)
{
    const QString s = server.trimmed();
    const qsizetype slash = s.indexOf(u'\\');
    if (slash < 0) {
        const qsizetype comma = s.indexOf(u',');
        return comma < 0 ? hostOf(s) : hostOf(s.left(comma)) + s.mid(comma);
    }
    const QString host = hostOf(s.left(slash));
    const QString instance = s.mid(slash + 1).trimmed();
    if (instance.isEmpty())
        return host;
    // Some drivers cannot find a named instance on their own, so find its port here.
    if (const auto port = resolveInstancePort(host, instance, ssrpPort))
        return host + u',' + QString::number(*port);
    return host + u'\\' + instance;
}

}  // namespace

QString sqlServerOdbcString(const QString &server, const QString &database, quint16 ssrpPort)
{
    QStringList parts{QStringLiteral("Driver={SQL Server}"),
                      QStringLiteral("Server=") + odbcValue(serverValue(server, ssrpPort))};
    if (!database.trimmed().isEmpty())
        parts << QStringLiteral("Database=") + odbcValue(database.trimmed());
    parts << QStringLiteral("Trusted_Connection=Yes");
    // Text is fetched as UTF-8; FreeTDS otherwise converts to Latin-1.
    parts << QStringLiteral("ClientCharset=UTF-8");
    return parts.join(u';');
}

}  // namespace tw::db

#include "platform/odbc/odbcdrivers.h"

#include "platform/odbc/odbchandle.h"

#include <QStringList>

namespace tw::db {

QString registeredDriverLibrary(const QString &driverName)
{
    // Asked of the driver manager each time: a test may register drivers
    // in a private ODBCSYSINI, and the list is short.
    SQLWCHAR description[512];
    SQLWCHAR attributes[4096];
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        SQLSMALLINT descriptionLength = 0;
        SQLSMALLINT attributesLength = 0;
        const SQLRETURN rc = SQLDriversW(odbcEnvironment(), direction, description, 512, &descriptionLength,
                                         attributes, 4096, &attributesLength);
        if (!SQL_SUCCEEDED(rc))
            return {};
        direction = SQL_FETCH_NEXT;
        const QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(description),
                                                qMin<qsizetype>(descriptionLength, 511));
        if (name.compare(driverName, Qt::CaseInsensitive) != 0)
            continue;
        // "key=value" pairs, each ended by a NUL, the list by a second one.
        const SQLWCHAR *p = attributes;
        const SQLWCHAR *end = attributes + qMin<qsizetype>(attributesLength, 4095);
        while (p < end && *p) {
            const SQLWCHAR *start = p;
            while (p < end && *p)
                ++p;
            const QString pair = QString::fromUtf16(reinterpret_cast<const char16_t *>(start), p - start);
            if (pair.section(u'=', 0, 0).trimmed().compare(u"Driver", Qt::CaseInsensitive) == 0)
                return pair.section(u'=', 1).trimmed();
            ++p;
        }
        return {};
    }
}

}  // namespace tw::db

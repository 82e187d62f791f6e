#include "platform/odbc/odbcdiagnostics.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace tw::db {

namespace {

// Native numbers of a refused login or an unknown database: MariaDB 1044
// (no access to the database), 1045 and 1698 (access denied), 1049 (unknown
// database); SQL Server 4060 (cannot open database), 18452 and 18456 (login
// failed).
constexpr std::array<long, 7> RefusalNatives{1044, 1045, 1049, 1698, 4060, 18452, 18456};

bool isRefusal(const OdbcDiagnostic &record)
{
    // 28000: invalid authorization; 3D000: invalid catalog name.
    if (record.sqlState == u"28000" || record.sqlState == u"3D000")
        return true;
    return std::find(RefusalNatives.begin(), RefusalNatives.end(), record.nativeError)
           != RefusalNatives.end();
}

// MariaDB's client numbers for a server it could not reach or lost during
// the login: 2002 (socket), 2003 (TCP), 2005 (unknown host), 2006 (gone
// away), 2013 (lost connection). Its SQLSTATE there is only HY000.
constexpr std::array<long, 5> UnreachableNatives{2002, 2003, 2005, 2006, 2013};

// SQLSTATE class 08 (connection exception) and the login time-outs: no
// server let us in, whatever the reason.
bool isNoConnection(const OdbcDiagnostic &record)
{
    return record.sqlState.startsWith(u"08") || record.sqlState == u"HYT00" || record.sqlState == u"HYT01"
           || std::find(UnreachableNatives.begin(), UnreachableNatives.end(), record.nativeError)
                  != UnreachableNatives.end()
           || isRefusal(record);
}

}  // namespace

bool isLoginOrDatabaseRefusal(const std::vector<OdbcDiagnostic> &records)
{
    return std::any_of(records.begin(), records.end(), isRefusal);
}

DbError makeOdbcError(const std::vector<OdbcDiagnostic> &records, OdbcStage stage,
                      const QString &context)
{
    QStringList lines;
    for (const OdbcDiagnostic &r : records)
        lines << u'[' + r.sqlState + u"] " + r.message.trimmed();
    const QString text = lines.isEmpty() ? context : lines.join(u'\n');

    if (stage == OdbcStage::Connect && isLoginOrDatabaseRefusal(records))
        return DbError::notConnected(errc::GeneralFailure, text);
    if (stage == OdbcStage::Connect && std::any_of(records.begin(), records.end(), isNoConnection)) {
        for (const OdbcDiagnostic &r : records)
            if (r.nativeError != 0)
                return DbError::notConnected(r.nativeError, text);
        return DbError::notConnected(errc::StatementFailed, text);
    }
    // HY008: the driver says a cancel stopped the call.
    if (std::any_of(records.begin(), records.end(), [](const OdbcDiagnostic &r) { return r.sqlState == u"HY008"; }))
        return DbError(errc::Cancelled, text);
    for (const OdbcDiagnostic &r : records)
        if (r.nativeError != 0)
            return DbError(r.nativeError, text);
    return DbError(errc::StatementFailed, text);
}

}  // namespace tw::db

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
        return DbError(errc::GeneralFailure, text);
    // HY008: the driver says a cancel stopped the call.
    if (std::any_of(records.begin(), records.end(), [](const OdbcDiagnostic &r) { return r.sqlState == u"HY008"; }))
        return DbError(errc::Cancelled, text);
    for (const OdbcDiagnostic &r : records)
        if (r.nativeError != 0)
            return DbError(r.nativeError, text);
    return DbError(errc::StatementFailed, text);
}

}  // namespace tw::db

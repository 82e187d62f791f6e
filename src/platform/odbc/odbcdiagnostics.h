#pragma once

#include "platform/db/dberror.h"

#include <QString>
#include <vector>

namespace tw::db {

// One diagnostic record of an ODBC handle.
struct OdbcDiagnostic {
    QString sqlState;  // five characters, e.g. "28000"
    long nativeError = 0;
    QString message;
};

// What was being attempted when the failure came; a refused login or a
// missing database only means something while connecting.
enum class OdbcStage { Connect, Statement };

// True when the records say the server refused the login or does not know
// the requested database (as opposed to being unreachable).
bool isLoginOrDatabaseRefusal(const std::vector<OdbcDiagnostic> &records);

// The error for a failed call: the number is errc::GeneralFailure for a
// refused login or missing database at connect time, errc::Cancelled for a
// call the driver says was cancelled (HY008), else the first native error
// number, else errc::StatementFailed. The text lists every record as
// "[SQLSTATE] message", one per line; `context` is used when there is none.
DbError makeOdbcError(const std::vector<OdbcDiagnostic> &records, OdbcStage stage,
                      const QString &context);

}  // namespace tw::db

#pragma once

#include "platform/error.h"

namespace tw::db {

// Numbers callers compare against. They follow the values the product's own
// messages have always shown, so support engineers recognise them.
namespace errc {
inline constexpr long GeneralFailure = -2147467259;  // 0x80004005: refused login, missing database
inline constexpr long NoCurrentRecord = 3021;        // BOF or EOF
inline constexpr long ItemNotFound = 3265;           // no field of that name
inline constexpr long DuplicateField = 3367;         // in-memory record set: field exists
inline constexpr long ObjectClosed = 3704;           // record set is not open
inline constexpr long StatementFailed = -2147217900; // the server rejected the statement
inline constexpr long NotSupported = -2147217887;    // operation not offered by this database kind
inline constexpr long Cancelled = 3712;              // the user cancelled a long read
}  // namespace errc

// Every failure of the database client carries a number and a text that the
// windows can put into their messages.
class DbError : public Error {
public:
    using Error::Error;
};

// What a statement stopped by Connection::cancel() throws.
inline DbError cancelledError()
{
    return DbError(errc::Cancelled, QStringLiteral("Operation cancelled."));
}

}  // namespace tw::db

#pragma once

#include "platform/error.h"
#include "platform/usertext.h"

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

    // A connection that could not be made at all: the login or the database
    // was refused, or no server answered (unreachable, link lost, login
    // timed out). The number stays the one the driver gave.
    static DbError notConnected(long number, QString description)
    {
        DbError error(number, std::move(description));
        error.m_notConnected = true;
        return error;
    }
    bool notConnected() const noexcept { return m_notConnected; }

private:
    bool m_notConnected = false;
};

// What a statement stopped by Connection::cancel() throws.
inline DbError cancelledError()
{
    return DbError(errc::Cancelled, QCoreApplication::translate("tw::db::DbError", "Operation cancelled."));
}

// Failures several record sets and windows report in the same words.
inline constexpr UserText ObjectClosedMessage{
    "tw::db::DbError", QT_TRANSLATE_NOOP("tw::db::DbError", "Operation is not allowed when the object is closed.")};
inline constexpr UserText NoCurrentRecordMessage{
    "tw::db::DbError",
    QT_TRANSLATE_NOOP("tw::db::DbError", "Either BOF or EOF is True, or the current record has been deleted.")};
inline constexpr UserText ItemNotFoundMessage{
    "tw::db::DbError",
    QT_TRANSLATE_NOOP("tw::db::DbError",
                      "Item cannot be found in the collection corresponding to the requested name or ordinal.")};

inline DbError objectClosedError()
{
    return DbError(errc::ObjectClosed, translated(ObjectClosedMessage));
}

inline DbError noCurrentRecordError()
{
    return DbError(errc::NoCurrentRecord, translated(NoCurrentRecordMessage));
}

inline DbError itemNotFoundError()
{
    return DbError(errc::ItemNotFound, translated(ItemNotFoundMessage));
}

}  // namespace tw::db

/*
 * Copies QVariant values into C buffers, binds them to a statement's parameters and reads output
 * values back after execution. Each binding gets its own Slot with a buffer and a length
 * indicator, and the driver keeps the addresses of both until the statement runs. Input types
 * follow from the QVariant, output types from what the server reported, with everything but binary
 * exchanged as text. The order is to bind, execute, read all results and only then call output(),
 * because drivers may fill output values last.
 */
#include "platform/odbc/odbcparameters.h"

#include "platform/usertext.h"

#include <QDateTime>
#include <cstring>
#include <limits>

namespace tw::db {

namespace {

// Above these lengths SQL Server wants the long (max) parameter types.
constexpr qsizetype MaxShortText = 4000;
// Counted in bytes, while MaxShortText counts UTF-16 units; both limits come to 8000 bytes.
constexpr qsizetype MaxShortBinary = 8000;
// Room for an output parameter whose size the server did not report.
constexpr SQLLEN DefaultOutputBytes = 64 * 1024;

// Copies the value's memory as it is, so T must be exactly the C type named in the slot's cType:
// the driver reads the buffer as that type.
template <typename T>
QByteArray bytesOf(T value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), sizeof(T));
}

// SQL_BIT counts as an integer, so output() gives 0 or 1 as a qint64. DECIMAL and NUMERIC are in
// neither this list nor the floating-point one; they stay text and keep all their digits.
bool isIntegerType(SQLSMALLINT sqlType)
{
    return sqlType == SQL_TINYINT || sqlType == SQL_SMALLINT || sqlType == SQL_INTEGER
           || sqlType == SQL_BIGINT || sqlType == SQL_BIT;
}

bool isFloatType(SQLSMALLINT sqlType)
{
    return sqlType == SQL_REAL || sqlType == SQL_FLOAT || sqlType == SQL_DOUBLE;
}

bool isBinaryType(SQLSMALLINT sqlType)
{
    return sqlType == SQL_BINARY || sqlType == SQL_VARBINARY || sqlType == SQL_LONGVARBINARY;
}

// Only builds the error; the caller throws it.
DbError conversionError(const QVariant &value, const ProcedureParameter &parameter)
{
    return DbError(errc::StatementFailed,
                   //: [22018] is the ODBC state of a failed conversion; %1 is the value, %2 the type's
                   //: name, %3 the parameter's name.
                   QCoreApplication::translate(
                       "tw::db::OdbcParameters",
                       "[22018] The value \"%1\" cannot be converted to the type %2 of parameter %3.")
                       .arg(value.toString(), parameter.typeName, parameter.name));
}

SQL_DATE_STRUCT dateOf(const QDate &date)
{
    return {SQLSMALLINT(date.year()), SQLUSMALLINT(date.month()), SQLUSMALLINT(date.day())};
}

// The structure has no fraction, so 10:20:30.750 is sent as 10:20:30.
SQL_TIME_STRUCT timeOf(const QTime &time)
{
    return {SQLUSMALLINT(time.hour()), SQLUSMALLINT(time.minute()), SQLUSMALLINT(time.second())};
}

// The date and clock time as they read in the value's own time zone.
SQL_TIMESTAMP_STRUCT timestampOf(const QDateTime &dateTime)
{
    const SQL_DATE_STRUCT date = dateOf(dateTime.date());
    const QTime time = dateTime.time();
    // The last field counts billionths of a second: 250 ms becomes 250000000.
    return {date.year,
            date.month,
            date.day,
            SQLUSMALLINT(time.hour()),
            SQLUSMALLINT(time.minute()),
            SQLUSMALLINT(time.second()),
            SQLUINTEGER(time.msec()) * 1000000u};  // nanoseconds
}

// The starting text of an input/output parameter; dates in the form every
// server reads whatever its language.
QString initialText(const QVariant &value)
{
    // QVariant's own conversion would put a "T" between date and time; this gives "2024-03-05
    // 14:07:09.250".
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return value.toString();
}

}  // namespace

// Appends a slot for each binding. The vector may move its pointers as it grows, but the Slot
// objects stay where they are, so addresses given to the driver for earlier parameters remain
// valid.
OdbcParameters::Slot &OdbcParameters::newSlot(SQLUSMALLINT number)
{
    m_slots.push_back(std::make_unique<Slot>());
    m_slots.back()->number = number;
    return *m_slots.back();
}

void OdbcParameters::bindInputs(const QVariantList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        bindInput(SQLUSMALLINT(i + 1), values[i]);
}

// Picks the C type, the SQL type and the size from the type the QVariant holds, fills a new slot
// and binds it. The value is copied, so the caller's QVariant need not outlive the call.
void OdbcParameters::bindInput(SQLUSMALLINT number, const QVariant &value)
{
    Slot &slot = newSlot(number);
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLULEN columnSize = 1;
    SQLSMALLINT digits = 0;

    // A null carries no usable type, so it is bound as a VARCHAR of size 1. The single byte only
    // gives the driver a real address; SQL_NULL_DATA tells it not to read the content.
    if (!value.isValid() || value.isNull()) {
        slot.cType = SQL_C_CHAR;
        slot.buffer = QByteArray(1, '\0');
        slot.indicator = SQL_NULL_DATA;
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            slot.cType = SQL_C_BIT;
            sqlType = SQL_BIT;
            slot.buffer = bytesOf<unsigned char>(value.toBool() ? 1 : 0);
            break;
        // Everything in this group fits a signed 32-bit integer. UInt does not, since it reaches
        // 4294967295, and therefore goes to the 64-bit case below.
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
            slot.cType = SQL_C_SLONG;
            sqlType = SQL_INTEGER;
            columnSize = 10;
            slot.buffer = bytesOf<SQLINTEGER>(SQLINTEGER(value.toInt()));
            break;
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
            slot.cType = SQL_C_SBIGINT;
            sqlType = SQL_BIGINT;
            columnSize = 19;
            slot.buffer = bytesOf<SQLBIGINT>(SQLBIGINT(value.toLongLong()));
            break;
        case QMetaType::ULongLong:
            slot.cType = SQL_C_UBIGINT;
            sqlType = SQL_DECIMAL;  // no SQL type holds every unsigned 64-bit value
            // The largest value, 18446744073709551615, has 20 digits; digits stays 0, so no
            // decimals are declared.
            columnSize = 20;
            slot.buffer = bytesOf<SQLUBIGINT>(SQLUBIGINT(value.toULongLong()));
            break;
        // A float is widened to double, so both share one binding.
        case QMetaType::Float:
        case QMetaType::Double:
            slot.cType = SQL_C_DOUBLE;
            sqlType = SQL_DOUBLE;
            columnSize = 15;
            slot.buffer = bytesOf<double>(value.toDouble());
            break;
        // Dates travel as the driver's structures, never as text that the
        // server would read in its own language and date order.
        case QMetaType::QDateTime:
            slot.cType = SQL_C_TYPE_TIMESTAMP;
            sqlType = SQL_TYPE_TIMESTAMP;
            columnSize = 23;  // yyyy-mm-dd hh:mm:ss.fff
            // Three decimals match the milliseconds that timestampOf() fills in.
            digits = 3;
            slot.buffer = bytesOf(timestampOf(value.toDateTime()));
            break;
        case QMetaType::QDate:
            slot.cType = SQL_C_TYPE_DATE;
            sqlType = SQL_TYPE_DATE;
            columnSize = 10;
            slot.buffer = bytesOf(dateOf(value.toDate()));
            break;
        case QMetaType::QTime:
            slot.cType = SQL_C_TYPE_TIME;
            sqlType = SQL_TYPE_TIME;
            columnSize = 8;
            slot.buffer = bytesOf(timeOf(value.toTime()));
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            slot.cType = SQL_C_BINARY;
            sqlType = bytes.size() > MaxShortBinary ? SQL_LONGVARBINARY : SQL_VARBINARY;
            // An empty array still declares a size of 1 and owns one byte, as a size of 0 can be
            // refused. The indicator is 0, so the server receives an empty value and not NULL.
            columnSize = SQLULEN(std::max<qsizetype>(1, bytes.size()));
            slot.buffer = bytes.isEmpty() ? QByteArray(1, '\0') : bytes;
            slot.indicator = bytes.size();
            break;
        }
        default: {
            // Not only QString lands here: a QUuid, for example, is sent in its text form. A type
            // without a text form is refused before anything is bound.
            if (!value.canConvert<QString>())
                throw DbError(errc::StatementFailed,
                              QCoreApplication::translate("tw::db::OdbcParameters",
                                                          "A value of type %1 cannot be passed as a parameter.")
                                  .arg(QString::fromLatin1(value.typeName())));
            // Text travels as UTF-16, so the driver never guesses a code page.
            const QString text = value.toString();
            slot.cType = SQL_C_WCHAR;
            // The length is in UTF-16 units, so a character outside the basic plane counts as two.
            // 4000 units still use the short type, 4001 the long one.
            sqlType = text.size() > MaxShortText ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
            columnSize = SQLULEN(std::max<qsizetype>(1, text.size()));
            // Takes its own copy, because `text` is gone by the time the statement runs. The copy
            // includes the terminator but the indicator does not: "abc" fills 8 bytes and reports
            // 6.
            slot.buffer = QByteArray(reinterpret_cast<const char *>(text.utf16()),
                                     (text.size() + 1) * qsizetype(sizeof(char16_t)));
            slot.indicator = text.size() * qsizetype(sizeof(char16_t));
            break;
        }
        }
        // The driver knows the size of the fixed-size C types from the type itself; the indicator
        // only has to say that the value is not NULL.
        if (slot.cType != SQL_C_BINARY && slot.cType != SQL_C_WCHAR)
            slot.indicator = 0;
    }

    // The driver stores these addresses and reads them at execution, so neither the buffer nor the
    // indicator may be replaced or resized after this call.
    m_statement.check(SQLBindParameter(m_statement.get(), number, SQL_PARAM_INPUT, slot.cType, sqlType, columnSize,
                                       digits, slot.buffer.data(), slot.buffer.size(), &slot.indicator),
                      "SQLBindParameter");
}

// Prepares a buffer large enough for what the server may return and, for an input/output
// parameter, places the starting value in it. Binary values are exchanged as raw bytes, all others
// as text that output() converts back.
void OdbcParameters::bindOutput(SQLUSMALLINT number, const ProcedureParameter &parameter, const QVariant &initial)
{
    Slot &slot = newSlot(number);
    // A reported type of 0 falls back to VARCHAR.
    const SQLSMALLINT sqlType = parameter.sqlType != 0 ? SQLSMALLINT(parameter.sqlType) : SQLSMALLINT(SQL_VARCHAR);
    SQLULEN columnSize = parameter.size > 0 ? SQLULEN(parameter.size) : 0;
    SQLSMALLINT ioType = SQL_PARAM_OUTPUT;
    if (parameter.direction == ProcedureParameter::Direction::InOut)
        ioType = SQL_PARAM_INPUT_OUTPUT;
    // A starting value counts only for an input/output parameter; for any other direction
    // `initial` is ignored.
    const bool hasInitial = ioType == SQL_PARAM_INPUT_OUTPUT && initial.isValid() && !initial.isNull();

    if (isBinaryType(sqlType)) {
        slot.cType = SQL_C_BINARY;
        const QByteArray start = hasInitial ? initial.toByteArray() : QByteArray();
        // Sizes from 1 to 65536 are used as they are. An unreported or larger size gets 65536
        // bytes, and the resize below still makes room for a longer starting value.
        const SQLLEN room = parameter.size > 0 && parameter.size <= DefaultOutputBytes ? parameter.size
                                                                                       : DefaultOutputBytes;
        slot.buffer = start;
        slot.buffer.resize(std::max<qsizetype>(room, start.size()));
        // Only this many bytes are sent; the rest of the buffer is room for the answer and holds
        // nothing defined yet.
        slot.indicator = start.size();
        if (columnSize == 0)
            columnSize = SQLULEN(slot.buffer.size());
    } else {
        // Numbers too travel as text: a driver (MariaDB's) writes output
        // values as text whatever C type was bound.
        slot.cType = SQL_C_CHAR;
        // Checks numeric input here so that the error can name the value and the parameter.
        // Surrounding blanks are accepted, while "12a" throws. The parsed number is dropped, since
        // the text is what gets sent.
        if (hasInitial && (isIntegerType(sqlType) || isFloatType(sqlType))) {
            bool ok = false;
            initial.toString().trimmed().toDouble(&ok);
            if (!ok)
                throw conversionError(initial, parameter);
        }
        const QByteArray start = hasInitial ? initialText(initial).toUtf8() : QByteArray();
        // Allows four bytes a character, the most UTF-8 needs: size 100 gives 400 bytes, size 10
        // the minimum of 64, and sizes above 16384 or unreported ones the default of 65536.
        const SQLLEN room = parameter.size > 0 && parameter.size <= DefaultOutputBytes / 4
                                ? std::max<SQLLEN>(64, SQLLEN(parameter.size) * 4)
                                : DefaultOutputBytes;
        slot.buffer = start;
        // The extra byte is for the terminator, which the driver writes after character data.
        slot.buffer.resize(std::max<qsizetype>(room, start.size()) + 1);
        // resize() leaves the added bytes undefined, so the end is marked by hand: "42" gets its
        // zero at index 2 and an indicator of 2.
        slot.buffer[start.size()] = '\0';
        slot.indicator = start.size();
        if (columnSize == 0)
            columnSize = SQLULEN(slot.buffer.size() - 1);
    }
    // Replaces the 0 set above, which would mean an empty value. An input/output parameter without
    // a starting value thus goes in as NULL, and one the driver never writes to reads back as
    // null.
    if (!hasInitial)
        slot.indicator = SQL_NULL_DATA;
    // Kept for output(), which sees only text in the buffer and needs the SQL type to choose the
    // result's type.
    slot.sqlType = sqlType;

    m_statement.check(SQLBindParameter(m_statement.get(), number, ioType, slot.cType, sqlType, columnSize,
                                       SQLSMALLINT(parameter.decimalDigits), slot.buffer.data(), slot.buffer.size(),
                                       &slot.indicator),
                      "SQLBindParameter");
}

// Finds the slot by its parameter number and converts its buffer. A number that was never bound
// gives a null QVariant, just as NULL does.
QVariant OdbcParameters::output(SQLUSMALLINT number) const
{
    for (const auto &slot : m_slots) {
        if (slot->number != number)
            continue;
        if (slot->indicator == SQL_NULL_DATA)
            return QVariant();
        switch (slot->cType) {
        case SQL_C_BINARY: {
            // The indicator gives the full length even when the value was cut: 100000 bytes for a
            // buffer of 65536 return the first 65536. With SQL_NO_TOTAL the length is unknown and
            // the whole buffer is returned.
            const qsizetype n = slot->indicator == SQL_NO_TOTAL
                                    ? slot->buffer.size()
                                    : std::min<qsizetype>(slot->indicator, slot->buffer.size());
            return QVariant(slot->buffer.left(n));
        }
        default: {
            const qsizetype room = slot->buffer.size() - 1;
            // Same limit as for binary, less the terminator's byte: an indicator of 100 with a
            // buffer of 65 gives 64 bytes. When the length is unknown, the terminator marks the
            // end.
            const qsizetype n = slot->indicator == SQL_NO_TOTAL ? qsizetype(std::strlen(slot->buffer.constData()))
                                                                : std::min<qsizetype>(slot->indicator, room);
            const QString text = QString::fromUtf8(slot->buffer.constData(), n);
            bool ok = false;
            // Text that does not parse is returned as a QString instead of being lost: "12.0" for
            // an integer type comes back as text, so callers cannot count on a qint64.
            if (isIntegerType(slot->sqlType)) {
                const qint64 v = text.trimmed().toLongLong(&ok);
                if (ok)
                    return QVariant::fromValue(v);
            } else if (isFloatType(slot->sqlType)) {
                const double v = text.trimmed().toDouble(&ok);
                if (ok)
                    return QVariant(v);
            }
            return QVariant(text);
        }
        }
    }
    return QVariant();
}

}  // namespace tw::db

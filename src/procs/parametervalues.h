#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace tw::procs {

// The parameter types a typed value is sent as (lGetADTypeFromName), by
// their long-standing numbers.
namespace adtype {
inline constexpr int Empty = 0;
inline constexpr int SmallInt = 2;
inline constexpr int Integer = 3;
inline constexpr int Date = 7;
inline constexpr int TinyInt = 16;
inline constexpr int BigInt = 20;
inline constexpr int Guid = 72;
inline constexpr int VarChar = 200;
inline constexpr int VarBinary = 204;
}  // namespace adtype

// The parameter type for an SQL type name (compared upper-cased): BIT and
// TINYINT are TinyInt, NVARCHAR and TEXT VarChar, and so on; std::nullopt
// for a name outside the table.
std::optional<int> adTypeFromName(QStringView typeName);

// "Error, unknown type name in lGetADTypeFromName:" followed directly by the name.
QString unknownTypeMessage(const QString &typeName);

// What checking a value just typed into the execution window found.
struct ValueCheck {
    QStringList messages;   // to show, in order
    bool rejected = false;  // the cell is emptied
};

// gridParams_AfterEdit: checks a value against its row's Type and Length as
// the execution window shows them. An empty value always passes. Numbers
// and dates are read in `locale` (the user's), with the same parser that
// converts them for the call (see procedurecall.h).
ValueCheck checkParameterValue(const QString &type, const QString &length, const QString &value,
                               const QLocale &locale);

// The number a numeric value stands for in `locale`: signs, a decimal
// point, an exponent and the locale's group separators are allowed, spaces
// around it too. std::nullopt when the text is no number (nor "inf" or
// "nan"). The value check and the call both read numbers with it, so the
// number checked against a type's bounds is the number sent.
std::optional<double> numericValue(const QString &text, const QLocale &locale);

// The date and time a value stands for in `locale`: its short and long
// date-time, date and time formats, its dates followed by a 24-hour time
// (one- or two-digit days, months and hours; four- or two-digit years, 00-29
// meaning 2000-2029), then ISO 8601. The check and the call both use it.
// A time alone falls on 1 January 1900, as SQL Server reads one. The result
// is the wall-clock value as typed, in UTC so that no daylight-saving gap of
// the user's zone moves it. std::nullopt when the text is neither.
std::optional<QDateTime> dateTimeValue(const QString &text, const QLocale &locale);

}  // namespace tw::procs

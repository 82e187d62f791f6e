#include "procs/parametervalues.h"

#include "platform/error.h"
#include "platform/errormessage.h"
#include "platform/usertext.h"

#include <cmath>
#include <limits>

namespace tw::procs {

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("tw::procs::ParameterValues", source);
}

// The Length column as a signed 16-bit number, rounded half to even as the
// grid's numbers always were.
int maximumLength(const QString &length, const QLocale &locale)
{
    const std::optional<double> number = numericValue(length, locale);
    if (!number)
        throw Error(13, QCoreApplication::translate("tw::Error", "Type mismatch"));
    const double rounded = std::nearbyint(*number);
    if (!(rounded >= std::numeric_limits<qint16>::min() && rounded <= std::numeric_limits<qint16>::max()))
        throw Error(6, QCoreApplication::translate("tw::Error", "Overflow"));
    return int(rounded);
}

// Some locales put a narrow or non-breaking space before AM/PM; users type
// a plain one.
QString plainSpaces(QString text)
{
    return text.replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' ');
}

// `format` with its two-letter day, month and hour fields made one-letter
// ones, which read one or two digits, its two-digit year either widened to
// four digits or left as it is, and without the time zone, which nobody
// types (the value is a wall-clock time anyway). Quoted literal text stays
// untouched.
QString relaxedFormat(const QString &format, bool fourDigitYears)
{
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            const qsizetype close = format.indexOf(u'\'', i + 1);
            const qsizetype stop = close < 0 ? format.size() : close + 1;
            out += format.mid(i, stop - i);
            i = stop;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        if (c == u't') {
            while (out.endsWith(u' '))
                out.chop(1);
        } else if (run == 2 && (c == u'd' || c == u'M' || c == u'H' || c == u'h'))
            out += c;
        else if (run == 2 && c == u'y' && fourDigitYears)
            out += QStringLiteral("yyyy");
        else
            out += format.mid(i, run);
        i += run;
    }
    return out;
}

bool hasTwoDigitYear(const QString &format)
{
    return format.contains(QStringLiteral("yy")) && !format.contains(QStringLiteral("yyy"));
}

// The locale's own formats, and each of its dates followed by any of its
// times or by a 24-hour clock.
QStringList localeFormats(const QLocale &locale)
{
    const QStringList dates{locale.dateFormat(QLocale::ShortFormat), locale.dateFormat(QLocale::LongFormat)};
    const QStringList times{locale.timeFormat(QLocale::ShortFormat), locale.timeFormat(QLocale::LongFormat),
                            QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")};
    QStringList formats{locale.dateTimeFormat(QLocale::ShortFormat), locale.dateTimeFormat(QLocale::LongFormat)};
    for (const QString &date : dates)
        for (const QString &time : times)
            formats << date + u' ' + time;
    formats << dates << times;

    QStringList out;
    for (const QString &format : formats) {
        const QString plain = plainSpaces(format);
        out << relaxedFormat(plain, true);
        if (hasTwoDigitYear(plain))
            out << relaxedFormat(plain, false);
    }
    out.removeDuplicates();
    return out;
}

QDateTime wallClock(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC);
}

}  // namespace

std::optional<int> adTypeFromName(QStringView typeName)
{
    struct Entry {
        QStringView name;
        int type;
    };
    // BIT goes as a TinyInt and NVARCHAR as a VarChar: the types these
    // procedures have always been called with.
    static constexpr Entry table[] = {
        {u"BIT", adtype::TinyInt},          {u"NVARCHAR", adtype::VarChar}, {u"INT", adtype::Integer},
        {u"UNIQUEIDENTIFIER", adtype::Guid}, {u"DATETIME", adtype::Date},     {u"BIGINT", adtype::BigInt},
        {u"SMALLINT", adtype::SmallInt},     {u"TINYINT", adtype::TinyInt},   {u"VARBINARY", adtype::VarBinary},
        {u"TEXT", adtype::VarChar},
    };
    const QString upper = typeName.toString().toUpper();
    for (const Entry &entry : table)
        if (entry.name == upper)
            return entry.type;
    return std::nullopt;
}

QString unknownTypeMessage(const QString &typeName)
{
    return text("Error, unknown type name in lGetADTypeFromName:%1").arg(typeName);
}

std::optional<double> numericValue(const QString &text, const QLocale &locale)
{
    bool ok = false;
    const double number = locale.toDouble(text.trimmed(), &ok);
    // The locale reads "inf" and "nan" too, which are no numbers to a user.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<QDateTime> dateTimeValue(const QString &text, const QLocale &locale)
{
    const QString typed = plainSpaces(text.trimmed());
    if (typed.isEmpty())
        return std::nullopt;
    for (const QString &format : localeFormats(locale)) {
        // Fields a format lacks come out as 1 January 1900 and midnight.
        QDateTime parsed = locale.toDateTime(typed, format);
        if (!parsed.isValid())
            continue;
        QDate date = parsed.date();
        if (hasTwoDigitYear(format) && date.year() < 1930)  // read as 1900-1999
            date = date.addYears(100);
        return wallClock(date, parsed.time());
    }
    if (const QDateTime iso = QDateTime::fromString(typed, Qt::ISODateWithMs); iso.isValid())
        return wallClock(iso.date(), iso.time());
    if (const QTime iso = QTime::fromString(typed, Qt::ISODateWithMs); iso.isValid())
        return wallClock(QDate(1900, 1, 1), iso);
    return std::nullopt;
}

ValueCheck checkParameterValue(const QString &type, const QString &length, const QString &value,
                               const QLocale &locale)
{
    ValueCheck check;
    // A Length that cannot be read is told, and leaves no room at all.
    int maxLength = 0;
    try {
        maxLength = maximumLength(length, locale);
    } catch (const Error &e) {
        check.messages << windowErrorText(e, u"gridParams_AfterEdit", u"frmStoredProcExecute");
    }
    if (value.isEmpty())
        return check;

    // The bounds are compared with the very number the call will send
    // (numericValue() serves both), so a value that passes here cannot
    // reach the server as something else.
    const auto numberWithin = [&](double low, double high) {
        const std::optional<double> number = numericValue(value, locale);
        return number && *number >= low && *number <= high;
    };
    constexpr double unbounded = std::numeric_limits<double>::infinity();

    const QString upper = type.toUpper();
    bool accepted = true;
    QString message;
    if (upper == u"BIT") {
        accepted = value == u"1" || value == u"0";
        message = text("Value is a Bit - it can be only 0 or 1");
    } else if (upper == u"INT") {
        accepted = numberWithin(-2147483648.0, 2147483647.0);
        message = text("Value must be a number between -2,147,483,648 and 2,147,483,647");
    } else if (upper == u"UNIQUEIDENTIFIER" || upper == u"VARBINARY") {
        accepted = true;
    } else if (upper == u"NVARCHAR" || upper == u"TEXT") {
        accepted = value.size() <= maxLength;
        message = text("String exceeds max length for this field");
    } else if (upper == u"DATETIME") {
        accepted = dateTimeValue(value, locale).has_value();
        message = text("invalid date/time format");
    } else if (upper == u"BIGINT") {
        accepted = numberWithin(-unbounded, unbounded);
        message = text("Value must be a number");
    } else if (upper == u"SMALLINT") {
        accepted = numberWithin(-32768.0, 32767.0);
        message = text("Value must be a number between -32768 and 32767 ");
    } else if (upper == u"TINYINT") {
        accepted = numberWithin(0.0, 255.0);
        message = text("Value must be a number between 0 and 255");
    } else {
        accepted = false;
        message = text("Unrecognized type: %1").arg(type);
    }
    if (!accepted) {
        check.messages << message;
        check.rejected = true;
    }
    return check;
}

}  // namespace tw::procs

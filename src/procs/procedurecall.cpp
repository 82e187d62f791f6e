#include "procs/procedurecall.h"

#include "platform/db/connection.h"
#include "platform/error.h"
#include "platform/ui/dialogs.h"
#include "platform/usertext.h"
#include "procs/parametervalues.h"

#include <QByteArray>
#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace tw::procs {

namespace {

// The number and words support engineers know for a value that does not
// fit its parameter's type.
Error wrongTypeError()
{
    return Error(3421, QCoreApplication::translate("tw::procs::ProcedureCall",
                                                   "Application uses a value of the wrong type for the current "
                                                   "operation."));
}

// A whole number exactly as typed where it is one, so that large BIGINT
// values keep every digit; otherwise the number numericValue() reads (the
// one the value check compared with its bounds), rounded half to even. The
// two agree on every value within the bounds of INT, SMALLINT and TINYINT.
qint64 integerValue(const QString &value, const QLocale &locale)
{
    bool exact = false;
    const qint64 whole = locale.toLongLong(value.trimmed(), &exact);
    if (exact)
        return whole;
    const std::optional<double> number = numericValue(value, locale);
    if (!number)
        throw wrongTypeError();
    const double rounded = std::nearbyint(*number);
    // 2^63 is exact in a double; every value below it converts.
    constexpr double limit = 9223372036854775808.0;
    if (!(rounded >= -limit && rounded < limit))
        throw wrongTypeError();
    return qint64(rounded);
}

// "0x" and hex digits (an odd count reads as if a 0 led, as SQL Server
// reads such literals); any other text goes as its UTF-8 bytes.
QByteArray binaryValue(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.startsWith(u"0x", Qt::CaseInsensitive)) {
        QString digits = trimmed.mid(2);
        const auto isHex = [](QChar c) {
            const QChar lower = c.toLower();
            return (c >= u'0' && c <= u'9') || (lower >= u'a' && lower <= u'f');
        };
        if (std::all_of(digits.cbegin(), digits.cend(), isHex)) {
            if (digits.size() % 2 != 0)
                digits.prepend(u'0');
            return QByteArray::fromHex(digits.toLatin1());
        }
    }
    return value.toUtf8();
}

QVariant typedValue(int type, const QString &value, const QLocale &locale)
{
    switch (type) {
    case adtype::SmallInt:
    case adtype::Integer:
    case adtype::TinyInt:
    case adtype::BigInt:
        return QVariant::fromValue(integerValue(value, locale));
    case adtype::Date: {
        const std::optional<QDateTime> dateTime = dateTimeValue(value, locale);
        if (!dateTime)
            throw wrongTypeError();
        return *dateTime;
    }
    case adtype::VarBinary:
        return binaryValue(value);
    default:  // Guid and VarChar
        return value;
    }
}

QString withoutAt(const QString &name)
{
    return name.startsWith(u'@') ? name.mid(1) : name;
}

}  // namespace

QList<Argument> prepareArguments(const QList<TypedValue> &rows, const QLocale &locale, Dialogs &dialogs)
{
    QList<Argument> arguments;
    for (const TypedValue &row : rows) {
        if (row.value.trimmed().isEmpty())
            continue;
        const std::optional<int> type = adTypeFromName(row.type);
        if (!type) {
            dialogs.warning(unknownTypeMessage(row.type), QString());
            arguments.append({row.name, row.value});
            continue;
        }
        arguments.append({row.name, typedValue(*type, row.value, locale)});
    }
    return arguments;
}

CallOutcome callProcedure(db::Connection &connection, const QString &procedure, const QList<Argument> &arguments,
                          bool keepFirstRows)
{
    using Direction = db::ProcedureParameter::Direction;
    const std::vector<db::ProcedureParameter> parameters = connection.procedureParameters(procedure);

    QVariantList values(qsizetype(parameters.size()));  // NULL where no argument
    for (const Argument &argument : arguments) {
        const QString wanted = withoutAt(argument.name);
        const auto found = std::find_if(parameters.begin(), parameters.end(), [&](const db::ProcedureParameter &p) {
            return p.direction != Direction::ReturnValue
                   && withoutAt(p.name).compare(wanted, Qt::CaseInsensitive) == 0;
        });
        if (found == parameters.end())
            throw db::itemNotFoundError();
        values[found - parameters.begin()] = argument.value;
    }

    db::ProcedureResult result = connection.callProcedure(procedure, values, keepFirstRows);
    CallOutcome outcome;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const db::ProcedureParameter &p = parameters[i];
        const QVariant value = result.outputs.value(qsizetype(i));
        if (p.direction == Direction::ReturnValue)
            outcome.returnValue = value;
        else if (p.direction != Direction::In)
            outcome.outputs.append({p.name.startsWith(u'@') ? p.name : u'@' + p.name, value});
    }
    outcome.firstRows = std::move(result.firstRows);
    return outcome;
}

}  // namespace tw::procs

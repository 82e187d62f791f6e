// tramwick-cli procs, proc-params, proc-source and exec-proc: the stored
// procedure browser and its execution window for a terminal. Unlike the
// window, exec-proc prints what the call returns, which is what support
// engineers want from a shell.
#include "cliarguments.h"
#include "clicommands.h"
#include "clisession.h"
#include "platform/db/connection.h"
#include "platform/db/cursor.h"
#include "platform/db/queryrunner.h"
#include "platform/db/rowstore.h"
#include "platform/usertext.h"
#include "procs/parameterlisting.h"
#include "procs/parametervalues.h"
#include "procs/procedurecall.h"
#include "procs/procedurecatalogue.h"
#include "stderrdialogs.h"
#include "tabfields.h"

#include <QLocale>
#include <optional>
#include <vector>

namespace tw::cli {

namespace {

// The product's procedures as the browser reads them when it opens, or
// nullopt once standard error says why.
std::optional<std::vector<procs::StoredProcedure>> readProcedures(CliSession &session)
{
    std::vector<procs::StoredProcedure> procedures;
    std::optional<Error> failure;
    session.runner().run(
        session.context().connectionString,
        [&](db::Connection &connection, const db::RecordSet::Progress &progress) {
            procedures = procs::readProductProcedures(connection, progress);
        },
        [&](std::optional<Error> error, bool) { failure = std::move(error); });
    if (failure) {
        //: %1 is why the database's catalogue could not be read.
        printError(QCoreApplication::translate("tw::cli::ProcCommands", "the stored procedures could not be read: %1")
                       .arg(errorText(*failure)));
        return std::nullopt;
    }
    return procedures;
}

// The procedure a typed name stands for (exact, else without regard to
// case), or nullopt once standard error says why.
std::optional<procs::StoredProcedure> readProcedure(CliSession &session, const QString &typed)
{
    std::optional<std::vector<procs::StoredProcedure>> procedures = readProcedures(session);
    if (!procedures)
        return std::nullopt;
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (procs::StoredProcedure &procedure : *procedures)
            if (procedure.name.compare(typed, cs) == 0)
                return std::move(procedure);
    printError(QCoreApplication::translate("tw::cli::ProcCommands",
                                           "'%1' is not among the stored procedures (see 'tramwick-cli procs')")
                   .arg(typed));
    return std::nullopt;
}

// One row of the browser's parameter grid, its hidden column left out.
struct GridParameter {
    QString name;
    QString type;
    QString length;
    QString output;  // "1" for an output parameter

    bool isOutput() const { return output == u"1"; }
};

// The grid's rows as it shows them: built through the same record set, so
// the values are trimmed the way the grid's are.
QList<GridParameter> gridParameters(const procs::ParameterListing &listing)
{
    QList<GridParameter> out;
    const std::shared_ptr<const db::RowStore> store = procs::parameterRecordSet(listing);
    if (!store)
        return out;
    // A listing that failed part-way has fewer columns; the rest read empty.
    const int columns = int(store->columnNames().size());
    for (qsizetype row = 0; row < store->rowCount(); ++row) {
        auto cell = [&](int gridColumn) {
            return gridColumn - 1 < columns ? store->text(row, gridColumn - 1) : QString();
        };
        out << GridParameter{cell(procs::paramcol::Name), cell(procs::paramcol::Type), cell(procs::paramcol::Length),
                             cell(procs::paramcol::Output)};
    }
    return out;
}

// The parameter a typed name stands for ("@" optional; exact, else without
// regard to case), or -1.
qsizetype parameterRow(const QList<GridParameter> &parameters, QString name)
{
    if (!name.startsWith(u'@'))
        name.prepend(u'@');
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (qsizetype row = 0; row < parameters.size(); ++row)
            if (parameters[row].name.compare(name, cs) == 0)
                return row;
    return -1;
}

// A returned value as one field: NULL as empty text, binary as the grid
// shows it.
QString valueText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        QByteArray buffer;
        return QString::fromLatin1(db::binaryCellText(value.toByteArray(), buffer));
    }
    case QMetaType::QDateTime: return value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs);
    case QMetaType::Bool: return value.toBool() ? u"1"_qs : u"0"_qs;
    default: return value.toString();
    }
}

// The values typed on the command line, by grid row, after the execution
// window's checks; nullopt once standard error says why nothing runs.
std::optional<QList<procs::TypedValue>> typedValues(const procs::StoredProcedure &procedure,
                                                    const QStringList &words)
{
    const QList<GridParameter> parameters = gridParameters(procedure.parameters);
    QList<std::optional<QString>> values(parameters.size());
    for (const QString &word : words) {
        const qsizetype equals = word.indexOf(u'=');
        if (equals < 1) {
            printError(QCoreApplication::translate("tw::cli::ProcCommands", "'%1' is no @param=value").arg(word));
            return std::nullopt;
        }
        const QString name = word.left(equals);
        const qsizetype row = parameterRow(parameters, name);
        if (row < 0) {
            //: %1 is the procedure, %2 the parameter as typed.
            printError(QCoreApplication::translate("tw::cli::ProcCommands",
                                                   "%1 has no parameter %2 (see 'tramwick-cli proc-params %1')")
                           .arg(procedure.name, name));
            return std::nullopt;
        }
        const GridParameter &parameter = parameters[row];
        if (parameter.isOutput()) {
            //: %1 is the parameter, %2 the procedure.
            printError(QCoreApplication::translate("tw::cli::ProcCommands",
                                                   "%1 is an output parameter of %2: it takes no value")
                           .arg(parameter.name, procedure.name));
            return std::nullopt;
        }
        if (values[row]) {
            printError(QCoreApplication::translate("tw::cli::ProcCommands", "%1 is given more than once")
                           .arg(parameter.name));
            return std::nullopt;
        }
        values[row] = word.mid(equals + 1);
    }

    // Every value is checked, so that one run tells every value refused.
    QList<procs::TypedValue> typed;
    bool rejected = false;
    for (qsizetype row = 0; row < parameters.size(); ++row) {
        if (!values[row])
            continue;
        const GridParameter &parameter = parameters[row];
        const procs::ValueCheck check =
            procs::checkParameterValue(parameter.type, parameter.length, *values[row], QLocale::system());
        for (const QString &message : check.messages)
            //: %1 is the parameter, %2 the execution window's message about its value.
            printError(QCoreApplication::translate("tw::cli::ProcCommands", "%1: %2").arg(parameter.name, message));
        rejected = rejected || check.rejected;
        typed << procs::TypedValue{parameter.name, parameter.type, *values[row]};
    }
    if (rejected) {
        printError(QCoreApplication::translate("tw::cli::ProcCommands", "%1 was not run").arg(procedure.name));
        return std::nullopt;
    }
    return typed;
}

}  // namespace

int runProcs(CliSession &session)
{
    const std::optional<std::vector<procs::StoredProcedure>> procedures = readProcedures(session);
    if (!procedures)
        return ExitFailure;
    QString out;
    for (const procs::StoredProcedure &procedure : *procedures)
        out += tabLine({procedure.name});
    printOut(out);
    return ExitOk;
}

int runProcParams(CliSession &session, const CliArguments &arguments)
{
    const std::optional<procs::StoredProcedure> procedure = readProcedure(session, arguments.operands[0]);
    if (!procedure)
        return ExitFailure;
    QString out = tabLine({u"Name"_qs, u"Type"_qs, u"Length"_qs, u"Output"_qs});
    for (const GridParameter &parameter : gridParameters(procedure->parameters))
        out += tabLine({parameter.name, parameter.type, parameter.length, parameter.output});
    printOut(out);
    return ExitOk;
}

int runProcSource(CliSession &session, const CliArguments &arguments)
{
    const std::optional<procs::StoredProcedure> procedure = readProcedure(session, arguments.operands[0]);
    if (!procedure)
        return ExitFailure;
    // As the server keeps it; only a missing last line end is added, for the shell's prompt.
    printOut(procedure->source.endsWith(u'\n') ? procedure->source : procedure->source + u'\n');
    return ExitOk;
}

int runExecProc(CliSession &session, const CliArguments &arguments)
{
    const std::optional<procs::StoredProcedure> procedure = readProcedure(session, arguments.operands[0]);
    if (!procedure)
        return ExitFailure;
    const std::optional<QList<procs::TypedValue>> typed = typedValues(*procedure, arguments.operands.mid(1));
    if (!typed)
        return ExitFailure;

    // As the window runs it: on a connection of its own, so nothing the
    // procedure leaves on its session outlives the call.
    std::optional<procs::CallOutcome> outcome;
    std::optional<Error> failure;
    try {
        const QList<procs::Argument> values = procs::prepareArguments(*typed, QLocale::system(), session.dialogs());
        session.runner().run(
            session.context().connectionString,
            [&](db::Connection &connection, const db::RecordSet::Progress &) {
                outcome = procs::callProcedure(connection, procedure->name, values, /*keepFirstRows*/ true);
            },
            [&](std::optional<Error> error, bool) { failure = std::move(error); }, db::QueryRunner::Connect::Fresh);
    } catch (const Error &error) {
        failure = error;
    }
    if (failure || !outcome) {
        //: %1 is the procedure, %2 why the call failed.
        printError(QCoreApplication::translate("tw::cli::ProcCommands", "calling %1 failed: %2")
                       .arg(procedure->name, errorText(failure.value_or(db::cancelledError()))));
        return ExitFailure;
    }

    QString out;
    for (const auto &[name, value] : outcome->outputs)
        out += tabLine({name, valueText(value)});
    if (outcome->returnValue)
        out += tabLine({u"@RETURN_VALUE"_qs, valueText(*outcome->returnValue)});
    printOut(out);
    if (outcome->firstRows)
        printRows(outcome->firstRows);
    return ExitOk;
}

}  // namespace tw::cli

// tramwick-cli query: the query builder's Execute for a terminal.
#include "cliarguments.h"
#include "clicommands.h"
#include "clisession.h"
#include "platform/ui/dialogs.h"
#include "query/queryexecution.h"
#include "query/queryhistory.h"
#include "stderrdialogs.h"
#include "tabfields.h"

#include <QFile>
#include <cstdio>

namespace tw::cli {

namespace {

// The whole of standard input as the editor would hold it.
QString readStandardInput()
{
    // QFile does not own a handle opened this way, so stdin stays open when this object goes.
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(in.readAll());
}

}  // namespace

int runQuery(CliSession &session, const CliArguments &arguments)
{
    // Only a lone "-" means standard input. The first operand is read unchecked, so the caller
    // must have made sure there is one.
    const QString sql = arguments.operands[0] == u"-" ? readStandardInput() : arguments.operands[0];
    // Failure until the callback says otherwise: the refused, failed and cancelled kinds leave it
    // alone. The callback writes to this local, so it must run before executeQuery returns.
    int status = ExitFailure;
    executeQuery(session.runner(), session.context().connectionString, sql, [&](QueryExecutionOutcome outcome) {
        switch (outcome.kind) {
        case QueryExecutionOutcome::Kind::Rows:
            printRows(outcome.rows);
            status = ExitOk;
            break;
        case QueryExecutionOutcome::Kind::RecordsAffected:
            printOut(outcome.message + u'\n');
            status = ExitOk;
            break;
        case QueryExecutionOutcome::Kind::Refused:
        case QueryExecutionOutcome::Kind::Failed:
        case QueryExecutionOutcome::Kind::Cancelled:
            session.dialogs().message(outcome.message, QString());
            break;
        }
        // Saves the text that ran, so a query piped in is kept as its SQL and not as "-".
        if (outcome.ranWithoutError() && !arguments.noHistory)
            QueryHistory(session.registry()).save(sql);
    });
    return status;
}

}  // namespace tw::cli

// tramwick-cli query: the query builder's Execute for a terminal.
#include "browser/rowstorecells.h"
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
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(in.readAll());
}

void printRows(const std::shared_ptr<const db::RowStore> &rows)
{
    const RowStoreCells grid(rows);
    QStringList fields;
    for (int col = 1; col < grid.cols(); ++col)
        fields << grid.textMatrix(0, col);
    QString out = tabLine(fields);
    for (int row = 1; row < grid.rows(); ++row) {
        fields.clear();
        for (int col = 1; col < grid.cols(); ++col)
            fields << grid.textMatrix(row, col);
        out += tabLine(fields);
        // Written in pieces, so a big result does not wait for its last row.
        if (out.size() > (1 << 20)) {
            printOut(out);
            out.clear();
        }
    }
    printOut(out);
}

}  // namespace

int runQuery(CliSession &session, const CliArguments &arguments)
{
    const QString sql = arguments.operands[0] == u"-" ? readStandardInput() : arguments.operands[0];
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
        if (outcome.ranWithoutError() && !arguments.noHistory)
            QueryHistory(session.registry()).save(sql);
    });
    return status;
}

}  // namespace tw::cli

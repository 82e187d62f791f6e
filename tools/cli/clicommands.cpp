#include "clicommands.h"

#include "browser/cellmatcher.h"
#include "browser/crosstablesearch.h"
#include "browser/csvexport.h"
#include "browser/csvrowsink.h"
#include "browser/searchrowsink.h"
#include "cliarguments.h"
#include "clisession.h"
#include "objects/findobjectid.h"
#include "objects/referencecell.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/ui/dialogs.h"
#include "platform/usertext.h"
#include "stderrdialogs.h"
#include "tabfields.h"

#include <QSet>
#include <cstdio>

namespace tw::cli {

namespace {

// The search prints its matches in batches of about this many characters:
// few writes, and a match reaches the terminal soon after it is found.
constexpr qsizetype SearchOutputBatch = 1 << 16;

// The listed spelling of a typed table name, or a message and nullopt.
std::optional<QString> requireListed(CliSession &session, const QString &typed)
{
    const std::optional<QString> name = session.listedName(typed);
    if (!name)
        printError(session.context().useTables
                       ? QCoreApplication::translate("tw::cli::CliCommands",
                                                     "'%1' is not in the table list (see 'tramwick-cli tables')")
                             .arg(typed)
                       : QCoreApplication::translate("tw::cli::CliCommands",
                                                     "'%1' is not in the view list (see 'tramwick-cli tables')")
                             .arg(typed));
    return name;
}

// The identifier as the matching row stores it, which may differ from the
// typed one in case; the typed one when it cannot be read. The row is found
// by the finder's own rule.
QString storedIdentifier(CliSession &session, const ObjectIdMatch &match)
{
    try {
        const db::DbKind kind = session.client().connect(session.context().connectionString)->kind();
        const QString column = db::quoteIdentifier(kind, match.column);
        db::RecordSet rows;
        rows.open(session.client(),
                  u"SELECT " + column + u" FROM " + db::quoteIdentifier(kind, match.table) + u" WHERE "
                      + db::equalsParameterIgnoringCase(kind, column),
                  session.context().connectionString, {match.value});
        if (rows.recordCount() == 1) {
            rows.moveFirst();
            if (const std::optional<QString> value = rows.value(rows.fieldNames().value(0)))
                return *value;
        }
    } catch (const Error &) {
    }
    return match.value;
}

// Tables the search could not read, told on standard error: the database's
// own message the first time a cause shows, and a stop once the database can
// no longer be reached, rather than the same failure for every table after.
class SearchFailures {
public:
    explicit SearchFailures(CliSession &session) : m_session(session) {}

    // false when the search has to stop. `rowsRead` rows were searched
    // before the read failed; their matches have been told.
    bool report(const QString &table, qint64 rowsRead, const Error &error)
    {
        const QString cause = errorText(error);
        const bool known = m_causes.contains(cause);
        m_causes << cause;
        // A cause already told is not repeated.
        if (rowsRead == 0)
            printError(known ? QCoreApplication::translate("tw::cli::CliCommands",
                                                           "the rows of %1 could not be read (the same cause as "
                                                           "before); the search passed over them")
                                   .arg(table)
                             //: %1 is the table's name, %2 why its rows could not be read.
                             : QCoreApplication::translate("tw::cli::CliCommands",
                                                           "the rows of %1 could not be read: %2; "
                                                           "the search passed over them")
                                   .arg(table, cause));
        else
            printError(known ? QCoreApplication::translate("tw::cli::CliCommands",
                                                           "the rows of %1 after row %2 could not be read (the "
                                                           "same cause as before); the search passed over them")
                                   .arg(table, QString::number(rowsRead))
                             //: %1 is the table's name, %2 the last row searched, %3 why the rest could not be read.
                             : QCoreApplication::translate("tw::cli::CliCommands",
                                                           "the rows of %1 after row %2 could not be read: %3; "
                                                           "the search passed over them")
                                   .arg(table, QString::number(rowsRead), cause));
        // The failed read has dropped its connection; a new one tells a bad
        // table from a lost server.
        try {
            m_session.client().connect(m_session.context().connectionString);
        } catch (const Error &lost) {
            const QString lostCause = errorText(lost);
            printError(m_causes.contains(lostCause)
                           ? QCoreApplication::translate("tw::cli::CliCommands",
                                                         "the database can no longer be reached; the search stopped")
                           //: %1 is why the database cannot be reached.
                           : QCoreApplication::translate("tw::cli::CliCommands",
                                                         "the database can no longer be reached: %1; "
                                                         "the search stopped")
                                 .arg(lostCause));
            return false;
        }
        return true;
    }

    bool any() const { return !m_causes.isEmpty(); }

private:
    CliSession &m_session;
    QSet<QString> m_causes;
};

}  // namespace

int runTables(CliSession &session)
{
    QString out;
    for (const QString &name : session.tableNames())
        out += tabLine({name});
    printOut(out);
    return ExitOk;
}

int runExport(CliSession &session, const CliArguments &arguments)
{
    const std::optional<QString> table = requireListed(session, arguments.operands[0]);
    if (!table)
        return ExitFailure;
    const QString &fileName = arguments.operands[1];
    // Rows go to the file as they are read; the file appears only when all did.
    std::optional<TableLoad> load;
    try {
        const bool written = csv::saveFile(fileName, [&](QIODevice &device) {
            CsvRowSink sink(device);
            load = session.streamTable(*table, sink);
            if (load->error)
                return false;
            sink.finish();
            return true;
        });
        if (!written) {
            //: %1 is the table's name, %2 why its rows could not be read.
            printError(QCoreApplication::translate("tw::cli::CliCommands",
                                                   "the rows of %1 could not be read: %2; nothing was written")
                           .arg(*table, errorText(*load->error)));
            return ExitFailure;
        }
    } catch (const Error &error) {
        //: %1 is the error, %2 the file's path.
        printError(QCoreApplication::translate("tw::cli::CliCommands", "%1 writing %2").arg(errorText(error), fileName));
        return ExitFailure;
    }
    return ExitOk;
}

int runDescribe(CliSession &session, const CliArguments &arguments)
{
    const QString &column = arguments.operands[0];
    const QString &value = arguments.operands[1];
    // The grid the pointer would be over: the row-header column, the
    // identifier column and, when given, its type column.
    QStringList headers{QString(), column};
    QStringList row{QString(), value};
    const ReferenceCell plain = readReferenceCell(headers, row, 1, arguments.tableName);
    if (!plain.isIdentifierColumn) {
        printError(QCoreApplication::translate("tw::cli::CliCommands",
                                               "'%1' is no object ID column: its name must end in ObjectID")
                       .arg(column));
        return ExitFailure;
    }
    if (arguments.typeText) {
        try {
            typeCodeFromText(*arguments.typeText);
        } catch (const Error &error) {
            //: %1 is the value given to --type, %2 why it is not a type.
            printError(QCoreApplication::translate("tw::cli::CliCommands", "--type %1: %2")
                           .arg(*arguments.typeText, errorText(error)));
            return ExitFailure;
        }
        headers << plain.typeColumn;
        row << *arguments.typeText;
    }
    ReferenceCell cell = readReferenceCell(headers, row, 1, arguments.tableName);
    // Without --table no table is shown, so no column is the table's own
    // identifier (an empty name would otherwise equal the kind of "ObjectID").
    if (arguments.tableName.isEmpty())
        cell.lookup = true;
    JumpTarget jumpTarget;
    const QString description = session.objectLookup().describeCell(cell, jumpTarget);
    if (description.isEmpty())
        return ExitNotFound;
    printOut(QString(description).replace(u"\r\n"_qs, u"\n"_qs) + u'\n');
    return ExitOk;
}

int runFindId(CliSession &session, const CliArguments &arguments)
{
    const QString &objectId = arguments.operands[0];
    if (!isObjectIdForm(objectId)) {
        session.dialogs().message(translated(InvalidObjectIdMessage), QString());
        return ExitFailure;
    }
    ObjectIdFinder finder(session.context(), session.client(), session.dialogs());
    const std::optional<ObjectIdMatch> match = finder.searchTables(session.tableList(), objectId);
    if (!match) {
        printOut(QString::fromUtf8(NoObjectIdMatchMessage.source) + u'\n');
        return ExitNotFound;
    }
    printOut(tabLine({match->table, match->column, storedIdentifier(session, *match)}));
    return ExitOk;
}

int runSearch(CliSession &session, const CliArguments &arguments)
{
    const QString &text = arguments.operands[0];
    if (text.isEmpty()) {
        session.dialogs().message(translated(MustSelectSearchStringMessage), QString());
        return ExitFailure;
    }
    // The window's order: tables down the list, each table's rows read as
    // the window's search reads its grid, and each match told as it is found.
    CellMatcher matcher(text, arguments.exact);
    qint64 matches = 0;
    SearchFailures failures(session);
    QString out;
    for (const QString &table : session.tableNames()) {
        SearchRowSink sink(matcher, [&](qint64 row, const QString &column, QByteArrayView cell) {
            ++matches;
            out += tabLine({table, QString::number(row), column, QString::fromUtf8(cell)});
            if (out.size() >= SearchOutputBatch) {
                printOut(out);
                out.clear();
            }
        });
        const TableLoad load = session.streamTable(table, sink);
        printOut(out);
        out.clear();
        std::fflush(stdout);
        if (load.error && !failures.report(table, sink.rowsRead(), *load.error))
            return ExitFailure;
    }
    if (failures.any())
        return ExitFailure;
    if (matches == 0) {
        session.dialogs().message(translated(NoMatchesMessage), QString());
        return ExitNotFound;
    }
    return ExitOk;
}

}  // namespace tw::cli

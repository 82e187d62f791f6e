// tramwick-cli: the window's table list, exports, descriptions, ID finder,
// search, query and stored procedures for a terminal, on the same core and
// the same start-up rules.
#include "cliarguments.h"
#include "clicommands.h"
#include "clisession.h"
#include "platform/connectionresolver.h"
#include "platform/system/programfiles.h"
#include "platform/system/workstationinfo.h"
#include "stderrdialogs.h"
#include "support/version.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

using namespace tw::cli;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    CliArguments arguments;
    // A usage error ends here, before a session is built or the environment is changed.
    try {
        arguments = parseCliArguments(args);
    } catch (const UsageError &error) {
        printError(error.message);
        return ExitFailure;
    }
    // Help and version are answered before the session exists, so they need neither a registry nor
    // a database.
    if (arguments.help) {
        std::fputs(helpText().toUtf8().constData(), stdout);
        return ExitOk;
    }
    if (arguments.version) {
        std::printf("tramwick-cli %s\n", tw::version::Text);
        return ExitOk;
    }
    // A missing folder is the session's first refusal, in the window's words.
    if (!arguments.sampleFolder.isEmpty()) {
        // A TRAMWICK_REGISTRY that is already set wins over the sample folder; one that is set but
        // empty counts as unset. The variable has to be in place before the session below is
        // constructed.
        if (qEnvironmentVariableIsEmpty("TRAMWICK_REGISTRY"))
            qputenv("TRAMWICK_REGISTRY",
                    QDir(arguments.sampleFolder).filePath(QStringLiteral("registry.db")).toLocal8Bit());
    }

    // The session keeps references to both arguments and dialogs, so both are declared ahead of it
    // and outlive it.
    StderrDialogs dialogs;
    const tw::WorkStationInfo workstation;
    CliSession session(arguments, dialogs, tw::programFilesFolder(), workstation.computerName());
    // The registry explorer reads the local registry alone, whatever the database.
    if (arguments.command == Command::Registry)
        return runRegistry(session, arguments);
    // Domains and servers take no session at all, so they run without start and need no
    // connection.
    if (arguments.command == Command::Domains)
        return runDomains(arguments);
    if (arguments.command == Command::Servers)
        return runServers(arguments);
    // start has already written its reason to standard error, so only the status is left to give.
    if (!session.start())
        return ExitFailure;
    // There is no default label, so a compiler that checks enum switches can warn when a new
    // Command has no case here.
    switch (arguments.command) {
    case Command::Tables: return runTables(session);
    case Command::Export: return runExport(session, arguments);
    case Command::Describe: return runDescribe(session, arguments);
    case Command::FindId: return runFindId(session, arguments);
    case Command::Search: return runSearch(session, arguments);
    case Command::Query: return runQuery(session, arguments);
    case Command::Procs: return runProcs(session);
    case Command::ProcParams: return runProcParams(session, arguments);
    case Command::ProcSource: return runProcSource(session, arguments);
    case Command::ExecProc: return runExecProc(session, arguments);
    case Command::Registry: return runRegistry(session, arguments);
    case Command::Config: return runConfig(session, arguments);
    case Command::Domains: return runDomains(arguments);
    case Command::Servers: return runServers(arguments);
    }
    // Reached only when the command holds a value that matches none of the cases.
    return ExitFailure;
}

#pragma once

namespace tw::cli {

class CliSession;
struct CliArguments;

// The subcommands, each returning the process's exit status (cliarguments.h).
int runTables(CliSession &session);
int runExport(CliSession &session, const CliArguments &arguments);
int runDescribe(CliSession &session, const CliArguments &arguments);
int runFindId(CliSession &session, const CliArguments &arguments);
int runSearch(CliSession &session, const CliArguments &arguments);
// Runs SQL as the query builder's Execute does (querycommand.cpp).
int runQuery(CliSession &session, const CliArguments &arguments);
// The stored procedure browser and its execution window (proccommands.cpp).
int runProcs(CliSession &session);
int runProcParams(CliSession &session, const CliArguments &arguments);
int runProcSource(CliSession &session, const CliArguments &arguments);
int runExecProc(CliSession &session, const CliArguments &arguments);
// The registry explorer and the configuration explorer (explorercommands.cpp).
int runRegistry(CliSession &session, const CliArguments &arguments);
int runConfig(CliSession &session, const CliArguments &arguments);
// The network's domains and SQL servers, as the attach dialog lists them
// (remotecommands.cpp); they need no database.
int runDomains(const CliArguments &arguments);
int runServers(const CliArguments &arguments);

}  // namespace tw::cli

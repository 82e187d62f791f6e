/*
 * Turns the words of the command line into one CliArguments value, and holds the help text. Words
 * are read once from left to right: the first that is neither an option nor a window word has to
 * name the command, and the plain words after it are its operands. What depends on the complete
 * line, such as operand counts and options that exclude each other, is checked after the loop.
 * Errors leave as a thrown UsageError, so a returned value has passed these checks unless help or
 * the version was asked for.
 */
#include "cliarguments.h"

#include "platform/usertext.h"

namespace tw::cli {

namespace {

// One row per command. operands is the exact count unless moreAllowed is set: export needs exactly
// 2, exec-proc at least 1, and registry, with a least number of 0, gets its upper limit in a check
// of its own.
struct CommandWord {
    QStringView name;
    Command command;
    int operands;
    bool moreAllowed = false;  // the operands are a least number
};

// In the order of Command.
constexpr CommandWord Commands[] = {
    {u"tables", Command::Tables, 0},          {u"export", Command::Export, 2},
    {u"describe", Command::Describe, 2},      {u"find-id", Command::FindId, 1},
    {u"search", Command::Search, 1},          {u"query", Command::Query, 1},
    {u"procs", Command::Procs, 0},            {u"proc-params", Command::ProcParams, 1},
    {u"proc-source", Command::ProcSource, 1}, {u"exec-proc", Command::ExecProc, 1, true},
    {u"registry", Command::Registry, 0, true},  {u"config", Command::Config, 0},
    {u"domains", Command::Domains, 0},        {u"servers", Command::Servers, 1},
};

// Builds the error and leaves the throw to the caller. The hint about --help is added here, so
// each message passed in is just the reason, already translated.
UsageError usageError(const QString &text)
{
    //: %1 is what is wrong with the command line.
    return UsageError{QCoreApplication::translate("tw::cli::CliArguments", "%1\nTry 'tramwick-cli --help'.").arg(text)};
}

// The words the window reads from its own command line.
bool isWindowWord(const QString &word)
{
    // A part of the word is enough, in any letter case: /NAMED:SQL2 counts, and so does a longer
    // word with pellmar inside.
    return word.contains(u"pellmar", Qt::CaseInsensitive) || word.contains(u"/named:", Qt::CaseInsensitive);
}

}  // namespace

QString helpText()
{
    // The option list is rendered first and put in for %1 at the end. An entry takes its
    // description as a list of lines, which is why the longer texts are split at each line feed; a
    // translation may then have more or fewer lines than the English text.
    const QString options = renderOptionsHelp({
        sharedOptionHelp(SharedOption::Sample),
        sharedOptionHelp(SharedOption::ConnectionString),
        {u"--views"_qs,
         {QCoreApplication::translate("tw::cli::CliArguments",
                                      "list the product's views instead of its tables (Zorva 4 or higher)")}},
        sharedOptionHelp(SharedOption::Help),
        {u"--version"_qs, {QCoreApplication::translate("tw::cli::CliArguments", "print the version and end")}},
        {u"--timeout SECONDS"_qs,
         QCoreApplication::translate("tw::cli::CliArguments",
                                     "give up when a server does not answer a login or a statement\n"
                                     "within SECONDS (a frozen server): the reason, and exit status 2")
             .split(u'\n')},
        {u"--attach DOMAIN\\SERVER"_qs,
         QCoreApplication::translate("tw::cli::CliArguments",
                                     "attach to SERVER (HOST or HOST\\INSTANCE) as the window's \"Attach to\n"
                                     "remote Zorva server\" does, then run the command on its ZorvaDb")
             .split(u'\n')},
        {u"--"_qs,
         QCoreApplication::translate("tw::cli::CliArguments",
                                     "ends the options: a table name or text after it may start\n"
                                     "with \"-\" (tramwick-cli export -- -Archive out.csv)")
             .split(u'\n')},
    });
    //: %1 is the list of options, one or more lines each.
    return QCoreApplication::translate(
               "tw::cli::CliArguments",
               "Usage: tramwick-cli [options] [pellmar] [/named:INSTANCE] COMMAND [ARGUMENTS]\n"
               "\n"
               "Reads the database of a Zorva voice-messaging server from a terminal, the way\n"
               "the Tramwick window shows it.\n"
               "\n"
               "Commands:\n"
               "  tables                  print the listed tables (or views), one name per line\n"
               "  export TABLE FILE       write TABLE to FILE exactly as the window's \"Export\n"
               "                          entire grid data to CSV file\" does (locked columns first)\n"
               "  describe COLUMN VALUE [--type CODE] [--table NAME]\n"
               "                          print the tooltip text for the object ID VALUE in a column\n"
               "                          named COLUMN (e.g. CallHandlerObjectID); CODE is the cell of\n"
               "                          its type column, NAME the table the grid shows\n"
               "  find-id GUID            print table, identifier column and identifier of the one row\n"
               "                          with that object ID, or \"No match found\" (exit status 1)\n"
               "  search TEXT [--exact]   print every cell containing TEXT (with --exact: equal to it),\n"
               "                          ignoring case, as table, row, column header and cell text,\n"
               "                          in the order the window visits them\n"
               "  query SQL [--no-history]\n"
               "                          run SQL as the query builder's Execute does (SQL \"-\" reads\n"
               "                          it from standard input): a row set prints its header and\n"
               "                          rows, an action \"Records affected=N\"; the text joins the\n"
               "                          query history unless --no-history\n"
               "  procs                   print the product's stored procedures (csp_, sp_) as the\n"
               "                          stored procedure browser lists them, one name per line\n"
               "  proc-params NAME        print the parameters of procedure NAME as the browser's grid\n"
               "                          shows them: Name, Type, Length and Output (1 for output);\n"
               "                          NAME is matched exactly, else without regard to case\n"
               "  proc-source NAME        print the source of procedure NAME as the server keeps it\n"
               "  exec-proc NAME [@param=value ...]\n"
               "                          check each input parameter's value as the execution window\n"
               "                          does, run NAME with them (always bound, never spliced), then\n"
               "                          print each output parameter as @param<TAB>value, the return\n"
               "                          value where the server gives one, and the first result set\n"
               "                          with its header\n"
               "  registry [KEY] [--describe]\n"
               "                          print every value the registry explorer shows below\n"
               "                          HKEY_LOCAL_MACHINE\\SOFTWARE\\Nimbrel (or below KEY, such as\n"
               "                          SOFTWARE\\Nimbrel\\Zorva) as path, name and value text, in the\n"
               "                          explorer's order; --describe adds type, default and\n"
               "                          description from ZorvaRegistrySettings.xml\n"
               "  config [--describe]     print every configuration setting the configuration explorer\n"
               "                          shows as full name and value (NULL as empty), in its order;\n"
               "                          --describe adds type, default, min, max and description\n"
               "                          from ZorvaConfigurationData.xml\n"
               "  domains                 print the network's workgroups and domains, then this\n"
               "                          machine's DNS domains, as the attach dialog lists them\n"
               "  servers DOMAIN          print the SQL Server instances of DOMAIN (\"\" for this\n"
               "                          machine's own) that answer a broadcast, as HOST or\n"
               "                          HOST\\INSTANCE, one per line\n"
               "\n"
               "Words the window has always understood:\n"
               "  pellmar                 use the alternate database PellmarDb\n"
               "  /named:INSTANCE         use the named SQL Server instance on this machine\n"
               "\n"
               "Options:\n"
               "%1"
               "\n"
               "Lines end in LF. Inside the fields of tab-separated lines a backslash, tab, CR and LF\n"
               "are written \\\\, \\t, \\r and \\n.\n"
               "\n"
               "Exit status: 0 done, 1 nothing found, 2 failure (the reason is on standard error).\n"
               "\n"
               "Environment:\n"
               "  TRAMWICK_REGISTRY       the registry store file (default /var/lib/tramwick/registry.db)\n"
               "  TRAMWICK_SSRP_PORT      the UDP port 'servers' asks on (default 1434)\n"
               "  TRAMWICK_SSRP_DESTINATIONS\n"
               "                          comma-separated IPv4 addresses 'servers' asks instead of\n"
               "                          the broadcast addresses of this machine's networks\n")
        .arg(options);
}

// The order of the tests in the loop decides what a word means, so moving one changes how existing
// command lines are read.
CliArguments parseCliArguments(const QStringList &arguments)
{
    CliArguments out;
    // Empty until the command word has been read; comparing an empty optional with a Command gives
    // false, which the options tied to a command rely on.
    std::optional<Command> command;
    int expectedOperands = 0;
    bool moreAllowed = false;
    QStringList windowWords;
    bool optionsEnded = false;
    // An index and not a range loop, because an option may take the following word and move i past
    // it.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        // Reads both forms. --timeout=30 has = at index 9 and gives the text from index 10;
        // --timeout 30 gives the next word and advances i. That next word is taken whatever it
        // looks like, even with leading dashes. arg still refers to the option word afterwards.
        auto optionValue = [&](QStringView option) {
            if (arg.size() > option.size() && arg[option.size()] == u'=')
                return arg.mid(option.size() + 1);
            if (i + 1 >= arguments.size())
                throw usageError(
                    QCoreApplication::translate("tw::cli::CliArguments", "%1 needs a value").arg(option));
            return arguments[++i];
        };
        // After -- this test and the next are skipped, so a table named --help can still be an
        // operand.
        if (!optionsEnded && takeSharedOption(arg, out))
            continue;
        // Only two dashes mark an option here, so a single - goes on as an ordinary word, which
        // query needs for its SQL.
        if (!optionsEnded && arg.startsWith(u"--")) {
            if (arg == u"--") {
                optionsEnded = true;
            } else if (arg == u"--views") {
                out.useViews = true;
            } else if (arg == u"--version") {
                out.version = true;
            } else if (arg == u"--timeout" || arg.startsWith(u"--timeout=")) {
                const QString value = optionValue(u"--timeout");
                bool ok = false;
                // Spaces around the number are accepted. ok is false for text such as 30s and for
                // a number too large for int, so these fail in the same way as 0.
                const int seconds = value.trimmed().toInt(&ok);
                if (!ok || seconds < 1 || seconds > 86400)
                    throw usageError(QCoreApplication::translate(
                                         "tw::cli::CliArguments",
                                         "--timeout takes a number of seconds from 1 to 86400, not '%1'")
                                         .arg(value));
                out.timeoutSeconds = seconds;
            } else if (arg == u"--attach" || arg.startsWith(u"--attach=")) {
                out.attach = optionValue(u"--attach");
            } else if (command == Command::Search && arg == u"--exact") {
                // Reached only after search has been read: search --exact TEXT works, while
                // --exact search TEXT ends as an unknown option. The other options tied to a
                // command behave alike.
                out.exact = true;
            } else if ((command == Command::Registry || command == Command::Config) && arg == u"--describe") {
                out.describeValues = true;
            } else if (command == Command::Query && arg == u"--no-history") {
                out.noHistory = true;
            } else if (command == Command::Describe && (arg == u"--type" || arg.startsWith(u"--type="))) {
                out.typeText = optionValue(u"--type");
            } else if (command == Command::Describe && (arg == u"--table" || arg.startsWith(u"--table="))) {
                out.tableName = optionValue(u"--table");
            } else {
                throw usageError(QCoreApplication::translate("tw::cli::CliArguments", "unknown option '%1'").arg(arg));
            }
        } else if (command) {
            // Once the command is known, each plain word is an operand, even pellmar: export
            // pellmar out.csv names a table, while pellmar before export is kept as a window word.
            out.operands << arg;
        } else if (isWindowWord(arg)) {
            windowWords << arg;
        } else {
            // Names must match exactly, letter case included. The loop has no break, which changes
            // nothing as no two rows share a name.
            for (const CommandWord &word : Commands) {
                if (arg == word.name) {
                    command = word.command;
                    expectedOperands = word.operands;
                    moreAllowed = word.moreAllowed;
                }
            }
            if (!command)
                throw usageError(
                    QCoreApplication::translate("tw::cli::CliArguments", "unknown command '%1'").arg(arg));
        }
    }
    // Joined before the early return, so the words are set for help and version too.
    out.argumentText = windowWords.join(u' ');
    // Help and version need no command, so the checks below are passed over and command keeps its
    // default. A faulty word has already thrown inside the loop, so --version --bogus is still an
    // error.
    if (out.help || out.version)
        return out;
    if (!command)
        throw usageError(QCoreApplication::translate("tw::cli::CliArguments", "no command given"));
    // The message finds the name by using the command as an index, so the rows of Commands must
    // keep the order of the enum. For exec-proc with no operand it reads: 'exec-proc' takes at
    // least 1 argument(s), not 0.
    if (moreAllowed && out.operands.size() < expectedOperands)
        throw usageError(
            QCoreApplication::translate("tw::cli::CliArguments", "'%1' takes at least %2 argument(s), not %3")
                .arg(Commands[int(*command)].name, QString::number(expectedOperands),
                     QString::number(out.operands.size())));
    // export with a single operand gives: 'export' takes 2 argument(s), not 1. A surplus word is
    // refused as well, for instance when a table name with a space was not quoted.
    if (!moreAllowed && out.operands.size() != expectedOperands)
        throw usageError(
            QCoreApplication::translate("tw::cli::CliArguments", "'%1' takes %2 argument(s), not %3")
                .arg(Commands[int(*command)].name, QString::number(expectedOperands),
                     QString::number(out.operands.size())));
    if (!out.attach.isEmpty()) {
        const qsizetype slash = out.attach.indexOf(u'\\');
        if (slash <= 0 || slash == out.attach.size() - 1)
            throw usageError(QCoreApplication::translate("tw::cli::CliArguments",
                                                         "--attach needs DOMAIN\\SERVER, not '%1'")
                                 .arg(out.attach));
        if (!out.connectionString.isEmpty())
            throw usageError(QCoreApplication::translate("tw::cli::CliArguments",
                                                         "--attach and a connection string exclude each other"));
    }
    // The upper limit that moreAllowed cannot express.
    if (*command == Command::Registry && out.operands.size() > 1)
        throw usageError(QCoreApplication::translate("tw::cli::CliArguments",
                                                     "'registry' takes at most one key, not %1")
                             .arg(out.operands.size()));
    out.command = *command;
    return out;
}

}  // namespace tw::cli

#pragma once

#include "session/programoptions.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tw::cli {

// Exit codes: a finished command, a search or lookup that found nothing,
// and any failure (the reason is on standard error).
inline constexpr int ExitOk = 0;
inline constexpr int ExitNotFound = 1;
inline constexpr int ExitFailure = 2;

enum class Command { Tables, Export, Describe, FindId, Search, Query, Procs, ProcParams, ProcSource, ExecProc, Registry, Config, Domains, Servers };

struct CliArguments : SharedOptionValues {
    bool useViews = false;     // --views
    bool version = false;      // --version
    // The window's own words before the command ("pellmar", "/named:X"),
    // joined by single spaces as the window reads them.
    QString argumentText;
    Command command = Command::Tables;
    QStringList operands;      // the command's positional arguments (exec-proc: the name, then @param=value words)
    bool exact = false;        // search --exact
    std::optional<QString> typeText;  // describe --type CODE
    QString tableName;         // describe --table NAME
    bool noHistory = false;    // query --no-history
    bool describeValues = false;  // registry/config --describe
    int timeoutSeconds = 0;    // --timeout SECONDS: bounds each login and each wait on the server
    QString attach;            // --attach DOMAIN\SERVER: attach first, then run the command there
};

// A command line that cannot be run, and why.
struct UsageError {
    QString message;
};

// Reads the arguments (without the program path). Throws UsageError.
CliArguments parseCliArguments(const QStringList &arguments);

QString helpText();

}  // namespace tw::cli

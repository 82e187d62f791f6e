// tramwick-cli domains and servers: the lists the attach dialog offers,
// found the same way (TRAMWICK_SSRP_PORT and TRAMWICK_SSRP_DESTINATIONS
// included, see NetworkDiscoveryOptions::fromEnvironment), for a terminal.
#include "cliarguments.h"
#include "clicommands.h"
#include "remote/networkdiscovery.h"
#include "stderrdialogs.h"
#include "tabfields.h"

#include <QCoreApplication>
#include <cstdio>

namespace tw::cli {

namespace {

// The discovery options the environment asks for; a message when a value
// cannot be used, rather than quietly asking the wrong place.
std::optional<remote::NetworkDiscoveryOptions> optionsFromEnvironment()
{
    QString problem;
    remote::NetworkDiscoveryOptions options = remote::NetworkDiscoveryOptions::fromEnvironment(&problem);
    if (!problem.isEmpty()) {
        printError(problem);
        return std::nullopt;
    }
    return options;
}

// The list on standard output, the failures on standard error; a list
// counts even when a step failed on the way.
int report(const remote::DiscoveryResult &result)
{
    for (const QString &failure : result.failures)
        printError(failure);
    QString out;
    for (const QString &name : result.names)
        out += name + u'\n';
    printOut(out);
    std::fflush(stdout);
    if (!result.names.isEmpty())
        return ExitOk;
    return result.failures.isEmpty() ? ExitNotFound : ExitFailure;
}

}  // namespace

int runDomains(const CliArguments &)
{
    auto options = optionsFromEnvironment();
    if (!options)
        return ExitFailure;
    return report(remote::NetworkDiscovery(*options).listDomains());
}

int runServers(const CliArguments &arguments)
{
    auto options = optionsFromEnvironment();
    if (!options)
        return ExitFailure;
    return report(remote::NetworkDiscovery(*options).getServers(arguments.operands.value(0)));
}

}  // namespace tw::cli

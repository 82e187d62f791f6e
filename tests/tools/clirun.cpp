#include "clitarget.h"

#include <QProcess>

namespace tw::test {

CliRun runCli(const QStringList &arguments, const QString &registryFile)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TRAMWICK_REGISTRY"), registryFile);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TW_CLI_PATH), arguments);
    CliRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

}  // namespace tw::test

#include "clitarget.h"

#include <QProcess>

namespace tw::test {

CliRun runCli(const QStringList &arguments, const QString &registryFile)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TRAMWICK_REGISTRY"), registryFile);
    return runProgram(QStringLiteral(TW_CLI_PATH), arguments, environment);
}

CliRun runProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                  const QString &workingDirectory)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    CliRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

}  // namespace tw::test

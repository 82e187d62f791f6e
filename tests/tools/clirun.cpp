/*
 * Starts a program as a child process, feeds it a fixed input and collects its exit code and both
 * output streams. runCli() adds the registry file to the inherited environment and leaves the rest
 * to runProgram().
 */
#include "clitarget.h"

#include <QProcess>

namespace tw::test {

CliRun runCli(const QStringList &arguments, const QString &registryFile, const QByteArray &input)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TRAMWICK_REGISTRY"), registryFile);
    return runProgram(QStringLiteral(TW_CLI_PATH), arguments, environment, {}, input);
}

CliRun runProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                  const QString &workingDirectory, const QByteArray &input)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    // The tool never waits for a keyboard: its input ends here.
    process.write(input);
    process.closeWriteChannel();
    CliRun run;
    // A program that fails to start, crashes or overruns two minutes yields the default CliRun,
    // whose exit code -1 matches no expected status.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

}  // namespace tw::test

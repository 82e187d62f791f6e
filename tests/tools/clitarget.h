#pragma once

#include "platform/db/dbclient.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace tw::test {

// The database the command-line tests run on: the generated sample in one
// test program, the MariaDB server loaded with it in the other.
struct CliTarget {
    QStringList connectionArguments;  // the words that lead the tool there
    QString registryFile;             // the registry store the tool reads
    QString connectionString;         // the same place for the tests' own reads
    db::DbClient *client = nullptr;
    QString missing;                  // why the database is missing, empty when present
};

const CliTarget &cliTarget();

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the built tramwick-cli with the arguments and the given registry
// store; `input` is all its standard input gets.
CliRun runCli(const QStringList &arguments, const QString &registryFile, const QByteArray &input = {});
// Runs any program the same way (a copy of the tool, or the tool under setpriv).
CliRun runProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                  const QString &workingDirectory = {}, const QByteArray &input = {});

// A test of the tool on the target: skipped when the target's database is
// missing; run() runs the tool there with the target's registry.
class CliTargetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!cliTarget().missing.isEmpty())
            GTEST_SKIP() << qPrintable(cliTarget().missing);
    }

    static CliRun run(const QStringList &arguments)
    {
        return runCli(cliTarget().connectionArguments + arguments, cliTarget().registryFile);
    }
};

// The lines of what the tool printed, without the last line's end.
inline QStringList outputLines(const QByteArray &out)
{
    QStringList all = QString::fromUtf8(out).split(u'\n');
    if (!all.isEmpty() && all.last().isEmpty())
        all.removeLast();
    return all;
}

}  // namespace tw::test

// --timeout bounds every wait on a server: a statement that outlasts it, and
// a server frozen with SIGSTOP (its socket still takes the connection, and
// nothing ever answers), each end the run with the reason and status 2.
#include "fixtures/spareserver.h"
#include "fixtures/sqlitefixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>

using namespace tw;

namespace {

struct CliOutcome {
    int exitCode = -1;
    QString err;
    qint64 ms = 0;
};

// The server stays frozen for the guard's life, and thaws however the test ends.
class Frozen {
public:
    explicit Frozen(qint64 pid) : m_pid(pid) { m_frozen = pid > 0 && ::kill(pid_t(pid), SIGSTOP) == 0; }
    ~Frozen()
    {
        if (m_frozen)
            ::kill(pid_t(m_pid), SIGCONT);
    }
    bool frozen() const { return m_frozen; }

private:
    qint64 m_pid;
    bool m_frozen = false;
};

}  // namespace

TEST(CliTimeout, AStatementOrAFrozenServerEndsTheRunWithinTheTimeout)
{
    test::SpareServer spare;
    ASSERT_TRUE(spare.started());
    ASSERT_TRUE(spare.sql(u"create table ZorvaDb.CallHandler (Alias varchar(40))"_qs));
    QTemporaryDir dir;
    const QString registryFile = dir.filePath(u"registry.db"_qs);
    ASSERT_TRUE(QFile::copy(test::generatedSampleFolder() + u"/registry.db", registryFile));
    const QString connection = u"--connection-string=Driver={MariaDB Unicode};Socket="_qs + spare.socket()
                               + u";Database=ZorvaDb;User=root;InitStmt=SET sql_mode='MSSQL'";
    auto run = [&](const QStringList &arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"TRAMWICK_REGISTRY"_qs, registryFile);
        QProcess cli;
        cli.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        cli.start(QStringLiteral(TW_CLI_PATH), QStringList{u"--timeout=2"_qs, connection} + arguments);
        cli.closeWriteChannel();
        CliOutcome r;
        if (!cli.waitForFinished(60000)) {
            cli.kill();
            cli.waitForFinished();
            return r;
        }
        r.exitCode = cli.exitCode();
        r.err = QString::fromUtf8(cli.readAllStandardError());
        r.ms = clock.elapsed();
        return r;
    };

    const CliOutcome tables = run({u"tables"_qs});
    ASSERT_EQ(tables.exitCode, 0) << tables.err.toStdString();

    // The server answers, but later than the bound.
    const CliOutcome slow = run({u"query"_qs, u"select sleep(30)"_qs, u"--no-history"_qs});
    EXPECT_EQ(slow.exitCode, 2);
    EXPECT_LT(slow.ms, 15000);
    EXPECT_TRUE(slow.err.contains(u"Lost connection to server during query"_qs)) << slow.err.toStdString();

    // The server answers nothing at all.
    const Frozen frozen(spare.pid());
    ASSERT_TRUE(frozen.frozen());
    const CliOutcome stopped = run({u"tables"_qs});
    EXPECT_EQ(stopped.exitCode, 2);
    EXPECT_LT(stopped.ms, 15000);
    EXPECT_TRUE(stopped.err.contains(u"Lost connection"_qs)) << stopped.err.toStdString();
}

// tramwick-cli when the server goes away mid-run: it stops at the first
// table that fails instead of failing every table after it.
#include "clitarget.h"
#include "fixtures/socketrelay.h"
#include "fixtures/mariadb.h"
#include "fixtures/printers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

TEST(CliOnLostMariaDb, StopsAtTheFirstTableThatFails)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"CallHandler.csv"_qs);
    const struct {
        const char *what;
        QStringList arguments;
    } cases[] = {
        {"search", {u"search"_qs, u"operator"_qs}},
        {"export", {u"export"_qs, u"CallHandler"_qs, file}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The server is there for the table list and gone from the first
        // table's column list on.
        test::SocketRelay relay(QStringLiteral(TW_MARIADB_SOCKET), "information_schema.columns");
        QString connection = test::mariadbConnectionString();
        connection.replace(QStringLiteral(TW_MARIADB_SOCKET), relay.path());
        const test::CliRun r =
            test::runCli(QStringList{u"--connection-string=" + connection} + c.arguments, test::cliTarget().registryFile);
        EXPECT_TRUE(relay.isCut()) << "the tool never read a column list";
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
        const QStringList errors = test::outputLines(r.err);
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_TRUE(errors[0].contains(u"could not be read: (error):"_qs)) << r.err.constData();
        EXPECT_EQ(QString::fromUtf8(r.err).count(u"could not be read"_qs), 1) << r.err.constData();
        EXPECT_LE(errors.size(), 2) << r.err.constData();
    }
    EXPECT_FALSE(QFile::exists(file));
}

}  // namespace

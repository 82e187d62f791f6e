// Attaching through the name "SQL Server", registered here for the MariaDB
// test server: the product's own attach string reaches a real server, and
// the login is the OS user's, as an integrated login is.
#include "platform/connectionresolver.h"
#include "remote/remoteattach.h"
#include "session/commandline.h"
#include "fixtures/mariadb.h"
#include "fixtures/odbcdrivers.h"
#include "fixtures/sessionfixture.h"
#include "fixtures/socketrelay.h"
#include "fixtures/spareserver.h"
#include "fixtures/sqlitefixture.h"
#include "platform/odbc/udpresponder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// The messages that report a failure (the fixture has no description files,
// which every start-up tells too).
QStringList failures(const test::ScriptedDialogs &dialogs)
{
    return dialogs.messages().filter(u"(error)"_qs);
}

// Both sides of a comparison with the server's tables go through this, so the case in which names
// are stored does not matter. The list is taken by value, so the caller's stays as it was.
QStringList lowered(QStringList names)
{
    for (QString &name : names)
        name = name.toLower();
    return names;
}

// What the window lists for the generated sample's tables: the data the
// test server was loaded with.
QStringList sampleTables(bool zorva)
{
    test::SessionFixture f(test::generatedSampleFolder());
    f.settings.values[u"Config/UseTables"_qs] = u"True"_qs;
    // Selects the database whose tables are listed: True for ZorvaDb, False for PellmarDb.
    f.settings.values[u"Config/ShowZorvaDB"_qs] = zorva ? u"True"_qs : u"False"_qs;
    f.start(u"pellmar"_qs);
    return lowered(f.view.listedTables());
}

// The driver registration is shared by the whole suite, while the relay lasts for one test, as
// gtest makes a new fixture object for each.
class RemoteAttach : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_drivers = new test::SqlServerDriverAs(u"MariaDB Unicode"_qs); }
    static void TearDownTestSuite() { delete s_drivers; }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a missing driver shows its
        // own problem text and not a refused attach.
        ASSERT_FALSE(s_drivers->driverLibrary().isEmpty()) << s_drivers->problem().toStdString();
    }

    // A TCP port that passes connections on to a server's socket, where the
    // OS user logs in without a password; returns the attach's server name
    // for it, "127.0.0.1,PORT".
    QString reach(const QString &serverSocket)
    {
        // The returned name is good only while this relay lives; a second call replaces the relay
        // and gives up the earlier port.
        m_relay = std::make_unique<test::SocketRelay>(serverSocket, QByteArray(), test::SocketRelay::Listen::Tcp);
        return u"127.0.0.1,"_qs + QString::number(m_relay->port());
    }

    static inline test::SqlServerDriverAs *s_drivers = nullptr;
    std::unique_ptr<test::SocketRelay> m_relay;
};

}  // namespace

TEST_F(RemoteAttach, TheWholeToolMovesToTheServersDatabaseAndStaysThereOnADatabaseSwitch)
{
    const QString server = reach(QStringLiteral(TW_MARIADB_SOCKET));
    const QString remoteName = u"ZORVALAB\\"_qs + server;
    const QStringList remoteZorva = sampleTables(true);
    const QStringList remotePellmar = sampleTables(false);
    // Two empty lists would compare equal, so without this the later checks could pass with
    // nothing listed.
    ASSERT_FALSE(remoteZorva.isEmpty());

    // These table names tell a local listing from the server's, so data left over from before the
    // attach would show.
    test::SampleFolder local(u"create table LocalOnly (x int);"_qs, u"create table LocalPellmar (x int);"_qs);
    test::SessionFixture f(local.path());
    f.settings.values[u"Config/UseTables"_qs] = u"True"_qs;
    ASSERT_TRUE(f.start(u"pellmar"_qs));
    ASSERT_EQ(f.view.listedTables(), QStringList{u"LocalOnly"_qs});
    ASSERT_TRUE(f.view.menus.registryTreeEnabled);

    remote::SessionAttacher attacher(*f.session);
    const remote::AttachTest test = attacher.test(server);
    ASSERT_EQ(test.result, remote::AttachTest::Result::Opened) << test.description.toStdString();
    attacher.attach(u"ZORVALAB"_qs, server);

    // A reference, so the checks after switchDatabase read the changed context and not a copy from
    // before.
    const ServerContext &context = f.session->context();
    EXPECT_EQ(f.view.caption, u"Halvex Zorva Tramwick - "_qs + remoteName);
    // Only the server part goes into the connection; the ZORVALAB prefix appears in the caption
    // and in remoteServerName.
    EXPECT_EQ(context.connectionString,
              u"Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=ZorvaDb;"
              u"Data Source="_qs + server);
    EXPECT_EQ(context.serverName, server);
    EXPECT_EQ(context.remoteServerName, remoteName);
    EXPECT_FALSE(f.view.menus.registryTreeEnabled);
    EXPECT_EQ(lowered(f.view.listedTables()), remoteZorva);
    EXPECT_EQ(failures(f.dialogs), QStringList());

    // The switch stays on the attached server, and the caption keeps naming it.
    f.session->switchDatabase(false);
    EXPECT_EQ(f.view.caption, u"Halvex Zorva Tramwick - "_qs + remoteName);
    EXPECT_TRUE(context.connectionString.endsWith(u"Initial Catalog=PellmarDb;Data Source="_qs + server))
        << context.connectionString.toStdString();
    EXPECT_FALSE(f.view.menus.registryTreeEnabled);
    EXPECT_EQ(lowered(f.view.listedTables()), remotePellmar);
    f.session->switchDatabase(true);
    EXPECT_EQ(lowered(f.view.listedTables()), remoteZorva);
    EXPECT_EQ(failures(f.dialogs), QStringList());
}

TEST_F(RemoteAttach, AServerWithoutZorvaDbOrThatRefusesTheLoginIsNoServerToAttachTo)
{
    // A server of its own, because the steps below drop ZorvaDb and change root's login.
    test::SpareServer spare;
    ASSERT_TRUE(spare.started());
    const QString server = reach(spare.socket());
    // The same server as a named instance that its browser (SSRP) points at.
    const quint16 port = m_relay->port();
    // The reply sends the client to the relay's port, so reach() must have run first. With port
    // 40001 the record ends in "tcp;40001;;".
    const test::UdpResponder browser({test::svrResp(
        "ServerName;LABHOST;InstanceName;ZORVA;IsClustered;No;Version;15.0.2000.5;tcp;" + QByteArray::number(port) + ";;")});
    db::ConnectionResolver resolver({{}, {}, browser.port()});

    // One name reaches the relay by its port, the other through the browser's reply. Since both
    // open now, the later refusals come from the changes made to the server.
    for (const QString &name : {server, u"127.0.0.1\\ZORVA"_qs})
        ASSERT_EQ(remote::testAttach(resolver, name).result, remote::AttachTest::Result::Opened)
            << "the spare server starts with an empty ZorvaDb: " << name.toStdString();
    ASSERT_TRUE(spare.sql(u"drop database ZorvaDb"_qs));
    const remote::AttachTest missing = remote::testAttach(resolver, server);
    EXPECT_EQ(missing.result, remote::AttachTest::Result::Refused);
    EXPECT_TRUE(missing.description.contains(u"zorvadb", Qt::CaseInsensitive)) << missing.description.toStdString();

    // ZorvaDb is created again first, so that the login is what is left to refuse. The new
    // password shuts out a login without one.
    ASSERT_TRUE(spare.sql(u"create database ZorvaDb; alter user root@localhost identified by 'not-integrated'"_qs));
    const remote::AttachTest refused = remote::testAttach(resolver, server);
    EXPECT_EQ(refused.result, remote::AttachTest::Result::Refused);
    EXPECT_TRUE(refused.description.contains(u"denied", Qt::CaseInsensitive)) << refused.description.toStdString();

    EXPECT_EQ(remote::refusedMessage(u"LABHOST\\ZORVA"_qs),
              u"LABHOST\\ZORVA does not appear to be a Zorva server or you do not have rights to log into ZorvaDB "
              u"on that server"_qs);
}

TEST_F(RemoteAttach, TheCommandLineAttachesFirstAndThenRunsItsCommandThere)
{
    test::SampleFolder local(u"create table LocalOnly (x int);"_qs);
    QTemporaryDir dir;
    // The program is pointed at a copy, so nothing it writes there reaches the shared sample.
    const QString registryFile = dir.filePath(u"registry.db"_qs);
    ASSERT_TRUE(QFile::copy(test::generatedSampleFolder() + u"/registry.db", registryFile));
    auto runCli = [&](const QStringList &arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"TRAMWICK_REGISTRY"_qs, registryFile);
        QProcess cli;
        cli.setProcessEnvironment(environment);
        cli.start(QStringLiteral(TW_CLI_PATH), QStringList{u"--sample="_qs + local.path()} + arguments);
        // Ends the program's standard input, so a read from it does not wait for input until the
        // time limit.
        cli.closeWriteChannel();
        // EXPECT and not ASSERT, because the lambda returns a value and a fatal assertion returns
        // without one.
        EXPECT_TRUE(cli.waitForFinished(60000));
        return std::tuple{cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()),
                          QString::fromUtf8(cli.readAllStandardError())};
    };

    const QString server = reach(QStringLiteral(TW_MARIADB_SOCKET));
    const auto [code, out, err] = runCli({u"--attach"_qs, u"ZORVALAB\\"_qs + server, u"tables"_qs});
    EXPECT_EQ(code, 0) << err.toStdString();
    // The server's tables, without LocalOnly, show that the attach came before the command.
    EXPECT_EQ(lowered(out.split(u'\n', Qt::SkipEmptyParts)), sampleTables(true));

    // Nobody answers there: refused, and no command runs on the local database.
    m_relay.reset();
    // The variable server still holds the port the relay had, so the same arguments now find no
    // listener.
    const auto [refusedCode, refusedOut, refusedErr] =
        runCli({u"--attach"_qs, u"ZORVALAB\\"_qs + server, u"tables"_qs});
    EXPECT_EQ(refusedCode, 2);
    // Had the command run on the local sample, LocalOnly would be printed here.
    EXPECT_EQ(refusedOut, QString());
    EXPECT_TRUE(refusedErr.contains(server + u" does not appear to be a Zorva server")) << refusedErr.toStdString();
}

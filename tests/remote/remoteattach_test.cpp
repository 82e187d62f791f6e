// The attach's test connection through the driver registered as "SQL
// Server" (FreeTDS here), to servers that never let us in: a named instance
// found over SSRP whose port accepts and then stays silent, and a port
// nobody listens on. Either is refused, in bounded time.
#include "platform/connectionresolver.h"
#include "remote/remoteattach.h"
#include "fixtures/localtcpport.h"
#include "fixtures/odbcdrivers.h"
#include "platform/odbc/udpresponder.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace tw;

namespace {

QByteArray instanceReply(const QByteArray &instance, quint16 port)
{
    return test::svrResp("ServerName;LABHOST;InstanceName;" + instance + ";IsClustered;No;Version;15.0.2000.5;tcp;"
                         + QByteArray::number(port) + ";;");
}

}  // namespace

TEST(AttachTest, AServerThatNeverLetsUsInIsRefusedInBoundedTime)
{
    const test::SqlServerDriverAs drivers(u"FreeTDS"_qs);
    if (drivers.driverLibrary().isEmpty())
        GTEST_SKIP() << drivers.problem().toStdString();

    for (const bool listening : {true, false}) {
        SCOPED_TRACE(listening ? "accepts and stays silent" : "refuses the connection");
        const test::LocalTcpPort sqlPort(listening);
        ASSERT_NE(sqlPort.port(), 0);
        const test::UdpResponder browser({instanceReply("ZORVA", sqlPort.port())});
        db::ConnectionResolver resolver({{}, {}, browser.port()});

        QElapsedTimer clock;
        clock.start();
        const remote::AttachTest test = remote::testAttach(resolver, u"127.0.0.1\\ZORVA"_qs);
        EXPECT_EQ(test.result, remote::AttachTest::Result::Refused) << test.description.toStdString();
        // The login time-out is 15 s; nothing may wait beyond it.
        EXPECT_LT(clock.elapsed(), 30000);
        EXPECT_EQ(browser.lastRequest(), QByteArray("\x04ZORVA", 6) + '\0');
    }
}

/*
 * Checks the connection string that sqlServerOdbcString builds from a server and a database name.
 * Plain names come from a table. Names with an instance part trigger a port lookup, which a local
 * UdpResponder answers or leaves unanswered, so no SQL Server is needed.
 */
#include "platform/odbc/sqlserverodbc.h"

#include "platform/odbc/ssrp.h"
#include "udpresponder.h"

#include <gtest/gtest.h>

namespace tw::db {
namespace {

// The expected strings all end with this, so the cases spell out only the part that varies.
const QString tail = u";Trusted_Connection=Yes;ClientCharset=UTF-8"_qs;

TEST(SqlServerOdbcString, ServerForms)
{
    struct Case {
        QString server, database, expected;
    };
    // An empty name and (local) both become localhost, and a backslash with no instance after it
    // is dropped. A database name holding a semicolon and a closing brace is wrapped in braces
    // with its own brace doubled, so odd;db} becomes {odd;db}}}.
    const Case cases[] = {
        {u""_qs, u"ZorvaDb"_qs, u"Driver={SQL Server};Server=localhost;Database=ZorvaDb"_qs},
        {u"(local)"_qs, u"ZorvaDb"_qs, u"Driver={SQL Server};Server=localhost;Database=ZorvaDb"_qs},
        {u"SRV7"_qs, u"PellmarDB"_qs, u"Driver={SQL Server};Server=SRV7;Database=PellmarDB"_qs},
        {u"srv7,1500"_qs, u"ZorvaDb"_qs, u"Driver={SQL Server};Server=srv7,1500;Database=ZorvaDb"_qs},
        {u"SRV7\\"_qs, u"ZorvaDb"_qs, u"Driver={SQL Server};Server=SRV7;Database=ZorvaDb"_qs},
        {u"SRV7"_qs, u"odd;db}"_qs, u"Driver={SQL Server};Server=SRV7;Database={odd;db}}}"_qs},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sqlServerOdbcString(c.server, c.database), c.expected + tail) << c.server.toStdString();
}

TEST(SqlServerOdbcString, NamedInstanceGetsItsPortFromTheBrowser)
{
    const QByteArray data = "ServerName;H;InstanceName;INST2;IsClustered;No;Version;15.0.2000.5;tcp;49172;;";
    // The data length follows the type byte, low byte first. The high byte is fixed at 0, so data
    // must stay below 256 bytes; here it has 78.
    test::UdpResponder responder({QByteArray("\x05", 1) + char(data.size()) + char(0) + data});
    EXPECT_EQ(sqlServerOdbcString(u"127.0.0.1\\INST2"_qs, u"ZorvaDb"_qs, responder.port()),
              u"Driver={SQL Server};Server=127.0.0.1,49172;Database=ZorvaDb"_qs + tail);
    // An empty host is the local machine, as in "server=\INST2".
    EXPECT_EQ(sqlServerOdbcString(u"\\INST2"_qs, u"ZorvaDb"_qs, responder.port()),
              u"Driver={SQL Server};Server=localhost,49172;Database=ZorvaDb"_qs + tail);
}

TEST(SqlServerOdbcString, NamedInstanceWithoutBrowserIsPassedOn)
{
    // An empty reply list leaves the request unanswered, so the lookup yields no port and the
    // instance name stays in the Server value.
    test::UdpResponder silent({});
    EXPECT_EQ(sqlServerOdbcString(u"127.0.0.1\\INST2"_qs, u"ZorvaDb"_qs, silent.port()),
              u"Driver={SQL Server};Server=127.0.0.1\\INST2;Database=ZorvaDb"_qs + tail);
}

}  // namespace
}  // namespace tw::db

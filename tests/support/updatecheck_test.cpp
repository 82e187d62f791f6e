/*
 * Runs the update check against an HTTP server on the loopback interface, with dialogs that record
 * what they are shown and answer from a prepared queue. The tests climb from the parts to the
 * whole: padding a version, finding an entry in the download list, fetching text from a URL, and
 * then the full check, which ends in a dialog and perhaps an opened home page. downloadList builds
 * the body, serving wraps it in a handler, and settingsFor points the check at the server, so the
 * server has to exist before its settings are made.
 */
#include "fixtures/scripteddialogs.h"
#include "loopbackhttpserver.h"
#include "platform/error.h"
#include "support/updatecheck.h"
#include "support/urltext.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using tw::test::LoopbackHttpServer;
using tw::test::ScriptedDialogs;

namespace {

// The expected texts are spelled out in full, so a change of wording in the check, down to the two
// spaces between sentences, fails the comparison.
const QString UnableText = QStringLiteral(
    "Unable to contact application home page to check for version.  You can access the home page and check for "
    "updated versions of all Halvex Zorva tools by going to tools.test.example");
const QString UpdateText = QStringLiteral(
    "An updated version of this tool is available on tools.test.example.  Click OK to open the application home "
    "page now");
const QString UpToDateText = QStringLiteral("You have the most up to date version of this tool installed");

// A download list in which another tool's entry comes first, so a search that
// is not anchored on this tool's entry finds the wrong version.
QByteArray downloadList(const QByteArray &version, const QByteArray &entry = "^/tramwick^ifram_a")
{
    // The other tool's 9.9.9 ranks above the default running version 2.1.37, so picking it up by
    // mistake would turn an up-to-date result into an update offer.
    return "<?xml version=\"1.0\"?>\r\n<Rows>\r\n"
           "<Row><Cell>^/othertool^ifram_a</Cell><Cell>9.9.9</Cell></Row>\r\n"
           "<Row><Cell>" + entry + "</Cell><Cell>" + version + "</Cell><Cell>notes</Cell></Row>\r\n</Rows>\r\n";
}

LoopbackHttpServer::Handler serving(const QByteArray &body)
{
    // The body is captured by copy because callers pass temporaries, which are gone by the time a
    // request runs the handler.
    return [body](LoopbackHttpServer::Exchange &exchange) { exchange.send(LoopbackHttpServer::okAnswer(body)); };
}

tw::UpdateCheckSettings settingsFor(const QString &address, const QString &running = QStringLiteral("2.1.37"))
{
    tw::UpdateCheckSettings settings;
    settings.siteAddress = address;
    settings.siteName = QStringLiteral("tools.test.example");
    // This path has two uses: it picks the entry in the download list, and it is joined to the
    // site address to give the page that is opened.
    settings.homePagePath = QStringLiteral("/tramwick");
    settings.version = running;
    settings.timeout = 1s;
    return settings;
}

TEST(PadVersionString, PadsEachComponentToFourDigits)
{
    // Padded versions sort correctly as plain text: 0010.0000.0000 comes after 0009.0009.0009,
    // although "10" sorts before "9". Leading zeros are dropped before padding, so 00012345 gives
    // 12345, and a component longer than four digits is kept whole. Empty components stay empty. A
    // text of fewer than four characters, such as 2.1, gives an empty result without a warning.
    const struct {
        QString version;
        QString padded;
    } cases[] = {
        {u"2.1.37"_qs, u"0002.0001.0037"_qs},
        {u"10.0.0"_qs, u"0010.0000.0000"_qs},
        {u"1.12345.7"_qs, u"0001.12345.0007"_qs},
        {u"007.0100"_qs, u"0007.0100"_qs},
        {u"00012345"_qs, u"12345"_qs},
        {u"2..1"_qs, u"0002..0001"_qs},
        {u"2.1."_qs, u"0002.0001."_qs},
        {u"1234"_qs, u"1234"_qs},
        {u"99"_qs, QString()},
        {u"2.1"_qs, QString()},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        ScriptedDialogs dialogs;
        EXPECT_EQ(tw::padVersionString(c.version, dialogs), c.padded) << c.version.toStdString();
        EXPECT_TRUE(dialogs.shown.isEmpty()) << c.version.toStdString();
    }
}

TEST(PadVersionString, ReportsANonNumericComponentAndGivesNothing)
{
    // One bad component discards the good ones too: 2.x.1 gives an empty string, not a part such
    // as 0002, and exactly one warning. A minus sign counts as non-numeric.
    for (const QString &version : {u"2.x.1"_qs, u"2.1.-3"_qs, u"v2.1"_qs}) {
        ScriptedDialogs dialogs;
        EXPECT_EQ(tw::padVersionString(version, dialogs), QString()) << version.toStdString();
        EXPECT_EQ(dialogs.shown,
                  QStringList{u"warning: (error):13 (Type mismatch) in procedure PadVersionString of Module "
                              u"modUpdateCheck"_qs})
            << version.toStdString();
    }
}

TEST(GetPublishedVersion, FindsThisToolsEntryAndTheVersionAfterIt)
{
    // This list holds the tool's entry twice, plain with 1.0.7 and preceded by Beta with 3.2.1.
    // The second text decides between them: Beta gives 3.2.1, the one-character B is ignored and
    // gives 1.0.7, and Gamma gives nothing instead of falling back to the plain entry.
    const QByteArray withBeta = downloadList("1.0.7") + "<Row><Cell>Beta^/tramwick^ifram_a</Cell><Cell>3.2.1</Cell></Row>";
    // A version is read up to the first character that is neither digit nor dot, so 2.1.37b.4
    // counts as 2.1.37. A cell standing before the entry must not be taken for its version, and
    // /tramwick2 must not pass for /tramwick.
    const struct {
        const char *name;
        QByteArray list;
        QString secondText;
        QString published;
    } cases[] = {
        {"plain", downloadList("2.1.100"), {}, u"0002.0001.0100"_qs},
        {"mixed case", downloadList("2.1.100", "^/TramWick^IFRAM_A").replace("<Cell>", "<CeLL>"), {},
         u"0002.0001.0100"_qs},
        {"digits then other text", downloadList("2.1.37b.4"), {}, u"0002.0001.0037"_qs},
        {"second text", withBeta, u"Beta"_qs, u"0003.0002.0001"_qs},
        {"second text too short", withBeta, u"B"_qs, u"0001.0000.0007"_qs},
        {"second text not listed", withBeta, u"Gamma"_qs, QString()},
        {"three characters", downloadList("2.1"), {}, QString()},
        {"no cell after the entry", "<cell>2.1.5</cell> ^/tramwick^ifram_a </Cell>", {}, QString()},
        {"other tools only", downloadList("2.1.100", "^/tramwick2^ifram_a"), {}, QString()},
    };
    for (const auto &c : cases) {
        LoopbackHttpServer server(serving(c.list));
        ScriptedDialogs dialogs;
        EXPECT_EQ(tw::getPublishedVersion(dialogs, c.secondText, settingsFor(server.address())), c.published)
            << c.name;
        EXPECT_TRUE(dialogs.shown.isEmpty()) << c.name;
        // The request is checked in the cases with an empty result too, so that such a result
        // cannot come from a request that never reached the server.
        EXPECT_TRUE(server.lastRequest().startsWith("GET /SiteList/AllDownloads/AllDownloads.XML HTTP/"))
            << c.name;
        EXPECT_TRUE(server.lastRequest().contains("\r\nUser-Agent: HTTP Generic\r\n")) << c.name;
    }
}

// The search alone, on a list already downloaded: each home page finds its
// own entry, not the first one listed.
TEST(FindPublishedVersion, FindsTheEntryOfTheHomePageGiven)
{
    // The same list serves all three cases, so only the home page path can change the result. The
    // last path merely begins like a listed one and must find nothing.
    const QString list = QString::fromLatin1(downloadList("2.1.100"));
    const struct {
        const char *homePagePath;
        QString published;
    } cases[] = {
        {"/tramwick", u"0002.0001.0100"_qs},
        {"/othertool", u"0009.0009.0009"_qs},
        {"/tramwick2", QString()},
    };
    for (const auto &c : cases) {
        ScriptedDialogs dialogs;
        EXPECT_EQ(tw::findPublishedVersion(list, {}, QString::fromLatin1(c.homePagePath), dialogs), c.published)
            << c.homePagePath;
        EXPECT_TRUE(dialogs.shown.isEmpty()) << c.homePagePath;
    }
}

TEST(GetUrlText, FollowsAFewRedirectsKeepsToTheLimitAndDecodesLatin1)
{
    LoopbackHttpServer server([](LoopbackHttpServer::Exchange &exchange) {
        // The request line reads like "GET /list HTTP/1.1", so the second piece between blanks is
        // the path. value(1) gives an empty array when there is no such piece.
        const QByteArray path = exchange.request.split(' ').value(1);
        if (path == "/list")
            exchange.send(LoopbackHttpServer::okAnswer("caf\xe9 \xbd"));
        else if (path == "/sized")
            exchange.send(LoopbackHttpServer::okAnswer(QByteArray(1000, 'a')));
        else if (path == "/unsized")  // the body ends where the connection does
            exchange.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(1000, 'a'));
        else if (path == "/moved")
            exchange.send("HTTP/1.1 302 Found\r\nLocation: /list\r\nContent-Length: 0\r\n\r\n");
        else  // every other path redirects to itself
            exchange.send("HTTP/1.1 302 Found\r\nLocation: " + path + "\r\nContent-Length: 0\r\n\r\n");
    });
    // The bytes E9 and BD are é and ½ in Latin-1 but not valid UTF-8 here, so decoding the body as
    // UTF-8 would fail this comparison.
    EXPECT_EQ(tw::getUrlText(server.address() + u"/list"), u"café ½"_qs);
    EXPECT_EQ(tw::getUrlText(server.address() + u"/moved"), u"café ½"_qs);
    // This path redirects to itself for ever, so the fetch has to give up and return an empty
    // string. The next line expects the same for a file address: only web addresses are to be
    // read.
    EXPECT_EQ(tw::getUrlText(server.address() + u"/loop", 5s), QString());
    EXPECT_EQ(tw::getUrlText(u"file:///etc/hostname"_qs), QString());
    for (const QString &path : {u"/sized"_qs, u"/unsized"_qs}) {
        // The limit is inclusive: 1000 bytes pass a limit of 1000, while a limit of 999 gives an
        // empty string, not the first 999 characters. Both forms of answer are needed, because
        // without a Content-Length the excess shows only as the body arrives.
        EXPECT_EQ(tw::getUrlText(server.address() + path, 5s, 1000), QString(1000, u'a')) << path.toStdString();
        EXPECT_EQ(tw::getUrlText(server.address() + path, 5s, 999), QString()) << path.toStdString();
    }
}

TEST(CheckForUpdatedVersion, ComparesTheRunningWithThePublishedVersion)
{
    const QString okCancel = u"okcancel: "_qs + UpdateText;
    const QString upToDate = u"message: "_qs + UpToDateText;
    // The versions are chosen so that comparing them unpadded would go wrong: as text 2.1.100
    // sorts before 2.1.37, and 10.0.0 before 9.9.9. An answer is queued only where the OK/Cancel
    // question is expected.
    const struct {
        QString running;
        QByteArray published;
        std::deque<bool> answers;
        QString shown;
        bool opens;
    } cases[] = {
        {u"2.1.37"_qs, "2.1.100", {true}, okCancel, true},
        {u"2.1.37"_qs, "2.1.100", {false}, okCancel, false},
        {u"9.9.9"_qs, "10.0.0", {true}, okCancel, true},
        {u"2.1.37"_qs, "2.1.37", {}, upToDate, false},
        {u"2.1.100"_qs, "2.1.37", {}, upToDate, false},
        {u"10.0.0"_qs, "9.9.9", {}, upToDate, false},
    };
    for (const auto &c : cases) {
        const std::string name = c.running.toStdString() + " against " + c.published.toStdString();
        LoopbackHttpServer server(serving(downloadList(c.published)));
        ScriptedDialogs dialogs;
        dialogs.yesNoAnswers = c.answers;
        QStringList opened;
        const auto settings = settingsFor(server.address(), c.running);
        // The opener is a callback, so the test records the address instead of starting a browser.
        tw::checkForUpdatedVersionForeground(dialogs, [&](const QString &url) { opened << url; }, {}, settings);
        EXPECT_EQ(dialogs.shown, QStringList{c.shown}) << name;
        if (c.shown == okCancel) {
            EXPECT_EQ(dialogs.titles, QStringList{u"Updated version is available"_qs}) << name;
        }
        // The page opens only after OK; Cancel and an up-to-date version must leave the list
        // empty.
        EXPECT_EQ(opened, c.opens ? QStringList{server.address() + u"/tramwick"} : QStringList()) << name;
    }
}

TEST(CheckForUpdatedVersion, ReportsAFailingStepAndGoesOn)
{
    LoopbackHttpServer server(serving(downloadList("3.0.0")));
    ScriptedDialogs dialogs;
    // Without this OK the opener would not be called, and its error would not arise.
    dialogs.yesNoAnswers = {true};
    tw::checkForUpdatedVersionForeground(
        dialogs, [](const QString &) { throw tw::Error(5, u"Access denied"_qs); }, {}, settingsFor(server.address()));
    // The error must not escape the call. It becomes a warning with its number and text, shown
    // after the offer.
    EXPECT_EQ(dialogs.shown, (QStringList{u"okcancel: "_qs + UpdateText,
                                          u"warning: Error 5 (Access denied) in procedure "
                                          u"checkForUpdatedVersion_Foreground of Module modUpdateCheck"_qs}));
}

// Every server here holds this tool's entry with a newer version at the start
// of what it sends, so only the limits stand between it and an update offer.
TEST(CheckForUpdatedVersion, BadOrMissingServersEndInUnableToContactWithinTheTimeout)
{
    const QByteArray newer = downloadList("7.0.0");
    const auto head = [](const QByteArray &extra) -> QByteArray {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n" + extra + "\r\n";
    };
    // The lambdas hold references to newer and head, which outlive each server made in the loop
    // below.
    const struct {
        const char *name;
        LoopbackHttpServer::Handler handler;
    } cases[] = {
        {"slow", [&](auto &exchange) {
             const QByteArray answer = LoopbackHttpServer::okAnswer(newer);
             // The part sent first already contains the entry and its version; only closing tags
             // are held back. The && chain stops at the first step that returns false.
             exchange.send(answer.left(answer.size() - 20)) && exchange.pause(5s) && exchange.send(answer.right(20));
         }},
        {"endless body", [&](auto &exchange) {
             if (!exchange.send(head({}) + newer))
                 return;
             // No length was announced, so the body has no end the client could know of. The loop
             // ends once a send fails.
             while (exchange.send(QByteArray(64 * 1024, 'x'))) {}
         }},
        {"100 MB body", [&](auto &exchange) {
             constexpr qint64 size = 100LL * 1024 * 1024;
             if (!exchange.send(head("Content-Length: " + QByteArray::number(size) + "\r\n") + newer))
                 return;
             // The count starts at the size of the list, since those bytes already belong to the
             // announced length.
             for (qint64 sent = newer.size(); sent < size; sent += 64 * 1024) {
                 if (!exchange.send(QByteArray(64 * 1024, 'x')))
                     return;
             }
         }},
        {"closes at once", [](auto &) {}},
        {"missing entry", serving(downloadList("7.0.0", "^/othertool2^ifram_a"))},
        {"three-character version", serving(downloadList("2.1"))},
        {"garbage", serving(QByteArray::fromHex("00ff3c63656c6c3e32e2808e2e312e3130300d0a1b5b324a") + "^/tramwick^")},
        {"not HTTP", [&](auto &exchange) { exchange.send("SSH-2.0-OpenSSH\r\n" + newer); }},
    };
    for (const auto &c : cases) {
        LoopbackHttpServer server(c.handler);
        auto settings = settingsFor(server.address());
        settings.timeout = 700ms;
        ScriptedDialogs dialogs;
        QElapsedTimer elapsed;
        elapsed.start();
        tw::checkForUpdatedVersionForeground(dialogs, [](const QString &) {}, {}, settings);
        // Three seconds leave a slow machine room above the 700 ms timeout, yet stay below the 5 s
        // pause of the slow server, so a check that waited for the full answer would fail here.
        EXPECT_LT(elapsed.elapsed(), 3000) << c.name;
        EXPECT_EQ(dialogs.shown, QStringList{u"message: "_qs + UnableText}) << c.name;
    }

    QString closedAddress;
    {
        // Leaving this block destroys the server, so the address kept from it leads to a port
        // where it no longer listens.
        LoopbackHttpServer server(serving(newer));
        closedAddress = server.address();
    }
    ScriptedDialogs dialogs;
    tw::checkForUpdatedVersionForeground(dialogs, [](const QString &) {}, {}, settingsFor(closedAddress));
    EXPECT_EQ(dialogs.shown, QStringList{u"message: "_qs + UnableText}) << "unreachable";
}

}  // namespace

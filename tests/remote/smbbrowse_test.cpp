// SMB browsing on a network without a master browser: nothing found, no
// failure, quickly, and names no browse list can hold never reach the
// library as an address.
#include "remote/smbbrowse.h"

#include <QElapsedTimer>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tw::remote;

namespace {

// Broadcast lookups alone take ~0.8 s; a DNS lookup or a second TCP port
// would push a call past 5 s.
constexpr qint64 boundMs = 4000;

TEST(SmbBrowse, NoMasterBrowserMeansNothingFoundQuickly)
{
    const struct {
        const char *name;
        std::function<BrowseResult()> call;
    } cases[] = {
        {"workgroups", [] { return browseWorkgroups(); }},
        {"servers of a workgroup nobody serves", [] { return browseServers(u"NOSUCHWG"_qs); }},
        {"servers, again in the same process", [] { return browseServers(u"WORKGROUP"_qs); }},
    };
    for (const auto &c : cases) {
        QElapsedTimer timer;
        timer.start();
        const BrowseResult result = c.call();
        EXPECT_LT(timer.elapsed(), boundMs) << c.name;
        EXPECT_TRUE(result.names.isEmpty()) << c.name << ": " << result.names.join(u',').toStdString();
        EXPECT_TRUE(result.failure.isEmpty()) << c.name << ": " << result.failure.toStdString();
    }
}

TEST(SmbBrowse, HostileWorkgroupNamesGiveNoListAndAReadableMessageAtMost)
{
    const QString longName(5000, u'W');
    const QString controls = u"WG\x01\x1b[2J"_qs;
    const struct {
        const char *name;
        QString workgroup;
        bool refused;  // a message saying the name cannot be a workgroup
    } cases[] = {
        {"empty", u""_qs, false},
        {"blank", u"  \t "_qs, false},
        {"slash would name a share", u"WG/IPC$"_qs, true},
        {"backslash", u"WG\\SRV"_qs, true},
        {"control characters", controls, true},
        {"very long", longName, false},
        {"very long with a slash", longName + u'/', true},
        {"non-ASCII", u"ÖSTERREICH"_qs, false},
        {"percent escapes", u"%2F%00"_qs, false},
        {"URL syntax", u"user@host;x"_qs, false},
    };
    for (const auto &c : cases) {
        QElapsedTimer timer;
        timer.start();
        const BrowseResult result = browseServers(c.workgroup);
        EXPECT_LT(timer.elapsed(), boundMs) << c.name;
        EXPECT_TRUE(result.names.isEmpty()) << c.name;
        EXPECT_EQ(!result.failure.isEmpty(), c.refused) << c.name << ": " << result.failure.toStdString();
        EXPECT_LT(result.failure.size(), 120) << c.name;
        for (const QChar ch : result.failure)
            EXPECT_NE(ch.category(), QChar::Other_Control) << c.name;
    }
}

// With no interface holding an address, libsmbclient's first context ends
// the process. The check runs in a fresh network namespace (its loopback is
// down), in a new process image so that the library starts anew there.
constexpr char inEmptyNetwork[] = "TW_SMBBROWSE_IN_EMPTY_NETWORK";

TEST(SmbBrowse, NoAddressAtAllFindsNothingAndTheProcessLives)
{
    if (qEnvironmentVariableIsSet(inEmptyNetwork)) {
        const BrowseResult workgroups = browseWorkgroups();
        const BrowseResult servers = browseServers(u"WORKGROUP"_qs);
        EXPECT_TRUE(workgroups.names.isEmpty() && workgroups.failure.isEmpty());
        EXPECT_TRUE(servers.names.isEmpty() && servers.failure.isEmpty());
        return;
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNET) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
            _exit(77);
        setenv(inEmptyNetwork, "1", 1);
        execl("/proc/self/exe", "smbbrowse_test", "--gtest_filter=SmbBrowse.NoAddressAtAll*", nullptr);
        _exit(78);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no network namespace can be made here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace

#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tw::test {

// Runs `body` in a forked child, as another copy of the program would run;
// its result is the child's exit status. The child leaves without running
// destructors, so the parent's temporary files stay.
inline pid_t startChild(const std::function<int()> &body)
{
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        const int status = body();
        std::fflush(stdout);
        _exit(status);
    }
    return child;
}

// The child's exit status; -1 when it did not end by itself. With `wait`
// false, nullopt while it still runs.
inline std::optional<int> childStatus(pid_t child, bool wait = true)
{
    int status = -1;
    if (waitpid(child, &status, wait ? 0 : WNOHANG) != child)
        return wait ? std::optional<int>(-1) : std::nullopt;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs `body` in a child process that may read the store file but not write
// it, as on a machine whose store belongs to root: as the user nobody when
// the tests run as root (root may write any file), else with the file made
// read-only. The child's test failures are printed there and fail the
// caller's test through the exit status.
inline void runWithReadOnlyStore(const QString &storePath, const std::function<void()> &body)
{
    const QFileInfo store(storePath);
    ASSERT_TRUE(store.exists()) << "the store must exist to be read";
    const passwd *nobody = getpwnam("nobody");
    const bool asNobody = geteuid() == 0;
    if (asNobody) {
        ASSERT_NE(nobody, nullptr);
        ASSERT_TRUE(QFile::setPermissions(store.absolutePath(), QFile::ReadOwner | QFile::WriteOwner
                                                                     | QFile::ExeOwner | QFile::ReadOther
                                                                     | QFile::ExeOther));
        ASSERT_TRUE(QFile::setPermissions(storePath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    } else {
        ASSERT_TRUE(QFile::setPermissions(storePath, QFile::ReadOwner | QFile::ReadOther));
    }
    const pid_t child = startChild([&] {
        if (asNobody
            && (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0))
            return 3;
        body();
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    ASSERT_GE(child, 0);
    EXPECT_EQ(childStatus(child), 0) << "the read-only part failed (see its output above; 3: no user nobody)";
    if (!asNobody)
        QFile::setPermissions(storePath, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace tw::test

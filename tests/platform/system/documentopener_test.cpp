/*
 * Runs DocumentOpener on small shell scripts that take the place of the desktop's opener and end
 * with a chosen exit code. The callback's answer is compared with the expected one: no value when
 * the file was handed on, otherwise a sentence naming the file and the reason. That answer comes
 * through the event loop, so each case opens, checks that nothing was answered yet, and then
 * waits.
 */
#include "platform/system/documentopener.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// An opener that ends as xdg-open does in each case.
QString openerExiting(const QTemporaryDir &dir, int code)
{
    const QString path = dir.filePath(QStringLiteral("opener%1").arg(code));
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QByteArray("#!/bin/sh\nexit ") + QByteArray::number(code) + "\n");
    // Closed before it is run: buffered text must reach the disk, and Linux refuses to execute a
    // file still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST(DocumentOpener, SaysWhyAFileCouldNotBeOpened)
{
    QTemporaryDir dir;
    // The scripts ignore their arguments, so only their exit code tells the cases apart.
    const QString file = u"/opt/zorva/tsqlref.chm"_qs;
    const struct {
        const char *what;
        QString program;
        std::optional<QString> failure;
    } cases[] = {
        {"handed to a viewer", openerExiting(dir, 0), std::nullopt},
        {"no such file", openerExiting(dir, 2), u"/opt/zorva/tsqlref.chm was not found."_qs},
        {"no viewer for it", openerExiting(dir, 3), u"No viewer could open /opt/zorva/tsqlref.chm."_qs},
        {"no opener at all", dir.filePath(u"missing-opener"_qs),
         u"/opt/zorva/tsqlref.chm cannot be opened: no program to open documents is installed ("_qs +
             dir.filePath(u"missing-opener"_qs) + u")."_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DocumentOpener opener;
        opener.setProgram(c.program);
        bool answered = false;
        std::optional<QString> failure;
        opener.open(file, [&](std::optional<QString> f) {
            answered = true;
            failure = std::move(f);
        });
        EXPECT_FALSE(answered);  // never before the opener has spoken
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000));
        EXPECT_EQ(failure, c.failure);
    }
}

}  // namespace

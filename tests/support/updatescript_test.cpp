/*
 * Checks that the update script receives the running version, the home page address and, if there
 * is a usable one, the second text, each as a single argument. A recording script is put into a
 * temporary folder as test.sh and writes what it was given to args.txt. The tests poll for that
 * file, since the script may still be running when the call returns.
 */
#include "support/updatescript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Writes its arguments one a line, then renames the file into place, so a
// file that is there is complete.
const QByteArray RecordingScript = "#!/bin/sh\n"
                                   "cd \"$(dirname \"$0\")\" || exit 1\n"
                                   "printf '%s\\n' \"$@\" > args.part && mv args.part args.txt\n";

QStringList waitForLines(const QString &path, std::chrono::milliseconds limit)
{
    // The steady clock keeps a change of the system time from stretching or cutting the wait.
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        std::this_thread::sleep_for(20ms);
    }
    return {};
}

tw::UpdateCheckSettings scriptSettings()
{
    tw::UpdateCheckSettings settings;
    settings.siteAddress = u"https://tools.test.example"_qs;
    settings.homePagePath = u"/tramwick"_qs;
    settings.version = u"2.1.37"_qs;
    return settings;
}

void writeScript(const QTemporaryDir &folder, QFile::Permissions permissions)
{
    QFile script(folder.filePath(u"test.sh"_qs));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(RecordingScript);
    // The file has to be closed before it is run, because Linux refuses to execute a file that is
    // still open for writing.
    script.close();
    ASSERT_TRUE(script.setPermissions(permissions));
}

TEST(RunUpdateCheckScript, PassesEachTextAsOneArgumentWithoutAShell)
{
    // The one-character text X is dropped like an empty one. The last text would be altered by a
    // shell, which expands $(...) and backticks, so it must arrive unchanged.
    const struct {
        QString secondText;
        QStringList arguments;
    } cases[] = {
        {QString(), {u"2.1.37"_qs, u"https://tools.test.example/tramwick"_qs}},
        {u"X"_qs, {u"2.1.37"_qs, u"https://tools.test.example/tramwick"_qs}},
        {u"Beta \"1\" $(touch hacked); `id`"_qs,
         {u"2.1.37"_qs, u"https://tools.test.example/tramwick"_qs, u"Beta \"1\" $(touch hacked); `id`"_qs}},
    };
    for (const auto &c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        writeScript(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_TRUE(tw::runUpdateCheckScript(folder.path(), c.secondText, scriptSettings()));
        EXPECT_EQ(waitForLines(folder.filePath(u"args.txt"_qs), 10s), c.arguments) << c.secondText.toStdString();
        EXPECT_FALSE(QFile::exists(folder.filePath(u"hacked"_qs)));
    }
}

TEST(RunUpdateCheckScript, SkipsAMissingOrNonExecutableScript)
{
    QTemporaryDir missing;
    ASSERT_TRUE(missing.isValid());
    EXPECT_FALSE(tw::runUpdateCheckScript(missing.path(), {}, scriptSettings()));

    QTemporaryDir plain;
    ASSERT_TRUE(plain.isValid());
    writeScript(plain, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(tw::runUpdateCheckScript(plain.path(), {}, scriptSettings()));
    // Gives a script started by mistake time to write its file, as checking at once could miss it.
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(QFile::exists(plain.filePath(u"args.txt"_qs)));
}

}  // namespace

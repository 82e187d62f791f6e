// tramwick-cli on registry stores as they lie on real machines: owned by
// root and read by everyone else, unreadable, or not a store at all.
#include "clitarget.h"
#include "fixtures/sqlitefixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tw;

namespace {

// Runs a copy of the tool on a copy of the sample whose registry store it may not write, may not
// read or cannot parse. The base fixture builds a folder with fixed permissions for each test, and
// the derived one first makes sure that the run can switch to the user nobody. tables() then runs
// one and the same command as either user. Where the store cannot be used, the tool is expected to
// name the reason first and to end with the Refusal line.
const QByteArray Refusal = "tramwick-cli: This tool only runs on Zorva 3.1(1) servers or higher\n";

// Mode 0644: only the owner may write.
constexpr QFile::Permissions ReadableByAll =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
// Mode 0755, which on a folder lets everyone enter and list it.
constexpr QFile::Permissions OpenToAll = ReadableByAll | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

// Returns void because the ASSERT macros need that. A failed one ends only this function, not the
// SetUp that called it.
void copyAs(const QString &from, const QString &to, QFile::Permissions permissions)
{
    // QFile::copy does not overwrite, so an existing target has to go first.
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
    ASSERT_TRUE(QFile::setPermissions(to, permissions)) << to.toStdString();
}

// The program and a copy of the sample in a folder of /tmp that everyone may
// enter (the build tree need not be), owned by root like a machine's store.
class CliOnRootsStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (test::generatedSampleFolder().isEmpty())
            GTEST_SKIP() << "the sample is built with the program (target 'sample')";
        ASSERT_TRUE(top.isValid());
        // QTemporaryDir creates its folder for the owner alone; without this the user nobody could
        // not reach anything in it.
        ASSERT_TRUE(QFile::setPermissions(top.path(), OpenToAll));
        for (const char *sub : {"bin", "sample"}) {
            ASSERT_TRUE(QDir(top.path()).mkdir(QString::fromLatin1(sub)));
            // Set explicitly because the mode mkdir gives depends on the umask.
            ASSERT_TRUE(QFile::setPermissions(top.filePath(QString::fromLatin1(sub)), OpenToAll));
        }
        // The dictionaries lie beside the program, as the build puts them.
        const QFileInfo cli(QStringLiteral(TW_CLI_PATH));
        copyAs(cli.filePath(), program(), OpenToAll);
        for (const QString &name : {u"ZorvaDataDictionary.xml"_qs, u"PellmarDataDictionary.xml"_qs})
            copyAs(cli.dir().filePath(name), top.filePath(u"bin/"_qs + name), ReadableByAll);
        const QDir source(test::generatedSampleFolder());
        for (const QString &name : {u"ZorvaDb.sqlite"_qs, u"PellmarDb.sqlite"_qs, u"registry.db"_qs})
            copyAs(source.filePath(name), sampleFile(name), ReadableByAll);
    }

    QString program() const { return top.filePath(u"bin/tramwick-cli"_qs); }
    QString sampleFile(const QString &name) const { return top.filePath(u"sample/"_qs + name); }
    QString store() const { return sampleFile(u"registry.db"_qs); }

    // `tramwick-cli --sample=DIR tables`, reading DIR/registry.db; as the
    // unprivileged user nobody, or as ourselves.
    test::CliRun tables(bool asNobody) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A value inherited from the caller's environment could lead the tool to another store
        // than the one under test.
        environment.remove(QStringLiteral("TRAMWICK_REGISTRY"));
        const QStringList arguments{u"--sample="_qs + top.filePath(u"sample"_qs), u"tables"_qs};
        // Besides user and group, the supplementary groups are cleared, since those of root could
        // still grant access to a file.
        if (asNobody)
            return test::runProgram(QStringLiteral("setpriv"),
                                    QStringList{u"--reuid=nobody"_qs, u"--regid=nogroup"_qs, u"--clear-groups"_qs,
                                                program()} + arguments,
                                    environment, top.path());
        return test::runProgram(program(), arguments, environment, top.path());
    }

    QTemporaryDir top{u"/tmp/tramwick-store-XXXXXX"_qs};
};

class CliAsNobody : public CliOnRootsStore {
protected:
    void SetUp() override
    {
        // These checks come before the base's SetUp, so a skipped test copies no files.
        if (geteuid() != 0)
            GTEST_SKIP() << "switching to the user nobody needs root";
        if (QStandardPaths::findExecutable(u"setpriv"_qs).isEmpty())
            GTEST_SKIP() << "setpriv (util-linux) is not installed";
        CliOnRootsStore::SetUp();
    }
};

}  // namespace

TEST_F(CliAsNobody, ReadsAStoreItMayNotWrite)
{
    // The run as root gives the reference output. It must not be empty, or the comparison below
    // would prove little.
    const test::CliRun own = tables(false);
    ASSERT_EQ(own.exitCode, 0) << own.err.constData();
    ASSERT_FALSE(own.out.isEmpty());

    const test::CliRun r = tables(true);
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out, own.out);
    // Not even a warning is expected about a store that is read-only for this user.
    EXPECT_EQ(r.err, QByteArray());
}

TEST_F(CliAsNobody, AStoreItMayNotReadIsNamedBeforeTheRefusal)
{
    // Takes away all permission bits. Root could read the file even so, which is why the tool runs
    // as nobody here.
    ASSERT_TRUE(QFile::setPermissions(store(), {}));
    const test::CliRun r = tables(true);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err, "tramwick-cli: Registry store: cannot open " + store().toUtf8()
                         + ": unable to open database file (Permission denied)\n" + Refusal);
}

TEST_F(CliOnRootsStore, AFileThatIsNoStoreIsNamedBeforeTheRefusal)
{
    QFile file(store());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Writes 1000 bytes of text that lack SQLite's file header. The content matters: SQLite would
    // accept an empty file as an empty database.
    file.write(QByteArray("REGEDIT4\r\n").repeated(100));
    // Closing flushes the text to disk before the tool opens the file.
    file.close();
    // No change of user is needed here, so this test also runs without root.
    const test::CliRun r = tables(false);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(r.err, "tramwick-cli: Registry store " + store().toUtf8() + ": file is not a database\n" + Refusal);
}

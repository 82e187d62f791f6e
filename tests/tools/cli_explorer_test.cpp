// tramwick-cli registry and config, checked against builds of their own:
// the registry store read whole, and the configuration built one query per
// step.
#include "clitarget.h"
#include "config/configtree.h"
#include "platform/db/connection.h"
#include "platform/registry/registrystore.h"
#include "fixtures/scripteddialogs.h"

#include <gtest/gtest.h>

using namespace tw;
using test::cliTarget;
using test::outputLines;

namespace {

// A field as the tool writes it inside a tab-separated line.
QString field(QString text)
{
    // Backslashes must be doubled first. Done last, that step would also double the backslash just
    // written for a tab, and \t would come out as \\t.
    return text.replace(u'\\', u"\\\\"_qs).replace(u'\t', u"\\t"_qs).replace(u'\r', u"\\r"_qs).replace(u'\n', u"\\n"_qs);
}

// A suite name of its own in each test program, so the two never share a test name.
#ifdef TW_MARIADB_SOCKET
#define CliExplorer CliExplorerOnMariaDb
#else
#define CliExplorer CliExplorerOnSample
#endif

class CliExplorer : public test::CliTargetTest {
};

#ifndef TW_MARIADB_SOCKET

QString valueText(const registry::StoredValue &v)
{
    // The text ends at its first zero byte, or takes all the data when there is none.
    if (v.type == registry::REG_SZ)
        return QString::fromUtf8(v.data.left(v.data.indexOf('\0') < 0 ? v.data.size() : v.data.indexOf('\0')));
    // The bytes are stored lowest first and printed as a signed number: 0E 00 00 00 gives 14, FF
    // FF FF FF gives -1. At least four bytes must be present. The top byte is shifted as unsigned,
    // since a value of 80 hex or more would not fit a signed int.
    if (v.type == registry::REG_DWORD)
        return QString::number(qint32(quint8(v.data[0]) | quint8(v.data[1]) << 8 | quint8(v.data[2]) << 16 |
                                      quint32(quint8(v.data[3])) << 24));
    QString out;
    // Each byte becomes two hex digits and a blank, so the result ends in a blank, as the expected
    // Last Backup Time further down does.
    for (const char c : v.data)
        out += QStringLiteral("%1 ").arg(quint8(c), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

// Every key below the product key parents first, subkeys alphabetically.
void expectedLines(const registry::StoreKeyNode &key, const QString &path, QStringList &out)
{
    // The path passed in ends in a backslash, so a child's path needs only its name and another
    // backslash.
    for (const registry::StoredValue &v : key.values)
        out << QStringList{field(path), field(v.name), field(valueText(v))}.join(u'\t');
    for (const registry::StoreKeyNode &child : key.children)
        expectedLines(child, path + child.name + u'\\', out);
}

QStringList expectedBelow(const QStringList &keyPath)
{
    const registry::RegistryStore store(cliTarget().registryFile);
    const auto tree = store.tree(registry::Root::LocalMachine, keyPath);
    // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is recorded
    // here and the test below keeps a missing tree from being dereferenced.
    EXPECT_TRUE(tree);
    QStringList out;
    if (tree)
        expectedLines(*tree, keyPath.join(u'\\') + u'\\', out);
    return out;
}

TEST_F(CliExplorer, RegistryPrintsEveryValueInTheExplorersOrder)
{
    const test::CliRun all = run({u"registry"_qs});
    ASSERT_EQ(all.exitCode, 0) << all.err.constData();
    // The product key's own values are not shown: the explorer's root has none.
    QStringList expected;
    for (const QString &child : {u"Pellmar"_qs, u"Zorva"_qs})
        expected += expectedBelow({u"SOFTWARE"_qs, u"Nimbrel"_qs, child});
    EXPECT_EQ(outputLines(all.out), expected);
    // The expected lines come from the same store as the tool's output, so one line is also
    // checked literally. Path separators appear doubled in it because of the escaping.
    EXPECT_TRUE(outputLines(all.out).contains(u"SOFTWARE\\\\Nimbrel\\\\Zorva\\\\Backup\\\\\tRetain Days\t14"_qs));

    const QStringList logging = expectedBelow({u"SOFTWARE"_qs, u"Nimbrel"_qs, u"Zorva"_qs, u"Logging"_qs});
    ASSERT_FALSE(logging.isEmpty());
    // A key may be given with or without the root's name, in any case and with a closing
    // backslash; the output keeps the stored spelling.
    for (const QString &key : {u"SOFTWARE\\Nimbrel\\Zorva\\Logging"_qs,
                               u"HKEY_LOCAL_MACHINE\\software\\NIMBREL\\zorva\\logging\\"_qs}) {
        const test::CliRun below = run({u"registry"_qs, key});
        EXPECT_EQ(below.exitCode, 0) << below.err.constData();
        EXPECT_EQ(outputLines(below.out), logging) << qPrintable(key);
    }
    // Naming the product key itself equals naming no key.
    EXPECT_EQ(run({u"registry"_qs, u"SOFTWARE\\Nimbrel"_qs}).out, all.out);
}

TEST_F(CliExplorer, RegistryDescribeAddsTypeDefaultAndDescription)
{
    const test::CliRun r = run({u"registry"_qs, u"SOFTWARE\\Nimbrel\\Zorva\\Backup"_qs, u"--describe"_qs});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QStringList lines = outputLines(r.out);
    ASSERT_FALSE(lines.isEmpty());
    // split keeps empty pieces, so a value without a description still has to show six fields.
    for (const QString &line : lines)
        EXPECT_EQ(line.split(u'\t').size(), 6) << qPrintable(line);
    EXPECT_TRUE(lines.contains(u"SOFTWARE\\\\Nimbrel\\\\Zorva\\\\Backup\\\\\tRetain Days\t14\tREG_DWORD\t14\t"
                               "Number of days a backup is kept before it is deleted."_qs));
    // Left undescribed in the file: the three fields stay empty.
    EXPECT_TRUE(lines.contains(
        u"SOFTWARE\\\\Nimbrel\\\\Zorva\\\\Backup\\\\\tLast Backup Time\t00 80 AD 52 16 BA DA 01 \t\t\t"_qs));
}

TEST_F(CliExplorer, RegistryKeyFailures)
{
    // Exit code 1 stands for a well-formed key that does not exist. Code 2 stands for a request
    // that is refused: a key outside the product key, including one whose name merely begins like
    // it, a second key, or the --min option.
    const struct {
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {{u"registry"_qs, u"SOFTWARE\\Nimbrel\\Nowhere"_qs}, 1},
        {{u"registry"_qs, u"SOFTWARE\\Halvex"_qs}, 2},
        {{u"registry"_qs, u"SOFTWARE\\Nimbrelx\\Zorva"_qs}, 2},
        {{u"registry"_qs, u"SOFTWARE\\Nimbrel\\Zorva"_qs, u"SOFTWARE\\Nimbrel\\Pellmar"_qs}, 2},
        {{u"registry"_qs, u"--min"_qs}, 2},
    };
    for (const auto &c : cases) {
        const test::CliRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << qPrintable(c.arguments.join(u' '));
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(r.err.isEmpty());
    }
}

#endif

TEST_F(CliExplorer, ConfigPrintsEveryLeafAsTheExplorerBuildsIt)
{
    const auto connection = cliTarget().client->connect(cliTarget().connectionString);
    test::ScriptedDialogs dialogs;
    config::PerQueryConfigTree reference(*connection);
    QStringList expected;
    for (const ExplorerNode &node : reference.buildTree(dialogs)) {
        const auto leaves = reference.leavesOf(node.key, dialogs);
        ASSERT_TRUE(leaves) << qPrintable(node.key);
        // A value that is absent is written as an empty field, so it looks the same as empty text.
        for (const ExplorerRow &row : *leaves)
            expected << field(row.path) + u'\t' + field(row.value.value_or(QString()));
    }
    // A dialog here would mean that the reference itself failed to read something, which would
    // make the comparison worthless.
    ASSERT_TRUE(dialogs.shown.isEmpty()) << qPrintable(dialogs.shown.join(u'\n'));
    ASSERT_FALSE(expected.isEmpty());

    const test::CliRun r = run({u"config"_qs});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(outputLines(r.out), expected);

    const test::CliRun described = run({u"config"_qs, u"--describe"_qs});
    ASSERT_EQ(described.exitCode, 0) << described.err.constData();
    const QStringList lines = outputLines(described.out);
    // The loop below uses each line's index for expected as well, so unequal sizes must stop the
    // test here.
    ASSERT_EQ(lines.size(), expected.size());
    bool anyDescribed = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u'\t');
        ASSERT_EQ(fields.size(), 7) << qPrintable(lines[i]);
        // Describing may only add fields: the first two must equal the plain output, line by line.
        EXPECT_EQ(fields.mid(0, 2).join(u'\t'), expected[i]);
        anyDescribed = anyDescribed || !fields[6].isEmpty();
    }
    // Without this check, a run that lost every description would still pass, since empty fields
    // count towards the seven.
    EXPECT_TRUE(anyDescribed);
}

}  // namespace

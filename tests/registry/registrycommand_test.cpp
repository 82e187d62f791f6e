/*
 * Runs runRegistryCommand() on a temporary store and checks its exit code, its error text and the
 * bytes of the files it exports. Apart from one direct call without a store, the tests go through
 * run(), which puts the program name in front and collects both streams. No code at all means the
 * arguments were no registry command; 0 is success, 1 a failed import or export, 2 unusable
 * arguments.
 */
#include "registry/registrycommand.h"

#include "platform/registry/regfile.h"
#include "platform/registry/regtestsupport.h"

#include <QFileInfo>

namespace tw::registry::test {
namespace {

struct CommandRun {
    std::optional<int> code;
    QString out;
    QString err;
};

CommandRun run(RegistryStore &store, const QStringList &args)
{
    // Declared before the streams, which write into its strings and so must be gone before it is.
    CommandRun r;
    QTextStream out(&r.out), err(&r.err);
    r.code = runRegistryCommand(QStringList{u"tramwick"_qs} + args, store, out, err);
    return r;
}

TEST(RegistryCommand, OtherCommandLinesAreLeftToTheProgram)
{
    TempStore t;
    EXPECT_EQ(run(t.store, {}).code, std::nullopt);
    EXPECT_EQ(run(t.store, {u"pellmar"_qs, u"/named:ZORVA"_qs}).code, std::nullopt);
    QString out, err;
    QTextStream o(&out), e(&err);
    EXPECT_EQ(runRegistryCommand({u"tramwick"_qs, u"pellmar"_qs}, o, e), std::nullopt);
}

TEST(RegistryCommand, ImportThenExport)
{
    TempStore t;
    const QString in = t.dir.filePath(u"in.reg"_qs);
    writeFile(in, utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n"
                            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Nimbrel]\r\n\"Version Number\"=dword:00040000\r\n"
                            "\"Site\"=\"Mühlheim\"\r\n"_qs));
    const CommandRun imported = run(t.store, {u"--import-reg"_qs, in});
    EXPECT_EQ(imported.code, 0) << imported.err.toStdString();
    EXPECT_TRUE(t.store.keyExists(Root::LocalMachine, {u"SOFTWARE"_qs, u"Nimbrel"_qs}));

    const QString out4 = t.dir.filePath(u"out4.reg"_qs);
    const CommandRun exported =
        run(t.store, {u"--export-reg"_qs, out4, u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Nimbrel"_qs, u"--regedit4"_qs});
    EXPECT_EQ(exported.code, 0) << exported.err.toStdString();
    // The REGEDIT4 form holds one byte per character, so the ü read from UTF-16 comes out as FC.
    // The escape ends there because the h after it is no hex digit.
    EXPECT_EQ(readFile(out4), QByteArray("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Nimbrel]\r\n"
                                         "\"Version Number\"=dword:00040000\r\n\"Site\"=\"M\xfchlheim\"\r\n\r\n"));

    const QString out5 = t.dir.filePath(u"out5.reg"_qs);
    EXPECT_EQ(run(t.store, {u"--export-reg"_qs, out5, u"HKLM\\SOFTWARE\\Nimbrel"_qs}).code, 0);
    // The export equals the input plus a closing blank line; mid(2) drops the byte order mark that
    // utf16File puts in front. The short root HKLM is written out in full.
    EXPECT_EQ(readFile(out5), readFile(in) + utf16File(u"\r\n"_qs).mid(2));
}

TEST(RegistryCommand, Failures)
{
    TempStore t;
    const QString bad = t.dir.filePath(u"bad.reg"_qs);
    writeFile(bad, "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\K]\r\n\"v\"=dword:xyz\r\n");
    const struct {
        QStringList args;
        int code;
        const char *errContains;
    } cases[] = {
        {{u"--import-reg"_qs}, 2, "needs the file"},
        {{u"--import-reg"_qs, bad, u"--export-reg"_qs, u"x"_qs, u"HKLM"_qs}, 2, "not both"},
        {{u"--export-reg"_qs, u"x.reg"_qs}, 2, "needs the file to write and the key"},
        {{u"--export-reg"_qs, u"x.reg"_qs, u"HKEY_NOWHERE\\K"_qs}, 2, "is not a key"},
        {{u"--import-reg"_qs, bad}, 1, "Line 4: "},
        {{u"--import-reg"_qs, t.dir.filePath(u"missing.reg"_qs)}, 1, "Cannot read"},
        {{u"--export-reg"_qs, t.dir.filePath(u"x.reg"_qs), u"HKEY_LOCAL_MACHINE\\None"_qs}, 1, "does not exist"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CommandRun r = run(t.store, c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.errContains))) << r.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(t.store.path())) << "a refused import leaves no store behind";
}

}  // namespace
}  // namespace tw::registry::test

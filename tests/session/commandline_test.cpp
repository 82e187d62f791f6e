/*
 * Checks how start-up words become settings. The program's own options are taken out first and the
 * remaining words are joined into one text. That text yields the database switch and the instance
 * name, which then shape the local connection string.
 */
#include "session/commandline.h"

#include <gtest/gtest.h>

using namespace tw;

TEST(CommandLine, FindsTheSwitchAndTheLastInstanceWord)
{
    // The switch is found anywhere in the text and in either case, so x-pellmar-y sets it. In
    // x/named:Q the seven characters removed are x/named, which leaves the colon.
    const struct {
        const char16_t *text;
        bool pellmar;
        const char16_t *instance;
    } cases[] = {
        {u"", false, u""},
        {u"pellmar", true, u""},
        {u"PELLMAR", true, u""},
        {u"x-pellmar-y", true, u""},
        {u"/NAMED:Inst2", false, u"Inst2"},
        {u"/named:", false, u""},
        {u"/named:A /named:B", false, u"B"},
        {u"pellmar  /named:SQL2", true, u"SQL2"},  // two spaces make an empty word, nothing more
        {u"x/named:Q", false, u":Q"},               // the first seven characters go, whatever they are
    };
    for (const auto &c : cases) {
        const CommandLine cl = parseCommandLine(QString::fromUtf16(c.text));
        EXPECT_EQ(cl.pellmar, c.pellmar) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(cl.instanceName, QString::fromUtf16(c.instance)) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(CommandLine, ComposesTheLocalConnectionStrings)
{
    EXPECT_EQ(composeLocalConnectionString(true, u"HOST1"_qs, {}),
              u"Driver={SQL Server};server=;database=ZorvaDb"_qs);
    EXPECT_EQ(composeLocalConnectionString(false, u"HOST1"_qs, {}),
              u"Driver={SQL Server};server=;database=PellmarDb"_qs);
    EXPECT_EQ(composeLocalConnectionString(true, u"HOST1"_qs, u"SQL2"_qs),
              u"Driver={SQL Server};server=HOST1\\SQL2;database=ZorvaDb"_qs);
    // With an instance the database is spelled PellmarDB, without one PellmarDb; the comparison is
    // exact, so both spellings are fixed here.
    EXPECT_EQ(composeLocalConnectionString(false, u"HOST1"_qs, u"SQL2"_qs),
              u"Driver={SQL Server};server=HOST1\\SQL2;database=PellmarDB"_qs);
    EXPECT_EQ(composeLocalConnectionString(true, {}, u"SQL2"_qs),
              u"Driver={SQL Server};server=\\SQL2;database=ZorvaDb"_qs);
}

TEST(CommandLine, TakesOurOwnOptionsOutOfTheProductsWords)
{
    // The connection string holds an = of its own and must come through whole.
    const ProgramOptions o = parseProgramOptions(
        {u"--sample=/srv/pellmar-data"_qs, u"/named:A"_qs, u"pellmar"_qs, u"--connection-string=Driver=x"_qs});
    EXPECT_EQ(o.sampleFolder, u"/srv/pellmar-data"_qs);
    EXPECT_EQ(o.connectionString, u"Driver=x"_qs);
    EXPECT_EQ(o.argumentText, u"/named:A pellmar"_qs);
    // The path contains pellmar, which would set the switch if the option stayed in the text.
    EXPECT_FALSE(parseCommandLine(parseProgramOptions({u"--sample=/x/pellmar"_qs}).argumentText).pellmar);
}

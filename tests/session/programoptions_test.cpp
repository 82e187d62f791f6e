/*
 * Runs argument lists through parseProgramOptions and help entries through renderOptionsHelp, and
 * compares the results with fixed tables. The parser takes the options it knows out of the list
 * and hands the remaining words on as one text, in their original order. The help cases turn on a
 * single number, the column in which descriptions start.
 */
#include "session/commandline.h"
#include "session/programoptions.h"

#include <gtest/gtest.h>

using namespace tw;

namespace {

// Brackets keep an empty argument visible in a failure trace: "--", "" and "-" become [--] [] [-].
QString joined(const QStringList &arguments)
{
    return u"[" + arguments.join(u"] [") + u"]";
}

}  // namespace

// Both programs read the shared options with takeSharedOption; the window's
// parser shows what it took and what it left for the product's words.
TEST(ProgramOptions, SharedOptionsAreTakenOnlyInTheirOwnSpelling)
{
    const struct {
        QStringList arguments;
        const char16_t *sample;
        const char16_t *connection;
        bool help;
        // The words left over, joined by one space each. An empty word therefore shows as two
        // spaces in a row, as in the last case.
        const char16_t *rest;
    } cases[] = {
        {{u"--sample=/srv/a b"_qs}, u"/srv/a b", u"", false, u""},
        {{u"--sample=a=b"_qs}, u"a=b", u"", false, u""},
        {{u"--sample="_qs, u"pellmar"_qs}, u"", u"", false, u"pellmar"},
        {{u"--sample=a"_qs, u"--sample=b"_qs}, u"b", u"", false, u""},  // the last one counts
        {{u"--connection-string=Driver={SQL Server};server=H\\I"_qs}, u"", u"Driver={SQL Server};server=H\\I",
         false, u""},
        {{u"--help"_qs}, u"", u"", true, u""},
        {{u"/named:X"_qs, u"-h"_qs}, u"", u"", true, u"/named:X"},
        // A value is never the next argument.
        {{u"--sample"_qs, u"/srv/a"_qs}, u"", u"", false, u"--sample /srv/a"},
        {{u"--connection-string"_qs}, u"", u"", false, u"--connection-string"},
        // Near misses stay words.
        {{u"--samples=x"_qs, u"--Sample=x"_qs}, u"", u"", false, u"--samples=x --Sample=x"},
        {{u"--HELP"_qs, u"-H"_qs, u"--help=yes"_qs, u"-help"_qs, u"--h"_qs}, u"", u"", false,
         u"--HELP -H --help=yes -help --h"},
        // An empty word, and the words that end or stand for the options elsewhere.
        {{u"--"_qs, u""_qs, u"-"_qs}, u"", u"", false, u"--  -"},
    };
    // One row per argument list. All four results are checked each time, so an option that leaks
    // into another field is noticed as well.
    for (const auto &c : cases) {
        SCOPED_TRACE(joined(c.arguments).toStdString());
        const ProgramOptions o = parseProgramOptions(c.arguments);
        EXPECT_EQ(o.sampleFolder, QString::fromUtf16(c.sample));
        EXPECT_EQ(o.connectionString, QString::fromUtf16(c.connection));
        EXPECT_EQ(o.help, c.help);
        EXPECT_EQ(o.argumentText, QString::fromUtf16(c.rest));
    }
}

TEST(ProgramOptions, HelpListsStartEveryDescriptionInOneColumn)
{
    // Two spaces of indent, a label of up to 23 characters and at least one space make 26. A label
    // of 24 would touch its description, so the description moves to the next line.
    const QString column(26, u' ');
    const struct {
        const char *what;
        OptionHelp entry;
        QString expected;
    } cases[] = {
        {"a short label", {u"--x"_qs, {u"one"_qs}}, u"  --x                     one\n"_qs},
        {"further lines", {u"--x=V"_qs, {u"one"_qs, u"two"_qs}}, u"  --x=V                   one\n"_qs + column + u"two\n"},
        {"the widest label that leaves a space", {QString(23, u'a'), {u"one"_qs}},
         u"  " + QString(23, u'a') + u" one\n"},
        {"a label one wider", {QString(24, u'a'), {u"one"_qs, u"two"_qs}},
         u"  " + QString(24, u'a') + u"\n" + column + u"one\n" + column + u"two\n"},
        {"no description", {u"--x"_qs, {}}, u"  --x\n"_qs},
    };
    // Each entry is rendered alone here, so the result depends on that entry only.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(renderOptionsHelp({c.entry}), c.expected);
    }
    // Two entries follow each other with no blank line between them. "  --a" is 5 characters long,
    // so 21 spaces bring the description to column 26.
    EXPECT_EQ(renderOptionsHelp({{u"--a"_qs, {u"1"_qs}}, {u"--b"_qs, {u"2"_qs}}}),
              u"  --a" + QString(21, u' ') + u"1\n  --b" + QString(21, u' ') + u"2\n");
}

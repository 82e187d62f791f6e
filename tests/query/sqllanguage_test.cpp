/*
 * Tests the reader of the text file that names a language and lists its words in groups, each with
 * a colour and a bold or italic style. The first test loads the file from the project's data
 * folder, while the format tests hand bytes straight to parse and need no file. Failures arrive as
 * an Error, which failureOf turns into a pair of number and text so that both can be compared. The
 * last test covers what can go wrong before parsing: a missing file, a folder in its place, and an
 * empty file, which gets as far as the parser.
 */
#include "query/sqllanguage.h"

#include "platform/error.h"
#include "fixtures/printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tw {
namespace {

// The message a load failed with; empty when it did not fail.
template <typename Call>
std::pair<long, QString> failureOf(Call call)
{
    // Success gives the number 0 and a null text, so a call that wrongly succeeds shows up as a
    // mismatch in the caller's comparison. Exceptions of other types pass through to the test.
    try {
        call();
    } catch (const Error &e) {
        return {e.number(), e.description()};
    }
    return {0, QString()};
}

TEST(SqlLanguage, TheShippedFileDeclaresTheRunTimeGroupsAndTSqlWords)
{
    // TW_SOURCE_DIR has to be a string literal, because it is joined with "/data" at compile time.
    const SqlLanguage language = SqlLanguage::load(sqlLanguageFile(QStringLiteral(TW_SOURCE_DIR "/data")));
    EXPECT_EQ(language.name(), u"SQL"_qs);
    // These are assertions that stop the test, since the pointer is dereferenced below. The tables
    // group must come without words; the columns group only has to be there.
    ASSERT_NE(language.group(u"tables"_qs), nullptr);
    ASSERT_NE(language.group(u"columns"_qs), nullptr);
    EXPECT_TRUE(language.group(u"tables"_qs)->words.isEmpty());

    // The fixed groups are those other than tables and columns, and their number is limited. The
    // keywords must come first among them.
    const QList<WordGroup> fixed = language.fixedGroups();
    ASSERT_FALSE(fixed.isEmpty());
    EXPECT_LE(fixed.size(), SqlLanguage::MaxFixedGroups);
    EXPECT_EQ(fixed.first().name, u"keywords"_qs);
    for (const char *word : {"SELECT", "FROM", "WHERE", "RAISERROR", "WAITFOR", "NOLOCK"})
        EXPECT_TRUE(fixed.first().words.contains(QString::fromLatin1(word))) << word;
    const WordGroup *functions = language.group(u"functions"_qs);
    ASSERT_NE(functions, nullptr);
    for (const char *word : {"GETDATE", "ISNULL", "DATEDIFF", "OBJECT_ID", "NEWID"})
        EXPECT_TRUE(functions->words.contains(QString::fromLatin1(word))) << word;

    // Each word is in one group only, or the earlier group's colour would hide the later one's.
    QStringList all;
    // All fixed words go into one list in upper case, so "Select" and "SELECT" count as the same
    // word. Sorting puts equal words side by side, which adjacent_find needs. A word repeated
    // within one group is caught as well.
    for (const WordGroup &g : fixed)
        all += g.words;
    for (QString &w : all)
        w = w.toUpper();
    all.sort();
    EXPECT_EQ(std::adjacent_find(all.cbegin(), all.cend()), all.cend());
}

TEST(SqlLanguage, ReadsGroupsStylesAndWords)
{
    // The text starts with a UTF-8 byte order mark, which must not keep the "#" behind it from
    // opening a comment. It also mixes tabs, double blanks, an empty line, an indented line and CR
    // LF endings.
    const QByteArray text = "\xEF\xBB\xBF# a comment\r\n"
                            "language = TSQL\r\n"
                            "\r\n"
                            "[Keywords]\tcolor=#0a0B0c bold italic\r\n"
                            "select\tFrom  where\r\n"
                            "  GROUP BY\r\n"
                            "[tables] color=#800080\r\n"
                            "[COLUMNS]\r\n"
                            "Alias ObjectId\r\n";
    const SqlLanguage language = SqlLanguage::parse(text, u"x.lng"_qs);
    EXPECT_EQ(language.name(), u"TSQL"_qs);
    ASSERT_EQ(language.groups().size(), 3);

    const WordGroup &keywords = language.groups()[0];
    EXPECT_EQ(keywords.name, u"Keywords"_qs);
    // Words keep their spelling and their order in the file. "GROUP BY" becomes two words, because
    // blanks separate words even on a line of their own.
    EXPECT_EQ(keywords.words, (QStringList{u"select"_qs, u"From"_qs, u"where"_qs, u"GROUP"_qs, u"BY"_qs}));
    EXPECT_EQ(keywords.style, (WordStyle{0x0a0b0c, true, true}));

    // Groups are found whatever the case of the name, while the name itself stays as written.
    EXPECT_EQ(language.group(u"TABLES"_qs)->style, (WordStyle{0x800080, false, false}));
    EXPECT_EQ(language.group(u"columns"_qs)->style, WordStyle{});
    EXPECT_EQ(language.group(u"columns"_qs)->words, (QStringList{u"Alias"_qs, u"ObjectId"_qs}));
    EXPECT_EQ(language.group(u"nothing"_qs), nullptr);
    // [tables] and [COLUMNS] are left out here, the second despite its capitals.
    ASSERT_EQ(language.fixedGroups().size(), 1);
    EXPECT_EQ(language.fixedGroups()[0].name, u"Keywords"_qs);
}

TEST(SqlLanguage, MalformedFilesNameTheFileAndTheLine)
{
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"[keywords]\nSELECT\n", "x.lng: no \"language = ...\" line"},
        {"language = SQL\n[keywords]\nSELECT\n[columns]\n", "x.lng: the group [tables] is not declared"},
        {"language = SQL\n[tables]\n", "x.lng: the group [columns] is not declared"},
        {"language = SQL\nSELECT FROM\n", "x.lng, line 2: words before the first [group] line"},
        {"language = SQL\n[k]\nSELECT SELECT-ALL\n",
         "x.lng, line 3: \"SELECT-ALL\" is not a word (letters, digits and \"_\" only)"},
        {"language = SQL\n[k]\n@@ROWCOUNT\n",
         "x.lng, line 3: \"@@ROWCOUNT\" is not a word (letters, digits and \"_\" only)"},
        {"language = SQL\nlanguage = SQL\n", "x.lng, line 2: the language is named twice"},
        {"language =\n", "x.lng, line 1: the language needs a name of letters, digits and \"_\""},
        {"name = SQL\n", "x.lng, line 1: unknown setting \"name\""},
        {"language = SQL\n[k]\nlanguage = T\n", "x.lng, line 3: the language must be named before the first group"},
        {"language = SQL\n[keywords\n", "x.lng, line 2: \"[\" without \"]\""},
        {"language = SQL\n[ ]\n", "x.lng, line 2: a group needs a name of letters, digits and \"_\""},
        {"language = SQL\n[two words]\n", "x.lng, line 2: a group needs a name of letters, digits and \"_\""},
        {"language = SQL\n[k]\n[K]\n", "x.lng, line 3: the group [K] is declared twice"},
        {"language = SQL\n[k] colour=#000000\n",
         "x.lng, line 2: unknown attribute \"colour=#000000\" (color=#RRGGBB, bold or italic)"},
        {"language = SQL\n[k] color=red\n", "x.lng, line 2: \"red\" is no colour; write color=#RRGGBB"},
        {"language = SQL\n[k] color=#12345\n", "x.lng, line 2: \"#12345\" is no colour; write color=#RRGGBB"},
        {"language = SQL\n[k] color=#+12345\n", "x.lng, line 2: \"#+12345\" is no colour; write color=#RRGGBB"},
        {"language = SQL\n[k] color=#12345G\n", "x.lng, line 2: \"#12345G\" is no colour; write color=#RRGGBB"},
        {"language = SQL\n[a]\n[b]\n[tables]\n[c]\n[d]\n[e]\n",
         "x.lng, line 7: more than 4 groups besides [tables] and [columns]"},
        {"language = SQL\n[k]\nSEL\xff\n", "x.lng, line 3: not UTF-8 text"},
    };
    // The whole message is compared, so a change of wording in the parser has to be made in the
    // table too.
    for (const auto &c : cases) {
        const auto [number, message] = failureOf([&] { SqlLanguage::parse(c.text, u"x.lng"_qs); });
        EXPECT_EQ(number, sqllang::errc::BadFormat) << c.text;
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.text;
    }
}

TEST(SqlLanguage, AFileThatCannotBeReadIsNamed)
{
    QTemporaryDir dir;
    // The path is put together without looking at the disk, so it can be asked for in an empty
    // folder.
    const QString missing = sqlLanguageFile(dir.path());
    EXPECT_EQ(missing, dir.filePath(u"SQL.lng"_qs));
    EXPECT_EQ(failureOf([&] { SqlLanguage::load(missing); }),
              std::make_pair(sqllang::errc::FileNotFound, QString(missing + u": file not found"_qs)));

    // A folder where the file should be: it exists, but there is nothing to read.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"SQL.lng"_qs));
    // Only the start is compared, because the reason in the brackets is left open here.
    const auto [number, message] = failureOf([&] { SqlLanguage::load(missing); });
    EXPECT_EQ(number, sqllang::errc::FileAccess);
    EXPECT_TRUE(message.startsWith(missing + u": cannot be read ("_qs)) << message.toStdString();

    // Opening for writing creates the file. With no bytes in it, loading gets past the file checks
    // and fails on the missing language line.
    QFile empty(dir.filePath(u"empty.lng"_qs));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(failureOf([&] { SqlLanguage::load(empty.fileName()); }).second,
              empty.fileName() + u": no \"language = ...\" line"_qs);
}

}  // namespace
}  // namespace tw

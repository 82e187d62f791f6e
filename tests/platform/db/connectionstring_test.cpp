/*
 * Checks how connection strings are split into values, written back and masked. Parsing and
 * rewriting go through an object, while masking takes the raw text and returns it with just the
 * password values replaced.
 */
#include "platform/db/connectionstring.h"

#include <gtest/gtest.h>

using tw::db::ConnectionString;

TEST(ConnectionString, ParsesBracesAndKeepsTheProductFormWhenRewritten)
{
    const auto cs = ConnectionString::parse(u"Driver={SQL Server};server=HOST\\INST;database=ZorvaDb");
    EXPECT_EQ(cs.value(u"driver"), u"SQL Server"_qs);
    EXPECT_EQ(cs.value(u"SERVER"), u"HOST\\INST"_qs);
    EXPECT_EQ(cs.value(u"Database"), u"ZorvaDb"_qs);
    EXPECT_EQ(cs.toString(), u"Driver={SQL Server};server=HOST\\INST;database=ZorvaDb"_qs);

    // Inside braces a semicolon belongs to the value and a doubled closing brace stands for one,
    // so {a}}b} reads as a}b. Parsing the rewritten text again shows that toString() restores that
    // escaping.
    const auto odd = ConnectionString::parse(u"Driver={MariaDB Unicode};InitStmt={SET a='x;y'};Pwd={a}}b}");
    EXPECT_EQ(odd.value(u"InitStmt"), u"SET a='x;y'"_qs);
    EXPECT_EQ(odd.value(u"pwd"), u"a}b"_qs);
    EXPECT_EQ(ConnectionString::parse(odd.toString()).value(u"pwd"), u"a}b"_qs);
}

TEST(ConnectionString, MasksEveryPasswordAndNothingElse)
{
    // In {se;cr}}et}, stopping at the semicolon or at the first brace would leave part of the
    // password visible. Spaces around the key must survive.
    const struct {
        const char16_t *in;
        const char16_t *out;
    } cases[] = {
        {u"Driver={SQL Server};server=;database=ZorvaDb", u"Driver={SQL Server};server=;database=ZorvaDb"},
        {u"Driver=X;UID=sa;PWD=secret;Database=Z", u"Driver=X;UID=sa;PWD=****;Database=Z"},
        {u"Driver=X;Password={se;cr}}et};Database=Z", u"Driver=X;Password=****;Database=Z"},
        {u"pwd=last", u"pwd=****"},
        {u" Pwd =x;server=a", u" Pwd =****;server=a"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConnectionString::masked(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
}

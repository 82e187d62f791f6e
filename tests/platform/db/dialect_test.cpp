/*
 * Checks the quoting of identifiers for three database kinds, each with its own quote characters,
 * by comparing whole quoted strings.
 */
#include "platform/db/dialect.h"

#include <gtest/gtest.h>

using tw::db::DbKind;
using tw::db::quoteIdentifier;

TEST(QuoteIdentifier, AlwaysQuotesAndDoublesTheClosingCharacter)
{
    // Only the closing character of the kind at hand is doubled: for SQL Server ]] becomes four
    // brackets plus the closing one, while MariaDB leaves brackets alone. An empty name still gets
    // its pair of quotes.
    const struct {
        DbKind kind;
        const char16_t *name;
        const char16_t *quoted;
    } cases[] = {
        {DbKind::SqlServer, u"CallHandler", u"[CallHandler]"},
        {DbKind::SqlServer, u"Rates]2025", u"[Rates]]2025]"},
        {DbKind::SqlServer, u"O'Brien Notes", u"[O'Brien Notes]"},
        {DbKind::SqlServer, u"]]", u"[]]]]]"},
        {DbKind::MariaDb, u"x] from t; --", u"`x] from t; --`"},
        {DbKind::MariaDb, u"v; x; --", u"`v; x; --`"},
        {DbKind::MariaDb, u"back`tick", u"`back``tick`"},
        {DbKind::MariaDb, u"it's [a]]b]", u"`it's [a]]b]`"},
        {DbKind::Sqlite, u"Rates]2025", u"\"Rates]2025\""},
        {DbKind::Sqlite, u"a\"b", u"\"a\"\"b\""},
        {DbKind::Sqlite, u"Übersicht Zähler", u"\"Übersicht Zähler\""},
        {DbKind::Sqlite, u"", u"\"\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quoteIdentifier(c.kind, QString::fromUtf16(c.name)), QString::fromUtf16(c.quoted));
}

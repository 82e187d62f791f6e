// The completion lists on the MariaDB test server. It keeps table names in
// lower case (lower_case_table_names=1), so names compare without regard to
// case, and its collation sorts "_" after letters, so the sample's lists are
// compared as sets.
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/odbc/odbcconnection.h"
#include "platform/sqlite/sqliteconnection.h"
#include "query/completion.h"
#include "fixtures/mariadb.h"
#include "fixtures/sqlitefixture.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tw;

namespace {

QStringList lowered(QStringList names)
{
    for (QString &n : names)
        n = n.toLower();
    names.sort();
    return names;
}

std::shared_ptr<db::Connection> server(const QString &database = u"ZorvaDb"_qs)
{
    return db::openOdbc(test::mariadbConnectionString(database), db::DbKind::MariaDb);
}

}  // namespace

TEST(CompletionOnMariaDb, ListsWhatTheSampleLists)
{
    const QString folder = test::generatedSampleFolder();
    ASSERT_FALSE(folder.isEmpty());
    db::SqliteConnection sample(QDir(folder).filePath(u"ZorvaDb.sqlite"_qs), u"ZorvaDb"_qs);
    const CompletionLists expected = buildCompletionLists(sample);
    const auto c = server();
    const CompletionLists lists = buildCompletionLists(*c);

    // Views first, then tables, each group as the server sorts it.
    const auto isView = [](const QString &n) { return n.startsWith(u"vw"_qs, Qt::CaseInsensitive); };
    const qsizetype views = std::count_if(lists.tables.cbegin(), lists.tables.cend(), isView);
    ASSERT_GT(views, 0);
    EXPECT_TRUE(std::all_of(lists.tables.cbegin(), lists.tables.cbegin() + views, isView));
    EXPECT_EQ(lowered(lists.tables), lowered(expected.tables));
    for (const QString &name : expected.tables) {
        const QStringList *columns = lists.columnsOf(name);
        ASSERT_NE(columns, nullptr) << name.toStdString();
        EXPECT_EQ(lowered(*columns), lowered(expected.columns.value(name))) << name.toStdString();
    }
    EXPECT_EQ(lowered(lists.columnWords), lowered(expected.columnWords));

    EXPECT_EQ(buildCompletionLists(*c, {}, ColumnReads::PerName), lists);
}

// The table names always come from the primary database; the columns from
// the one the connection selects, where the primary's tables do not exist.
TEST(CompletionOnMariaDb, OnTheAlternateDatabaseTheNamesStayThePrimarys)
{
    const CompletionLists primary = buildCompletionLists(*server());
    const CompletionLists lists = buildCompletionLists(*server(u"PellmarDb"_qs));
    EXPECT_EQ(lists.tables, primary.tables);
    ASSERT_NE(lists.columnsOf(u"CallHandler"_qs), nullptr);
    EXPECT_TRUE(lists.columnsOf(u"CallHandler"_qs)->isEmpty());
}

class CompletionScratch : public ::testing::Test {
protected:
    void SetUp() override { drop(); }
    void TearDown() override { drop(); }
    void drop()
    {
        m_c->execute(u"DROP VIEW IF EXISTS "_qs + q(u"vw_Kunde's"_qs));
        m_c->execute(u"DROP TABLE IF EXISTS "_qs + q(u"Kunde's \"Liste\""_qs));
    }
    static QString q(const QString &name) { return db::quoteIdentifier(db::DbKind::MariaDb, name); }

    std::shared_ptr<db::Connection> m_c = server();
};

TEST_F(CompletionScratch, NamesWithQuotesGetTheirColumns)
{
    m_c->execute(u"CREATE TABLE "_qs + q(u"Kunde's \"Liste\""_qs) + u" ("_qs + q(u"Zeile"_qs) + u" int, "_qs
                 + q(u"Wert's"_qs) + u" int, "_qs + q(u"[Alt]"_qs) + u" int)"_qs);
    m_c->execute(u"CREATE VIEW "_qs + q(u"vw_Kunde's"_qs) + u" AS SELECT "_qs + q(u"Wert's"_qs) + u" FROM "_qs
                 + q(u"Kunde's \"Liste\""_qs));

    const CompletionLists lists = buildCompletionLists(*m_c);
    ASSERT_NE(lists.columnsOf(u"Kunde's \"Liste\""_qs), nullptr);
    EXPECT_EQ(lowered(*lists.columnsOf(u"Kunde's \"Liste\""_qs)), (QStringList{u"[alt]"_qs, u"wert's"_qs, u"zeile"_qs}));
    ASSERT_NE(lists.columnsOf(u"vw_Kunde's"_qs), nullptr);
    EXPECT_EQ(*lists.columnsOf(u"vw_Kunde's"_qs), QStringList{u"Wert's"_qs});

    EXPECT_EQ(buildCompletionLists(*m_c, {}, ColumnReads::PerName), lists);
}

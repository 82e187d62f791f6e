// The table catalogue on the generated sample, the way a user opens it.
#include "fixtures/sessionfixture.h"
#include "fixtures/sqlitefixture.h"

#include <gtest/gtest.h>

using namespace tw;

// One session lists the tables and is then flipped to the views, so both name filters run against
// the same database.
TEST(CatalogueOnSample, ListsTablesAndViewsByTheLikeRules)
{
    const QString folder = test::generatedSampleFolder();
    ASSERT_FALSE(folder.isEmpty()) << "the sample is built with the program (target 'sample')";
    test::SessionFixture f(folder);
    // Set before start(), so that the session opens on tables and the flip further down leads to
    // views.
    f.settings.values[u"Config/UseTables"_qs] = u"True"_qs;
    ASSERT_TRUE(f.start());

    const QStringList tables = f.view.listedTables();
    EXPECT_TRUE(tables.contains(u"CallHandler"_qs));
    // An apostrophe, a closing bracket and non-ASCII letters must come through the listing
    // unchanged.
    EXPECT_TRUE(tables.contains(u"O'Brien Notes"_qs));
    EXPECT_TRUE(tables.contains(u"Rates]2025"_qs));
    EXPECT_TRUE(tables.contains(QString::fromUtf8("Übersicht Zähler")));
    for (const QString &t : tables) {
        EXPECT_FALSE(t.startsWith(u"conflict"_qs, Qt::CaseInsensitive)) << t.toStdString();
        EXPECT_FALSE(t.startsWith(u"sqlite_"_qs)) << t.toStdString();
    }
    QStringList sorted = tables;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // Only the first name is held to the case-blind order; where the later names fall is not
    // compared.
    EXPECT_EQ(tables.first(), sorted.first());
    EXPECT_EQ(f.view.currentTableRow, 1);

    f.session->flipTablesOrViews();
    const QStringList views = f.view.listedTables();
    ASSERT_FALSE(views.isEmpty());
    // In LIKE an underscore stands for any one character, so vw_% takes "vwX" as well as "vw_X"
    // but not a bare "vw"; hence the length of at least three.
    for (const QString &v : views)
        EXPECT_TRUE(v.startsWith(u"vw"_qs, Qt::CaseInsensitive) && v.size() >= 3) << v.toStdString();
    EXPECT_TRUE(views.contains(u"vw_Callhandler"_qs));
    EXPECT_TRUE(views.contains(u"vw_Subscriber_Global"_qs));
    EXPECT_FALSE(views.contains(u"Subscriber_Global"_qs));
}

TEST(CatalogueOnSample, TheAlternateDatabaseListsItsOwnTables)
{
    const QString folder = test::generatedSampleFolder();
    ASSERT_FALSE(folder.isEmpty());
    test::SessionFixture f(folder);
    f.settings.values[u"Config/ShowZorvaDB"_qs] = u"False"_qs;
    f.settings.values[u"Config/UseTables"_qs] = u"True"_qs;
    ASSERT_TRUE(f.start(u"pellmar"_qs));
    // Without this an empty list would pass, since the loop below would check nothing.
    ASSERT_FALSE(f.view.listedTables().isEmpty());
    for (const QString &t : f.view.listedTables())
        EXPECT_TRUE(t.startsWith(u"tbl_"_qs)) << t.toStdString();
}

// The same catalogue on the real server: the lists must be the sample's. The
// test server keeps table names in lower case (lower_case_table_names=1), so
// names compare without regard to case, as the product's server compares them.
// Its collation also sorts "_" after letters, where the product's server and
// the sample sort it before them, so the lists are compared as sets.
#include "fixtures/mariadb.h"
#include "fixtures/sessionfixture.h"
#include "fixtures/sqlitefixture.h"

#include <gtest/gtest.h>

using namespace tw;

namespace {

QStringList listed(const QString &sampleFolder, const QString &connectionString, bool useTables, bool zorva)
{
    test::SessionFixture f(sampleFolder);
    f.settings.values[u"Config/UseTables"_qs] = useTables ? u"True"_qs : u"False"_qs;
    f.settings.values[u"Config/ShowZorvaDB"_qs] = zorva ? u"True"_qs : u"False"_qs;
    EXPECT_TRUE(f.start(u"pellmar"_qs, connectionString));
    EXPECT_EQ(f.view.currentTableRow, 1);
    return f.view.listedTables();
}

QStringList lowered(QStringList names)
{
    for (QString &n : names)
        n = n.toLower();
    names.sort();
    return names;
}

}  // namespace

TEST(CatalogueOnMariaDb, ListsWhatTheSampleLists)
{
    const QString folder = test::generatedSampleFolder();
    ASSERT_FALSE(folder.isEmpty());
    for (bool useTables : {true, false}) {
        for (bool zorva : {true, false}) {
            const QString db = zorva ? u"ZorvaDb"_qs : u"PellmarDb"_qs;
            const QStringList fromServer = listed({}, test::mariadbConnectionString(db), useTables, zorva);
            const QStringList fromSample =
                listed(folder, u"Driver={SQL Server};server=;database="_qs + db, useTables, zorva);
            EXPECT_FALSE(fromServer.isEmpty());
            EXPECT_EQ(lowered(fromServer), lowered(fromSample)) << (useTables ? "tables " : "views ") << db.toStdString();
        }
    }
}

TEST(CatalogueOnMariaDb, AMissingAlternateDatabaseFallsBackOnTheSameServer)
{
    test::SessionFixture f;
    f.settings.values[u"Config/ShowZorvaDB"_qs] = u"False"_qs;
    f.settings.values[u"Config/UseTables"_qs] = u"True"_qs;
    ASSERT_TRUE(f.start(u"pellmar"_qs, test::mariadbConnectionString(u"NoPellmarHere"_qs)));
    EXPECT_EQ(f.dialogs.messages().count(translated(PellmarMissingMessage)), 1);
    EXPECT_TRUE(f.session->context().showZorvaDb);
    EXPECT_EQ(f.session->context().connectionString, test::mariadbConnectionString(u"ZorvaDb"_qs));
    EXPECT_TRUE(f.view.listedTables().contains(u"CallHandler"_qs, Qt::CaseInsensitive));
}

TEST(CatalogueOnMariaDb, ARefusedLoginIsTheGeneralFailure)
{
    test::SessionFixture f;
    QString cs = test::mariadbConnectionString();
    cs.replace(u"User=root"_qs, u"User=nobody_here"_qs);
    ASSERT_TRUE(f.start({}, cs));
    ASSERT_FALSE(f.dialogs.messages().isEmpty());
    EXPECT_TRUE(f.dialogs.messages().first().startsWith(u"(error):-2147467259 ("_qs))
        << f.dialogs.messages().first().toStdString();
}

/*
 * Runs the shared sample-browsing checks on the generated sample files, which must exist.
 */
#include "fixtures/sqlitefixture.h"
#include "tablebrowserchecks.h"

TEST(TableBrowser, BrowsesTheSamplesOddTables)
{
    const QString folder = tw::test::generatedSampleFolder();
    ASSERT_FALSE(folder.isEmpty());
    tw::test::checkBrowsingTheSample(folder, u"Driver={SQL Server};server=;database=ZorvaDb"_qs);
}

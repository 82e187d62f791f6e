/*
 * Runs the shared sample-browsing checks against the MariaDB test server.
 */
#include "fixtures/mariadb.h"
#include "tablebrowserchecks.h"

TEST(TableBrowserOnMariaDb, BrowsesTheSamplesOddTables)
{
    tw::test::checkBrowsingTheSample({}, tw::test::mariadbConnectionString());
}

/*
 * Runs the shared binary-cell check against the MariaDB test server, with no sample folder.
 */
#include "binarycellchecks.h"
#include "fixtures/mariadb.h"

TEST(BinaryCellsOnMariaDb, ShowAndExportAsHex)
{
    tw::test::checkBinaryCells({}, tw::test::mariadbConnectionString());
}

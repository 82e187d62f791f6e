#include "binarycellchecks.h"
#include "support/mariadb.h"

TEST(BinaryCellsOnMariaDb, ShowAndExportAsHex)
{
    tw::test::checkBinaryCells({}, tw::test::mariadbConnectionString());
}

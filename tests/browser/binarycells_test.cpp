/*
 * Runs the shared binary-cell check over the generated sample files, and stops first if there is
 * no sample folder.
 */
#include "binarycellchecks.h"
#include "fixtures/sqlitefixture.h"

TEST(BinaryCells, ShowAndExportAsHexOnTheSample)
{
    const QString folder = tw::test::generatedSampleFolder();
    ASSERT_FALSE(folder.isEmpty());
    tw::test::checkBinaryCells(folder, u"Driver={SQL Server};server=;database=ZorvaDb"_qs);
}

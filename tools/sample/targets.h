#pragma once

#include "sample/sample.h"

#include <QString>

namespace tw::sample {

// Writes FOLDER/ZorvaDb.sqlite and FOLDER/PellmarDb.sqlite. Each file is built
// under a temporary name and renamed over the old one only when complete.
// `configNodes` more than 0 puts a generated configuration of that many nodes
// in ZorvaDb in place of the sample's (syntheticconfiguration.h).
void writeSqliteFiles(const QString &folder, qint64 callDetailRows, CatalogueSize catalogue = {},
                      int configNodes = 0);

// Loads both databases into the MariaDB server the ODBC string reaches,
// replacing what an earlier load created there; `generatedProcedures` more
// product procedures go into ZorvaDb (syntheticprocedures.h).
void loadMariaDb(const QString &odbcConnectionString, qint64 callDetailRows, CatalogueSize catalogue = {},
                 int generatedProcedures = 0, int configNodes = 0);

}  // namespace tw::sample

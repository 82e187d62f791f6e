#pragma once

#include "browser/productversion.h"

#include <QString>

namespace tw {

// The one record of where the tool works; every window reads it.
struct ServerContext {
    QString connectionString;  // empty: the next start-up run composes a local one
    QString serverName;        // machine name of the database server
    QString remoteServerName;  // "DOMAIN\SERVER" while attached remotely, else empty
    tw::ProductVersion productVersion;
    bool showZorvaDb = true;   // primary database ZorvaDb, or the alternate PellmarDb
    bool useTables = true;     // list user tables, or the product's views
};

}  // namespace tw

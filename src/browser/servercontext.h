#pragma once

#include "browser/productversion.h"

#include <QString>

namespace tw {

// The one record of where the tool works; every window reads it.
struct ServerContext {
    QString ConnectionString;  // empty: the next start-up run composes a local one
    QString ServerName;        // machine name of the database server
    QString RemoteServerName;  // "DOMAIN\SERVER" while attached remotely, else empty
    tw::ProductVersion ProductVersion;
    bool ShowZorvaDb = true;   // primary database ZorvaDb, or the alternate PellmarDb
    bool UseTables = true;     // list user tables, or the product's views
};

}  // namespace tw

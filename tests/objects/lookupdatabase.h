#pragma once

#include "platform/db/dbclient.h"

#include <QString>

namespace tw::test {

// The database the description tests run on: the generated sample in one
// test program, the MariaDB server loaded with it in the other.
struct LookupDatabase {
    QString connectionString;  // empty when the database is missing
    db::DbClient *client = nullptr;
    QString missing;           // why the database is missing
};

const LookupDatabase &lookupDatabase();

}  // namespace tw::test

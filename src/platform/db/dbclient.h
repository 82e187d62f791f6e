#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <memory>

namespace tw::db {

// Turns a connection string into an open connection. Every window reaches the
// database through one of these and the connection string it holds.
class DbClient {
public:
    virtual ~DbClient() = default;

    // Opens, or reuses, a connection. Throws DbError; a refused login or a
    // database that does not exist throws errc::GeneralFailure.
    virtual std::shared_ptr<Connection> connect(const QString &connectionString) = 0;

    // Forgets a pooled connection, so the next connect() opens a fresh one
    // (after a lost server, for instance).
    virtual void discard(const QString &connectionString) = 0;
};

}  // namespace tw::db

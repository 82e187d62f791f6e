#pragma once

#include "platform/db/connection.h"
#include "platform/db/connectionstring.h"
#include "platform/db/dberror.h"
#include "platform/usertext.h"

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

    // Opens a fresh connection outside the pool, for one thread to own (a
    // worker reading while the window uses the pooled one). Safe to call from
    // any thread while others use connect(). Throws DbError.
    virtual std::shared_ptr<Connection> openDedicated(const QString &connectionString)
    {
        Q_UNUSED(connectionString);
        throw DbError(errc::NotSupported,
                      QCoreApplication::translate("tw::db::DbClient", "This client opens no connection of its own."));
    }

    // What a connection string opens, as messages name it: "database
    // file=PATH" where it leads to a file, else "connection string=" and the
    // string with its passwords masked.
    virtual QString describeTarget(const QString &connectionString) const
    {
        //: %1 is the connection string with its passwords masked.
        return QCoreApplication::translate("tw::db::DbClient", "connection string=%1")
            .arg(ConnectionString::masked(connectionString));
    }

    // Why no connection can open at all (a sample folder that does not
    // exist), for a message before anything else; empty when they may.
    virtual QString unavailableReason() const { return {}; }
};

}  // namespace tw::db

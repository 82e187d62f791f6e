#include "remote/remoteattach.h"

#include "platform/db/dbclient.h"
#include "platform/db/dberror.h"
#include "session/commandline.h"
#include "session/mainsession.h"

#include <QCoreApplication>

namespace tw::remote {

QString refusedMessage(const QString &server)
{
    //: %1 is the server the user tried to attach to.
    return QCoreApplication::translate("tw::remote::RemoteAttach",
                                       "%1 does not appear to be a Zorva server or you do not have rights to log "
                                       "into ZorvaDB on that server")
        .arg(server);
}

QString failedMessage(const QString &description)
{
    return QCoreApplication::translate("tw::remote::RemoteAttach", "Error in cmdConnect: ") + description;
}

AttachTest testAttach(db::DbClient &client, const QString &server)
{
    try {
        // Opened outside the pool and released at once: only the answer counts.
        client.openDedicated(composeAttachConnectionString(server)).reset();
        return {};
    } catch (const db::DbError &error) {
        // A refused login, a missing ZorvaDb and a server that never let us
        // in all mean the same to the user: not a server to attach to.
        const bool refused = error.notConnected() || error.number() == db::errc::GeneralFailure;
        return {refused ? AttachTest::Result::Refused : AttachTest::Result::Failed, error.description()};
    } catch (const Error &error) {
        return {error.number() == db::errc::GeneralFailure ? AttachTest::Result::Refused : AttachTest::Result::Failed,
                error.description()};
    }
}

SessionAttacher::SessionAttacher(MainSession &session) : m_session(session) {}

AttachTest SessionAttacher::test(const QString &server)
{
    return testAttach(m_session.client(), server);
}

void SessionAttacher::attach(const QString &domain, const QString &server)
{
    m_session.attachRemote(domain, server);
}

}  // namespace tw::remote

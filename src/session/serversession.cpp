/*
 * Holds the objects of one connection around a shared context and decides whether the tool may run
 * and which server it uses. passGate records the product version, while attach and connectLocally
 * write the connection string and server name. A string already set takes precedence over the
 * local server, which is how an attach survives a later connectLocally.
 */
#include "session/serversession.h"

#include "browser/catalogue.h"
#include "platform/db/dbclient.h"
#include "platform/system/processpriority.h"
#include "platform/ui/dialogs.h"
#include "session/commandline.h"
#include "session/zorvaversion.h"

#include <QCoreApplication>

namespace tw {

// m_context and m_dictionary are declared ahead of the objects that are handed them, so they exist
// when those are constructed.
ServerSession::ServerSession(SessionServices services, CatalogueView &view)
    : m_services(std::move(services)), m_browser(m_context, m_services.client, m_dictionary),
      m_catalogue(m_context, m_services.client, m_dictionary, m_browser, m_services.dialogs, view,
                  m_services.programFolder),
      m_lookup(m_context, m_services.client, m_services.dialogs), m_runner(m_services.client, m_services.reads)
{
}

std::optional<int> ServerSession::passGate()
{
    setProcessPriority(PriorityClass::BelowNormal);
    // A sample folder that is not there holds neither the databases nor the
    // registry: that is the one thing to say, not the version refusal it
    // would lead to.
    if (const QString reason = m_services.client.unavailableReason(); !reason.isEmpty()) {
        // Returning here leaves the version in the context unchanged.
        m_services.dialogs.warning(reason, QString());
        return 1;
    }
    m_context.productVersion = getVersion(m_services.registry, m_services.dialogs);
    if (!isAtLeast(m_context.productVersion, 3, 1, 1, 0)) {
        m_services.dialogs.warning(
            QCoreApplication::translate("tw::ServerSession", "This tool only runs on Zorva 3.1(1) servers or higher"),
            QString());
        return 0;
    }
    return std::nullopt;
}

void ServerSession::attach(const QString &domain, const QString &server)
{
    m_context.connectionString = withDatabase(composeAttachConnectionString(server),
                                              m_context.showZorvaDb ? QStringLiteral("ZorvaDb")
                                                                    : QStringLiteral("PellmarDb"));
    m_context.serverName = server;
    // Domain CORP and server DB1 give CORP\DB1 here, while serverName is just DB1.
    m_context.remoteServerName = domain + u'\\' + server;
}

bool ServerSession::connectLocally(const QString &instanceName)
{
    // To get a newly composed local string, the caller has to clear the old one first, as
    // MainSession::switchDatabase does.
    if (!m_context.connectionString.isEmpty())
        return false;
    m_context.serverName = m_services.computerName;
    m_context.connectionString = composeLocalConnectionString(m_context.showZorvaDb, m_context.serverName, instanceName);
    return true;
}

}  // namespace tw

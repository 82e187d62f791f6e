#pragma once

#include "browser/datadictionary.h"
#include "browser/servercontext.h"
#include "browser/tablebrowser.h"
#include "browser/tablecatalogue.h"
#include "objects/objectdescription.h"
#include "platform/db/queryrunner.h"

#include <QString>
#include <optional>

namespace tw {

class CatalogueView;
class Dialogs;
class SettingsStore;
namespace db {
class DbClient;
}
namespace registry {
class RegistryAPI;
}

// What a session reaches: the database client, the registry and the dialogs.
struct SessionServices {
    db::DbClient &client;
    registry::RegistryAPI &registry;
    Dialogs &dialogs;
    QString programFolder;  // where the description files lie
    QString computerName;   // the local computer's name
    // Where reads run: on a worker thread, so the window stays responsive, or
    // on the calling thread (the command-line tool, and tests that want one
    // thread).
    db::QueryRunner::Mode reads = db::QueryRunner::Mode::Inline;
    // The user's own settings (window places), where the program has them;
    // the command-line tool has none.
    SettingsStore *settings = nullptr;
};

// The objects of one connection and the start-up rules that the window and
// tramwick-cli share: the gate (sample folder, priority, product version),
// the local connection string and the database's catalogue.
class ServerSession {
public:
    ServerSession(SessionServices services, CatalogueView &view);

    ServerContext &context() { return m_context; }
    const ServerContext &context() const { return m_context; }
    DataDictionary &dictionary() { return m_dictionary; }
    TableBrowser &tableBrowser() { return m_browser; }
    // Runs the session's database reads, with progress and a Cancel that
    // stops the statement on the server.
    db::QueryRunner &runner() { return m_runner; }
    TableCatalogue &catalogue() { return m_catalogue; }
    ObjectLookup &objectLookup() { return m_lookup; }
    db::DbClient &client() { return m_services.client; }
    Dialogs &dialogs() { return m_services.dialogs; }
    const SessionServices &services() const { return m_services; }

    // Gives way to the product (below-normal priority), reads the product
    // version and refuses what cannot run, with its one message: a sample
    // folder that is not there (1) or a product older than 3.1(1) (0). The
    // number is the window's exit code; nullopt when the tool may go on.
    std::optional<int> passGate();

    // When no connection string is set (no attach), points the session at
    // the local server's database; true when it did.
    bool connectLocally(const QString &instanceName);

    // Points the session at another server's database (ZorvaDb, or PellmarDb
    // when that is the choice), named domain\server in the captions. The
    // test login is the caller's, before.
    void attach(const QString &domain, const QString &server);

    // Lists the tables or views, loads the data dictionary, shows the first table.
    void initializeDatabase() { m_catalogue.initializeDatabase(); }

private:
    SessionServices m_services;
    ServerContext m_context;
    DataDictionary m_dictionary;
    TableBrowser m_browser;
    TableCatalogue m_catalogue;
    ObjectLookup m_lookup;
    db::QueryRunner m_runner;
};

}  // namespace tw

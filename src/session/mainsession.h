#pragma once

#include "session/mainview.h"
#include "session/serversession.h"

#include <QString>

namespace tw {

class Dialogs;
class SettingsStore;
namespace db {
class DbClient;
}
namespace registry {
class RegistryAPI;
}
namespace remote {
class Discovery;
}

// What the process gives the main window: the services every part reaches.
struct AppServices {
    db::DbClient &client;
    registry::RegistryAPI &registry;
    SettingsStore &settings;
    Dialogs &dialogs;
    QString programFolder;  // where the description files lie
    QString argumentText;   // the product's command line, without the program path
    QString computerName;   // the local computer's name
    db::QueryRunner::Mode reads = db::QueryRunner::Mode::Inline;  // see SessionServices
    // Finds the network's domains and SQL servers for an attach; null: the
    // attach dialog looks at the real network.
    remote::Discovery *discovery = nullptr;
};

// The main window's logic without its widgets: the start-up sequence with
// its menus and geometry, the stored settings, the database and mode
// switches and the way out. The connection's objects are the server session's.
class MainSession {
public:
    MainSession(AppServices services, MainView &view);

    ServerSession &server() { return m_server; }
    ServerContext &context() { return m_server.context(); }
    const MainMenus &menus() const { return m_menus; }
    TableCatalogue &catalogue() { return m_server.catalogue(); }
    TableBrowser &tableBrowser() { return m_server.tableBrowser(); }
    ObjectLookup &objectLookup() { return m_server.objectLookup(); }
    db::DbClient &client() { return m_server.client(); }
    LockOptions locks() const { return {m_menus.lockAlias, m_menus.lockObjectId}; }
    DataDictionary &dictionary() { return m_server.dictionary(); }
    Dialogs &dialogs() { return m_server.dialogs(); }

    // Runs the start-up sequence; false when the databases are unavailable
    // or the product version was refused (the view has been told to end the
    // process).
    bool runStartup();

    void loadMainSettings();
    void saveMainSettings();

    // "Show ZorvaDB Table" (true) and "Show PellmarDB table" (false).
    void switchDatabase(bool showZorvaDb);
    // "Use Tables" and "Use Views".
    void flipTablesOrViews();
    // The check-mark switches of the Options menu.
    void setLockAlias(bool on);
    void setLockObjectId(bool on);
    void setShowObjectId(bool on);

    void exitProgram();

    // Attaches the tool to another server whose test connection opened:
    // points the session at the server's ZorvaDb, names it domain\server in
    // the captions, keeps the registry tree disabled and runs the start-up
    // again (without the update check).
    void attachRemote(const QString &domain, const QString &server);
    const AppServices &services() const { return m_services; }

    static QString caption(const ServerContext &context);

private:
    void syncMenus();

    AppServices m_services;
    MainView &m_view;
    ServerSession m_server;
    ServerContext &m_context;  // the server session's
    MainMenus m_menus;
};

}  // namespace tw

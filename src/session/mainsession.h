#pragma once

#include "session/mainview.h"
#include "browser/datadictionary.h"
#include "browser/servercontext.h"
#include "browser/tablebrowser.h"
#include "browser/tablecatalogue.h"
#include "objects/objectdescription.h"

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

// What the process gives the main window: the services every part reaches.
struct AppServices {
    db::DbClient &client;
    registry::RegistryAPI &registry;
    SettingsStore &settings;
    Dialogs &dialogs;
    QString programFolder;  // where the description files lie
    QString argumentText;   // the product's command line, without the program path
    QString computerName;   // the local computer's name
};

// The main window's logic without its widgets: the start-up sequence, the
// stored settings, the database and mode switches and the way out.
class MainSession {
public:
    MainSession(AppServices services, MainView &view);

    ServerContext &context() { return m_context; }
    const MainMenus &menus() const { return m_menus; }
    TableCatalogue &catalogue() { return m_catalogue; }
    TableBrowser &tableBrowser() { return m_browser; }
    ObjectLookup &objectLookup() { return m_lookup; }
    db::DbClient &client() { return m_services.client; }
    LockOptions locks() const { return {m_menus.lockAlias, m_menus.lockObjectId}; }
    DataDictionary &dictionary() { return m_dictionary; }
    Dialogs &dialogs() { return m_services.dialogs; }

    // Runs the start-up sequence; false when the databases are unavailable
    // or the product version was refused (the view has been told to end the
    // process).
    bool runStartup();

    void LoadMainSettings();
    void SaveMainSettings();

    // "Show ZorvaDB Table" (true) and "Show PellmarDB table" (false).
    void switchDatabase(bool showZorvaDb);
    // "Use Tables" and "Use Views".
    void flipTablesOrViews();
    // The check-mark switches of the Options menu.
    void setLockAlias(bool on);
    void setLockObjectId(bool on);
    void setShowObjectId(bool on);

    void ExitProgram();

    static QString caption(const ServerContext &context);

private:
    void syncMenus();

    AppServices m_services;
    MainView &m_view;
    ServerContext m_context;
    MainMenus m_menus;
    DataDictionary m_dictionary;
    TableBrowser m_browser;
    TableCatalogue m_catalogue;
    ObjectLookup m_lookup;
};

}  // namespace tw

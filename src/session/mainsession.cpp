/*
 * Runs the start-up sequence of the main window and carries its settings between the store, the
 * server context and the view. runStartup passes the gate, loads the settings, settles the
 * database choice, connects and fills the catalogue; switching the database or attaching a server
 * changes the context and then runs it again. syncMenus derives the check marks from the context,
 * so a change to the context shows only after that call. Leaving the program saves the settings
 * before the table list is closed.
 */
#include "session/mainsession.h"

#include "browser/catalogue.h"
#include "platform/db/dbclient.h"
#include "platform/error.h"
#include "platform/ui/dialogs.h"
#include "platform/usertext.h"
#include "session/commandline.h"
#include "session/settingsstore.h"
#include "session/zorvaversion.h"
#include "support/updatescript.h"

#include <functional>

namespace tw {

namespace fmt = settingsformat;

// Members are built in declaration order: m_services comes before m_server, which takes references
// from it, and m_server before m_context, which refers to the context it owns. Reordering the
// fields would bind references to objects not yet constructed.
MainSession::MainSession(AppServices services, MainView &view)
    : m_services(std::move(services)), m_view(view),
      m_server({m_services.client, m_services.registry, m_services.dialogs, m_services.programFolder,
                m_services.computerName, m_services.reads, &m_services.settings},
               view),
      m_context(m_server.context())
{
}

QString MainSession::caption(const ServerContext &context)
{
    if (context.remoteServerName.isEmpty())
        return QCoreApplication::translate("tw::MainSession", "Halvex Zorva Tramwick");
    //: %1 is the remote server the program is attached to.
    return QCoreApplication::translate("tw::MainSession", "Halvex Zorva Tramwick - %1").arg(context.remoteServerName);
}

// Each pair of marks comes from one flag, so exactly one of the two is set. The other fields go to
// the view as they stand.
void MainSession::syncMenus()
{
    m_menus.useTablesChecked = m_context.useTables;
    m_menus.useViewsChecked = !m_context.useTables;
    m_menus.showZorvaDbChecked = m_context.showZorvaDb;
    m_menus.showPellmarDbChecked = !m_context.showZorvaDb;
    m_view.showMenus(m_menus);
}

bool MainSession::runStartup()
{
    m_view.setCaption(caption(m_context));
    // Exit code 0 is a refusal too, so the test is whether a value is present, not whether it is
    // non-zero.
    if (const std::optional<int> refused = m_server.passGate()) {
        m_view.endProcess(*refused);
        return false;
    }
    if (m_context.productVersion.major >= 4) {
        m_menus.useViewsEnabled = true;
        m_context.useTables = false;
    } else {
        m_menus.useViewsEnabled = false;
    }
    // Loaded before the command line is applied, because without the word "pellmar" the stored
    // database choice is overruled below.
    loadMainSettings();

    const CommandLine commandLine = parseCommandLine(m_services.argumentText);
    m_menus.databaseChoiceVisible = commandLine.pellmar;
    if (!commandLine.pellmar)
        m_context.showZorvaDb = true;
    // Attached, the remote server's database follows the choice, as the
    // local one does; the table list and the table reads then meet in it.
    if (!m_context.remoteServerName.isEmpty() && !m_context.connectionString.isEmpty())
        m_context.connectionString = withDatabase(m_context.connectionString, m_context.showZorvaDb
                                                                                  ? QStringLiteral("ZorvaDb")
                                                                                  : QStringLiteral("PellmarDb"));

    m_menus.configurationTreeVisible = isAtLeast(m_context.productVersion, 4, 0, 3, 100);
    m_view.enableDataGridSortingAndMoving();

    // An attach has set the connection already; the registry tree is the local machine's.
    m_menus.registryTreeEnabled = m_server.connectLocally(commandLine.instanceName);
    syncMenus();
    m_server.initializeDatabase();
    // The database may have fallen back to the primary one.
    syncMenus();
    // Working locally, the optional update script hears of this start; after
    // an attach it does not.
    if (m_menus.registryTreeEnabled)
        runUpdateCheckScript(m_services.programFolder);
    return true;
}

void MainSession::loadMainSettings()
{
    SettingsStore &store = m_services.settings;
    auto read = [&](const QString &section, const QString &key, const QString &def) {
        return store.read(fmt::Application, section, key, def);
    };
    // Starts from the present geometry, so fields the loop does not reach keep their values. With
    // MainWidth unreadable, the stored left and top apply, while width, height and splitter stay
    // as they are.
    WindowGeometry g = m_view.geometry();
    // Keys apply in order; a stored number that does not read as one stops
    // the loading there.
    const std::pair<const char *, float WindowGeometry::*> numbers[] = {
        {"MainLeft", &WindowGeometry::left},     {"MainTop", &WindowGeometry::top},
        {"MainWidth", &WindowGeometry::width},   {"MainHeight", &WindowGeometry::height},
        {"SplitterPos", &WindowGeometry::splitterTop},
    };
    const WindowGeometry defaults;
    for (const auto &[key, field] : numbers) {
        try {
            g.*field = fmt::toNumber(read(fmt::Settings, QString::fromLatin1(key),
                                          fmt::number(defaults.*field)));
        } catch (const Error &) {
            // The mode, lock and database flags below are then not read and keep their present
            // values.
            m_view.setGeometry(g);
            syncMenus();
            return;
        }
    }
    m_view.setGeometry(g);
    m_context.useTables = fmt::isTrue(read(fmt::Config, QStringLiteral("UseTables"), QStringLiteral("True")));
    m_menus.lockAlias = fmt::isTrue(read(fmt::Config, QStringLiteral("LockAlias"), QStringLiteral("True")));
    m_menus.lockObjectId = fmt::isTrue(read(fmt::Config, QStringLiteral("LockObjectID"), QStringLiteral("True")));
    m_menus.showObjectId = fmt::isTrue(read(fmt::Config, QStringLiteral("ShowObjectID"), QStringLiteral("True")));
    m_context.showZorvaDb = fmt::isTrue(read(fmt::Config, QStringLiteral("ShowZorvaDB"), QStringLiteral("True")));
    syncMenus();
}

void MainSession::saveMainSettings()
{
    SettingsStore &store = m_services.settings;
    auto write = [&](const QString &section, const char *key, const QString &value) {
        store.write(fmt::Application, section, QString::fromLatin1(key), value);
    };
    // A minimized window leaves the stored geometry as it was; the flags are written either way.
    if (!m_view.isMinimized()) {
        const WindowGeometry g = m_view.geometry();
        write(fmt::Settings, "MainLeft", fmt::number(g.left));
        write(fmt::Settings, "MainTop", fmt::number(g.top));
        write(fmt::Settings, "MainWidth", fmt::number(g.width));
        write(fmt::Settings, "MainHeight", fmt::number(g.height));
        write(fmt::Settings, "SplitterPos", fmt::number(g.splitterTop));
    }
    write(fmt::Config, "UseTables", fmt::boolean(m_context.useTables));
    write(fmt::Config, "LockAlias", fmt::boolean(m_menus.lockAlias));
    write(fmt::Config, "LockObjectID", fmt::boolean(m_menus.lockObjectId));
    write(fmt::Config, "ShowObjectID", fmt::boolean(m_menus.showObjectId));
    write(fmt::Config, "ShowZorvaDB", fmt::boolean(m_context.showZorvaDb));
}

void MainSession::switchDatabase(bool showZorvaDb)
{
    if (m_context.showZorvaDb == showZorvaDb)
        return;
    m_context.showZorvaDb = showZorvaDb;
    // runStartup loads ShowZorvaDB from the store again, so the new choice must be stored first or
    // the old one would come back.
    saveMainSettings();
    // Attached, the switch stays on the remote server (the start-up points
    // its string at the other database); locally the start-up composes anew.
    if (m_context.remoteServerName.isEmpty())
        m_context.connectionString.clear();
    runStartup();
}

void MainSession::flipTablesOrViews()
{
    m_server.catalogue().flipTablesOrViews();
    syncMenus();
}

void MainSession::setLockAlias(bool on)
{
    m_menus.lockAlias = on;
    syncMenus();
    m_view.loadTableView();
}

void MainSession::setLockObjectId(bool on)
{
    m_menus.lockObjectId = on;
    syncMenus();
    m_view.loadTableView();
}

// Only the flag changes: the view is neither given the menus nor told to reload here.
// saveMainSettings stores the flag later.
void MainSession::setShowObjectId(bool on)
{
    m_menus.showObjectId = on;
}

void MainSession::attachRemote(const QString &domain, const QString &server)
{
    // attach fills the connection string, and with one set connectLocally returns false during the
    // start-up. That keeps the registry tree disabled and skips the update script.
    m_server.attach(domain, server);
    m_menus.registryTreeEnabled = false;
    syncMenus();
    runStartup();
}

void MainSession::exitProgram()
{
    saveMainSettings();
    try {
        // An Error from closing the table list skips forgetShownTable as well, but endProcess is
        // still reached.
        m_server.catalogue().closeTableList();
        m_server.tableBrowser().forgetShownTable();
    } catch (const Error &) {
        // Closing is best effort on the way out.
    }
    m_view.endProcess(0);
}

}  // namespace tw

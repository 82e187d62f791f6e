/*
 * Keeps named queries as subkeys of one machine-wide registry key and talks to the user through
 * dialogs while saving and fetching them. One routine matches names by their folded spelling, and
 * saving, fetching and removing rely on it. After a save or a removal the names are read again
 * from the registry, which renews the cached list and hands it to the menu hook if one is set.
 */
#include "query/favorites.h"

#include "platform/error.h"
#include "platform/errormessage.h"
#include "platform/ui/dialogs.h"
#include "registry/registryapi.h"

namespace tw {

using registry::HKEY_LOCAL_MACHINE;
using registry::REG_SZ;

namespace {

constexpr QStringView Form = u"frmQueryBuilder";

QString favoritePath(const QString &name)
{
    return Favorites::KeyPath + u'\\' + name;
}

}  // namespace

// Registry and dialogs are kept by reference, so both must outlive this object.
Favorites::Favorites(registry::RegistryAPI &registry, Dialogs &dialogs, QString dbName)
    : m_registry(registry), m_dialogs(dialogs), m_dbName(std::move(dbName))
{
}

void Favorites::createKey(const QString &path, QStringView procedure)
{
    // An Error ends here in a warning, so callers carry on as if the key were there.
    try {
        m_registry.createKey(HKEY_LOCAL_MACHINE, path);
    } catch (const Error &e) {
        m_dialogs.warning(windowErrorText(e, procedure, Form), QString());
    }
}

QStringList Favorites::loadFavorites()
{
    // Cleared before the reads, so a missing key or a failed listing gives an empty menu and not
    // stale names.
    m_names.clear();
    if (!m_registry.keyExists(HKEY_LOCAL_MACHINE, KeyPath)) {
        createKey(KeyPath, u"LoadFavorites");
    } else if (const auto names = m_registry.enumSubKeys(HKEY_LOCAL_MACHINE, KeyPath)) {
        for (const QString &name : *names) {
            if (!name.isEmpty())
                m_names.append(name);
        }
    }
    if (m_menuHook)
        m_menuHook(m_names);
    return m_names;
}

void Favorites::addFavorite(const QString &query)
{
    if (!m_registry.keyExists(HKEY_LOCAL_MACHINE, KeyPath))
        createKey(KeyPath, u"AddFavorite");
    if (query.isEmpty()) {
        m_dialogs.message(QCoreApplication::translate("tw::Favorites", "No query to save"), QString());
        return;
    }
    const std::optional<QString> name =
        m_dialogs.inputBox(QCoreApplication::translate("tw::Favorites", "Favorite name"),
                           QCoreApplication::translate("tw::Favorites", "Enter name for favorite"));
    if (!name || name->isEmpty())
        return;
    // size() counts UTF-16 units, so a character outside the basic plane uses up two of the 80.
    if (name->size() > NameLimit) {
        m_dialogs.message(QCoreApplication::translate("tw::Favorites", "Favorite name must be 80 characers or less"),
                          QString());
        return;
    }
    if (name->contains(u'\\')) {
        m_dialogs.message(translated(NameWithBackslashMessage), QString());
        return;
    }
    if (existingFavorite(*name, false)
        && !m_dialogs.askYesNo(
            QCoreApplication::translate("tw::Favorites", "That favorite name is already used - overwrite it?"),
            QString()))
        return;
    // Names compare without regard to case, so a name typed in another case
    // opens the existing key and its stored spelling stays.
    const QString path = favoritePath(*name);
    if (!m_registry.keyExists(HKEY_LOCAL_MACHINE, path))
        createKey(path, u"AddFavorite");
    // An overwrite replaces both values: the favourite takes on this object's database label along
    // with the new query.
    m_registry.writeValue(HKEY_LOCAL_MACHINE, path, u"DBName"_qs, REG_SZ, m_dbName);
    m_registry.writeValue(HKEY_LOCAL_MACHINE, path, u"Query"_qs, REG_SZ, query);
    loadFavorites();
}

QString Favorites::favorite(const QString &name)
{
    // An empty name ends here too, since existingFavorite() refuses it.
    if (!existingFavorite(name, false)) {
        m_dialogs.message(QCoreApplication::translate("tw::Favorites", "Favorite entry not found in registry"),
                          QString());
        return QString();
    }
    return std::get<QString>(m_registry.readValue(HKEY_LOCAL_MACHINE, favoritePath(name), u"Query"_qs, REG_SZ,
                                                  QString()));
}

bool Favorites::existingFavorite(const QString &name, bool remove)
{
    if (!m_registry.keyExists(HKEY_LOCAL_MACHINE, KeyPath)) {
        createKey(KeyPath, u"bExistingFavorite");
        return false;
    }
    // Without this, an empty entry in the listing, which loadFavorites() skips, could match, and
    // with `remove` the tree deletion would get KeyPath plus a bare backslash.
    if (name.isEmpty())
        return false;
    const QString folded = registry::foldKeyName(name);
    for (const QString &stored : m_registry.enumSubKeys(HKEY_LOCAL_MACHINE, KeyPath).value_or(QStringList())) {
        if (registry::foldKeyName(stored) != folded)
            continue;
        if (remove) {
            m_registry.deleteKeyTree(HKEY_LOCAL_MACHINE, favoritePath(stored));
            loadFavorites();
        }
        // True means the name was found, not that the deletion worked; a caller that must know has
        // to look for the key again, as FavoritesManager::deleteSelected() does.
        return true;
    }
    return false;
}

void Favorites::manageFavorites(const std::function<void()> &runManager)
{
    // Judged by the names of the last load, not by the registry, so loadFavorites() must have run
    // before.
    if (m_names.isEmpty()) {
        m_dialogs.message(QCoreApplication::translate("tw::Favorites", "No favorites to manage"), QString());
        return;
    }
    runManager();
    // runManager() has to block until the manager is closed, or the menu would be rebuilt before
    // the changes are made.
    loadFavorites();
}

}  // namespace tw

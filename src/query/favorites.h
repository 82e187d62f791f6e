#pragma once

#include "platform/usertext.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

namespace tw {

class Dialogs;
class Error;
namespace registry {
class RegistryAPI;
}

// A "\" in a name would make nested keys of it, and the favourite could not
// be listed under the name it was given.
inline constexpr UserText NameWithBackslashMessage{
    "tw::Favorites", QT_TRANSLATE_NOOP("tw::Favorites", "Favorite names cannot contain \"\\\".")};

// Named queries shared by every copy of the program on the machine: one key
// per favourite under HKEY_LOCAL_MACHINE, holding "Query" and "DBName"
// (REG_SZ). Names compare without regard to case and keep the spelling of
// their first saving. These are the query builder's routines; each failure
// is reported through its error trap and the routine goes on.
class Favorites {
public:
    // Told the names whenever the builder's favourites menu is to be rebuilt.
    using MenuHook = std::function<void(const QStringList &names)>;

    static constexpr qsizetype NameLimit = 80;
    static inline const QString KeyPath = QStringLiteral("SOFTWARE\\Halvex\\QEXRI\\Queries\\Favorites");

    // dbName: the builder's database label, stored with every favourite.
    Favorites(registry::RegistryAPI &registry, Dialogs &dialogs, QString dbName = QStringLiteral("ZorvaDB"));

    void setMenuHook(MenuHook hook) { m_menuHook = std::move(hook); }
    registry::RegistryAPI &registry() const { return m_registry; }

    // LoadFavorites: the names in the store's order, also told to the menu
    // hook. Creates the key when missing (there are no favourites then).
    QStringList loadFavorites();
    // The names the menu was last given.
    const QStringList &menuNames() const { return m_names; }

    // AddFavorite: asks for a name and saves the query under it, asking
    // before it overwrites a favourite of that name in any case.
    void addFavorite(const QString &query);

    // strGetFavorite: the favourite's query; empty text, after saying so,
    // when there is no such favourite.
    QString favorite(const QString &name);

    // bExistingFavorite: whether a favourite of that name exists; with
    // remove, it is deleted as well and the menu rebuilt.
    bool existingFavorite(const QString &name, bool remove);

    // "Manage Favorites": runs the manager (modal) when there are favourites,
    // then rebuilds the menu from what it left; without favourites says so.
    void manageFavorites(const std::function<void()> &runManager);

private:
    // Creates a key, reporting a failure through the trap of `procedure`.
    void createKey(const QString &path, QStringView procedure);

    registry::RegistryAPI &m_registry;
    Dialogs &m_dialogs;
    QString m_dbName;
    MenuHook m_menuHook;
    QStringList m_names;
};

}  // namespace tw

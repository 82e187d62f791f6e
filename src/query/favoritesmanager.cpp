/*
 * Runs the logic of a window that lists the saved favourites, shows the selected one's query and
 * deletes or renames it. Handlers update the names, selection and query text held here and return
 * a ManagerAction for the window to follow. load() comes first, since it fills the list and picks
 * the first name; deleting and renaming then act on that selection and read the list again. The
 * keys are shared with other running copies, so the selected favourite is looked up again before
 * it is used, and one that has gone closes the manager.
 */
#include "query/favoritesmanager.h"

#include "platform/error.h"
#include "platform/errormessage.h"
#include "platform/ui/dialogs.h"
#include "query/favorites.h"
#include "registry/registryapi.h"

namespace tw {

using registry::HKEY_LOCAL_MACHINE;

namespace {

constexpr QStringView Form = u"frmManageFavorites";

}  // namespace

FavoritesManager::FavoritesManager(Favorites &favorites, Dialogs &dialogs)
    : m_favorites(favorites), m_dialogs(dialogs)
{
}

// The window is hidden before the message only if `hideFirst` is set and a hide callback exists;
// the result is Close either way.
ManagerAction FavoritesManager::vanished(bool hideFirst)
{
    if (hideFirst && m_hide)
        m_hide();
    m_dialogs.message(QCoreApplication::translate(
                          "tw::FavoritesManager",
                          "Could not find selected query in registry.  Exiting favorite manager."),
                      QString());
    return ManagerAction::Close;
}

ManagerAction FavoritesManager::load()
{
    registry::RegistryAPI &registry = m_favorites.registry();
    // A failure is only warned about: loadQueryList() still runs and takes an unreadable listing
    // as an empty one.
    try {
        if (!registry.keyExists(HKEY_LOCAL_MACHINE, Favorites::KeyPath))
            registry.createKey(HKEY_LOCAL_MACHINE, Favorites::KeyPath);
    } catch (const Error &e) {
        m_dialogs.warning(windowErrorText(e, u"Form_Load", Form), QString());
    }
    return loadQueryList();
}

ManagerAction FavoritesManager::loadQueryList()
{
    m_names.clear();
    m_selected.clear();
    m_query.clear();
    const auto listed = m_favorites.registry().enumSubKeys(HKEY_LOCAL_MACHINE, Favorites::KeyPath);
    for (const QString &name : listed.value_or(QStringList())) {
        if (!name.isEmpty())
            m_names.append(name);
    }
    // select() has already set the selection and its query, so RefreshList stands for a new query
    // as well as new names. Close has to be passed on, or the manager would stay open after saying
    // that it exits.
    if (!m_names.isEmpty() && select(m_names.first()) == ManagerAction::Close)
        return ManagerAction::Close;
    return ManagerAction::RefreshList;
}

ManagerAction FavoritesManager::select(const QString &name)
{
    // Cleared first, so that an empty name or a vanished favourite does not leave the previous
    // query's text behind.
    m_query.clear();
    m_selected = name;
    if (name.isEmpty())
        return ManagerAction::ShowQuery;
    // Checked before favorite() is called, which would show its own message for a missing name and
    // return empty text, leaving the manager open.
    if (!m_favorites.existingFavorite(name, false))
        return vanished(true);
    m_query = m_favorites.favorite(name);
    return ManagerAction::ShowQuery;
}

// Shared guard of deleting and renaming: a returned action means stop and hand it on, no value
// means the selected favourite is still there. With nothing selected the action is None, so the
// request has no effect.
std::optional<ManagerAction> FavoritesManager::stopWithoutSelected(bool hideFirst)
{
    if (m_selected.isEmpty())
        return ManagerAction::None;
    if (!m_favorites.existingFavorite(m_selected, false))
        return vanished(hideFirst);
    return std::nullopt;
}

ManagerAction FavoritesManager::deleteSelected()
{
    if (const auto stop = stopWithoutSelected(true))
        return *stop;
    const QString name = m_selected;
    if (!m_dialogs.askYesNo(QCoreApplication::translate("tw::FavoritesManager",
                                                        "Are you sure you want to delete the favorite: %1?")
                                .arg(name),
                            QString()))
        return ManagerAction::None;
    // A favourite still there after its removal (the store cannot be
    // written) was not removed either.
    if (!m_favorites.existingFavorite(name, true)
        || m_favorites.registry().keyExists(HKEY_LOCAL_MACHINE, Favorites::KeyPath + u'\\' + name)) {
        m_dialogs.warning(QCoreApplication::translate("tw::FavoritesManager", "Error encountered removing favorite"),
                          QString());
        return ManagerAction::None;
    }
    // Selects the first remaining favourite, or nothing once the last one is deleted.
    return loadQueryList();
}

ManagerAction FavoritesManager::renameSelected()
{
    // Told with the window still shown, unlike the other handlers.
    if (const auto stop = stopWithoutSelected(false))
        return *stop;
    const QString oldName = m_selected;
    const std::optional<QString> newName =
        m_dialogs.inputBox(QCoreApplication::translate("tw::FavoritesManager", "Enter new name for favorite"),
                           QCoreApplication::translate("tw::FavoritesManager", "New name for favorite"));
    if (!newName || newName->isEmpty())
        return ManagerAction::None;
    // The rename goes straight to the registry and not through addFavorite(), so the limits on a
    // name have to be checked here as well.
    if (newName->size() > Favorites::NameLimit) {
        m_dialogs.message(
            QCoreApplication::translate("tw::FavoritesManager", "Favorite names must be 80 characters or less."),
            QString());
        return ManagerAction::None;
    }
    if (newName->contains(u'\\')) {
        m_dialogs.message(translated(NameWithBackslashMessage), QString());
        return ManagerAction::None;
    }
    // Names compare without regard to case: this refuses the old name in
    // any spelling as well.
    if (m_favorites.existingFavorite(*newName, false)) {
        m_dialogs.message(QCoreApplication::translate("tw::FavoritesManager",
                                                      "That name is already assigned to another favorite"),
                          QString());
        return ManagerAction::None;
    }
    // Both names go into one arg() call: with chained calls, a "%2" inside the old name would be
    // replaced by the new name.
    if (!m_dialogs.askYesNo(QCoreApplication::translate("tw::FavoritesManager",
                                                        "Are you sure you want to rename the favorite: %1to: %2?")
                                .arg(oldName, *newName),
                            QString()))
        return ManagerAction::None;
    // One step in the store: the favourite is never missing under both
    // names, and every value goes over whole, however long.
    try {
        // The old key is given as a full path, the new one as a bare name. A false result is
        // treated as the old key having gone and closes the manager, while an Error is warned
        // about and leaves it open.
        if (!m_favorites.registry().renameKey(HKEY_LOCAL_MACHINE, Favorites::KeyPath + u'\\' + oldName, *newName))
            return vanished(false);
        // The rename bypasses Favorites, so the builder's menu must be told here; a deletion gets
        // this from existingFavorite().
        m_favorites.loadFavorites();
    } catch (const Error &e) {
        m_dialogs.warning(windowErrorText(e, u"cmdRename_Click", Form), QString());
    }
    // Reached after a failed rename too. The selection goes to the first name listed, whichever
    // favourite was renamed.
    return loadQueryList();
}

}  // namespace tw

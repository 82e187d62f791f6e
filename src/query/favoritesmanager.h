#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tw {

class Dialogs;
class Favorites;

// What the manager window does after one of its handlers ran.
enum class ManagerAction {
    None,         // nothing changed
    ShowQuery,    // show query() (the selection is selectedName())
    RefreshList,  // fill the list from names() again, select selectedName(), show query()
    Close,        // close the window (the user has been told why)
};

// The favourites manager's handlers (frmManageFavorites): the names, the
// selected one's query, deleting and renaming. The window shows what this
// holds and does what each handler returns; what the user types into its
// editor is not kept.
class FavoritesManager {
public:
    // favorites: the query builder's, whose menu follows every change made here.
    FavoritesManager(Favorites &favorites, Dialogs &dialogs);

    // Hides the window: called before the message that precedes closing it
    // when the selected favourite has gone.
    void setHideHook(std::function<void()> hide) { m_hide = std::move(hide); }

    // Form_Load: creates the favourites key when missing, then loadQueryList().
    ManagerAction load();
    // LoadQueryList: the names in the store's order, the first one selected
    // and its query shown.
    ManagerAction loadQueryList();
    // listQueryNames_Click: shows the query of the name clicked.
    ManagerAction select(const QString &name);
    // cmdDelete_Click: deletes the selected favourite after asking.
    ManagerAction deleteSelected();
    // cmdRename_Click: asks for a new name and renames the selected favourite,
    // its values going with it whole.
    ManagerAction renameSelected();

    const QStringList &names() const { return m_names; }
    const QString &selectedName() const { return m_selected; }
    const QString &query() const { return m_query; }

private:
    // Says the selected favourite has gone; the window closes after that.
    ManagerAction vanished(bool hideFirst);
    // What a handler on the selected favourite returns at once: None without
    // a selection, Close when it has gone; nullopt to go on.
    std::optional<ManagerAction> stopWithoutSelected(bool hideFirst);

    Favorites &m_favorites;
    Dialogs &m_dialogs;
    std::function<void()> m_hide;
    QStringList m_names;
    QString m_selected;
    QString m_query;
};

}  // namespace tw

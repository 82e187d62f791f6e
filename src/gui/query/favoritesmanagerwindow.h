#pragma once

#include "query/favoritesmanager.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace tw {

class Dialogs;
class Favorites;
class SqlEditor;

// frmManageFavorites "Manage query favorites": the favourites by name, the
// selected one's query (shown only: what is typed there is not kept), and
// Delete and Rename. Modal over the query builder, at its top left corner.
class FavoritesManagerWindow : public QDialog {
    Q_OBJECT
public:
    FavoritesManagerWindow(Favorites &favorites, Dialogs &dialogs, const QString &programFolder,
                           QWidget *builder);

    QListWidget *list() const { return m_list; }
    SqlEditor *editor() const { return m_editor; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void apply(ManagerAction action);
    void showList();
    void applyLayout();
    int px(int twips) const;

    FavoritesManager m_manager;
    QListWidget *m_list;
    SqlEditor *m_editor;
    QPushButton *m_cmdDelete;
    QPushButton *m_cmdRename;
    QPushButton *m_cmdExit;
    bool m_filling = false;
};

}  // namespace tw

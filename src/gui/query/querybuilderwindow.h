#pragma once

#include "gui/widgets/outersize.h"
#include "platform/db/queryrunner.h"
#include "query/favorites.h"

#include <QMainWindow>
#include <memory>

class QMenu;
class QPushButton;

namespace tw {

class DocumentOpener;
class GridView;
class ReadProgress;
class ServerSession;
class SqlEditor;
struct CompletionLists;

// frmQueryBuilder "Query Builder": ad-hoc SQL against the database the main
// window reads, its result in a grid, the history, the favourites and the
// table and column lists of the editor. Modeless; the window manager keeps
// one and raises it when asked again. Every run opens a connection of its
// own on the builder's own runner, so the main window's reads go on beside it.
class QueryBuilderWindow : public QMainWindow {
    Q_OBJECT
public:
    QueryBuilderWindow(ServerSession &session, QWidget *parent = nullptr);
    ~QueryBuilderWindow() override;

Q_SIGNALS:
    // Help > "About": the one About window is the main window's to show.
    void aboutRequested();

public:

    SqlEditor *editor() const { return m_editor; }
    GridView *grid() const { return m_grid; }
    Favorites &favorites() { return m_favorites; }
    ReadProgress &readProgress() const { return *m_progress; }
    // True until the table and column lists have been read.
    bool isBuildingLists() const { return m_buildingLists; }

    // "&Execute": runs the editor's text; the result arrives later.
    void execute();
    // The session now reaches another server: the caption and the table and
    // column lists follow it; the editor's text stays.
    void reloadDatabase() { initializeDatabase(); }
    // The "Query Histroy" button: the menu of the latest queries.
    QMenu *historyMenu();
    // Closing the manager rebuilds the favourites menu (the manager window is
    // modal; tests replace it).
    void setManagerRunner(std::function<void()> run) { m_runManager = std::move(run); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void buildWidgets();
    void buildMenus();
    void load();
    void initializeDatabase();
    void showCompletion(const CompletionLists &lists);
    void showFavorites(const QStringList &names);
    void showHistoryMenu();
    void showGridPopup();
    void openSqlReference();
    void runManager();
    void applyLayout();
    int px(int twips) const;
    void reportStep(const Error &error, QStringView procedure);

    ServerSession &m_session;
    db::QueryRunner m_runner;  // the builder's own: the main window's reads are not superseded
    db::QueryRunner m_listRunner;
    Favorites m_favorites;
    SqlEditor *m_editor = nullptr;
    QPushButton *m_cmdExecute = nullptr;
    QPushButton *m_cmdPreviousQueries = nullptr;
    GridView *m_grid = nullptr;
    QMenu *m_mnuFavorites = nullptr;
    QMenu *m_historyMenu = nullptr;
    QMenu *m_gridPopup = nullptr;
    ReadProgress *m_progress = nullptr;
    DocumentOpener *m_opener = nullptr;
    std::function<void()> m_runManager;
    QList<QAction *> m_favoriteActions;
    bool m_buildingLists = false;
    OuterSize m_outerSize;
    int m_popupRow = 0;  // the grid's current cell when its menu popped up
    int m_popupCol = 0;
};

}  // namespace tw

#pragma once

#include "gui/widgets/outersize.h"
#include "objects/jumphistory.h"
#include "session/mainsession.h"
#include "session/mainview.h"

#include <QMainWindow>
#include <QSet>
#include <algorithm>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace tw {

class CellViewer;
class GridView;
class MainJump;
class MainSearch;
class ReadProgress;
class RemoteConnectionDialog;
class SplitterBar;
class WindowManager;
struct TableLoad;
namespace remote {
class Attacher;
class Discovery;
}  // namespace remote

// frmMain: the table list, the column list, the description panes and the
// data grid. It binds MainSession's logic to widgets and holds none itself.
class MainWindow : public QMainWindow, public MainView {
    Q_OBJECT
public:
    // endProcess: how the process ends at once (tests pass their own).
    MainWindow(AppServices services, std::function<void(int)> endProcess = {});
    ~MainWindow() override;

    MainSession &session() { return m_session; }

    GridView *gridTables() const { return m_gridTables; }
    GridView *gridColumns() const { return m_gridColumns; }
    GridView *gridData() const { return m_gridData; }
    QTextEdit *txtTableInfo() const { return m_txtTableInfo; }
    QTextEdit *txtColumnInfo() const { return m_txtColumnInfo; }
    QLineEdit *txtRows() const { return m_txtRows; }
    QLabel *lblLoadNote() const { return m_lblLoadNote; }
    QAction *action(const QString &objectName) const;
    int splitterTop() const { return m_splitterTop; }  // twips

    // MainView
    void setCaption(const QString &caption) override;
    void showMenus(const MainMenus &menus) override;
    void enableDataGridSortingAndMoving() override;
    WindowGeometry geometry() const override;
    void setGeometry(const WindowGeometry &geometry) override;
    bool isMinimized() const override;
    void endProcess(int exitCode) override;
    void bindTableList(std::shared_ptr<const db::RowStore> rows) override;
    void setCurrentTableRow(int row) override;
    void setupTooltip() override;
    void loadTableView() override;

    void showColumnInfo();
    // "Copy": the selected cells of the data grid onto the clipboard, as Ctrl+C.
    void copySelection();
    // "View cell" and a double click: the whole of a data cell, read-only.
    void viewCell(int row, int col);
    CellViewer *cellViewer() const;
    WindowManager &windows() const { return *m_windows; }
    void refresh();
    // Help > "About" (the query builder's too): the one About window, modal.
    void showAbout();
    // Help > "Check for updated version", under the busy pointer.
    void checkForUpdate();
    // File > "Attach to remote Zorva server": the one attach dialog, modal;
    // made, and the domains looked up, the first time.
    void attachRemoteServer();
    // After an attach: what the open windows showed of the previous server goes.
    void followAttachedServer();
    RemoteConnectionDialog *remoteConnectionDialog() const { return m_remoteDialog.get(); }
    void exportEntireGrid();
    void exportVisibleRows();
    // While on, a table load that fails as an earlier one did shows no
    // message again; `forget` starts afresh.
    void setQuietLoadRepeats(bool quiet, bool forget);
    // After how long a table load shows its progress (tests shorten it).
    void setProgressDelay(int ms);
    // Moves the splitter the way a drag by pointerY twips does.
    void dragSplitterBy(int pointerY);

    // Object references: the description under the pointer, the popup's
    // jump, Back, and finding a bare identifier.
    void describeCellUnderPointer();
    void showGridDataPopup();
    void jumpTo();
    void back();
    void findObjectId();
    const QString &objectDescription() const { return m_objectDescription; }
    MainSearch &crossTableSearch() const { return *m_search; }
    void setBackEnabled(bool enabled);
    // The column pane is shown afresh for the next table shown.
    void forgetColumnRow();

    // Table loads: loadTable() reads the table of a list row, off the
    // window's thread, and hands the load to `loaded`; a newer read (a load
    // or Refresh) supersedes it, and then `dropped` runs instead.
    // showTableLoad() makes the row current in the table list without loading
    // it again and shows the load in the data grid.
    void loadTable(int tableRow, std::function<void(const TableLoad &)> loaded, std::function<void()> dropped = {});
    void showTableLoad(int tableRow, const TableLoad &load);
    // The row of the table list whose table the data grid shows.
    int shownTableRow() const { return std::max(m_loadedTableRow, 0); }
    // Whether a table load or Refresh is still to come.
    bool isReading() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void buildWidgets();
    void buildMenus();
    void relayout();
    // The window manager's frame around the window, in pixels.
    void applyTableLoad(const TableLoad &load);
    void beginRead(std::function<void()> dropped);
    void endRead();
    // The status bar's word on a read the user cancelled; hidden otherwise.
    void showLoadNote(bool cancelled, const QString &table, qint64 rowsShown);
    void gridColumnsRowChanged();
    void buildReferenceMenus(QMenu *file, QMenu *options);
    void keepFrozenBlock();
    double dpi() const;
    int px(int twips) const;
    QString currentTableName() const;

    MainSession m_session;
    std::function<void(int)> m_endProcess;
    bool m_exiting = false;
    int m_splitterTop = 2500;          // twips
    OuterSize m_outerSize;
    int m_rememberedColumnRow = 0;
    int m_loadedTableRow = -1;

    GridView *m_gridTables = nullptr;
    GridView *m_gridColumns = nullptr;
    GridView *m_gridData = nullptr;
    QTabWidget *m_tabInfo = nullptr;
    QTextEdit *m_txtTableInfo = nullptr;
    QTextEdit *m_txtColumnInfo = nullptr;
    QPushButton *m_cmdBack = nullptr;
    QLabel *m_lblRows = nullptr;
    QLineEdit *m_txtRows = nullptr;
    QLabel *m_lblLoadNote = nullptr;
    SplitterBar *m_splitter = nullptr;
    QMenu *m_gridDataPopup = nullptr;
    QAction *m_mnuJump = nullptr;
    WindowManager *m_windows = nullptr;
    QAction *m_mnuShowObjectId = nullptr;

    MainJump *m_jump = nullptr;
    MainSearch *m_search = nullptr;
    JumpTarget m_jumpTarget;
    QString m_objectDescription;
    QPoint m_lastMouseCell;

    ReadProgress *m_readProgress = nullptr;
    quint64 m_readSerial = 0;  // the newest read; older ones' outcomes are let go
    bool m_readPending = false;
    std::function<void()> m_readDropped;
    bool m_quietLoadRepeats = false;
    QSet<QString> m_shownLoadErrors;

    QAction *m_mnuShowZorvaDb = nullptr;
    QAction *m_mnuShowPellmarDb = nullptr;
    QAction *m_mnuDatabaseSeparator = nullptr;
    QAction *m_mnuUseTables = nullptr;
    QAction *m_mnuUseViews = nullptr;
    QAction *m_mnuLockAlias = nullptr;
    QAction *m_mnuLockObjectId = nullptr;
    QAction *m_mnuAlwaysOnTop = nullptr;
    QAction *m_mnuRegistryTree = nullptr;
    QAction *m_mnuConfigurationTree = nullptr;

    // The attach dialog and what it works with, made when first asked for;
    // the dialog goes first.
    std::unique_ptr<remote::Discovery> m_ownDiscovery;  // when the process gives none
    std::unique_ptr<remote::Attacher> m_attacher;
    std::unique_ptr<RemoteConnectionDialog> m_remoteDialog;
};

}  // namespace tw

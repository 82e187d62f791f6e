#pragma once

#include "objects/jumpnavigator.h"
#include "session/mainsession.h"
#include "session/mainview.h"

#include <QMainWindow>
#include <QSet>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressDialog;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace tw {

class CellViewer;
class GridView;
class MainSearch;
class SplitterBar;
struct TableLoad;

// frmMain: the table list, the column list, the description panes and the
// data grid. It binds MainSession's logic to widgets and holds none itself.
class MainWindow : public QMainWindow, public MainView, public JumpView {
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

    void ShowColumnInfo();
    // "Copy": the selected cells of the data grid onto the clipboard, as Ctrl+C.
    void copySelection();
    // "View cell" and a double click: the whole of a data cell, read-only.
    void viewCell(int row, int col);
    CellViewer *cellViewer() const { return m_cellViewer; }
    void mnuRefresh_Click();
    void exportEntireGrid();
    void exportVisibleRows();
    // While on, a table load that fails as an earlier one did shows no
    // message again; `forget` starts afresh.
    void setQuietLoadRepeats(bool quiet, bool forget);
    // After how long a table load shows its progress (tests shorten it).
    void setProgressDelay(qint64 ms) { m_progressDelayMs = ms; }
    // Moves the splitter the way a drag by pointerY twips does.
    void dragSplitterBy(int pointerY);

    // Object references: the description under the pointer, the popup's
    // jump, Back, and finding a bare identifier.
    void griddata_MouseMove();
    void showGridDataPopup();
    void mnuJump_Click();
    void cmdBack_Click();
    void mnuFindObjectID_Click();
    const QString &objectDescription() const { return m_objectDescription; }
    const JumpNavigator &jumps() const { return m_jump; }
    MainSearch &crossTableSearch() const { return *m_search; }

    // JumpView
    const GridCells &tableList() const override;
    int currentTableRow() const override;
    void selectTable(int row) override;
    const GridCells &dataGrid() const override;
    int currentDataRow() const override;
    void selectDataRow(int row) override;
    void setBackEnabled(bool enabled) override;
    void forgetColumnRow() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void buildWidgets();
    void buildMenus();
    void relayout();
    // The window manager's frame around the window, in pixels.
    QSize frameExtent() const;
    void applyWantedOuterSize();
    void applyTableLoad(const TableLoad &load);
    bool reportLoadProgress(qint64 rows);
    void closeProgress();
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
    QSize m_wantedOuterSize;           // pixels; until the frame has been allowed for
    QSize m_appliedFrame{-1, -1};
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
    CellViewer *m_cellViewer = nullptr;
    QAction *m_mnuShowObjectId = nullptr;

    JumpNavigator m_jump{*this};
    MainSearch *m_search = nullptr;
    JumpTarget m_jumpTarget;
    QString m_objectDescription;
    QPoint m_lastMouseCell;

    QProgressDialog *m_progress = nullptr;
    qint64 m_progressDelayMs = 300;  // a load shows its progress after this long
    bool m_quietLoadRepeats = false;
    QSet<QString> m_shownLoadErrors;
    qint64 m_loadStarted = 0;

    QAction *m_mnuShowZorvaDb = nullptr;
    QAction *m_mnuShowPellmarDb = nullptr;
    QAction *m_mnuDatabaseSeparator = nullptr;
    QAction *m_mnuUseTables = nullptr;
    QAction *m_mnuUseViews = nullptr;
    QAction *m_mnuLockAlias = nullptr;
    QAction *m_mnuLockObjectId = nullptr;
    QAction *m_mnuAlwaysOnTop = nullptr;
};

}  // namespace tw

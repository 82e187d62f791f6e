/*
 * Declares a window that is both a Qt main window and the view its own session talks to. The
 * session is held by value and lives exactly as long as the window. The widgets are reached
 * through plain pointers, which are set once during construction.
 */
#pragma once

#include "app/mainsession.h"
#include "app/mainview.h"

#include <QMainWindow>
#include <functional>

// Pointers need no more than these names, which spares including files the widget headers.
class QAction;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableView;
class QTextEdit;

namespace tw {

class GridModel;

// frmMain: the table list, the column list, the description panes and the
// data grid. It binds MainSession's logic to widgets and holds none itself.
class MainWindow : public QMainWindow, public MainView {
    Q_OBJECT
public:
    // endProcess: how the process ends at once (tests pass their own).
    MainWindow(AppServices services, std::function<void(int)> endProcess = {});
    ~MainWindow() override;

    MainSession &session() { return m_session; }

    QTableView *gridTables() const { return m_gridTables; }
    QTableView *gridData() const { return m_gridData; }
    GridModel *tablesModel() const { return m_tablesModel; }
    QAction *action(const QString &objectName) const;

    // MainView
    void setCaption(const QString &caption) override;
    void showMenus(const MainMenus &menus) override;
    void enableDataGridSortingAndMoving() override;
    // Hides QWidget::geometry(), which is not virtual: a call through a QWidget pointer still gets
    // Qt's rectangle in pixels. The same goes for setGeometry().
    WindowGeometry geometry() const override;
    void setGeometry(const WindowGeometry &geometry) override;
    bool isMinimized() const override;
    void endProcess(int exitCode) override;
    void bindTableList(std::shared_ptr<const db::RowStore> rows) override;
    void setCurrentTableRow(int row) override;
    void setupTooltip() override;
    void loadTableView() override;
    void closeTableViewRecordSets() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWidgets();
    void buildMenus();
    double dpi() const;

    // Declared first and so built before the pointers below are even null. Its constructor is
    // handed this window and must not call back into it.
    MainSession m_session;
    std::function<void(int)> m_endProcess;
    // Set by endProcess() and not cleared again; from then on closeEvent() accepts.
    bool m_exiting = false;

    // Qt's parent-child tree owns the widgets, models and actions, so they are not deleted by
    // hand.
    QTableView *m_gridTables = nullptr;
    QTableView *m_gridColumns = nullptr;
    QTableView *m_gridData = nullptr;
    GridModel *m_tablesModel = nullptr;
    GridModel *m_columnsModel = nullptr;
    GridModel *m_dataModel = nullptr;
    QTabWidget *m_tabInfo = nullptr;
    QTextEdit *m_txtTableInfo = nullptr;
    QTextEdit *m_txtColumnInfo = nullptr;
    QPushButton *m_cmdBack = nullptr;
    QLineEdit *m_txtRows = nullptr;
    QSplitter *m_splitter = nullptr;

    QAction *m_mnuShowZorvaDb = nullptr;
    QAction *m_mnuShowPellmarDb = nullptr;
    QAction *m_mnuDatabaseSeparator = nullptr;
    QAction *m_mnuUseTables = nullptr;
    QAction *m_mnuUseViews = nullptr;
    QAction *m_mnuAlwaysOnTop = nullptr;
};

}  // namespace tw

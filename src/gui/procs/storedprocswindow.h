#pragma once

#include "gui/procs/loadingnotice.h"
#include "gui/widgets/busypointer.h"
#include "platform/db/queryrunner.h"
#include "procs/procedurecatalogue.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <optional>

class QLabel;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace tw {

class GridView;
class ServerSession;
class WindowManager;
namespace twipswindow {
class LayoutKeeper;
}

// frmStoredProcs "Zorva Stored Procedures": the product's procedures, the
// parameters of the one selected, what the data dictionary says of both,
// its source in the viewer and its call in the execution window. Every
// procedure, with its source and parameters, is read once while the window
// opens, off the window's thread and under the loading notice; selecting
// then works from memory. The viewer and the execution window are the
// window manager's, one of each, and stay open when the browser closes.
class StoredProcsWindow : public QMainWindow {
    Q_OBJECT
public:
    StoredProcsWindow(ServerSession &session, WindowManager &windows, QWidget *owner = nullptr);
    ~StoredProcsWindow() override;

    GridView *gridSPs() const { return m_gridSPs; }
    GridView *gridParams() const { return m_gridParams; }
    QTabWidget *tabInfo() const { return m_tabInfo; }
    QTextEdit *txtSPInfo() const { return m_txtSPInfo; }
    QTextEdit *txtParamInfo() const { return m_txtParamInfo; }
    LoadingNotice *loadingNotice() const { return m_notice; }
    // True until the procedures have been read (or the read failed).
    bool isLoading() const { return m_runner.isBusy(); }

    // cmdViewSource_Click and cmdExecute_Click.
    void viewSource();
    void execute();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWidgets();
    void buildMenus();
    void load();
    void loaded(std::vector<procs::StoredProcedure> &procedures);
    void loadFailed(const Error &error);
    void endLoading();
    void selectProcedure();
    void selectParameter();
    void applyLayout();
    // The current procedure's cell under that key; none without a current row.
    QString currentCell(const QString &key) const;

    ServerSession &m_session;
    WindowManager &m_windows;
    db::QueryRunner m_runner;
    std::optional<BusyPointer> m_busy;
    QPointer<LoadingNotice> m_notice;
    // The parameters of each listed procedure, by its ID.
    QHash<qint32, procs::ParameterListing> m_listings;

    twipswindow::LayoutKeeper *m_keeper = nullptr;
    QLabel *m_lblStoredProcs = nullptr;
    QLabel *m_lblParameters = nullptr;
    GridView *m_gridSPs = nullptr;
    GridView *m_gridParams = nullptr;
    QTabWidget *m_tabInfo = nullptr;
    QTextEdit *m_txtSPInfo = nullptr;
    QTextEdit *m_txtParamInfo = nullptr;
    QPushButton *m_cmdExecute = nullptr;
    QPushButton *m_cmdViewSource = nullptr;
    QPushButton *m_cmdClose = nullptr;
};

}  // namespace tw

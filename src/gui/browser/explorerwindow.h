#pragma once

#include "browser/explorersource.h"
#include "gui/widgets/busypointer.h"
#include "platform/db/queryrunner.h"

#include <QHash>
#include <QMainWindow>
#include <memory>
#include <optional>

class QMenu;
class QPushButton;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace tw {

class GridView;
class ServerSession;
namespace twipswindow {
class LayoutKeeper;
}
namespace explorerwindow {
class Bar;
}

// The explorer: a tree of keys at the left, the values of the clicked key in
// the grid at the right and the description of the current value below it.
// What it shows, and from where, is its source's: the local registry or the
// configuration in the database. The tree is built once per opening; a source
// that reads the database does so on a worker thread under the busy pointer.
class ExplorerWindow : public QMainWindow {
    Q_OBJECT
public:
    ExplorerWindow(ServerSession &session, std::shared_ptr<ExplorerSource> source, QWidget *owner = nullptr);
    ~ExplorerWindow() override;

    const ExplorerSource &source() const { return *m_source; }
    QTreeWidget *tree() const { return m_tree; }
    GridView *grid() const { return m_grid; }
    QTextEdit *description() const { return m_description; }
    QMenu *dataPopup() const { return m_dataPopup; }
    QMenu *descriptionPopup() const { return m_descriptionPopup; }
    // True until what the tree is built from has been read.
    bool isReading() const { return m_runner.isBusy(); }
    int splitVer() const { return m_splitVer; }  // twips
    int splitHor() const { return m_splitHor; }

    // The tree's node with that key ("Root" for the root), null when none.
    QTreeWidgetItem *node(const QString &key) const;
    // regTree_NodeClick: the node's rows into the grid, the first current.
    void clickNode(QTreeWidgetItem *item);
    // A right click on a grid row: makes it current and opens the row's popup.
    void openDataPopup(int row);
    // A right click in the description pane: the popup while text is selected.
    void openDescriptionPopup();
    void copyKeyPath();
    void copyValue();
    void copyDescription();
    void expandAll();
    void collapseAll();
    // Moves a splitter the way a drag by that many twips within it does.
    void dragVerticalBy(int pointerX);
    void dragHorizontalBy(int pointerY);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWidgets();
    void buildMenus();
    void open();
    void treeRead(const std::optional<Error> &error);
    void showCurrentDescription();
    void clearGrid();
    std::optional<ExplorerRow> currentRow() const;
    void relayout();
    void putOnClipboard(const QString &text);

    ServerSession &m_session;
    std::shared_ptr<ExplorerSource> m_source;
    db::QueryRunner m_runner;
    std::optional<BusyPointer> m_busy;
    twipswindow::LayoutKeeper *m_keeper = nullptr;
    int m_splitVer = 4000;
    int m_splitHor = 3000;

    QTreeWidget *m_tree = nullptr;
    QTreeWidgetItem *m_root = nullptr;
    QHash<QString, QTreeWidgetItem *> m_nodes;
    QTreeWidgetItem *m_shownAsCurrent = nullptr;  // compared, never followed
    GridView *m_grid = nullptr;
    QTextEdit *m_description = nullptr;
    QPushButton *m_cmdExit = nullptr;
    explorerwindow::Bar *m_barVertical = nullptr;
    explorerwindow::Bar *m_barHor = nullptr;
    QMenu *m_dataPopup = nullptr;
    QMenu *m_descriptionPopup = nullptr;
};

// frmRegistry: the explorer over the local registry.
class RegistryExplorerWindow : public ExplorerWindow {
    Q_OBJECT
public:
    RegistryExplorerWindow(ServerSession &session, QWidget *owner = nullptr);
};

// frmZorvaConfiguration: the explorer over the database's configuration.
class ConfigExplorerWindow : public ExplorerWindow {
    Q_OBJECT
public:
    ConfigExplorerWindow(ServerSession &session, QWidget *owner = nullptr);
};

}  // namespace tw

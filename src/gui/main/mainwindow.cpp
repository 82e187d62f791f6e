/*
 * Builds the main window and serves as the session's view of it. User actions go from menus, grids
 * and buttons to the session or the window manager, and the session answers through methods such
 * as showMenus() and bindTableList(). Positions are kept in twips and turned into pixels when
 * widgets are placed; relayout() does this for the whole client area. Ending runs through the
 * session as well: closeEvent() refuses to close until endProcess() has set m_exiting.
 */
#include "gui/main/mainwindow.h"

#include "browser/gridexport.h"
#include "gui/browser/cellviewer.h"
#include "gui/browser/explorerwindow.h"
#include "gui/main/windowmanager.h"
#include "gui/procs/procexecutewindow.h"
#include "gui/procs/procsourcewindow.h"
#include "gui/procs/storedprocswindow.h"
#include "gui/query/querybuilderwindow.h"
#include "gui/remote/remoteconnectiondialog.h"
#include "gui/support/aboutwindow.h"
#include "gui/support/helpwindow.h"
#include "gui/widgets/busypointer.h"
#include "gui/widgets/grid/gridview.h"
#include "gui/widgets/readprogress.h"
#include "gui/widgets/splitterbar.h"
#include "platform/db/rowstore.h"
#include "platform/error.h"
#include "platform/ui/dialogs.h"
#include "remote/networkdiscovery.h"
#include "remote/remoteattach.h"
#include "session/mainlayout.h"
#include "session/twips.h"
#include "support/updatecheck.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QUrl>
#include <cstdlib>

namespace tw {

namespace {

GridView *makeGrid(QWidget *parent, const char *name)
{
    auto *grid = new GridView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    return grid;
}

}  // namespace

// The session receives *this before any widget exists, so its constructor must not call view
// methods that touch them. The widgets have to be built before anything can lead to relayout(),
// which uses them all.
MainWindow::MainWindow(AppServices services, std::function<void(int)> endProcess)
    : m_session(std::move(services), *this), m_endProcess(std::move(endProcess)),
      m_windows(new WindowManager(m_session.server(), this))
{
    setObjectName(QStringLiteral("frmMain"));
    // Object descriptions are read while another window, a query say, is active.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    buildWidgets();
    buildMenus();
    // The first call creates the status bar, so its height already counts when the client area is
    // first laid out.
    statusBar();
    resize(px(mainlayout::InitialWidth), px(mainlayout::InitialHeight));
    m_lblLoadNote = new QLabel(statusBar());
    m_lblLoadNote->setObjectName(QStringLiteral("lblLoadNote"));
    m_lblLoadNote->hide();
    statusBar()->addWidget(m_lblLoadNote, 1);
    m_readProgress = new ReadProgress(m_session.server().runner(), this);
}

// Defaulted here, where the classes of the members made with std::make_unique are complete and can
// be deleted.
MainWindow::~MainWindow() = default;

CellViewer *MainWindow::cellViewer() const
{
    return m_windows->find<CellViewer>();
}

// The vertical resolution serves both axes. With 1440 twips to the inch, 96 dpi makes a pixel 15
// twips, so 1500 twips are 100 pixels. The same 96 stands in when there is no screen.
double MainWindow::dpi() const
{
    const QScreen *s = screen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}

int MainWindow::px(int twips) const
{
    return twipsToPixels(twips, dpi());
}

void MainWindow::buildWidgets()
{
    // The client area has no Qt layout; its children stay where relayout() puts them.
    auto *client = new QWidget;
    setCentralWidget(client);
    m_gridTables = makeGrid(client, "gridTables");
    m_gridColumns = makeGrid(client, "gridColumns");
    m_gridData = makeGrid(client, "gridData");
    // The one-column lists fill their width.
    m_gridTables->setStretchLastColumn(true);
    m_gridColumns->setStretchLastColumn(true);

    m_tabInfo = new QTabWidget(client);
    m_tabInfo->setObjectName(QStringLiteral("tabInfo"));
    m_txtTableInfo = new QTextEdit;
    m_txtTableInfo->setObjectName(QStringLiteral("txtTableInfo"));
    m_txtColumnInfo = new QTextEdit;
    m_txtColumnInfo->setObjectName(QStringLiteral("txtColumnInfo"));
    for (QTextEdit *pane : {m_txtTableInfo, m_txtColumnInfo}) {
        pane->setReadOnly(true);
        pane->setAcceptRichText(false);
    }
    m_tabInfo->addTab(m_txtTableInfo, tr("Table Info"));
    m_tabInfo->addTab(m_txtColumnInfo, tr("Column Info"));

    m_cmdBack = new QPushButton(tr("<< Back"), client);
    m_cmdBack->setObjectName(QStringLiteral("cmdBack"));
    m_cmdBack->setEnabled(false);
    m_lblRows = new QLabel(tr("Rows in table:"), client);
    m_lblRows->setObjectName(QStringLiteral("lblRows"));
    m_txtRows = new QLineEdit(QStringLiteral("0"), client);
    m_txtRows->setObjectName(QStringLiteral("txtRows"));
    m_txtRows->setReadOnly(true);

    m_splitter = new SplitterBar(client);
    // The bar reports pixels, while dragSplitterBy() and m_splitterTop work in twips.
    connect(m_splitter, &SplitterBar::dragged, this,
            [this](int y) { dragSplitterBy(int(pixelsToTwips(y, dpi()))); });

    // The signal also comes when only the column changes. Comparing with the loaded row keeps that
    // from reading the table again.
    connect(m_gridTables, &GridView::rowColChange, this, [this] {
        if (m_gridTables->row() != m_loadedTableRow)
            loadTableView();
    });
    connect(m_gridColumns, &GridView::rowColChange, this, [this] { gridColumnsRowChanged(); });
    connect(m_gridData, &GridView::mouseMove, this, [this] { describeCellUnderPointer(); });
    connect(m_gridData, &GridView::mouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            showGridDataPopup();
    });
    // A move can carry a column or row across the frozen edge, so the frozen count is worked out
    // again from the old count and the position it was dropped at.
    connect(m_gridData, &GridView::afterMoveColumn, this, [this](int, int position) {
        m_gridData->setFrozenCols(frozenCountAfterMove(m_gridData->frozenCols(), position));
    });
    connect(m_gridData, &GridView::afterMoveRow, this, [this](int, int position) {
        m_gridData->setFrozenRows(frozenCountAfterMove(m_gridData->frozenRows(), position));
    });
    // Sorting reorders the rows, so those frozen before need not be at the top any more; none
    // stays frozen.
    connect(m_gridData, &GridView::afterSort, this, [this] { m_gridData->setFrozenRows(0); });
    connect(m_cmdBack, &QPushButton::clicked, this, &MainWindow::back);
    connect(m_gridData, &GridView::cellDoubleClicked, this, &MainWindow::viewCell);
}

void MainWindow::buildMenus()
{
    // Sets the object name by which action() finds an entry, so names must differ between menus.
    // The export entries in File and in the grid's popup therefore have separate names.
    auto addAction = [this](QMenu *menu, const QString &text, const char *name, bool checkable = false) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
        return a;
    };

    QMenu *file = menuBar()->addMenu(tr("&File"));
    QAction *entire = addAction(file, translated(exportmenu::EntireGrid), "mnuExportEntireGrid");
    entire->setShortcut(Qt::Key_F8);
    connect(entire, &QAction::triggered, this, &MainWindow::exportEntireGrid);
    QAction *visible = addAction(file, translated(exportmenu::MainVisibleRows), "mnuExportVisibleRows");
    visible->setShortcut(Qt::Key_F9);
    connect(visible, &QAction::triggered, this, &MainWindow::exportVisibleRows);
    file->addSeparator();
    connect(addAction(file, tr("Exit"), "mnuExit"), &QAction::triggered, this,
            [this] { m_session.exitProgram(); });

    QMenu *view = menuBar()->addMenu(tr("&View"));
    QAction *refresh = addAction(view, tr("Refresh"), "mnuRefresh");
    refresh->setShortcut(Qt::Key_F5);
    connect(refresh, &QAction::triggered, this, &MainWindow::refresh);
    connect(addAction(view, tr("Query Builder"), "mnuQueryBuilder"), &QAction::triggered, this,
            [this] {
                // show() can return the same window on a later click. UniqueConnection then
                // refuses a second connection, which would open the About window twice per
                // request; it works only with a member function as the slot, not with a lambda.
                connect(m_windows->show<QueryBuilderWindow>(), &QueryBuilderWindow::aboutRequested, this,
                        &MainWindow::showAbout, Qt::UniqueConnection);
            });
    connect(addAction(view, tr("Stored Procedures"), "mnuStoredProcs"), &QAction::triggered, this,
            [this] { m_windows->show<StoredProcsWindow>(); });
    m_mnuRegistryTree = addAction(view, tr("Zorva Registry Tree"), "mnuZorvaRegistryTree");
    connect(m_mnuRegistryTree, &QAction::triggered, this, [this] { m_windows->show<RegistryExplorerWindow>(); });
    m_mnuConfigurationTree = addAction(view, tr("Zorva Configuration Tree"), "mnuZorvaConfigurationTree");
    connect(m_mnuConfigurationTree, &QAction::triggered, this, [this] { m_windows->show<ConfigExplorerWindow>(); });

    QMenu *options = menuBar()->addMenu(tr("&Options"));
    m_mnuShowZorvaDb = addAction(options, tr("Show ZorvaDB Table"), "mnuShowZorvaDB", true);
    m_mnuShowPellmarDb = addAction(options, tr("Show PellmarDB table"), "mnuShowPellmarDB", true);
    m_mnuDatabaseSeparator = options->addSeparator();
    m_mnuUseTables = addAction(options, tr("Use Tables"), "mnuUseTables", true);
    m_mnuUseViews = addAction(options, tr("Use Views"), "mnuUseViews", true);
    options->addSeparator();
    m_mnuLockAlias = addAction(options, tr("Lock alias column to left"), "mnuLockAlias", true);
    m_mnuLockObjectId = addAction(options, tr("Lock unique ID column to left"), "mnuLockObjectID", true);
    options->addSeparator();
    m_mnuAlwaysOnTop = addAction(options, tr("Always on top"), "mnuAlwaysOnTop", true);
    buildReferenceMenus(file, options);
    // Last of the entries above the separator before "Exit".
    QAction *attach = new QAction(tr("Attach to remote Zorva server"), this);
    attach->setObjectName(QStringLiteral("mnuAttachRemote"));
    const QList<QAction *> fileEntries = file->actions();
    // insertAction() puts the entry before the given one, here the separator just above "Exit".
    // With "Exit" at index 3 and the separator at 2, the new entry takes index 2 and both move
    // down. The list is read after buildReferenceMenus() has run, and "Exit" must have an entry
    // before it.
    file->insertAction(fileEntries.at(fileEntries.indexOf(action(QStringLiteral("mnuExit"))) - 1), attach);
    connect(attach, &QAction::triggered, this, &MainWindow::attachRemoteServer);

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    QAction *helpPage = addAction(help, tr("Help"), "mnuHelpContents");
    // F1 is the desktop's key for help; in the query editor it lists tables.
    helpPage->setShortcut(Qt::Key_F1);
    connect(helpPage, &QAction::triggered, this, [this] { m_windows->show<HelpWindow>(); });
    connect(addAction(help, tr("About"), "mnuAbout"), &QAction::triggered, this, &MainWindow::showAbout);
    connect(addAction(help, tr("Check for updated version"), "mnuCheckForUpdate"), &QAction::triggered, this,
            &MainWindow::checkForUpdate);

    // Check marks are the session's to set: a click asks it, and showMenus()
    // puts the marks where the session says.
    connect(m_mnuShowZorvaDb, &QAction::triggered, this, [this] {
        // Qt has already flipped the mark when the click arrives. It is put back first, so that it
        // is right even when switchDatabase() changes nothing.
        showMenus(m_session.menus());
        m_session.switchDatabase(true);
    });
    connect(m_mnuShowPellmarDb, &QAction::triggered, this, [this] {
        showMenus(m_session.menus());
        m_session.switchDatabase(false);
    });
    // Both entries ask for the same flip, so a click on the one already marked switches too.
    connect(m_mnuUseTables, &QAction::triggered, this, [this] { m_session.flipTablesOrViews(); });
    connect(m_mnuUseViews, &QAction::triggered, this, [this] { m_session.flipTablesOrViews(); });
    // The new value is the opposite of the session's, not the entry's own mark, which the click
    // has already changed.
    connect(m_mnuLockAlias, &QAction::triggered, this,
            [this] { m_session.setLockAlias(!m_session.menus().lockAlias); });
    connect(m_mnuLockObjectId, &QAction::triggered, this,
            [this] { m_session.setLockObjectId(!m_session.menus().lockObjectId); });
    // Listens to toggled, not triggered, so the flag also follows a mark set by code.
    connect(m_mnuAlwaysOnTop, &QAction::toggled, this, [this](bool on) {
        // Changing the flag re-creates the native window; keep it where it is.
        const QRect frame = frameGeometry();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        move(frame.topLeft());
        // Changing a window flag hides the window, so it has to be shown again.
        show();
    });

    m_gridDataPopup = new QMenu(this);
    m_gridDataPopup->setObjectName(QStringLiteral("mnuGridDataPopup"));
    connect(addAction(m_gridDataPopup, tr("Copy"), "mnuCopy"), &QAction::triggered, this,
            &MainWindow::copySelection);
    // Row and column are read when the entry is chosen, so it opens the cell that is current then,
    // not the one from when the menu was built.
    connect(addAction(m_gridDataPopup, tr("View cell"), "mnuViewCell"), &QAction::triggered, this,
            [this] { viewCell(m_gridData->row(), m_gridData->col()); });
    m_mnuJump = addAction(m_gridDataPopup, tr("Jump to this object"), "mnuJump");
    connect(m_mnuJump, &QAction::triggered, this, &MainWindow::jumpTo);
    m_gridDataPopup->addSeparator();
    connect(addAction(m_gridDataPopup, translated(exportmenu::EntireGrid), "mnuPopupExportEntireGrid"),
            &QAction::triggered, this, &MainWindow::exportEntireGrid);
    connect(addAction(m_gridDataPopup, translated(exportmenu::PopupVisibleRows),
                      "mnuPopupExportVisibleRows"),
            &QAction::triggered, this, &MainWindow::exportVisibleRows);
}

void MainWindow::showAbout()
{
    m_windows->obtain<AboutWindow>()->showModal();
}

void MainWindow::attachRemoteServer()
{
    // The dialog is built at the first use and kept. It gets references to the discovery and the
    // attacher, so both are made before it and held by the window. A discovery supplied by the
    // services is used first; otherwise the window creates its own.
    if (!m_remoteDialog) {
        remote::Discovery *discovery = m_session.services().discovery;
        if (!discovery) {
            m_ownDiscovery = std::make_unique<remote::NetworkDiscovery>();
            discovery = m_ownDiscovery.get();
        }
        m_attacher = std::make_unique<remote::SessionAttacher>(m_session);
        // The close box ends the tool without File, Exit's steps.
        m_remoteDialog = std::make_unique<RemoteConnectionDialog>(*discovery, *m_attacher, m_session.dialogs(),
                                                                  [this] { endProcess(0); }, this);
    }
    // Any other result leaves the server as it was, so the open windows need no update.
    if (m_remoteDialog->showModal() == QDialog::Accepted)
        followAttachedServer();
}

// Windows opened on the previous server would go on showing its lists while
// their next read reaches the new one: the query builder reads its lists and
// caption again (its text stays), the windows of the procedures and of the
// configuration close, to open on the new server next time.
void MainWindow::followAttachedServer()
{
    if (auto *builder = m_windows->find<QueryBuilderWindow>())
        builder->reloadDatabase();
    const QList<QWidget *> stale{m_windows->find<StoredProcsWindow>(), m_windows->find<ProcSourceWindow>(),
                                 m_windows->find<ProcExecuteWindow>(), m_windows->find<ConfigExplorerWindow>()};
    // An entry is null when the manager has no such window.
    for (QWidget *window : stale)
        if (window)
            window->close();
}

void MainWindow::checkForUpdate()
{
    // The check waits for the site on this thread, as long as its timeout allows.
    const BusyPointer busy;
    checkForUpdatedVersionForeground(m_session.server().dialogs(),
                                     [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); });
}

// Searches the children at all depths; null when no action has that name.
QAction *MainWindow::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

void MainWindow::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

// Puts the session's state on the entries. setChecked() emits toggled but not triggered, so the
// handlers that call the session do not run again from here.
void MainWindow::showMenus(const MainMenus &menus)
{
    m_mnuUseTables->setChecked(menus.useTablesChecked);
    m_mnuUseViews->setChecked(menus.useViewsChecked);
    m_mnuUseViews->setEnabled(menus.useViewsEnabled);
    m_mnuShowZorvaDb->setChecked(menus.showZorvaDbChecked);
    m_mnuShowPellmarDb->setChecked(menus.showPellmarDbChecked);
    m_mnuShowZorvaDb->setVisible(menus.databaseChoiceVisible);
    m_mnuShowPellmarDb->setVisible(menus.databaseChoiceVisible);
    m_mnuDatabaseSeparator->setVisible(menus.databaseChoiceVisible);
    m_mnuLockAlias->setChecked(menus.lockAlias);
    m_mnuLockObjectId->setChecked(menus.lockObjectId);
    m_mnuShowObjectId->setChecked(menus.showObjectId);
    m_mnuConfigurationTree->setVisible(menus.configurationTreeVisible);
    m_mnuRegistryTree->setEnabled(menus.registryTreeEnabled);
}

void MainWindow::enableDataGridSortingAndMoving()
{
    m_gridData->setUserSortingAndMoving(true);
}

// Reports the outer frame in twips; the splitter's position is in twips already and needs no
// conversion.
WindowGeometry MainWindow::geometry() const
{
    const double d = dpi();
    const QRect frame = frameGeometry();
    return {pixelsToTwips(frame.x(), d), pixelsToTwips(frame.y(), d), pixelsToTwips(frame.width(), d),
            pixelsToTwips(frame.height(), d), float(m_splitterTop)};
}

void MainWindow::setGeometry(const WindowGeometry &g)
{
    // Set before the size, because a resize can lay the window out at once and would otherwise use
    // the old position.
    m_splitterTop = int(g.splitterTop);
    move(px(int(g.left)), px(int(g.top)));
    // The stored size is the outer one, as geometry() reports it.
    m_outerSize.want(this, QSize(px(int(g.width)), px(int(g.height))));
    relayout();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Done before the layout, so that a size changed here is the one laid out.
    m_outerSize.apply(this);
    relayout();
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    m_outerSize.apply(this);
}

// Measures the window in twips, lets layoutMainWindow() work out the rectangles and places the
// children in pixels. It can resize the window, which leads back here through resizeEvent().
void MainWindow::relayout()
{
    // A minimised window has no useful size to lay out, and its splitter position must survive
    // until it is restored.
    if (isMinimized())
        return;
    const double d = dpi();
    const QRect frame = frameGeometry();
    const int width = int(pixelsToTwips(frame.width(), d));
    const int height = int(pixelsToTwips(frame.height(), d));
    const QSize client = centralWidget()->size();
    // What the frame, menu bar and status bar take from the outer size: a frame 800 pixels wide
    // around a client area of 784 leaves 16 pixels, or 240 twips at 96 dpi.
    const WindowChrome chrome{int(pixelsToTwips(frame.width() - client.width(), d)),
                              int(pixelsToTwips(frame.height() - client.height(), d))};
    const MainLayout l = layoutMainWindow(width, height, m_splitterTop, chrome);
    // The layout may correct the position; keeping its result lets the next drag start from where
    // the bar really is.
    m_splitterTop = l.splitterTop;
    QSize grow(0, 0);
    if (l.windowWidth > width || l.windowHeight > height) {
        // Too small: spring back to the least size; the children are placed
        // for that size already.
        grow = QSize(px(l.windowWidth) - px(width), px(l.windowHeight) - px(height)).expandedTo(QSize(0, 0));
        // The twips can differ while the pixels round to the same size. Nothing is resized then,
        // which also keeps this from calling itself without end.
        if (grow != QSize(0, 0)) {
            const QSize before = size();
            // A hidden window gets its resize event later, and a resize may have no effect; in
            // both cases the children are still placed below.
            resize(size() + grow);
            // A shown window has been laid out again by the resize itself.
            if (isVisible() && size() != before)
                return;
        }
    }
    // Rounding twips to pixels must not push a widget past the client area.
    const QSize area = centralWidget()->size() + grow;
    // Cuts a rectangle off at the edge of the area and keeps it at least one pixel in size. In an
    // area 784 wide, a widget at 400 with a width of 385 gets 384.
    auto place = [this, area](QWidget *w, const TwipsRect &r) {
        const int left = px(r.left);
        const int top = px(r.top);
        const int width = std::min(px(r.width), area.width() - left);
        const int height = std::min(px(r.height), area.height() - top);
        w->setGeometry(left, top, std::max(1, width), std::max(1, height));
    };
    place(m_gridTables, l.gridTables);
    place(m_gridColumns, l.gridColumns);
    place(m_tabInfo, l.tabInfo);
    place(m_cmdBack, l.cmdBack);
    // The label takes the width its text needs and ends just before the box.
    const int labelWidth = m_lblRows->sizeHint().width();
    // The label must not start before the end of the Back button plus 4 pixels. With Back ending
    // at 300, the box at 600 and a text 90 wide, it starts at max(304, 506) = 506.
    const int afterBack = px(l.cmdBack.left + l.cmdBack.width) + 4;
    m_lblRows->setGeometry(std::max(afterBack, px(l.txtRows.left) - labelWidth - 4), px(l.lblRows.top),
                           labelWidth, m_lblRows->sizeHint().height());
    place(m_txtRows, l.txtRows);
    place(m_splitter, l.splitter);
    place(m_gridData, l.gridData);
}

// Takes the pointer's position in twips. dragSplitter() decides the new top from it and the
// window's height, and the children are placed again only when the top has changed.
void MainWindow::dragSplitterBy(int pointerY)
{
    const int height = int(pixelsToTwips(frameGeometry().height(), dpi()));
    const int top = dragSplitter(m_splitterTop, pointerY, height);
    if (top != m_splitterTop) {
        m_splitterTop = top;
        relayout();
    }
}

bool MainWindow::isMinimized() const
{
    // The qualifier is needed: without it the method would call itself.
    return QMainWindow::isMinimized();
}

void MainWindow::endProcess(int exitCode)
{
    // Set before the callback, which may close this window: closeEvent() then accepts instead of
    // starting the exit steps again.
    m_exiting = true;
    if (m_endProcess)
        m_endProcess(exitCode);
    else
        std::exit(exitCode);
}

void MainWindow::bindTableList(std::shared_ptr<const db::RowStore> rows)
{
    // Reset before the new rows arrive, as the same row number may now be another table. With -1
    // the next change to a real row loads it.
    m_loadedTableRow = -1;
    m_gridTables->bind(std::move(rows));
    m_gridTables->autoSize();
}

// Accepts data rows only: with rows() at 5, rows 1 to 4 pass, while 0 and 5 throw error 381 and
// leave the current row alone.
void MainWindow::setCurrentTableRow(int row)
{
    if (row < 1 || row >= m_gridTables->rows())
        throw Error(381, QCoreApplication::translate("tw::Error", "Invalid Row value"));
    m_gridTables->setRow(row);
}

void MainWindow::setupTooltip()
{
    m_gridData->setToolTipText(QString());
}

// The name is in column 1 of the list; the result is a null string while no data row is current.
QString MainWindow::currentTableName() const
{
    return m_gridTables->row() >= 1 ? m_gridTables->textMatrix(m_gridTables->row(), 1) : QString();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // True once endProcess() has run, so the exit steps are over and the window may close.
    if (m_exiting) {
        event->accept();
        return;
    }
    // The close box behaves exactly like File, Exit.
    event->ignore();
    // The event is refused beforehand, so the window stays open if the session does not go through
    // with the exit.
    m_session.exitProgram();
}

}  // namespace tw

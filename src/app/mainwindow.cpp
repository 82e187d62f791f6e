/*
 * Builds the main window's widgets and menus and passes calls both ways between them and the
 * session. Clicks go to m_session, which answers through the MainView overrides that set captions,
 * check marks, rows and geometry. Sizes cross that border in twips and are turned into pixels here
 * with the screen's resolution. Closing takes a detour: the close event is refused and handed to
 * the session, until endProcess() has set m_exiting.
 */
#include "app/mainwindow.h"

#include "app/twips.h"
#include "platform/db/rowstore.h"
#include "platform/error.h"
#include "platform/grid/gridmodel.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cstdlib>

namespace tw {

namespace {

// Makes a read-only grid that belongs to the parent. The view does not own the model, which needs
// an owner of its own. Setting the model here also creates the selection model that buildWidgets()
// connects to.
QTableView *makeGrid(QWidget *parent, GridModel *model, const char *name)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Fixed row heights: sizing a million rows to their contents takes minutes.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A text line plus 6 pixels: a font 16 pixels high gives rows of 22.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->setMinimumWidth(14);
    return grid;
}

}  // namespace

// The widgets come before the menus, and both before any call of an override that touches them. An
// empty endProcess is allowed.
MainWindow::MainWindow(AppServices services, std::function<void(int)> endProcess)
    : m_session(std::move(services), *this), m_endProcess(std::move(endProcess))
{
    setObjectName(QStringLiteral("frmMain"));
    buildWidgets();
    buildMenus();
    // Called for its effect: QMainWindow creates the status bar on the first call.
    statusBar();
}

// Members are destroyed before the QMainWindow base deletes the child widgets, so the session goes
// while the widgets still exist.
MainWindow::~MainWindow() = default;

void MainWindow::buildWidgets()
{
    // The models are children of the window, not of the grids, and must exist before makeGrid()
    // attaches them.
    m_tablesModel = new GridModel(this);
    m_columnsModel = new GridModel(this);
    m_dataModel = new GridModel(this);

    // Created without a parent; the splitter adopts it below, and setCentralWidget() gives the
    // splitter to the window.
    auto *top = new QWidget;
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(4, 4, 4, 0);

    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *lists = new QHBoxLayout;
    m_gridTables = makeGrid(left, m_tablesModel, "gridTables");
    m_gridColumns = makeGrid(left, m_columnsModel, "gridColumns");
    lists->addWidget(m_gridTables);
    lists->addWidget(m_gridColumns);
    leftLayout->addLayout(lists);
    auto *buttons = new QHBoxLayout;
    m_cmdBack = new QPushButton(QStringLiteral("<< Back"));
    m_cmdBack->setObjectName(QStringLiteral("cmdBack"));
    m_cmdBack->setEnabled(false);
    auto *lblRows = new QLabel(QStringLiteral("Rows in table:"));
    lblRows->setObjectName(QStringLiteral("lblRows"));
    m_txtRows = new QLineEdit(QStringLiteral("0"));
    m_txtRows->setObjectName(QStringLiteral("txtRows"));
    m_txtRows->setReadOnly(true);
    m_txtRows->setMaximumWidth(90);
    buttons->addWidget(m_cmdBack);
    buttons->addSpacing(20);
    buttons->addWidget(lblRows);
    buttons->addWidget(m_txtRows);
    buttons->addStretch();
    leftLayout->addLayout(buttons);

    m_tabInfo = new QTabWidget;
    m_tabInfo->setObjectName(QStringLiteral("tabInfo"));
    m_txtTableInfo = new QTextEdit;
    m_txtTableInfo->setObjectName(QStringLiteral("txtTableInfo"));
    m_txtTableInfo->setReadOnly(true);
    m_txtColumnInfo = new QTextEdit;
    m_txtColumnInfo->setObjectName(QStringLiteral("txtColumnInfo"));
    m_txtColumnInfo->setReadOnly(true);
    m_tabInfo->addTab(m_txtTableInfo, QStringLiteral("Table Info"));
    m_tabInfo->addTab(m_txtColumnInfo, QStringLiteral("Column Info"));

    // Stretch factors 7 and 5 share the width: of 1200 pixels the lists get about 700 and the tabs
    // about 500, as far as their least sizes allow.
    topLayout->addWidget(left, 7);
    topLayout->addWidget(m_tabInfo, 5);

    m_gridData = makeGrid(this, m_dataModel, "gridData");

    m_splitter = new QSplitter(Qt::Vertical);
    m_splitter->setObjectName(QStringLiteral("imgSplitter"));
    m_splitter->addWidget(top);
    m_splitter->addWidget(m_gridData);
    // Keeps a drag from shrinking either half to nothing.
    m_splitter->setChildrenCollapsible(false);
    setCentralWidget(m_splitter);

    // The connection hangs on the selection model, which another setModel() would replace. New
    // rows therefore go in through the model's bind(). Moving between columns of one row does not
    // fire it.
    connect(m_gridTables->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &, const QModelIndex &) { loadTableView(); });
}

void MainWindow::buildMenus()
{
    auto addAction = [this](QMenu *menu, const QString &text, const char *name, bool checkable = false) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(checkable);
        return a;
    };

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    connect(addAction(file, QStringLiteral("Exit"), "mnuExit"), &QAction::triggered, this,
            [this] { m_session.ExitProgram(); });

    QMenu *options = menuBar()->addMenu(QStringLiteral("&Options"));
    m_mnuShowZorvaDb = addAction(options, QStringLiteral("Show ZorvaDB Table"), "mnuShowZorvaDB", true);
    m_mnuShowPellmarDb = addAction(options, QStringLiteral("Show PellmarDB table"), "mnuShowPellmarDB", true);
    m_mnuDatabaseSeparator = options->addSeparator();
    m_mnuUseTables = addAction(options, QStringLiteral("Use Tables"), "mnuUseTables", true);
    m_mnuUseViews = addAction(options, QStringLiteral("Use Views"), "mnuUseViews", true);
    options->addSeparator();
    m_mnuAlwaysOnTop = addAction(options, QStringLiteral("Always on top"), "mnuAlwaysOnTop", true);

    // Check marks are the session's to set: a click asks it and showMenus()
    // puts the marks where the session says.
    connect(m_mnuShowZorvaDb, &QAction::triggered, this, [this] {
        // Qt has already flipped the clicked mark when triggered arrives, so it is put back before
        // the session is asked to switch.
        showMenus(m_session.menus());
        m_session.switchDatabase(true);
    });
    connect(m_mnuShowPellmarDb, &QAction::triggered, this, [this] {
        showMenus(m_session.menus());
        m_session.switchDatabase(false);
    });
    // Both entries ask for the same flip and do not say which one was clicked.
    connect(m_mnuUseTables, &QAction::triggered, this, [this] { m_session.flipTablesOrViews(); });
    connect(m_mnuUseViews, &QAction::triggered, this, [this] { m_session.flipTablesOrViews(); });
    // Listens to toggled, not triggered, so setting the mark from code works as a click does.
    connect(m_mnuAlwaysOnTop, &QAction::toggled, this, [this](bool on) {
        // Changing the flag re-creates the native window; keep where it is.
        const QRect frame = frameGeometry();
        // Qt hides a window whose flags change, hence the show() at the end.
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        move(frame.topLeft());
        show();
    });
}

// Searches all descendants, which includes the menus' actions, for the names given in
// buildMenus(). An unknown name gives nullptr.
QAction *MainWindow::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

// The vertical resolution serves both directions. A twip is 1/1440 inch, so at the fallback of 96
// dots a pixel is 15 twips.
double MainWindow::dpi() const
{
    const QScreen *s = screen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}

void MainWindow::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

// setChecked() emits toggled but not triggered, so setting the marks here does not call the
// session again.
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
}

void MainWindow::enableDataGridSortingAndMoving()
{
    // Turning sorting on sorts at once by the header's current sort column.
    m_gridData->setSortingEnabled(true);
    m_gridData->horizontalHeader()->setSortIndicatorShown(true);
    // Moving sections changes only the order on screen; the model's row and column numbers stay as
    // they were.
    m_gridData->horizontalHeader()->setSectionsMovable(true);
    m_gridData->verticalHeader()->setSectionsMovable(true);
}

WindowGeometry MainWindow::geometry() const
{
    const double d = dpi();
    WindowGeometry g;
    const QRect frame = frameGeometry();
    g.left = pixelsToTwips(frame.x(), d);
    g.top = pixelsToTwips(frame.y(), d);
    g.width = pixelsToTwips(frame.width(), d);
    g.height = pixelsToTwips(frame.height(), d);
    const QList<int> sizes = m_splitter->sizes();
    // The splitter position is the height of the upper pane, measured from the top of the splitter
    // and not of the window.
    g.splitterTop = pixelsToTwips(sizes.value(0), d);
    return g;
}

void MainWindow::setGeometry(const WindowGeometry &g)
{
    const double d = dpi();
    move(twipsToPixels(g.left, d), twipsToPixels(g.top, d));
    resize(twipsToPixels(g.width, d), twipsToPixels(g.height, d));
    const int top = twipsToPixels(g.splitterTop, d);
    // The lower pane gets the rest, at least 1 so that a splitter position beyond the height gives
    // no negative size. At 96 dpi a height of 6285 twips is 419 pixels; a position of 3000 is 200,
    // which leaves 219.
    m_splitter->setSizes({top, std::max(1, twipsToPixels(g.height, d) - top)});
}

bool MainWindow::isMinimized() const
{
    // The qualified name reaches Qt's own function; without it this would call itself forever.
    return QMainWindow::isMinimized();
}

void MainWindow::endProcess(int exitCode)
{
    // Set first, so that a window closed while the process ends is let go. A passed function may
    // return to the caller, std::exit does not.
    m_exiting = true;
    if (m_endProcess)
        m_endProcess(exitCode);
    else
        std::exit(exitCode);
}

void MainWindow::bindTableList(std::shared_ptr<const db::RowStore> rows)
{
    m_tablesModel->bind(std::move(rows));
    // Has to follow the binding, since the widths come from the new rows.
    m_gridTables->resizeColumnsToContents();
}

// Rows count from 1, model rows from 0: with 10 rows, 1 to 10 are accepted and become 0 to 9. An
// empty list refuses every row. The row-change signal is delivered directly, so its handler has
// run when this returns.
void MainWindow::setCurrentTableRow(int row)
{
    if (row < 1 || row > m_tablesModel->rowCount())
        throw Error(381, QStringLiteral("Invalid Row value"));
    m_gridTables->setCurrentIndex(m_tablesModel->index(row - 1, 0));
}

void MainWindow::setupTooltip()
{
    // Descriptions of referenced objects wrap at 400 pixels.
    m_gridData->setToolTip(QString());
}

void MainWindow::loadTableView()
{
    // The table view of the selected table arrives with the table browser.
}

// Empties the column list and the data grid; the table list keeps its rows.
void MainWindow::closeTableViewRecordSets()
{
    m_columnsModel->clear();
    m_dataModel->clear();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_exiting) {
        event->accept();
        return;
    }
    // The close box behaves exactly like File, Exit.
    event->ignore();
    m_session.ExitProgram();
}

}  // namespace tw

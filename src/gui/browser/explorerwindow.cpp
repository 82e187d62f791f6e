/*
 * Shows a tree of nodes, a grid with the values of the current node and a description of the
 * current value, all supplied by an ExplorerSource. Opening reads the source once, directly or
 * through the query runner, and treeRead turns the result into tree items. From then on a node
 * fills the grid through clickNode, and a change of grid row fills the description. Splitter
 * positions are kept in twips; relayout turns them into pixels, and closing stores them with the
 * window's place.
 */
#include "gui/browser/explorerwindow.h"

#include "browser/explorerlayout.h"
#include "config/configexplorer.h"
#include "gui/browser/descriptionpane.h"
#include "gui/widgets/grid/gridcurrent.h"
#include "gui/widgets/grid/gridview.h"
#include "gui/widgets/twipswindow.h"
#include "platform/db/rowstore.h"
#include "platform/errormessage.h"
#include "platform/ui/dialogs.h"
#include "registry/registryexplorer.h"
#include "session/serversession.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <cmath>
#include <functional>
#include <utility>

namespace tw {

namespace explorerwindow {

// A splitter bar that reports, while dragged, where the pointer is within
// it across the bar: horizontally for the vertical bar, vertically for the
// horizontal one. The window decides where the bar goes.
class Bar : public QWidget {
public:
    // The bar keeps no position of its own. It reports the pointer relative to itself, so after
    // the window has moved the bar, the next report is again the distance still to go, negative to
    // the left of or above the bar.
    Bar(Qt::Orientation orientation, const char *name, QWidget *parent, std::function<void(int)> dragged)
        : QWidget(parent), m_orientation(orientation), m_dragged(std::move(dragged))
    {
        setObjectName(QString::fromLatin1(name));
        setCursor(orientation == Qt::Vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    }

protected:
    // Pressing another button during a drag ends it, since the flag is set anew by each press.
    void mousePressEvent(QMouseEvent *event) override { m_dragging = event->button() == Qt::LeftButton; }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (m_dragging)
            m_dragged(int(std::lround(m_orientation == Qt::Vertical ? event->position().x() : event->position().y())));
    }
    void mouseReleaseEvent(QMouseEvent *) override { m_dragging = false; }

private:
    Qt::Orientation m_orientation;
    std::function<void(int)> m_dragged;
    bool m_dragging = false;
};

}  // namespace explorerwindow

namespace {

// Key of the root item, both in m_nodes and under KeyRole. The three keys after it name the grid
// columns.
const QString RootKey = QStringLiteral("Root");
const QString PathKey = QStringLiteral("Path");
const QString KeyKey = QStringLiteral("Key");
const QString ValueKey = QStringLiteral("Value");
constexpr int KeyRole = Qt::UserRole;
constexpr int ColumnSpare = 100;  // twips beside a column's contents

}  // namespace

using explorerwindow::Bar;

// The order matters: the keeper needs the central widget from buildWidgets, and open() needs the
// keeper, the tree and the source. The session is held by reference and must outlive the window,
// which deletes itself when closed.
ExplorerWindow::ExplorerWindow(ServerSession &session, std::shared_ptr<ExplorerSource> source, QWidget *owner)
    : QMainWindow(owner), m_session(session), m_source(std::move(source)),
      m_runner(session.client(), session.runner().mode())
{
    setObjectName(m_source->formName());
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_source->caption());
    buildWidgets();
    buildMenus();
    m_keeper = new twipswindow::LayoutKeeper(this, centralWidget(), [this] { relayout(); });
    open();
}

ExplorerWindow::~ExplorerWindow() = default;

void ExplorerWindow::buildWidgets()
{
    auto *client = new QWidget;
    setCentralWidget(client);

    m_tree = new QTreeWidget(client);
    m_tree->setObjectName(QStringLiteral("regTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);

    m_grid = new GridView(client);
    m_grid->setObjectName(QStringLiteral("gridKeys"));
    m_description = new QTextEdit(client);
    m_description->setObjectName(QStringLiteral("txtDescription"));
    m_description->setReadOnly(true);
    m_description->setAcceptRichText(false);
    // The pane's own menu only where the source has copying; none otherwise.
    m_description->setContextMenuPolicy(m_source->hasCopyMenus() ? Qt::CustomContextMenu : Qt::NoContextMenu);

    m_cmdExit = new QPushButton(tr("E&xit"), client);
    m_cmdExit->setObjectName(QStringLiteral("cmdExit"));

    // The bar reports pixels, while m_splitVer and m_splitHor are twips, so the distance is
    // converted before it is added.
    m_barVertical = new Bar(Qt::Vertical, "imgSplitterVertical", client, [this](int x) {
        dragVerticalBy(int(pixelsToTwips(x, twipswindow::dpiOf(this))));
    });
    m_barHor = new Bar(Qt::Horizontal, "imgSplitterHor", client, [this](int y) {
        dragHorizontalBy(int(pixelsToTwips(y, twipswindow::dpiOf(this))));
    });

    // Gives the grid its columns before rowColChange is connected, so this first binding cannot
    // call showCurrentDescription.
    clearGrid();

    // A node shows when it becomes current, by the keys or a press, and again
    // when clicked while current; one click on another node shows it once.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        clickNode(item);
        m_shownAsCurrent = item;
    });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        // Clicking node B while A is current: the press clears the mark, the change of current
        // item shows B and marks it, and the click finds the mark and does nothing but clear it. A
        // second click on B finds no mark and shows B again.
        if (std::exchange(m_shownAsCurrent, nullptr) != item)
            clickNode(item);
    });
    // Mouse presses in a tree widget arrive at its viewport, not at the widget itself, so the
    // filter has to sit there.
    m_tree->viewport()->installEventFilter(this);
    connect(m_grid, &GridView::rowColChange, this, &ExplorerWindow::showCurrentDescription);
    connect(m_cmdExit, &QPushButton::clicked, this, &QWidget::close);
    if (m_source->hasCopyMenus()) {
        connect(m_grid, &GridView::mouseDown, this, [this](int button, int, int, int) {
            if (button == 2)
                openDataPopup(m_grid->mouseRow());
        });
        connect(m_description, &QWidget::customContextMenuRequested, this,
                [this] { openDescriptionPopup(); });
    }
}

void ExplorerWindow::buildMenus()
{
    auto addAction = [](QMenu *menu, const QString &text, const QString &name) {
        QAction *a = menu->addAction(text);
        a->setObjectName(name);
        return a;
    };
    QMenu *file = menuBar()->addMenu(tr("&File"));
    connect(addAction(file, tr("Exit"), QStringLiteral("mnuExit")), &QAction::triggered, this, &QWidget::close);

    QMenu *view = menuBar()->addMenu(tr("&View"));
    connect(addAction(view, tr("Expand all nodes"), m_source->expandAllObjectName()), &QAction::triggered, this,
            &ExplorerWindow::expandAll);
    connect(addAction(view, tr("Collapse all nodes"), m_source->collapseAllObjectName()), &QAction::triggered,
            this, &ExplorerWindow::collapseAll);

    QMenu *options = menuBar()->addMenu(tr("&Options"));
    QAction *onTop = addAction(options, tr("Always on top"), QStringLiteral("mnuAlwaysOnTop"));
    onTop->setCheckable(true);
    connect(onTop, &QAction::toggled, this, [this](bool on) {
        // Changing the flag re-creates the native window; keep it where it is.
        const QRect frame = frameGeometry();
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        // For a window, move() sets the corner of the frame, so the frame's corner is what must be
        // remembered; the client area's corner would shift the window by its title bar and border
        // at each toggle.
        move(frame.topLeft());
        // Changing a window flag hides the window, so it has to be shown again.
        show();
    });

    // Without copying the two pop-up menus are not created, which is why the methods that open
    // them test the pointers first.
    if (!m_source->hasCopyMenus())
        return;
    m_dataPopup = new QMenu(this);
    m_dataPopup->setObjectName(QStringLiteral("mnuRegDataPopup"));
    connect(addAction(m_dataPopup, tr("Copy full key path to clipboard"), QStringLiteral("mnuCopyKeyPath")),
            &QAction::triggered, this, &ExplorerWindow::copyKeyPath);
    connect(addAction(m_dataPopup, tr("Copy value to clipboard"), QStringLiteral("mnuCopyValueToClipboard")),
            &QAction::triggered, this, &ExplorerWindow::copyValue);
    m_descriptionPopup = new QMenu(this);
    m_descriptionPopup->setObjectName(QStringLiteral("mnuDescriptionPopup"));
    connect(addAction(m_descriptionPopup, tr("Copy"), QStringLiteral("mnuCopyDescriptionText")),
            &QAction::triggered, this, &ExplorerWindow::copyDescription);
}

// Form_Load: the place and splitters, the description file, the root, then
// the tree from what the source reads.
void ExplorerWindow::open()
{
    const QString prefix = m_source->settingsPrefix();
    // Without a settings store the window opens at the default place, and closeEvent saves
    // nothing.
    const SettingsStore *settings = m_session.services().settings;
    const ExplorerPlace place = settings ? loadExplorerPlace(*settings, prefix) : ExplorerPlace{};
    // Must be set before relayout(), which divides the client area by these two values.
    m_splitVer = int(place.splitVer);
    m_splitHor = int(place.splitHor);
    move(twipswindow::px(this, int(place.window.left)), twipswindow::px(this, int(place.window.top)));
    m_keeper->outerSize().want(
        this, QSize(twipswindow::px(this, int(place.window.width)), twipswindow::px(this, int(place.window.height))));
    relayout();

    // A missing description file is told but does not stop the opening; the tree is still read.
    if (!m_source->loadDescriptions(m_session.services().programFolder))
        m_session.dialogs().message(tr("XML problem - can't open registry info"), QString());

    // The root exists before the read starts, because treeRead hangs top nodes on it and it is all
    // that shows when the read fails.
    m_root = new QTreeWidgetItem(m_tree, QStringList{m_source->rootText()});
    m_root->setData(0, KeyRole, RootKey);
    m_nodes.insert(RootKey, m_root);
    m_root->setExpanded(true);

    if (!m_source->readsDatabase()) {
        // The direct read hands its failure to treeRead just as the runner does, so both paths
        // report errors and build the tree in one place.
        std::optional<Error> failure;
        try {
            m_source->read(nullptr);
        } catch (const Error &error) {
            failure = error;
        }
        treeRead(failure);
        return;
    }
    // Held only while the read runs: the completion below releases it, and so does closeEvent if
    // the window goes first.
    m_busy.emplace();
    // The read captures this shared pointer and not the window, so the source stays alive for as
    // long as the read needs it, even if the window is closed meanwhile.
    std::shared_ptr<ExplorerSource> source = m_source;
    m_runner.run(
        m_session.context().connectionString,
        [source](db::Connection &connection, const db::RecordSet::Progress &) { source->read(&connection); },
        [this](std::optional<Error> error, bool cancelled) {
            m_busy.reset();
            if (!cancelled)  // cancelled: the window is closing
                treeRead(error);
        },
        // The tree is read once: the connection goes with the read.
        db::QueryRunner::Connect::Fresh);
}

// Builds the items in the order the source gives them, so a parent has to come before its
// children: a node whose parent key is not yet known lands under the root. On an error the tree
// keeps just its root.
void ExplorerWindow::treeRead(const std::optional<Error> &error)
{
    if (error) {
        const QStringView procedure =
            m_source->readsDatabase() ? u"ConstructTreeFromConfigurationTable" : u"ConstructTreeFromRegistry";
        m_session.dialogs().warning(formErrorText(*error, procedure, m_source->formName()), QString());
        return;
    }
    for (const ExplorerNode &n : m_source->buildTree()) {
        // The first node with a key wins; a later one with the same key is dropped, and its
        // children go under the first.
        if (m_nodes.contains(n.key))
            continue;
        QTreeWidgetItem *parent = m_nodes.value(n.parentKey.isEmpty() ? RootKey : n.parentKey, m_root);
        auto *item = new QTreeWidgetItem(parent, QStringList{n.text});
        item->setData(0, KeyRole, n.key);
        m_nodes.insert(n.key, item);
    }
    m_root->setExpanded(true);
}

// Gives null for a key that has no item.
QTreeWidgetItem *ExplorerWindow::node(const QString &key) const
{
    return m_nodes.value(key);
}

// Binds an empty store with the three columns, so that colIndex finds them even when there are no
// rows. Grid columns count from 1 and the key list from 0, hence keys[c - 1]. The path column is
// hidden but kept, because currentRow reads the path from it.
void ExplorerWindow::clearGrid()
{
    const QStringList keys{PathKey, KeyKey, ValueKey};
    m_grid->bind(std::make_shared<db::RowStore>(keys));
    for (int c = 1; c <= keys.size(); ++c)
        m_grid->setColKey(c, keys[c - 1]);
    m_grid->setColHidden(m_grid->colIndex(PathKey), true);
}

// Empties description and grid first, so the root, a node without rows and a node whose rows
// cannot be had all leave them empty. Painting is held back meanwhile and must be switched on
// again on each way out.
void ExplorerWindow::clickNode(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString key = item->data(0, KeyRole).toString();
    m_description->clear();
    m_grid->setRedraw(false);
    clearGrid();
    if (key.compare(RootKey, Qt::CaseInsensitive) == 0) {
        m_grid->setRedraw(true);
        return;
    }
    const std::optional<std::vector<ExplorerRow>> rows = m_source->rowsOf(key);
    if (rows && !rows->empty()) {
        const QStringList keys{PathKey, KeyKey, ValueKey};
        auto store = std::make_shared<db::RowStore>(keys);
        for (const ExplorerRow &r : *rows) {
            // The row is passed as views into these three arrays, so they need names and must live
            // until appendRow has returned.
            const QByteArray path = r.path.toUtf8();
            const QByteArray name = r.key.toUtf8();
            const QByteArray value = r.value.value_or(QString()).toUtf8();
            // A missing value goes in as NULL and not as empty text; currentRow tells the two
            // apart again through isNull.
            store->appendRow({QByteArrayView(path), QByteArrayView(name),
                              r.value ? std::optional<QByteArrayView>(QByteArrayView(value)) : std::nullopt});
        }
        m_grid->bind(std::move(store));
        for (int c = 1; c <= keys.size(); ++c)
            m_grid->setColKey(c, keys[c - 1]);
        m_grid->setColHidden(m_grid->colIndex(PathKey), true);
        m_grid->autoSize();
        for (const QString &k : {KeyKey, ValueKey}) {
            // The spare is in twips and the width in pixels: 100 twips at 96 dpi are 100 * 96 /
            // 1440, a little under 7 pixels.
            const int c = m_grid->colIndex(k);
            m_grid->setColWidth(c, m_grid->colWidth(c) + twipswindow::px(this, ColumnSpare));
        }
    }
    m_grid->setRedraw(true);
    // Row 0 is the heading, so more than one row means there is data, and row 1 is the first of
    // it. The description is then asked for outright and not left to rowColChange.
    if (m_grid->rows() > 1) {
        setCurrentCellQuietly(*m_grid, 1, m_grid->colIndex(KeyKey));
        showCurrentDescription();
    }
}

// Rebuilds the row from the grid's cells, the hidden path included, so descriptions and copying
// need no second list beside the grid. Gives nullopt on the heading or outside the rows.
std::optional<ExplorerRow> ExplorerWindow::currentRow() const
{
    const int row = m_grid->row();
    if (row < 1 || row >= m_grid->rows())
        return std::nullopt;
    const int valueCol = m_grid->colIndex(ValueKey);
    ExplorerRow r{m_grid->textMatrix(row, m_grid->colIndex(PathKey)), m_grid->textMatrix(row, m_grid->colIndex(KeyKey)),
                  std::nullopt};
    if (!m_grid->isNull(row, valueCol))
        r.value = m_grid->textMatrix(row, valueCol);
    return r;
}

// gridKeys_RowColChange: a description that cannot be had is passed over.
void ExplorerWindow::showCurrentDescription()
{
    const std::optional<ExplorerRow> row = currentRow();
    if (!row) {
        m_description->clear();
        return;
    }
    try {
        // The text and labels are fetched before the pane is touched, so an Error from either
        // leaves the pane as it was.
        showDescription(m_description, m_source->describe(*row), m_source->descriptionLabels());
    } catch (const Error &) {
    }
}

void ExplorerWindow::openDataPopup(int row)
{
    if (!m_dataPopup || row < 1 || row >= m_grid->rows())
        return;
    // The menu's commands work on the current row, so the pressed row has to become current first.
    // If it already is, the row does not change, and the description is refreshed directly.
    if (m_grid->row() != row)
        m_grid->setRow(row);
    else
        showCurrentDescription();
    m_dataPopup->popup(QCursor::pos());
}

void ExplorerWindow::openDescriptionPopup()
{
    // copyDescription takes the selected text only, so without a selection there is nothing to
    // offer.
    if (m_descriptionPopup && m_description->textCursor().hasSelection())
        m_descriptionPopup->popup(QCursor::pos());
}

void ExplorerWindow::putOnClipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void ExplorerWindow::copyKeyPath()
{
    if (const std::optional<ExplorerRow> row = currentRow())
        putOnClipboard(m_source->fullKeyPath(*row));
}

void ExplorerWindow::copyValue()
{
    // A NULL value is copied as empty text; with no current row the clipboard is left alone.
    if (const std::optional<ExplorerRow> row = currentRow())
        putOnClipboard(row->value.value_or(QString()));
}

void ExplorerWindow::copyDescription()
{
    // The pane shows a line end as U+2029; the clipboard gets the line ends back.
    QString text = m_description->textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    putOnClipboard(text);
}

void ExplorerWindow::expandAll()
{
    m_tree->expandAll();
}

void ExplorerWindow::collapseAll()
{
    m_tree->collapseAll();
    // Collapsing closes the root too, which would leave a single line; opening it again keeps the
    // top nodes in sight.
    m_root->setExpanded(true);
}

// pointerX is measured from the bar's own edge. With the bar at 3000 and the pointer at 45, the
// new position asked for is 3045, which boundSplitVer then limits to the window's width. Once the
// limit is reached the value stays the same and no layout is done.
void ExplorerWindow::dragVerticalBy(int pointerX)
{
    const int width = twipswindow::measure(this, centralWidget()).width;
    const int left = boundSplitVer(m_splitVer + pointerX, width);
    if (left != m_splitVer) {
        m_splitVer = left;
        relayout();
    }
}

// Works as dragVerticalBy does, along the height.
void ExplorerWindow::dragHorizontalBy(int pointerY)
{
    const int height = twipswindow::measure(this, centralWidget()).height;
    const int top = boundSplitHor(m_splitHor + pointerY, height);
    if (top != m_splitHor) {
        m_splitHor = top;
        relayout();
    }
}

// ResizeForm.
void ExplorerWindow::relayout()
{
    // A minimized window has no useful client size to divide.
    if (isMinimized())
        return;
    const twipswindow::Measure m = twipswindow::measure(this, centralWidget());
    const ExplorerLayout l = layoutExplorer(m.width, m.height, m_splitVer, m_splitHor, m_source->treeLeft(), m.chrome);
    if (l.windowWidth > m.width || l.windowHeight > m.height) {
        // Each size is rounded to pixels before subtracting, and a direction that is already large
        // enough counts as 0. If 6000 by 4000 is needed and 5000 by 5000 is there, only the width
        // grows.
        const QSize grow = QSize(twipswindow::px(this, l.windowWidth) - twipswindow::px(this, m.width),
                                 twipswindow::px(this, l.windowHeight) - twipswindow::px(this, m.height))
                               .expandedTo(QSize(0, 0));
        if (grow != QSize(0, 0)) {
            // If the size did not change, for instance because the window may not grow further, no
            // new layout follows; the parts are then placed in the room there is.
            const QSize before = size();
            resize(size() + grow);
            // The resize lays the window out again.
            if (size() != before)
                return;
        }
    }
    // Rounding twips to pixels must not push a part past the client area.
    const QSize area = centralWidget()->size();
    auto place = [this, area](QWidget *w, const TwipsRect &r) {
        const int left = twipswindow::px(this, r.left);
        const int top = twipswindow::px(this, r.top);
        // If rounding gives a part at 300 a width of 341 in an area of 640, it is cut to 340. At
        // least one pixel is kept, so a very small window never yields a negative size.
        const int width = std::min(twipswindow::px(this, r.width), area.width() - left);
        const int height = std::min(twipswindow::px(this, r.height), area.height() - top);
        w->setGeometry(left, top, std::max(1, width), std::max(1, height));
    };
    place(m_tree, l.tree);
    place(m_grid, l.grid);
    place(m_description, l.description);
    place(m_cmdExit, l.cmdExit);
    place(m_barVertical, l.splitterVertical);
    place(m_barHor, l.splitterHor);
}

bool ExplorerWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A press starts a click of its own: what the keys made current before
    // is shown again when clicked.
    if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonPress)
        m_shownAsCurrent = nullptr;
    // The press is only noted, not consumed, so the tree still selects and expands as usual.
    return QMainWindow::eventFilter(watched, event);
}

void ExplorerWindow::closeEvent(QCloseEvent *event)
{
    SettingsStore *settings = m_session.services().settings;
    // A minimized window is not saved, as its frame is not the place to reopen at.
    if (settings && !isMinimized()) {
        const double dpi = twipswindow::dpiOf(this);
        const QRect frame = frameGeometry();
        // A failing store is passed over: the window closes whatever happens.
        try {
            // Saves the outer frame, matching open(), which moves the frame's corner and asks for
            // an outer size. Saving the client size would make the window shrink each time it is
            // reopened.
            saveExplorerPlace(*settings, m_source->settingsPrefix(),
                              {{pixelsToTwips(frame.x(), dpi), pixelsToTwips(frame.y(), dpi),
                                pixelsToTwips(frame.width(), dpi), pixelsToTwips(frame.height(), dpi)},
                               float(m_splitVer), float(m_splitHor)});
        } catch (const Error &) {
        }
    }
    // A cancelled read still completes, but its completion then skips treeRead, so no tree is
    // built in a closing window.
    m_runner.cancel();
    m_busy.reset();
    event->accept();
}

RegistryExplorerWindow::RegistryExplorerWindow(ServerSession &session, QWidget *owner)
    : ExplorerWindow(session,
                     std::make_shared<registry::RegistryExplorerSource>(session.services().registry,
                                                                        session.dialogs()),
                     owner)
{
}

// The source is given only the dialogs here; the connection reaches it as the argument of read().
ConfigExplorerWindow::ConfigExplorerWindow(ServerSession &session, QWidget *owner)
    : ExplorerWindow(session, std::make_shared<ConfigExplorerSource>(session.dialogs()), owner)
{
}

}  // namespace tw

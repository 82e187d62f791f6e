/*
 * Builds the query window, restores and saves its place and the editor's settings, and feeds the
 * editor the table and column names it offers and colours. The constructor makes the widgets, then
 * the menus connected to them, and loads last. The user's query and the reading of the names have
 * a runner each, so starting one does not replace the other, and closing cancels both. Positions
 * and sizes are stored in twips and turned into pixels at the screen's DPI. An error caught while
 * loading is shown as a warning, and the window opens all the same.
 */
#include "gui/query/querybuilderwindow.h"

#include "gui/query/favoritesmanagerwindow.h"
#include "gui/query/sqleditor.h"
#include "gui/widgets/grid/gridview.h"
#include "gui/widgets/readprogress.h"
#include "platform/error.h"
#include "platform/errormessage.h"
#include "platform/system/documentopener.h"
#include "platform/ui/dialogs.h"
#include "query/builderlayout.h"
#include "query/completion.h"
#include "query/editorsettings.h"
#include "query/memberlist.h"
#include "query/sqllanguage.h"
#include "session/serversession.h"

#include <QCloseEvent>
#include <QDir>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace tw {

namespace {

const QString FormName = QStringLiteral("frmQueryBuilder");
// Serves three ends: it is handed to the favourites, shown in the caption, and is the key under
// which the editor finds the table list. The same constant must be used for all of them.
const QString DbName = QStringLiteral("ZorvaDB");

}  // namespace

QueryBuilderWindow::QueryBuilderWindow(ServerSession &session, QWidget *parent)
    : QMainWindow(parent), m_session(session), m_runner(session.client(), session.runner().mode()),
      m_listRunner(session.client(), session.runner().mode()),
      m_favorites(session.services().registry, session.dialogs(), DbName)
{
    setObjectName(QStringLiteral("frmQueryBuilder"));
    setWindowFlag(Qt::Window);
    // Closing destroys the window, so a plain pointer to it is no longer valid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Query Builder"));
    m_progress = new ReadProgress(m_runner, this);
    m_opener = new DocumentOpener(this);
    // The dialog lives on the stack for the length of exec(), and so never outlasts m_favorites,
    // to which it refers.
    m_runManager = [this] {
        FavoritesManagerWindow manager(m_favorites, m_session.dialogs(), m_session.services().programFolder, this);
        manager.exec();
    };
    // The order matters: the menus connect to the editor and the grid, and load() fills the editor
    // and the favourites menu.
    buildWidgets();
    buildMenus();
    load();
}

QueryBuilderWindow::~QueryBuilderWindow() = default;

int QueryBuilderWindow::px(int twips) const
{
    const QScreen *s = screen();
    return twipsToPixels(twips, s ? s->logicalDotsPerInchY() : 96.0);
}

void QueryBuilderWindow::reportStep(const Error &error, QStringView procedure)
{
    m_session.dialogs().warning(windowErrorText(error, procedure, FormName), QString());
}

void QueryBuilderWindow::buildWidgets()
{
    auto *client = new QWidget;
    setCentralWidget(client);
    m_editor = new SqlEditor(client);
    m_editor->setObjectName(QStringLiteral("CodeMaxSQL"));
    m_cmdExecute = new QPushButton(tr("&Execute"), client);
    m_cmdExecute->setObjectName(QStringLiteral("cmdExecute"));
    m_cmdPreviousQueries = new QPushButton(tr("Query Histroy"), client);
    m_cmdPreviousQueries->setObjectName(QStringLiteral("cmdPreviousQueries"));
    m_grid = new GridView(client);
    m_grid->setObjectName(QStringLiteral("gridSQL"));
    m_grid->setColHidden(0, true);  // a header row, no row-header column

    connect(m_cmdExecute, &QPushButton::clicked, this, &QueryBuilderWindow::execute);
    connect(m_cmdPreviousQueries, &QPushButton::clicked, this, &QueryBuilderWindow::showHistoryMenu);
    connect(m_grid, &GridView::mouseDown, this, [this](int button, int, int, int) {
        if (button == 2)
            showGridPopup();
    });
    // The lookup finds the name before a "."; the editor holds the lists.
    m_editor->setListLookup([](const QString &text, int caret) { return nameBeforeDot(text, caret); });
}

void QueryBuilderWindow::applyLayout()
{
    // A minimized window's frame says nothing about the room its widgets will have; changeEvent()
    // lays them out when it is restored.
    if (isMinimized())
        return;
    const QRect frame = frameGeometry();
    const double dpi = screen() ? screen()->logicalDotsPerInchY() : 96.0;
    // Measured against the central widget, not the window, so the menu bar counts as chrome along
    // with the title bar and borders.
    const WindowChrome chrome{int(pixelsToTwips(frame.width() - centralWidget()->width(), dpi)),
                              int(pixelsToTwips(frame.height() - centralWidget()->height(), dpi))};
    const QueryBuilderLayout l = layoutQueryBuilder(int(pixelsToTwips(frame.width(), dpi)),
                                                    int(pixelsToTwips(frame.height(), dpi)), chrome);
    auto place = [this](QWidget *w, const TwipsRect &r, int widen = 0) {
        // Moving left and widening by the same amount keeps the right edge: left 500 and width 80
        // with widen 12 become 488 and 92, and both end at 580.
        w->setGeometry(px(r.left) - widen, px(r.top), px(r.width) + widen, px(r.height));
    };
    // The buttons were drawn for a narrower font: when their captions need
    // more room, they grow to the left and the editor gives it up.
    const int widen = std::max({0, m_cmdExecute->sizeHint().width() - px(l.cmdExecute.width),
                                m_cmdPreviousQueries->sizeHint().width() - px(l.cmdPreviousQueries.width)});
    place(m_editor, l.editor);
    // Gives up what the buttons gain, but never goes below zero in a narrow window.
    m_editor->resize(std::max(0, m_editor->width() - widen), m_editor->height());
    // Both buttons grow by the larger shortfall: if one lacks 5 pixels and the other 12, each gets
    // 12.
    place(m_cmdExecute, l.cmdExecute, widen);
    place(m_cmdPreviousQueries, l.cmdPreviousQueries, widen);
    place(m_grid, l.gridSql);
    // The least size is meant for the whole window, while Qt's minimum leaves out the frame, so
    // the frame's share is taken off. The menu bar lies inside width() and height() and is not
    // subtracted.
    setMinimumSize(px(builderlayout::LeastWidth) - (frame.width() - width()),
                   px(builderlayout::LeastHeight) - (frame.height() - height()));
}

void QueryBuilderWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The thickness of the frame is known only once the window system has put it on, so the outer
    // size asked for in load() is applied from these events. The layout comes after it, to use the
    // resulting size.
    m_outerSize.apply(this);
    applyLayout();
}

void QueryBuilderWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    m_outerSize.apply(this);
}

void QueryBuilderWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Restoring may bring no change of size, and applyLayout() did nothing while the window was
    // minimized.
    if (event->type() == QEvent::WindowStateChange)
        applyLayout();
}

// Form_Load: each step under the window's error trap; a failing step is told
// and the next one runs.
void QueryBuilderWindow::load()
{
    const ServerContext &context = m_session.context();
    try {
        if (const SettingsStore *settings = m_session.services().settings) {
            const WindowPlace place = loadQueryBuilderPlace(*settings);
            move(px(int(place.left)), px(int(place.top)));
            m_outerSize.want(this, QSize(px(int(place.width)), px(int(place.height))));
        } else {
            // Without a settings store only a size is asked for and the position is left to the
            // system. At 144 DPI, or 10 twips to the pixel, this is 1000 by 850 pixels.
            m_outerSize.want(this, QSize(px(10000), px(8500)));
        }
    } catch (const Error &error) {
        reportStep(error, u"Form_Load");
    }
    // Stands until initializeDatabase(), further down, sets the longer caption with the database
    // label.
    if (!context.remoteServerName.isEmpty())
        setWindowTitle(tr("Query Builder") + u" - " + context.remoteServerName);
    try {
        m_editor->setLanguage(SqlLanguage::load(sqlLanguageFile(m_session.services().programFolder)));
    } catch (const Error &error) {
        reportStep(error, u"Form_Load");
    }
    m_editor->applySettings(loadEditorSettings(m_session.services().registry, m_editor->settings()));
    initializeDatabase();
    // Installed before loadFavorites(), so that the names it reads can reach the menu.
    m_favorites.setMenuHook([this](const QStringList &names) { showFavorites(names); });
    m_favorites.loadFavorites();
}

// InitDb: the caption with the database label, then the table and column
// lists, read on a runner of their own so the window answers meanwhile.
void QueryBuilderWindow::initializeDatabase()
{
    const ServerContext &context = m_session.context();
    if (!context.remoteServerName.isEmpty())
        setWindowTitle(tr("Query Builder") + u" - " + context.remoteServerName + u" - DB=" + DbName);
    // Shared by the two callbacks below: the first fills it, the second reads it when the run is
    // over, and it lives as long as either needs it. Each call makes a new one, so a reload starts
    // from nothing.
    auto lists = std::make_shared<CompletionLists>();
    m_buildingLists = true;
    m_listRunner.run(
        context.connectionString,
        [lists](db::Connection &connection, const db::RecordSet::Progress &progress) {
            *lists = buildCompletionLists(connection, progress);
        },
        [this, lists](std::optional<Error> error, bool cancelled) {
            // Cleared however the run ended, or isBuildingLists() would stay true after a failure.
            m_buildingLists = false;
            if (error && !cancelled)
                reportStep(*error, u"InitDb");
            // Done after an error as well. If buildCompletionLists() throws, *lists is still as it
            // was made, and showing it replaces the names of a server reached earlier.
            showCompletion(*lists);
        });
}

void QueryBuilderWindow::showCompletion(const CompletionLists &lists)
{
    QHash<QString, QStringList> named = lists.columns;
    // The table list goes in beside the column lists, keyed by the database label, so one lookup
    // by name serves both. insert() replaces a column list already filed under that label.
    named.insert(DbName, lists.tables);
    m_editor->setTableListName(DbName);
    m_editor->setMemberLists(std::move(named));
    m_editor->setTableAndColumnWords(lists.tableWords(), lists.columnWords);
}

void QueryBuilderWindow::closeEvent(QCloseEvent *event)
{
    // Each step's failure is passed over: the window closes whatever happens.
    if (!isMinimized()) {
        // The store may be absent. For a minimized window nothing is written, so the place saved
        // before remains.
        if (SettingsStore *settings = m_session.services().settings) {
            const double dpi = screen() ? screen()->logicalDotsPerInchY() : 96.0;
            const QRect frame = frameGeometry();
            // Saves the outer frame, which is what move() and m_outerSize in load() expect back.
            // In twips the size holds across screens: 900 pixels at 144 DPI are 9000 twips, or 600
            // pixels at 96.
            saveQueryBuilderPlace(*settings, {pixelsToTwips(frame.x(), dpi), pixelsToTwips(frame.y(), dpi),
                                              pixelsToTwips(frame.width(), dpi), pixelsToTwips(frame.height(), dpi)});
        }
    }
    saveEditorSettings(m_session.services().registry, m_editor->settings());
    // Both runs are stopped before the window goes, since their callbacks use its widgets.
    m_runner.cancel();
    m_listRunner.cancel();
    event->accept();
}

}  // namespace tw

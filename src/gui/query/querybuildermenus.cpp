// The query builder's menus and what they run.
#include "browser/gridexport.h"
#include "gui/query/querybuilderwindow.h"
#include "gui/query/sqleditor.h"
#include "gui/widgets/busypointer.h"
#include "gui/widgets/grid/gridview.h"
#include "gui/widgets/readprogress.h"
#include "platform/system/documentopener.h"
#include "platform/ui/dialogs.h"
#include "query/queryexecution.h"
#include "query/queryhistory.h"
#include "session/serversession.h"

#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPushButton>

namespace tw {

namespace {

// Menu texts show "&" as an accelerator; names and queries keep theirs.
QString menuText(QString text)
{
    // "R&D" becomes "R&&D", which Qt draws as "R&D"; left single, the "&" would vanish and
    // underline the D.
    return text.replace(u'&', u"&&"_qs);
}

}  // namespace

// Connects straight to m_editor and m_grid, so buildWidgets() must have run. The favourites
// themselves are not added here but by showFavorites(), each time their names change hands.
void QueryBuilderWindow::buildMenus()
{
    auto addAction = [this](QMenu *menu, const QString &text, const char *name) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QMenu *file = menuBar()->addMenu(tr("File"));
    QAction *exit = addAction(file, tr("Exit"), "mnuExit");
    // Ctrl+T here and Ctrl+L below work while the editor has the focus because SqlEditor's
    // constructor takes both keys away from the editor's own commands.
    exit->setShortcut(Qt::CTRL | Qt::Key_T);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu *edit = menuBar()->addMenu(tr("Edit"));
    connect(addAction(edit, tr("Cut"), "mnuCut"), &QAction::triggered, m_editor, &SqlEditor::cut);
    QAction *copy = addAction(edit, tr("Copy"), "mnuCopy");
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);  // the grid's own Ctrl+C stays its own
    // The shortcut's context is the widgets the action belongs to. With the menu alone, Ctrl+C
    // pressed in the editor would not find this action.
    m_editor->addAction(copy);
    connect(copy, &QAction::triggered, m_editor, &SqlEditor::copy);
    connect(addAction(edit, tr("Paste"), "mnuPaste"), &QAction::triggered, m_editor, &SqlEditor::paste);
    edit->addSeparator();
    QAction *clear = addAction(edit, tr("Clear All"), "mnuClearAll");
    clear->setShortcut(Qt::CTRL | Qt::Key_L);
    connect(clear, &QAction::triggered, m_editor, &SqlEditor::clear);

    m_mnuFavorites = menuBar()->addMenu(tr("F&avorites"));
    m_mnuFavorites->setObjectName(QStringLiteral("mnuFavorites"));
    connect(addAction(m_mnuFavorites, tr("Add Query to Favorites"), "mnuAddFavorite"), &QAction::triggered, this,
            [this] { m_favorites.addFavorite(m_editor->text()); });
    connect(addAction(m_mnuFavorites, tr("Manage Favorites"), "mnuManageFavorites"), &QAction::triggered, this,
            &QueryBuilderWindow::runManager);
    // showFavorites() appends its entries at the end of the menu, so a fixed entry belongs above
    // this separator.
    m_mnuFavorites->addSeparator();

    // A menu-bar entry of its own, without sub-items. F1 is the editor's
    // command: the same key here would make Qt run neither.
    QAction *listTables = menuBar()->addAction(tr("List Tables (F1)"));
    listTables->setObjectName(QStringLiteral("mnuListTables"));
    connect(listTables, &QAction::triggered, m_editor, &SqlEditor::listTables);

    QMenu *help = menuBar()->addMenu(tr("Help"));
    connect(addAction(help, tr("Transact SQL Reference"), "mnuSqlReference"), &QAction::triggered, this,
            &QueryBuilderWindow::openSqlReference);
    help->addSeparator();
    connect(addAction(help, tr("About"), "mnuAbout"), &QAction::triggered, this,
            &QueryBuilderWindow::aboutRequested);

    m_historyMenu = new QMenu(this);
    m_historyMenu->setObjectName(QStringLiteral("mnuPreviousQueriesPopup"));
    m_gridPopup = new QMenu(this);
    m_gridPopup->setObjectName(QStringLiteral("mnuGridPopup"));
    // The export actions keep the grid as a pointer and the dialogs as a reference. Their
    // connections have this window as context and end with it; the session that gives the dialogs
    // must outlive the window.
    GridView *grid = m_grid;
    Dialogs &dialogs = m_session.dialogs();
    connect(addAction(m_gridPopup, translated(exportmenu::EntireGrid), "mnuExportEntireGrid"), &QAction::triggered,
            this, [grid, &dialogs] { GridExport(dialogs, ExportWindow::QueryBuilder, setBusyPointer).exportEntireGrid(*grid); });
    connect(addAction(m_gridPopup, translated(exportmenu::QueryVisibleRows), "mnuExportVisibleRows"),
            &QAction::triggered, this,
            [grid, &dialogs] { GridExport(dialogs, ExportWindow::QueryBuilder, setBusyPointer).exportVisibleRows(*grid); });
    m_gridPopup->addSeparator();
    QAction *gridCopy = addAction(m_gridPopup, tr("Copy"), "mnuGridCopy");
    // Takes the cell at the position noted by showGridPopup(), whatever cell is current when the
    // entry is clicked.
    connect(gridCopy, &QAction::triggered, this, [this] {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(m_grid->textMatrix(m_popupRow, m_popupCol));
    });
}

void QueryBuilderWindow::showGridPopup()
{
    // The cell current before the click is the one "Copy" takes.
    m_popupRow = m_grid->row();
    m_popupCol = m_grid->col();
    // Unlike exec(), popup() returns at once, so the position has to be kept in members until
    // "Copy" is clicked.
    m_gridPopup->popup(QCursor::pos());
}

void QueryBuilderWindow::execute()
{
    // A copy goes into the callback: the user may edit the text while the query runs, and the
    // history must get what was run.
    const QString sql = m_editor->text();
    m_progress->begin(tr("the query"));
    executeQuery(m_runner, m_session.context().connectionString, sql, [this, sql](QueryExecutionOutcome outcome) {
        // First for each outcome, so that the progress display does not stay up behind a message
        // box.
        m_progress->end();
        // Only Rows binds the grid anew; after the other outcomes it keeps the result it had.
        switch (outcome.kind) {
        case QueryExecutionOutcome::Kind::Rows:
            m_grid->bind(outcome.rows);
            // After bind(), because the widths depend on the new rows.
            m_grid->autoSize();
            break;
        case QueryExecutionOutcome::Kind::RecordsAffected:
            m_session.dialogs().message(outcome.message, QString());
            break;
        case QueryExecutionOutcome::Kind::Refused:
        case QueryExecutionOutcome::Kind::Failed:
            m_session.dialogs().warning(outcome.message, QString());
            break;
        // Needs no message: the run was stopped on request, and closeEvent() cancels too, when a
        // dialog would only be in the way.
        case QueryExecutionOutcome::Kind::Cancelled:
            break;
        }
        m_grid->update();
        // Only text that ran without error enters the history, and only after any message has been
        // shown.
        if (outcome.ranWithoutError())
            QueryHistory(m_session.services().registry).save(sql);
    });
}

// Fills the one history menu afresh from the registry at each call, so queries run since the last
// opening are in it.
QMenu *QueryBuilderWindow::historyMenu()
{
    // Also deletes the old actions, which the menu owns, and their connections with them.
    m_historyMenu->clear();
    const QueryHistory history(m_session.services().registry);
    for (const HistoryMenuEntry &entry : history.menuEntries()) {
        QAction *item = m_historyMenu->addAction(menuText(entry.caption));
        item->setObjectName(QStringLiteral("mnuPreviousQuery"));
        // The action remembers the entry's value name, not its query. The text is read from the
        // registry on the click, and if the entry has gone by then, the editor stays as it is.
        const QString name = entry.valueName;
        connect(item, &QAction::triggered, this, [this, name] {
            if (const std::optional<QString> text = QueryHistory(m_session.services().registry).entryText(name))
                m_editor->setText(*text);
        });
    }
    return m_historyMenu;
}

void QueryBuilderWindow::showHistoryMenu()
{
    // Beside the button, level with its top.
    const QPoint at = m_cmdPreviousQueries->mapToGlobal(QPoint(m_cmdPreviousQueries->width(), 0));
    historyMenu()->popup(at);
}

// Replaces the favourites at the end of the menu with the given names. Called through the hook
// that load() installs.
void QueryBuilderWindow::showFavorites(const QStringList &names)
{
    // Deleting an action takes it out of its menu as well, so the fixed entries above the
    // separator stay and only the old favourites go.
    qDeleteAll(m_favoriteActions);
    m_favoriteActions.clear();
    for (const QString &name : names) {
        // An empty name would make a blank entry: "A", "" and "B" give two entries.
        if (name.isEmpty())
            continue;
        QAction *item = m_mnuFavorites->addAction(menuText(name));
        item->setObjectName(QStringLiteral("mnuFavorite"));
        // Looks the favourite up by its name as stored, not by the menu text, in which each "&" is
        // doubled.
        connect(item, &QAction::triggered, this, [this, name] { m_editor->setText(m_favorites.favorite(name)); });
        m_favoriteActions << item;
    }
}

void QueryBuilderWindow::runManager()
{
    // The function set in the constructor runs the dialog with exec(), so it returns only once the
    // dialog is closed, and manageFavorites() can then go on with the changed favourites.
    m_favorites.manageFavorites(m_runManager);
}

void QueryBuilderWindow::openSqlReference()
{
    const QString file = QDir(m_session.services().programFolder).filePath(QStringLiteral("tsqlref.chm"));
    Dialogs &dialogs = m_session.dialogs();
    // Only a failure is told. The callback holds the dialogs and not the window, so it does not
    // depend on the window still being there.
    m_opener->open(file, [&dialogs](std::optional<QString> failure) {
        if (failure)
            dialogs.warning(*failure, QString());
    });
}

}  // namespace tw

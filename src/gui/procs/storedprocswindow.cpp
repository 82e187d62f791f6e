/*
 * Lists the stored procedures of a server with their parameters and descriptions, and opens the
 * windows that show a source or execute a procedure. load() starts one background read; loaded()
 * then puts the procedures into the left grid and their parameters into m_listings, keyed by ID.
 * From there a row change runs selectProcedure(), which fills the parameter grid from memory and
 * goes on to selectParameter(). The connection is not needed after the read, though the
 * description texts are looked up in the session's dictionary at each selection. endLoading()
 * takes down the notice and the busy state on every way out of loading.
 */
#include "gui/procs/storedprocswindow.h"

#include "gui/browser/descriptionpane.h"
#include "gui/main/windowmanager.h"
#include "gui/procs/loadingnotice.h"
#include "gui/procs/procexecutewindow.h"
#include "gui/procs/procsourcewindow.h"
#include "gui/widgets/grid/gridcurrent.h"
#include "gui/widgets/grid/gridview.h"
#include "gui/widgets/twipswindow.h"
#include "platform/db/dberror.h"
#include "platform/db/rowstore.h"
#include "platform/errormessage.h"
#include "platform/ui/dialogs.h"
#include "procs/parameterlisting.h"
#include "procs/procedureinfo.h"
#include "procs/procslayout.h"
#include "session/serversession.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>

namespace tw {

namespace {

const QString FormName = QStringLiteral("frmStoredProcs");
constexpr QStringView PlacePrefix = u"SP";

// The procedure list's columns, found by their keys.
const QString IdKey = QStringLiteral("ID");
const QString NameKey = QStringLiteral("Name");
const QString SourceKey = QStringLiteral("Source");

// Tab indexes: they have to follow the order of the addTab() calls in buildWidgets().
enum InfoTab { StoredProcInfoTab, ParameterInfoTab };

}  // namespace

StoredProcsWindow::StoredProcsWindow(ServerSession &session, WindowManager &windows, QWidget *owner)
    : QMainWindow(owner), m_session(session), m_windows(windows),
      m_runner(session.client(), session.runner().mode())
{
    setObjectName(FormName);
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Zorva Stored Procedures"));
    buildWidgets();
    buildMenus();
    // Comes after buildWidgets(), whose widgets applyLayout() places, and before load(), which
    // restores the window's size through this keeper.
    m_keeper = new twipswindow::LayoutKeeper(this, centralWidget(), [this] { applyLayout(); });
    load();
}

StoredProcsWindow::~StoredProcsWindow()
{
    // The notice belongs to the main window, over which it stands.
    delete m_notice;
}

void StoredProcsWindow::buildWidgets()
{
    // Made without a parent because setCentralWidget() takes ownership of it; the labels, grids,
    // tabs and buttons below are its children and go with it.
    auto *client = new QWidget;
    setCentralWidget(client);
    m_lblStoredProcs = new QLabel(tr("Stored Procedures"), client);
    m_lblStoredProcs->setObjectName(QStringLiteral("lblStoredProcs"));
    m_lblParameters = new QLabel(tr("Parameters"), client);
    m_lblParameters->setObjectName(QStringLiteral("lblParameters"));

    m_gridSPs = new GridView(client);
    m_gridSPs->setObjectName(QStringLiteral("gridSPs"));
    m_gridSPs->setHeaderRowHidden(true);
    m_gridSPs->setColHidden(0, true);
    m_gridSPs->setStretchLastColumn(true);
    m_gridParams = new GridView(client);
    m_gridParams->setObjectName(QStringLiteral("gridParams"));

    m_tabInfo = new QTabWidget(client);
    m_tabInfo->setObjectName(QStringLiteral("tabInfo"));
    m_txtSPInfo = new QTextEdit;
    m_txtSPInfo->setObjectName(QStringLiteral("txtSPInfo"));
    m_txtParamInfo = new QTextEdit;
    m_txtParamInfo->setObjectName(QStringLiteral("txtParamInfo"));
    for (QTextEdit *pane : {m_txtSPInfo, m_txtParamInfo}) {
        pane->setReadOnly(true);
        pane->setAcceptRichText(false);
    }
    m_tabInfo->addTab(m_txtSPInfo, tr("Stored Proc Info"));
    m_tabInfo->addTab(m_txtParamInfo, tr("Parameter Info"));
    m_tabInfo->setCurrentIndex(ParameterInfoTab);

    m_cmdExecute = new QPushButton(tr("Execute"), client);
    m_cmdExecute->setObjectName(QStringLiteral("cmdExecute"));
    m_cmdViewSource = new QPushButton(tr("View Source"), client);
    m_cmdViewSource->setObjectName(QStringLiteral("cmdViewSource"));
    m_cmdClose = new QPushButton(tr("Close"), client);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));

    // The two grids form a chain: a new row in the procedure list refills the parameter grid, and
    // a new row there refreshes only the parameter's description.
    connect(m_gridSPs, &GridView::rowColChange, this, &StoredProcsWindow::selectProcedure);
    connect(m_gridParams, &GridView::rowColChange, this, &StoredProcsWindow::selectParameter);
    connect(m_cmdExecute, &QPushButton::clicked, this, &StoredProcsWindow::execute);
    connect(m_cmdViewSource, &QPushButton::clicked, this, &StoredProcsWindow::viewSource);
    connect(m_cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void StoredProcsWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    QAction *exit = file->addAction(tr("Exit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu *options = menuBar()->addMenu(tr("&Options"));
    QAction *onTop = options->addAction(tr("Always on top"));
    onTop->setObjectName(QStringLiteral("mnuAlwaysOnTop"));
    onTop->setCheckable(true);
    connect(onTop, &QAction::toggled, this, [this](bool on) {
        // Changing the flag re-creates the native window; keep it where it is.
        const QRect frame = frameGeometry();
        // The position is read before this call and put back after it. setWindowFlag() also hides
        // the window, so without the show() that follows, toggling the menu item would make the
        // browser disappear.
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        move(frame.topLeft());
        show();
    });
}

// Form_Load: the place, the caption, then every procedure read off the
// window's thread while the notice stands over the main window. A failure
// anywhere closes the browser.
void StoredProcsWindow::load()
{
    const ServerContext &context = m_session.context();
    try {
        twipswindow::restorePlace(this, m_keeper->outerSize(), m_session.services().settings, PlacePrefix);
    } catch (const Error &error) {
        // Neither the notice nor the busy state has been set up at this point; endLoading(), which
        // loadFailed() calls, copes with that.
        loadFailed(error);
        return;
    }
    if (!context.remoteServerName.isEmpty())
        setWindowTitle(tr("Zorva Stored Procedures") + u" - " + context.remoteServerName);

    m_notice = new LoadingNotice(parentWidget());
    m_notice->showOver(parentWidget());
    m_busy.emplace();
    // Shared by the two lambdas: the read fills the vector off the window's thread and the
    // completion takes it from there. Shared ownership keeps it alive after load() has returned,
    // which happens long before the read is done.
    auto procedures = std::make_shared<std::vector<procs::StoredProcedure>>();
    m_runner.run(
        context.connectionString,
        [procedures](db::Connection &connection, const db::RecordSet::Progress &progress) {
            *procedures = procs::readProductProcedures(connection, progress);
        },
        [this, procedures](std::optional<Error> error, bool cancelled) {
            // Cancelling is tested before the error, so that closing the browser during the read
            // brings up no failure message.
            if (cancelled)
                endLoading();  // the browser is closing
            else if (error)
                loadFailed(*error);
            else
                loaded(*procedures);
        },
        // Nothing is read after the opening: the connection goes with the read.
        db::QueryRunner::Connect::Fresh);
}

void StoredProcsWindow::loaded(std::vector<procs::StoredProcedure> &procedures)
{
    // The name last, so that it fills the list's width.
    const QStringList keys{IdKey, SourceKey, NameKey};
    // Column 0 of the grid is its row header, so the bound columns start at 1: ID becomes column
    // 1, Source column 2 and Name column 3.
    auto list = std::make_shared<db::RowStore>(keys);
    for (procs::StoredProcedure &p : procedures) {
        const QByteArray id = QByteArray::number(p.id);
        const QByteArray source = p.source.toUtf8();
        const QByteArray name = p.name.toUtf8();
        // The views point into the three byte arrays above, which last only for this pass of the
        // loop.
        list->appendRow({QByteArrayView(id), QByteArrayView(source), QByteArrayView(name)});
        // Moved, not copied, so the procedures passed in lose their parameters here. m_listings
        // holds them from now on, and selectProcedure() finds them by the same ID that is stored
        // in the row.
        m_listings.insert(p.id, std::move(p.parameters));
    }
    m_gridSPs->setRedraw(false);
    m_gridSPs->bind(std::move(list));
    // The keys have to be set before colIndex() can find a column by them, both in the lines below
    // and later in currentCell().
    for (int c = 1; c <= keys.size(); ++c)
        m_gridSPs->setColKey(c, keys[c - 1]);
    m_gridSPs->setColHidden(m_gridSPs->colIndex(IdKey), true);
    // The ID and the source stay in the grid as hidden columns, so the current row alone gives
    // selectProcedure() its key and viewSource() its text.
    m_gridSPs->setColHidden(m_gridSPs->colIndex(SourceKey), true);
    m_gridSPs->autoSize();
    m_gridSPs->setRedraw(true);
    // rows() counts the title row too, so 1 means that no procedure was found. The right side then
    // stays empty; otherwise the first procedure is selected and its details filled in directly.
    if (m_gridSPs->rows() > 1) {
        setCurrentCellQuietly(*m_gridSPs, 1, m_gridSPs->colIndex(NameKey));
        selectProcedure();
    }
    endLoading();
}

void StoredProcsWindow::loadFailed(const Error &error)
{
    Dialogs &dialogs = m_session.dialogs();
    dialogs.warning(formErrorText(error, u"Form_Load", FormName), QString());
    dialogs.warning(tr("The local server may not have SQLDMO libraries installed.  Exiting"), QString());
    endLoading();
    // Once the event loop turns: the failure may come before the window shows.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void StoredProcsWindow::endLoading()
{
    // Hidden only; the destructor deletes the notice. This may run more than once, as after a
    // failed load, where loadFailed() calls it and closeEvent() calls it again: hiding twice and
    // resetting an empty m_busy change nothing.
    if (m_notice)
        m_notice->hide();
    m_busy.reset();
}

QString StoredProcsWindow::currentCell(const QString &key) const
{
    const int row = m_gridSPs->row();
    const int col = m_gridSPs->colIndex(key);
    // Row 0 is the title row and column 0 the row header, so anything below 1 means no current
    // procedure or no such column, and the result is an empty string.
    return row >= 1 && col >= 1 ? m_gridSPs->textMatrix(row, col) : QString();
}

// gridSPs_RowColChange: the parameters from memory, then the descriptions.
void StoredProcsWindow::selectProcedure()
{
    const auto report = [this](const Error &error) {
        m_session.dialogs().warning(formErrorText(error, u"gridSPs_RowColChange", FormName), QString());
    };
    // An empty cell converts to 0, so this also catches a list without a current row. The details
    // on show are then left as they are.
    const qint32 id = currentCell(IdKey).toInt();
    if (id == 0)
        return;
    const QString name = currentCell(NameKey);

    m_gridParams->setRedraw(false);
    // A failing step is reported and execution goes on after it, so redrawing is switched on again
    // below even when the listing is missing or cannot be bound.
    twipswindow::trapStep(
        [this, id] {
            const auto listing = m_listings.constFind(id);
            if (listing == m_listings.constEnd())
                throw db::itemNotFoundError();
            m_gridParams->bind(procs::parameterRecordSet(*listing));
            m_gridParams->setColHidden(procs::paramcol::Hidden, true);
            // Row 0 is the title row; the translated captions go in once the record set is bound,
            // and before autoSize(), so that the widths allow for them.
            m_gridParams->setTextMatrix(0, procs::paramcol::Name, tr("Name"));
            m_gridParams->setTextMatrix(0, procs::paramcol::Type, tr("Type"));
            m_gridParams->setTextMatrix(0, procs::paramcol::Length, tr("Length"));
            m_gridParams->setTextMatrix(0, procs::paramcol::Output, tr("Output"));
            m_gridParams->autoSize();
        },
        report);
    m_gridParams->setRedraw(true);

    // The bare name goes in first and is what remains when the description lookup further down
    // throws.
    m_txtSPInfo->setPlainText(name);
    if (m_gridParams->rows() > 1) {
        setCurrentCellQuietly(*m_gridParams, 1, procs::paramcol::Name);
        selectParameter();
    } else {
        // Without parameters selectParameter() is not called, so the text of the previous
        // procedure's parameter has to be cleared here.
        m_txtParamInfo->clear();
    }
    // The description is passed over when it cannot be had.
    try {
        showDescription(m_txtSPInfo, procs::storedProcInfoText(m_session.dictionary(), name),
                        procs::StoredProcInfoLabels);
    } catch (const Error &) {
    }
}

void StoredProcsWindow::selectParameter()
{
    // Cleared before anything can return or throw, so a missing row or a failed lookup leaves the
    // pane empty and not showing the parameter selected before.
    m_txtParamInfo->clear();
    const int row = m_gridParams->row();
    if (row < 1)
        return;
    try {
        showDescription(m_txtParamInfo,
                        procs::parameterInfoText(m_session.dictionary(), currentCell(NameKey),
                                                 m_gridParams->textMatrix(row, procs::paramcol::Name)),
                        procs::ParameterInfoLabels);
    } catch (const Error &) {
    }
}

void StoredProcsWindow::viewSource()
{
    try {
        // The error is thrown to be caught just below: the user gets a message, and no viewer is
        // opened or refilled.
        if (m_gridSPs->row() < 1)
            throw Error(381, QCoreApplication::translate("tw::Error", "Invalid Row value"));
        // An open viewer is reused and its text replaced. It is filled before it is presented, so
        // a new one does not appear empty first.
        ProcSourceWindow *viewer = m_windows.obtain<ProcSourceWindow>();
        viewer->showSource(currentCell(NameKey), currentCell(SourceKey));
        WindowManager::present(viewer);
    } catch (const Error &error) {
        m_session.dialogs().warning(formErrorText(error, u"cmdViewSource_Click", FormName), QString());
    }
}

void StoredProcsWindow::execute()
{
    QList<HandedParameter> parameters;
    // Rows are handed over with their output mark, the output parameters included; loadGridData()
    // does the sorting out.
    for (int r = 1; r < m_gridParams->rows(); ++r)
        parameters.append({m_gridParams->textMatrix(r, procs::paramcol::Name),
                           m_gridParams->textMatrix(r, procs::paramcol::Type),
                           m_gridParams->textMatrix(r, procs::paramcol::Length),
                           m_gridParams->textMatrix(r, procs::paramcol::Output)});
    ProcExecuteWindow *window = m_windows.obtain<ProcExecuteWindow>();
    // With no current procedure the name is empty: loadGridData() then warns, closes the window
    // and returns false, so it is not presented.
    if (window->loadGridData(currentCell(NameKey), parameters))
        WindowManager::present(window);
}

void StoredProcsWindow::applyLayout()
{
    const twipswindow::Measure m = twipswindow::measure(this, centralWidget());
    const procs::StoredProcsLayout l = procs::layoutStoredProcs(m.width, m.height, m.chrome);
    twipswindow::place(m_gridSPs, l.gridSPs);
    twipswindow::place(m_gridParams, l.gridParams);
    twipswindow::place(m_tabInfo, l.tabInfo);
    twipswindow::place(m_cmdExecute, l.cmdExecute);
    twipswindow::place(m_cmdViewSource, l.cmdViewSource);
    twipswindow::place(m_cmdClose, l.cmdClose);
    // A label taller than the room drawn for it ends where its grid begins.
    for (auto [label, r] : {std::pair{m_lblStoredProcs, l.lblStoredProcs}, std::pair{m_lblParameters, l.lblParameters}}) {
        const QSize hint = label->sizeHint();
        // Say the grid begins at pixel 20 and the label is drawn at 6. A text 16 high gives min(6,
        // 20 - 16) = 4, so it moves up by 2 and ends at the grid. A text 24 high would give -4,
        // which the max() below turns into 0, the top edge.
        const int top = std::min(twipswindow::px(this, r.top), twipswindow::px(this, l.gridSPs.top) - hint.height());
        label->setGeometry(twipswindow::px(this, r.left), std::max(0, top), twipswindow::px(this, r.width),
                           hint.height());
    }
    twipswindow::setLeastSize(this, procs::procslayout::BrowserLeastWidth, procs::procslayout::BrowserLeastHeight);
}

void StoredProcsWindow::closeEvent(QCloseEvent *event)
{
    // Each step's failure is passed over: the window closes whatever happens.
    try {
        twipswindow::storePlace(this, m_session.services().settings, PlacePrefix);
    } catch (const Error &) {
    }
    // Stops a read still under way. The notice is taken down right after, without waiting for the
    // cancelled completion, so it does not outlast the browser on screen.
    m_runner.cancel();
    endLoading();
    event->accept();
}

}  // namespace tw

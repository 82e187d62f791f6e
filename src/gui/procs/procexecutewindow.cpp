/*
 * Collects the values for one stored procedure and calls it in the background. loadGridData()
 * names the procedure and fills the grid, checkValue() looks at each edited value, and execute()
 * turns the rows into arguments and hands them to m_runner. The runner's completion reports the
 * outcome and makes the button usable again. Loading has to come before executing, because
 * execute() takes the procedure from m_procedure and the parameters from the grid's rows. Failures
 * end as warnings through the session's dialogs.
 */
#include "gui/procs/procexecutewindow.h"

#include "gui/widgets/grid/gridview.h"
#include "gui/widgets/readprogress.h"
#include "gui/widgets/twipswindow.h"
#include "platform/errormessage.h"
#include "platform/ui/dialogs.h"
#include "procs/parametervalues.h"
#include "procs/procedurecall.h"
#include "procs/procslayout.h"
#include "session/serversession.h"

#include <QLocale>
#include <QPushButton>

namespace tw {

namespace {

const QString FormName = QStringLiteral("frmStoredProcExecute");

// The grid's columns, keyed by their titles; the row-header column is hidden.
enum Column { NameColumn = 1, TypeColumn, LengthColumn, ValueColumn };

// Until the user sizes it: room for a few parameters.
constexpr int InitialWidth = 6600;
// Both sizes are in twips; the constructor converts them to pixels for the screen in use.
constexpr int InitialHeight = 4200;

}  // namespace

ProcExecuteWindow::ProcExecuteWindow(ServerSession &session, QWidget *parent)
    : QWidget(parent, Qt::Window), m_session(session), m_runner(session.client(), session.runner().mode())
{
    setObjectName(FormName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Execute Stored Procedure"));
    // The busy pointer while a call runs and, when it takes long, a Cancel
    // that stops it on the server.
    m_progress = new ReadProgress(m_runner, this);

    m_grid = new GridView(this);
    m_grid->setObjectName(QStringLiteral("gridParams"));
    m_grid->setColHidden(0, true);
    const QStringList titles{tr("Name"), tr("Type"), tr("Length"), tr("Value")};
    m_grid->setHeaders(titles);
    const int widths[] = {1320, 960, 960, 960};
    // Grid columns start at 1 because column 0 is the hidden row header, while the two lists start
    // at 0: NameColumn (1) takes titles[0] and ValueColumn (4) takes titles[3].
    for (int c = NameColumn; c <= ValueColumn; ++c) {
        m_grid->setColKey(c, titles[c - 1]);
        m_grid->setColWidth(c, twipswindow::px(this, widths[c - 1]));
    }
    // The column the user types in takes what room is left.
    m_grid->setStretchLastColumn(true);

    m_cmdExecute = new QPushButton(tr("Execute"), this);
    m_cmdExecute->setObjectName(QStringLiteral("cmdExecute"));
    m_cmdExit = new QPushButton(tr("E&xit"), this);
    m_cmdExit->setObjectName(QStringLiteral("cmdExit"));

    // Only the Value column may be edited. The other columns come from the caller, and execute()
    // and checkValue() read them back as the parameter's name, type and length.
    connect(m_grid, &GridView::beforeEdit, this,
            [](int, int col, bool *cancel) { *cancel = col != ValueColumn; });
    connect(m_grid, &GridView::afterEdit, this, &ProcExecuteWindow::checkValue);
    connect(m_cmdExecute, &QPushButton::clicked, this, &ProcExecuteWindow::execute);
    connect(m_cmdExit, &QPushButton::clicked, this, &QWidget::close);

    auto *keeper = new twipswindow::LayoutKeeper(this, this, [this] { applyLayout(); });
    keeper->outerSize().want(this, QSize(twipswindow::px(this, InitialWidth), twipswindow::px(this, InitialHeight)));
}

// Closing while a call runs stops it on the server (the runner's destructor).
ProcExecuteWindow::~ProcExecuteWindow() = default;

bool ProcExecuteWindow::loadGridData(const QString &procedure, const QList<HandedParameter> &parameters)
{
    if (procedure.isEmpty()) {
        m_session.dialogs().warning(tr("No stored procedure name passed into LoadGridDataRoutine - exiting"),
                                    QString());
        // With WA_DeleteOnClose the deletion waits for the event loop, so the object still exists
        // for the return below. The false keeps the caller from presenting a window that is about
        // to go.
        close();
        return false;
    }
    m_procedure = procedure;
    setWindowTitle(tr("Execute Stored Procedure: ") + procedure);
    m_grid->setRedraw(false);
    // Cutting the grid to its title row drops the rows and typed values of the procedure shown
    // before, so a reused window starts empty.
    m_grid->setRows(1);
    // Parameters marked "1" get no row and so never reach execute(). Of three parameters with the
    // second marked "1", the first and third are listed, each with an empty value.
    for (const HandedParameter &p : parameters)
        if (p.output != u"1")
            m_grid->addRow({p.name, p.type, p.length, QString()});
    m_grid->setEditable(true);
    m_grid->autoSize();
    m_grid->setRedraw(true);
    return true;
}

// gridParams_AfterEdit: a value its type refuses is told and emptied.
void ProcExecuteWindow::checkValue(int row, int col)
{
    // An edit outside the Value column has nothing to check.
    if (col != ValueColumn)
        return;
    const procs::ValueCheck check =
        procs::checkParameterValue(m_grid->textMatrix(row, TypeColumn), m_grid->textMatrix(row, LengthColumn),
                                   m_grid->textMatrix(row, col), QLocale::system());
    // Messages and rejection are separate: a check can have something to say and still let the
    // value stand.
    for (const QString &message : check.messages)
        m_session.dialogs().warning(message, QString());
    if (check.rejected)
        m_grid->setTextMatrix(row, col, QString());
}

void ProcExecuteWindow::execute()
{
    const auto report = [this](const Error &error) {
        m_session.dialogs().warning(windowErrorText(error, u"cmdExecute_Click", FormName), QString());
    };
    QList<procs::TypedValue> typed;
    // Row 0 holds the titles, so the parameters start at row 1. A procedure without input
    // parameters gives an empty list and is still called.
    for (int r = 1; r < m_grid->rows(); ++r)
        typed.append({m_grid->textMatrix(r, NameColumn), m_grid->textMatrix(r, TypeColumn),
                      m_grid->textMatrix(r, ValueColumn)});
    QList<procs::Argument> arguments;
    // Arguments are prepared before the button or the progress is touched, so a value that cannot
    // be used ends here with the window unchanged and nothing sent to the server.
    try {
        arguments = procs::prepareArguments(typed, QLocale::system(), m_session.dialogs());
    } catch (const Error &error) {
        report(error);
        return;
    }

    // Off until the completion below turns it on again, so a second click cannot start another
    // call while this one runs.
    m_cmdExecute->setEnabled(false);
    m_progress->begin(m_procedure);
    // The first lambda runs off the window's thread, so it holds copies of the procedure name and
    // arguments and uses no member of the window. The second works on widgets and has to run on
    // the window's thread.
    m_runner.run(
        m_session.context().connectionString,
        [procedure = m_procedure, arguments](db::Connection &connection, const db::RecordSet::Progress &) {
            procs::callProcedure(connection, procedure, arguments);
        },
        [this, report](std::optional<Error> error, bool cancelled) {
            // Done before the outcome is looked at, so that success, failure and cancelling all
            // leave the window ready for another call.
            m_progress->end();
            m_cmdExecute->setEnabled(true);
            if (cancelled)
                return;  // the user stopped it and knows
            if (error)
                report(*error);
            else
                m_session.dialogs().message(tr("Stored procedure complete"), QString());
        },
        db::QueryRunner::Connect::Fresh);
}

void ProcExecuteWindow::applyLayout()
{
    const twipswindow::Measure m = twipswindow::measure(this, this);
    const procs::ProcExecuteLayout l = procs::layoutProcExecute(m.width, m.height, m.chrome);
    twipswindow::place(m_grid, l.gridParams);
    twipswindow::place(m_cmdExecute, l.cmdExecute);
    twipswindow::place(m_cmdExit, l.cmdExit);
    twipswindow::setLeastSize(this, procs::procslayout::ExecuteLeastWidth,
                             procs::procslayout::ExecuteLeastHeight);
}

}  // namespace tw

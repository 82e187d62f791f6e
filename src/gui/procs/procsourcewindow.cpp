/*
 * Shows the source text of a procedure in a read-only editor that fills the window. The
 * constructor sets up the layout, restores the stored place and loads the editor's language;
 * showSource() can then be called again and again, each time replacing text and caption. The place
 * is written back on closing, under the same prefix it was read from.
 */
#include "gui/procs/procsourcewindow.h"

#include "gui/query/sqleditor.h"
#include "gui/widgets/twipswindow.h"
#include "platform/errormessage.h"
#include "platform/ui/dialogs.h"
#include "procs/procslayout.h"
#include "query/sqllanguage.h"
#include "session/serversession.h"

#include <QCloseEvent>

namespace tw {

namespace {

const QString FormName = QStringLiteral("frmStoredProcSource");
constexpr QStringView PlacePrefix = u"SPSource";

}  // namespace

ProcSourceWindow::ProcSourceWindow(ServerSession &session, QWidget *parent)
    : QWidget(parent, Qt::Window), m_session(session), m_editor(new SqlEditor(this))
{
    setObjectName(FormName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Stored Proc"));
    m_editor->setObjectName(QStringLiteral("CodeMax"));
    m_editor->setReadOnly(true);
    auto *keeper = new twipswindow::LayoutKeeper(this, this, [this] {
        const twipswindow::Measure m = twipswindow::measure(this, this);
        twipswindow::place(m_editor, procs::layoutProcSource(m.width, m.height, m.chrome).editor);
    });

    // Form_Load: a failing step is told and the next one runs.
    const auto report = [this](const Error &error) {
        m_session.dialogs().warning(windowErrorText(error, u"Form_Load", FormName), QString());
    };
    // The layout keeper has to exist by now, since the restored size goes through its outerSize().
    // The two steps are trapped separately, so a place that cannot be restored does not cost the
    // editor its language.
    twipswindow::trapStep(
        [this, keeper] {
            twipswindow::restorePlace(this, keeper->outerSize(), m_session.services().settings, PlacePrefix);
        },
        report);
    twipswindow::trapStep(
        [this] { m_editor->setLanguage(SqlLanguage::load(sqlLanguageFile(m_session.services().programFolder))); },
        report);
}

void ProcSourceWindow::showSource(const QString &procedure, const QString &source)
{
    m_editor->setText(source);
    setWindowTitle(procedure);
}

void ProcSourceWindow::closeEvent(QCloseEvent *event)
{
    twipswindow::storePlace(this, m_session.services().settings, PlacePrefix);
    event->accept();
}

}  // namespace tw

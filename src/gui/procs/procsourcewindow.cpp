#include "gui/procs/procsourcewindow.h"

#include "gui/procs/procwindow.h"
#include "gui/query/sqleditor.h"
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
    auto *keeper = new procwindow::LayoutKeeper(this, this, [this] {
        const procwindow::Measure m = procwindow::measure(this, this);
        procwindow::place(m_editor, procs::layoutProcSource(m.width, m.height, m.chrome).editor);
    });

    // Form_Load: a failing step is told and the next one runs.
    const auto report = [this](const Error &error) {
        m_session.dialogs().warning(windowErrorText(error, u"Form_Load", FormName), QString());
    };
    procwindow::trapStep(
        [this, keeper] {
            procwindow::restorePlace(this, keeper->outerSize(), m_session.services().settings, PlacePrefix);
        },
        report);
    procwindow::trapStep(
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
    procwindow::storePlace(this, m_session.services().settings, PlacePrefix);
    event->accept();
}

}  // namespace tw

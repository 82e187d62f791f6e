/*
 * Fills a modal dialog with network domains and the SQL servers of the chosen one, then attaches
 * the tool to the selected server. Look-ups and the test connection run one at a time on m_worker
 * and hand their answers back as queued calls, so widgets are touched only on the window's thread.
 * m_busy spans each run: it turns new requests away and keeps done() from hiding the dialog. The
 * attach itself follows the test on the window's thread.
 */
#include "gui/remote/remoteconnectiondialog.h"

#include "gui/widgets/busypointer.h"
#include "platform/error.h"
#include "platform/errormessage.h"
#include "platform/ui/dialogs.h"
#include "remote/discovery.h"
#include "remote/remoteattach.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <exception>
#include <optional>

namespace tw {

namespace {

constexpr Qt::WindowFlags Flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                                  | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The common error message for whatever a step threw, naming the step: a
// step that throws must not take the window down.
QString failureText(const std::exception_ptr &failure, QStringView procedure)
{
    auto text = [procedure](const Error &error) {
        return formErrorText(error, procedure, u"frmRemoteConnection");
    };
    try {
        // The pointer must not be null, as rethrowing a null one is undefined. Handlers are tried
        // from the top, so Error stands before std::exception to keep its own details; anything
        // else is wrapped in a new Error.
        std::rethrow_exception(failure);
    } catch (const Error &error) {
        return text(error);
    } catch (const std::exception &error) {
        return text(Error(0, QString::fromLocal8Bit(error.what())));
    } catch (...) {
        return text(Error(0, QCoreApplication::translate("tw::RemoteConnectionDialog", "Unknown error")));
    }
}

}  // namespace

RemoteConnectionDialog::RemoteConnectionDialog(remote::Discovery &discovery, remote::Attacher &attacher,
                                               Dialogs &dialogs, std::function<void()> finalExit,
                                               QWidget *parent)
    : QDialog(parent, Flags), m_discovery(discovery), m_attacher(attacher), m_dialogs(dialogs),
      m_finalExit(std::move(finalExit))
{
    build();
}

RemoteConnectionDialog::~RemoteConnectionDialog()
{
    // A look-up still running refers to this dialog; its answer is dropped
    // with the dialog's pending events.
    if (m_worker.joinable())
        m_worker.join();
}

// Call this on the window's thread and only when no earlier run is pending, or the join would
// block the window until that run ends. Result needs a default value, which done receives along
// with the exception when work throws.
template <class Result>
void RemoteConnectionDialog::runOffThread(std::function<Result()> work,
                                          std::function<void(Result, std::exception_ptr)> done)
{
    if (m_worker.joinable())
        m_worker.join();  // ended already: its answer is what set the dialog free
    // Assigning to a std::thread that is still joinable ends the program, hence the join first. An
    // exception leaving this body would do the same, so it is caught and carried to done.
    m_worker = std::thread([this, work = std::move(work), done = std::move(done)] {
        Result result{};
        std::exception_ptr thrown;
        try {
            result = work();
        } catch (...) {
            thrown = std::current_exception();
        }
        // The queued call is delivered by the event loop of the dialog's thread, so done does not
        // run inside the method that started the work.
        QMetaObject::invokeMethod(
            this, [done, result = std::move(result), thrown] { done(result, thrown); }, Qt::QueuedConnection);
    });
}

void RemoteConnectionDialog::build()
{
    setObjectName(QStringLiteral("frmRemoteConnection"));
    setWindowTitle(tr("Connect To Remote Zorva Server"));
    setModal(true);

    auto *domainLabel = new QLabel(tr("Domain:"), this);
    domainLabel->setObjectName(QStringLiteral("lblDomain"));
    m_domains = new QComboBox(this);
    m_domains->setObjectName(QStringLiteral("cmbDomain"));
    m_domains->setEditable(false);
    domainLabel->setBuddy(m_domains);

    auto *serversLabel = new QLabel(tr("Servers in domain running SQL:"), this);
    serversLabel->setObjectName(QStringLiteral("lblSQLServers"));
    m_servers = new QListWidget(this);
    m_servers->setObjectName(QStringLiteral("listSQLServers"));
    m_servers->setSortingEnabled(true);
    m_servers->setSelectionMode(QAbstractItemView::SingleSelection);
    m_servers->setFixedSize(210, 200);
    serversLabel->setBuddy(m_servers);

    const auto button = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_find = button(tr("Find &Servers"), "cmdFindServers");
    m_connect = button(tr("&Connect"), "cmdConnect");
    m_cancel = button(tr("Cancel"), "cmdCancel");
    // In a QDialog a focused auto-default button takes over Enter; with that off for these two,
    // Enter stays with Connect.
    m_find->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    m_connect->setDefault(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(domainLabel, 0, 0);
    grid->addWidget(m_domains, 1, 0);
    grid->addWidget(m_find, 1, 1);
    grid->addWidget(serversLabel, 2, 0);
    grid->addWidget(m_servers, 3, 0, 3, 1);
    grid->addWidget(m_connect, 3, 1, Qt::AlignTop);
    grid->addWidget(m_cancel, 4, 1, Qt::AlignTop);
    grid->setRowStretch(5, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_find, &QPushButton::clicked, this, [this] { refreshServers(m_domains->currentText()); });
    connect(m_connect, &QPushButton::clicked, this, &RemoteConnectionDialog::connectToSelected);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int RemoteConnectionDialog::showModal()
{
    // The flag is set before the outcome is known, so the domains are looked up once per dialog
    // even if that fails. loadDomains() only starts the worker; its answer waits for the event
    // loop that exec() runs, so the dialog is on screen first.
    if (!m_loaded) {
        m_loaded = true;
        loadDomains();
    }
    return exec();
}

void RemoteConnectionDialog::lookUp(std::function<remote::DiscoveryResult()> work, QStringView procedure,
                                    std::function<void(const remote::DiscoveryResult &)> found)
{
    setBusy(true);
    runOffThread<remote::DiscoveryResult>(
        std::move(work),
        [this, procedure = procedure.toString(), found = std::move(found)](remote::DiscoveryResult result,
                                                                           std::exception_ptr thrown) {
            setBusy(false);
            // A throw becomes one more failure on the default result, so the callback has a single
            // way to report trouble. Busy is already off, and its messages appear under the normal
            // pointer.
            if (thrown)
                result.failures.append(failureText(thrown, procedure));
            found(result);
        });
}

void RemoteConnectionDialog::loadDomains()
{
    lookUp([this] { return m_discovery.listDomains(); }, u"Form_Load", [this](const remote::DiscoveryResult &found) {
        m_domains->clear();
        m_domains->addItems(found.names);
        m_domains->setCurrentIndex(found.names.isEmpty() ? -1 : 0);
        m_servers->clear();
        warnAll(found.failures);
        // The dialog stays open, empty, so that Cancel leaves it.
        if (found.names.isEmpty())
            m_dialogs.warning(tr("No Windows domain found on the network!  Exiting..."), QString());
    });
}

void RemoteConnectionDialog::refreshServers(const QString &domain)
{
    if (m_busy)
        return;
    // The domain is captured by value because the work outlives this call. The old servers stay
    // listed until the answer is in, and then go even if it is empty.
    lookUp([this, domain] { return m_discovery.getServers(domain); }, u"refreshServers",
           [this](const remote::DiscoveryResult &found) {
               m_servers->clear();
               warnAll(found.failures);
               if (found.names.isEmpty())
                   m_dialogs.message(tr("No SQL servers found in the selected domain"), QString());
               else
                   m_servers->addItems(found.names);
           });
}

void RemoteConnectionDialog::connectToSelected()
{
    if (m_busy)
        return;
    const QList<QListWidgetItem *> selected = m_servers->selectedItems();
    if (m_servers->count() == 0 || selected.isEmpty()) {
        m_dialogs.warning(tr("No server selected"), QString());
        return;
    }
    // Both texts are copied here because the worker may not read widgets. The list stays enabled
    // during the test, so a later change of selection does not alter which server is attached.
    const QString server = selected.first()->text();
    const QString domain = m_domains->currentText();
    setBusy(true);
    runOffThread<remote::AttachTest>(
        [this, server] { return m_attacher.test(server); },
        [this, server, domain](const remote::AttachTest &test, std::exception_ptr thrown) {
            finishConnect(domain, server, test, thrown);
        });
}

// Last step of a connect, still busy from connectToSelected(). A refused or throwing test warns
// and leaves the dialog open; a failed test warns and attaches all the same; any other result
// attaches straight away.
void RemoteConnectionDialog::finishConnect(const QString &domain, const QString &server,
                                           const remote::AttachTest &test, std::exception_ptr thrown)
{
    if (thrown || test.result == remote::AttachTest::Result::Refused) {
        setBusy(false);
        m_dialogs.warning(thrown ? failureText(thrown, u"cmdConnect_Click") : remote::refusedMessage(server),
                          QString());
        return;
    }
    if (test.result == remote::AttachTest::Result::Failed) {
        // No hourglass over a message the user must answer.
        setBusyPointer(false);
        m_dialogs.warning(remote::failedMessage(test.description), QString());
        setBusyPointer(true);
    }
    // The attach runs the start-up again on this thread, its messages
    // included; the buttons stay off meanwhile. A step that fails is told,
    // and the dialog hides as after any attach.
    const QPointer<RemoteConnectionDialog> alive(this);
    // The code allows for attach() destroying this dialog, so the Dialogs reference is put in a
    // local while the members can still be read.
    Dialogs &dialogs = m_dialogs;
    try {
        m_attacher.attach(domain, server);
    } catch (const std::exception &) {
        setBusyPointer(false);
        dialogs.warning(failureText(std::current_exception(), u"cmdConnect_Click"), QString());
        setBusyPointer(true);
    }
    // With the dialog gone only the free function may be called; setBusy() would write to
    // destroyed members.
    if (!alive) {
        setBusyPointer(false);
        return;
    }
    // This has to precede accept(), which ends in done(), and done() returns without hiding while
    // m_busy is set.
    setBusy(false);
    accept();
}

void RemoteConnectionDialog::setBusy(bool busy)
{
    m_busy = busy;
    setBusyPointer(busy);
    for (QWidget *control : {static_cast<QWidget *>(m_domains), static_cast<QWidget *>(m_find),
                             static_cast<QWidget *>(m_connect), static_cast<QWidget *>(m_cancel)})
        control->setEnabled(!busy);
}

void RemoteConnectionDialog::warnAll(const QStringList &failures)
{
    for (const QString &failure : failures)
        m_dialogs.warning(failure, QString());
}

void RemoteConnectionDialog::done(int result)
{
    // Escape is no way out while a look-up runs (the buttons are off too).
    if (m_busy)
        return;
    // Accept and reject both arrive here. The flag marks a close event raised by the hide as our
    // own, so closeEvent() does not take it for the close box and end the tool.
    m_hidingOurselves = true;
    QDialog::done(result);
    m_hidingOurselves = false;
}

void RemoteConnectionDialog::closeEvent(QCloseEvent *event)
{
    if (m_hidingOurselves) {
        QDialog::closeEvent(event);
        return;
    }
    // The close box ends the whole tool at once, settings unsaved.
    if (m_finalExit)
        m_finalExit();
    // QDialog::closeEvent() rejects a visible dialog, which leads back into done(). The flag stops
    // a nested close event from calling m_finalExit a second time.
    m_hidingOurselves = true;
    QDialog::closeEvent(event);
    m_hidingOurselves = false;
}

}  // namespace tw

#pragma once

#include "remote/discovery.h"

#include <QDialog>
#include <QString>
#include <exception>
#include <functional>
#include <thread>

class QComboBox;
class QListWidget;
class QPushButton;

namespace tw {

class Dialogs;
namespace remote {
class Attacher;
struct AttachTest;
}  // namespace remote

// frmRemoteConnection: picks a domain and one of its SQL servers and attaches
// the tool to it. Made once and kept: "Cancel" and a done attach only hide
// it, and the next opening shows the lists as they were left. The network
// look-ups and the test connection run off the window's thread under the
// hourglass, the dialog painting meanwhile.
class RemoteConnectionDialog : public QDialog {
    Q_OBJECT
public:
    // finalExit: ends the whole tool at once, without the main window's
    // exit handling (what the close box does).
    RemoteConnectionDialog(remote::Discovery &discovery, remote::Attacher &attacher, Dialogs &dialogs,
                           std::function<void()> finalExit, QWidget *parent = nullptr);
    ~RemoteConnectionDialog() override;

    // Shows the dialog modally; returns when it is hidden again. The first
    // time, the domains are looked up while it shows, busy.
    int showModal();

    // "Find &Servers": the SQL servers of `domain`, in place of the list,
    // once the look-up ends (isBusy() until then).
    void refreshServers(const QString &domain);
    // "&Connect": tests the selected server and, unless refused, attaches,
    // once the test ends (isBusy() until then).
    void connectToSelected();

    // Whether a look-up or test connection is still running.
    bool isBusy() const { return m_busy; }

    QComboBox *cmbDomain() const { return m_domains; }
    QListWidget *listSQLServers() const { return m_servers; }
    QPushButton *cmdFindServers() const { return m_find; }
    QPushButton *cmdConnect() const { return m_connect; }
    QPushButton *cmdCancel() const { return m_cancel; }

public Q_SLOTS:
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void loadDomains();
    // Runs a look-up off the window's thread under the hourglass, then
    // `found` on the window's thread with what it threw among its failures.
    void lookUp(std::function<remote::DiscoveryResult()> work, QStringView procedure,
                std::function<void(const remote::DiscoveryResult &)> found);
    void finishConnect(const QString &domain, const QString &server, const remote::AttachTest &test,
                       std::exception_ptr thrown);
    // Runs `work` on the dialog's worker thread; `done` runs on the window's
    // thread, from its event loop, with the result or what `work` threw. The
    // window's thread never waits for it, nor runs a loop of its own.
    template <class Result>
    void runOffThread(std::function<Result()> work, std::function<void(Result, std::exception_ptr)> done);
    void setBusy(bool busy);
    void warnAll(const QStringList &failures);

    remote::Discovery &m_discovery;
    remote::Attacher &m_attacher;
    Dialogs &m_dialogs;
    std::function<void()> m_finalExit;
    bool m_loaded = false;
    bool m_busy = false;
    bool m_hidingOurselves = false;  // a close that is our own hide, not the close box

    QComboBox *m_domains = nullptr;
    QListWidget *m_servers = nullptr;
    QPushButton *m_find = nullptr;
    QPushButton *m_connect = nullptr;
    QPushButton *m_cancel = nullptr;
    std::thread m_worker;  // one look-up or test at a time (m_busy)
};

}  // namespace tw

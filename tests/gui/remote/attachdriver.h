#pragma once

#include "gui/main/mainwindow.h"
#include "gui/remote/remoteconnectiondialog.h"
#include "remote/discovery.h"
#include "fixtures/sessionfixture.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace tw::test {

// The network as a test sets it: one domain and its servers.
class FixedDiscovery : public remote::Discovery {
public:
    explicit FixedDiscovery(QStringList servers) : m_servers(std::move(servers)) {}
    remote::DiscoveryResult listDomains() override { return {{QStringLiteral("ZORVALAB")}, {}}; }
    remote::DiscoveryResult getServers(const QString &) override { return {m_servers, {}}; }

private:
    QStringList m_servers;
};

// The main window over a session fixture, its attach dialog looking at a
// network of one domain with these servers.
struct WindowOnNetwork {
    WindowOnNetwork(SessionFixture &session, QStringList servers, std::function<void(int)> endProcess = [](int) {})
        : discovery(std::move(servers)), main(services(session, discovery), std::move(endProcess))
    {
    }
    static AppServices services(SessionFixture &session, remote::Discovery &discovery)
    {
        AppServices services{session.resolver, session.registry, session.settings, session.dialogs,
                             session.dir.path(), QString(), QStringLiteral("HOST1")};
        services.discovery = &discovery;
        return services;
    }

    FixedDiscovery discovery;
    MainWindow main;
};

// File > "Attach to remote Zorva server" as a user goes through it: Find
// Servers, the first server, Connect, one step at a time once the dialog is
// free again. Should the dialog still be up after Connect, `stillOpen` sees
// it before Cancel hides it. Returns when the dialog is hidden.
inline void attachToFirstServer(MainWindow &main, const std::function<void(RemoteConnectionDialog &)> &stillOpen)
{
    int step = 0;
    bool inside = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<RemoteConnectionDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->isBusy() || inside)
            return;
        inside = true;
        switch (step++) {
        case 0: dialog->cmdFindServers()->click(); break;
        case 1: dialog->listSQLServers()->setCurrentRow(0); break;
        case 2: dialog->cmdConnect()->click(); break;
        default:
            stillOpen(*dialog);
            dialog->cmdCancel()->click();
        }
        inside = false;
    });
    poll.start();
    main.action(QStringLiteral("mnuAttachRemote"))->trigger();
}

}  // namespace tw::test

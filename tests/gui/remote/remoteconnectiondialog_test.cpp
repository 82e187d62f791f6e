// The attach dialog: the domains looked up on the first opening, the SQL
// servers of a domain, the test connection that refuses or lets the attach
// go on, and the ways out (Cancel and Escape hide, the close box ends the
// tool). The look-ups wait on a gate to show that the dialog keeps answering
// while they run off the window's thread, and the tests wait for their
// answers as the user does: by letting the event loop run.
#include "gui/remote/remoteconnectiondialog.h"

#include "fixtures/scripteddialogs.h"
#include "remote/discovery.h"
#include "remote/remoteattach.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMutex>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <map>

namespace tw {
namespace {

using remote::AttachTest;
using remote::DiscoveryResult;

// Domains and servers as the test sets them; a look-up may be held until the
// test opens its gate.
class TestDiscovery : public remote::Discovery {
public:
    DiscoveryResult domains{{u"ZORVALAB"_qs, u"zorva.test"_qs}, {}};
    // Deliberately out of order (B, C, A), so that the sorted list expected later shows the
    // dialog's own sorting. "zorva.test" has no entry here and so stands for a domain without
    // servers.
    std::map<QString, DiscoveryResult> servers{
        {u"ZORVALAB"_qs, {{u"SRVB\\ZORVA"_qs, u"SRVC"_qs, u"SRVA"_qs}, {}}},
    };
    // Atomic because the test sets it on the window's thread while a look-up reads it on another.
    std::atomic<bool> holdLookups = false;  // set before a look-up starts
    QSemaphore gate;

    DiscoveryResult listDomains() override
    {
        wait(u"domains"_qs);
        return domains;
    }
    DiscoveryResult getServers(const QString &domain) override
    {
        // The request is noted before it can block, so asked() lists a look-up even while it is
        // held.
        wait(domain);
        const auto found = servers.find(domain);
        return found == servers.end() ? DiscoveryResult{} : found->second;
    }

    // The copy is made while the lock is still held, so a look-up on another thread cannot append
    // to the list halfway through.
    QStringList asked() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_asked;
    }
    // Whether the look-up runs on a thread other than the window's.
    bool offThread() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_offThread;
    }

private:
    // The lock covers only the notes and is released before the gate. If it were kept while
    // waiting there, asked() and offThread() would block the window's thread for as long as the
    // look-up is held.
    void wait(const QString &what)
    {
        {
            const QMutexLocker lock(&m_mutex);
            m_asked.append(what);
            // Starts true and can only turn false: a single look-up on the window's thread spoils
            // it for good, whatever the later ones do.
            m_offThread = m_offThread && QThread::currentThread() != qApp->thread();
        }
        if (holdLookups)
            gate.acquire();
    }

    mutable QMutex m_mutex;
    QStringList m_asked;
    bool m_offThread = true;
};

// Holds one server for each outcome of the test connection. The expectations below rest on the
// difference between them: Refused stops the attach, while Failed warns and attaches all the same.
class TestAttacher : public remote::Attacher {
public:
    std::map<QString, AttachTest> outcomes{
        {u"SRVA"_qs, {AttachTest::Result::Refused, u"Login failed"_qs}},
        {u"SRVB\\ZORVA"_qs, {AttachTest::Result::Opened, {}}},
        {u"SRVC"_qs, {AttachTest::Result::Failed, u"Protocol error in TDS stream"_qs}},
    };
    QStringList tested;
    QStringList attached;  // "domain|server"

    // A server without an entry in `outcomes` makes at() throw, so a test may only connect to the
    // three names listed there.
    AttachTest test(const QString &server) override
    {
        const QMutexLocker lock(&m_mutex);
        tested.append(server);
        return outcomes.at(server);
    }
    void attach(const QString &domain, const QString &server) override { attached.append(domain + u'|' + server); }

private:
    QMutex m_mutex;
};

// Until the dialog's look-up or test has answered.
bool settle(const RemoteConnectionDialog &d)
{
    // qWaitFor keeps the event loop running, which is what lets an answer from another thread
    // reach the dialog. It gives false after 5 seconds, which the callers turn into a failure.
    return QTest::qWaitFor([&] { return !d.isBusy(); }, 5000);
}

// A click, then its answer.
bool clickAndSettle(const RemoteConnectionDialog &d, QPushButton *button)
{
    // If the click leaves the dialog idle, as Connect does with no server selected, the wait ends
    // at once with true.
    QTest::mouseClick(button, Qt::LeftButton);
    return settle(d);
}

QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

QStringList itemsOf(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

class RemoteConnectionDialogTest : public ::testing::Test {
protected:
    RemoteConnectionDialog &dialog()
    {
        // Made on first use, so a test can still change `discovery` beforehand, as the one without
        // domains does. Later calls give the same dialog, which the tests of a second opening
        // depend on.
        if (!m_dialog)
            m_dialog = std::make_unique<RemoteConnectionDialog>(discovery, attacher, dialogs,
                                                                [this] { ++finalExits; });
        return *m_dialog;
    }

    // Opens the dialog modally and runs `whileShown` once it is up; returns
    // whether it came up. A dialog still shown afterwards is hidden, and fails.
    bool openModal(const std::function<void()> &whileShown) { return openModal(dialog(), whileShown); }
    // Takes any dialog, for tests that make their own. The timer must be running before
    // showModal(), which does not return until the dialog is hidden.
    static bool openModal(RemoteConnectionDialog &d, const std::function<void()> &whileShown)
    {
        bool shown = false;
        int ticks = 0;
        QTimer poll;
        poll.setInterval(10);
        // Polled rather than waited for: the first opening shows busy
        // until the domains have been looked up.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (d.isVisible() && QApplication::activeModalWidget() == &d && !d.isBusy()) {
                // Stopped before the callback runs, because callbacks wait with the event loop
                // running. A live timer would fire in there and start `whileShown` a second time.
                poll.stop();
                shown = true;
                whileShown();
            } else if (++ticks < 1000) {
                return;
            }
            poll.stop();
            // Reached after the callback, or on the 1000th tick of 10 ms, about 10 seconds, if the
            // dialog never got ready. Hiding it is what lets showModal() return, so a failing test
            // ends instead of hanging.
            if (d.isVisible()) {
                ADD_FAILURE() << "the dialog stayed up";
                d.hide();
            }
        });
        poll.start();
        d.showModal();
        return shown;
    }

    // Clicks `button` while the discovery holds its look-up, and notes what
    // the dialog looked like meanwhile.
    struct WhileHeld {
        bool ran = false;
        bool busy = false;
        bool hourglass = false;
        bool buttonsOff = false;
    };
    WhileHeld clickHeld(QPushButton *button)
    {
        WhileHeld seen;
        RemoteConnectionDialog &d = dialog();
        // Set before the click, since the look-up reads it as it starts.
        discovery.holdLookups = true;
        QTest::mouseClick(button, Qt::LeftButton);
        seen.ran = true;
        // Read without waiting: the look-up is stuck at the gate, so the dialog cannot have become
        // idle again between the click and these lines.
        seen.busy = d.isBusy();
        seen.hourglass = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        seen.buttonsOff = !d.cmdFindServers()->isEnabled() && !d.cmdConnect()->isEnabled()
                          && !d.cmdCancel()->isEnabled();
        // A second request meanwhile is not taken (were it taken, the gate
        // would let it through as well).
        discovery.gate.release(2);
        d.refreshServers(u"zorva.test"_qs);
        EXPECT_TRUE(settle(d));
        // Only after settle(): the running look-up must have taken its permit before the rest are
        // cleared away.
        discovery.holdLookups = false;
        // Two permits were released and the one look-up used one. The one left over would let the
        // next held look-up straight through, so it is taken back here.
        discovery.gate.tryAcquire(discovery.gate.available());
        return seen;
    }

    TestDiscovery discovery;
    TestAttacher attacher;
    test::ScriptedDialogs dialogs;
    int finalExits = 0;

private:
    // Declared last and therefore destroyed first, while the discovery, attacher and dialogs it
    // was built with, and the counter its callback raises, still exist.
    std::unique_ptr<RemoteConnectionDialog> m_dialog;
};

TEST_F(RemoteConnectionDialogTest, FirstOpeningListsTheDomainsAndFindServersFillsTheList)
{
    discovery.holdLookups = true;
    bool hourglassWhileListing = false;
    // Fires inside showModal()'s event loop, 30 ms into the opening. The domain look-up is held at
    // the gate then, so the dialog must be busy with an empty combo box. Releasing one permit lets
    // the look-up finish and the callback below run.
    QTimer::singleShot(30, [&] {
        hourglassWhileListing = QApplication::overrideCursor() && dialog().isBusy()
                                && dialog().cmbDomain()->count() == 0;
        discovery.gate.release();
    });
    const bool shown = openModal([&] {
        RemoteConnectionDialog &d = dialog();
        // The opening has used up its permit, so with the hold still on the next Find Servers
        // would wait at the gate until settle() gave up.
        discovery.holdLookups = false;
        EXPECT_TRUE(hourglassWhileListing);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(d.objectName(), u"frmRemoteConnection"_qs);
        EXPECT_EQ(d.windowTitle(), u"Connect To Remote Zorva Server"_qs);
        EXPECT_EQ(d.minimumSize(), d.maximumSize());
        EXPECT_FALSE(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(d.cmbDomain()->isEditable());
        EXPECT_EQ(d.cmdFindServers()->text(), u"Find &Servers"_qs);
        EXPECT_EQ(d.cmdConnect()->text(), u"&Connect"_qs);
        EXPECT_EQ(d.cmdCancel()->text(), u"Cancel"_qs);
        EXPECT_EQ(itemsOf(d.cmbDomain()), (QStringList{u"ZORVALAB"_qs, u"zorva.test"_qs}));
        EXPECT_EQ(d.cmbDomain()->currentText(), u"ZORVALAB"_qs);
        EXPECT_EQ(d.listSQLServers()->count(), 0);

        d.cmbDomain()->setCurrentText(u"zorva.test"_qs);
        ASSERT_TRUE(clickAndSettle(d, d.cmdFindServers()));
        // No servers and no error is reported as a plain message, not as a warning.
        EXPECT_EQ(dialogs.shown, QStringList{u"message: No SQL servers found in the selected domain"_qs});
        EXPECT_EQ(d.listSQLServers()->count(), 0);

        d.cmbDomain()->setCurrentText(u"ZORVALAB"_qs);
        const WhileHeld seen = clickHeld(d.cmdFindServers());
        EXPECT_TRUE(seen.ran && seen.busy && seen.hourglass && seen.buttonsOff);
        EXPECT_FALSE(d.isBusy());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(d.cmdConnect()->isEnabled());
        // Given as B, C, A by the discovery, and sorted by the dialog.
        EXPECT_EQ(itemsOf(d.listSQLServers()), (QStringList{u"SRVA"_qs, u"SRVB\\ZORVA"_qs, u"SRVC"_qs}));
        // Still the one message from before: a search that finds servers says nothing.
        EXPECT_EQ(dialogs.shown, QStringList{u"message: No SQL servers found in the selected domain"_qs});

        // An empty domain empties the list.
        d.cmbDomain()->setCurrentText(u"zorva.test"_qs);
        ASSERT_TRUE(clickAndSettle(d, d.cmdFindServers()));
        EXPECT_EQ(d.listSQLServers()->count(), 0);
        d.cmbDomain()->setCurrentText(u"ZORVALAB"_qs);
        // Fills the list once more before Cancel, so that the second opening has something to show
        // it has kept.
        ASSERT_TRUE(clickAndSettle(d, d.cmdFindServers()));
        QTest::mouseClick(d.cmdCancel(), Qt::LeftButton);
    });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(discovery.offThread());
    // One entry for the opening and one for each of the four clicks. The refreshServers() call in
    // clickHeld() asked for "zorva.test" while the dialog was busy. Had it been taken, that name
    // would follow the first "ZORVALAB" twice.
    EXPECT_EQ(discovery.asked(),
              (QStringList{u"domains"_qs, u"zorva.test"_qs, u"ZORVALAB"_qs, u"zorva.test"_qs, u"ZORVALAB"_qs}));

    // Shown again as it was left, without a new look-up; Escape hides it too.
    dialogs.shown.clear();
    const QStringList askedBefore = discovery.asked();
    ASSERT_TRUE(openModal([&] {
        EXPECT_EQ(itemsOf(dialog().cmbDomain()), (QStringList{u"ZORVALAB"_qs, u"zorva.test"_qs}));
        EXPECT_EQ(itemsOf(dialog().listSQLServers()), (QStringList{u"SRVA"_qs, u"SRVB\\ZORVA"_qs, u"SRVC"_qs}));
        QTest::keyClick(&dialog(), Qt::Key_Escape);
    }));
    EXPECT_EQ(discovery.asked(), askedBefore);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
    EXPECT_EQ(finalExits, 0);
    // Looking for servers must not connect to them. Only Connect runs the test.
    EXPECT_TRUE(attacher.tested.isEmpty());
}

TEST_F(RemoteConnectionDialogTest, ConnectTestsTheSelectedServerAndAttachesUnlessRefused)
{
    struct Case {
        QString server;  // empty: nothing selected
        QStringList shown;
        QStringList attached;
        bool staysOpen;
    };
    // The four ways Connect can go: nothing selected, refused, failed and opened. A failed test
    // both warns and attaches, so it is the one case with entries in both lists.
    const Case cases[] = {
        {{}, {u"warning: No server selected"_qs}, {}, true},
        {u"SRVA"_qs, {u"warning: "_qs + remote::refusedMessage(u"SRVA"_qs)}, {}, true},
        {u"SRVC"_qs, {u"warning: "_qs + remote::failedMessage(u"Protocol error in TDS stream"_qs)},
         {u"ZORVALAB|SRVC"_qs}, false},
        {u"SRVB\\ZORVA"_qs, {}, {u"ZORVALAB|SRVB\\ZORVA"_qs}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.server.toStdString());
        // New helpers and a new dialog for each case, so the lists compared below hold that case's
        // entries alone.
        TestDiscovery freshDiscovery;
        TestAttacher freshAttacher;
        test::ScriptedDialogs freshDialogs;
        RemoteConnectionDialog d(freshDiscovery, freshAttacher, freshDialogs, [this] { ++finalExits; });
        bool stillShown = false;
        // A failed ASSERT in here leaves only this lambda. The dialog may then still be up, and
        // openModal() hides it and reports that.
        const bool shown = openModal(d, [&] {
            ASSERT_TRUE(clickAndSettle(d, d.cmdFindServers()));
            if (!c.server.isEmpty()) {
                const auto found = d.listSQLServers()->findItems(c.server, Qt::MatchExactly);
                ASSERT_EQ(found.size(), 1);
                d.listSQLServers()->setCurrentItem(found.first());
            }
            ASSERT_TRUE(clickAndSettle(d, d.cmdConnect()));
            // Noted before the hide() below, which is there for the cases that stay open: without
            // it openModal() would count them as failures.
            stillShown = d.isVisible();
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            EXPECT_TRUE(d.cmdConnect()->isEnabled());
            d.hide();
        });
        ASSERT_TRUE(shown);
        EXPECT_EQ(freshDialogs.shown, c.shown);
        EXPECT_EQ(freshAttacher.attached, c.attached);
        EXPECT_EQ(freshAttacher.tested, c.server.isEmpty() ? QStringList() : QStringList{c.server});
        EXPECT_EQ(stillShown, c.staysOpen);
        // Hiding from the test does not accept the dialog, so the cases that stay open end as
        // Rejected. Accepted can only come from the attach itself.
        EXPECT_EQ(d.result(), c.staysOpen ? QDialog::Rejected : QDialog::Accepted);
    }
    EXPECT_EQ(finalExits, 0);
}

TEST_F(RemoteConnectionDialogTest, TheCloseBoxEndsTheToolWhereCancelOnlyHides)
{
    ASSERT_TRUE(openModal([&] { QTest::mouseClick(dialog().cmdCancel(), Qt::LeftButton); }));
    EXPECT_EQ(finalExits, 0);
    // The same dialog is opened again after Cancel, so the count going from 0 to 1 comes from
    // close() alone.
    ASSERT_TRUE(openModal([&] { dialog().close(); }));
    EXPECT_EQ(finalExits, 1);
    EXPECT_FALSE(dialog().isVisible());
}

TEST_F(RemoteConnectionDialogTest, NoDomainWarnsAndStillOpensEmpty)
{
    // No domains, but one error text. The dialog must pass on that text first and then give its
    // own warning.
    discovery.domains = {{}, {u"Workgroup browsing failed: no route to host"_qs}};
    ASSERT_TRUE(openModal([&] {
        EXPECT_EQ(dialogs.shown, (QStringList{u"warning: Workgroup browsing failed: no route to host"_qs,
                                              u"warning: No Windows domain found on the network!  Exiting..."_qs}));
        EXPECT_EQ(dialog().cmbDomain()->count(), 0);
        EXPECT_EQ(dialog().listSQLServers()->count(), 0);
        QTest::mouseClick(dialog().cmdCancel(), Qt::LeftButton);
    }));
    // The warning says "Exiting...", yet the dialog opens with empty lists and the callback that
    // ends the tool is not called.
    EXPECT_EQ(finalExits, 0);
}

}  // namespace
}  // namespace tw

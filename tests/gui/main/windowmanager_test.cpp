// The secondary windows: one of each kind, raised when asked for again, made
// afresh after one that deletes itself was closed, and given the session.
#include "gui/main/windowmanager.h"
#include "platform/connectionresolver.h"
#include "platform/registry/registrystore.h"
#include "registry/registryapi.h"
#include "session/serversession.h"
#include "fixtures/fakes.h"
#include "fixtures/scripteddialogs.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tw {

// A window that needs the session, as the query and procedure windows will.
class SessionWindow : public QDialog {
    Q_OBJECT
public:
    SessionWindow(ServerSession &session, QWidget *parent) : QDialog(parent), session(&session) {}
    ServerSession *session;
};

// One that needs nothing but its owner, and goes away when closed.
class PlainWindow : public QDialog {
    Q_OBJECT
public:
    explicit PlainWindow(QWidget *parent) : QDialog(parent) { setAttribute(Qt::WA_DeleteOnClose); }
};

namespace {

// A session on nothing: the windows here only carry it.
struct Session {
    QTemporaryDir dir;
    db::ConnectionResolver client{db::ConnectionResolver::Options{}};
    registry::RegistryStore store{dir.filePath(u"registry.db"_qs)};
    registry::RegistryAPI registry{store};
    test::ScriptedDialogs dialogs;
    test::FakeMainView view;
    ServerSession session{SessionServices{client, registry, dialogs, dir.path(), u"HOST1"_qs}, view};
};

TEST(WindowManager, OpensOneWindowOfAKindAndRaisesItAfterwards)
{
    Session s;
    ServerSession &session = s.session;
    QWidget owner;
    WindowManager windows(session, &owner);
    EXPECT_EQ(windows.find<SessionWindow>(), nullptr);

    SessionWindow *first = windows.show<SessionWindow>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->session, &session);
    EXPECT_EQ(first->parentWidget(), &owner);
    EXPECT_TRUE(first->isVisible());

    first->showMinimized();
    first->hide();
    EXPECT_EQ(windows.show<SessionWindow>(), first) << "a second copy was made";
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isMinimized());

    // Another kind is another window.
    PlainWindow *plain = windows.show<PlainWindow>();
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(static_cast<QWidget *>(plain), static_cast<QWidget *>(first));
    EXPECT_EQ(windows.find<SessionWindow>(), first);
}

TEST(WindowManager, AWindowThatDeletedItselfIsMadeAfresh)
{
    Session s;
    QWidget owner;
    WindowManager windows(s.session, &owner);
    PlainWindow *first = windows.show<PlainWindow>();
    first->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows.find<PlainWindow>(), nullptr);
    PlainWindow *second = windows.show<PlainWindow>();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
}

}  // namespace
}  // namespace tw

#include "windowmanager_test.moc"

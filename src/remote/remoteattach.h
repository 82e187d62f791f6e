#pragma once

#include <QString>

namespace tw {
class MainSession;
namespace db {
class DbClient;
}
}  // namespace tw

namespace tw::remote {

// How the test connection of an attach went.
struct AttachTest {
    enum class Result {
        Opened,   // the server let us in to ZorvaDb
        Refused,  // refused login, no ZorvaDb, or no server answering in time
        Failed,   // any other error: told, and the attach goes on
    };
    Result result = Result::Opened;
    QString description;  // the error's text when not Opened
};

// The messages "&Connect" shows for a test that did not open.
QString refusedMessage(const QString &server);
QString failedMessage(const QString &description);

// What "&Connect" does, in two halves: the test connection, which may wait
// on the network and so runs off the window's thread, and the attach itself,
// on the window's thread.
class Attacher {
public:
    virtual ~Attacher() = default;
    // Opens and releases a test connection to the server's ZorvaDb.
    virtual AttachTest test(const QString &server) = 0;
    // Points the tool at the server and runs the start-up again.
    virtual void attach(const QString &domain, const QString &server) = 0;
};

// The attach of the main window's session.
class SessionAttacher : public Attacher {
public:
    explicit SessionAttacher(MainSession &session);
    AttachTest test(const QString &server) override;
    void attach(const QString &domain, const QString &server) override;

private:
    MainSession &m_session;
};

// The test connection on any client.
AttachTest testAttach(db::DbClient &client, const QString &server);

}  // namespace tw::remote

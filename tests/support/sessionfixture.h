#pragma once

#include "platform/connectionresolver.h"
#include "platform/registry/registrystore.h"
#include "registry/registryapi.h"
#include "session/mainsession.h"
#include "support/fakes.h"
#include "support/scripteddialogs.h"

#include <QTemporaryDir>
#include <memory>

namespace tw::test {

// Writes the product's version values, as the product's installer does.
void writeProductVersion(registry::RegistryAPI &registry, quint32 versionNumber, quint32 buildNumber);

// A main session over a fake window, with its own registry (holding the
// product version), settings and scripted dialogs.
class SessionFixture {
public:
    explicit SessionFixture(const QString &sampleFolder = {}, quint32 versionNumber = 0x00040000,
                            quint32 buildNumber = 0x00030078);

    // Runs the start-up sequence; a preset connection string stands for an
    // attached server.
    bool start(const QString &arguments = {}, const QString &connectionString = {});

    QTemporaryDir dir;
    registry::RegistryStore store{dir.filePath(QStringLiteral("registry.db"))};
    registry::RegistryAPI registry{store};
    MemorySettings settings;
    ScriptedDialogs dialogs;
    FakeMainView view;
    db::ConnectionResolver resolver;
    std::unique_ptr<MainSession> session;
};

}  // namespace tw::test

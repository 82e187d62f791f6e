/*
 * Sets up a main session for tests: the constructor writes the product version to the fixture's
 * registry, and start() then builds the session over the fixture's fakes and runs its start-up.
 */
#include "support/sessionfixture.h"

namespace tw::test {

void writeProductVersion(registry::RegistryAPI &registry, quint32 versionNumber, quint32 buildNumber)
{
    const QString key = QStringLiteral("SOFTWARE\\Nimbrel");
    registry.createKey(registry::Root::LocalMachine, key);
    // The registry takes a signed 32-bit value; the cast keeps the bit pattern.
    registry.writeValue(registry::Root::LocalMachine, key, QStringLiteral("Version Number"), registry::REG_DWORD,
                        qint32(versionNumber));
    registry.writeValue(registry::Root::LocalMachine, key, QStringLiteral("Build Number"), registry::REG_DWORD,
                        qint32(buildNumber));
}

SessionFixture::SessionFixture(const QString &sampleFolder, quint32 versionNumber, quint32 buildNumber)
    : resolver({sampleFolder, QStringLiteral("HOST1")})
{
    writeProductVersion(registry, versionNumber, buildNumber);
}

bool SessionFixture::start(const QString &arguments, const QString &connectionString)
{
    session = std::make_unique<MainSession>(
        AppServices{resolver, registry, settings, dialogs, dir.path(), arguments, QStringLiteral("HOST1")}, view);
    // Must be set between construction and runStartup(), so that start-up already sees the preset
    // connection.
    session->context().connectionString = connectionString;
    return session->runStartup();
}

}  // namespace tw::test

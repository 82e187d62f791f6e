#include "clitarget.h"

#include "platform/connectionresolver.h"
#include "fixtures/mariadb.h"
#include "fixtures/sessionfixture.h"

#include <QTemporaryDir>

namespace tw::test {

const CliTarget &cliTarget()
{
    // The server has no registry of its own: a store of the tests' own holds
    // the sample's product version.
    static QTemporaryDir dir;
    static const QString registryFile = dir.filePath(QStringLiteral("registry.db"));
    static const bool written = [] {
        registry::RegistryStore store(registryFile);
        registry::RegistryAPI registry(store);
        writeProductVersion(registry, 0x00040000, 0x00030078);
        return true;
    }();
    Q_UNUSED(written);
    static db::ConnectionResolver resolver({QString(), QStringLiteral("HOST1")});
    static const CliTarget target{{u"--connection-string=" + mariadbConnectionString()}, registryFile,
                                  mariadbConnectionString(), &resolver, QString()};
    return target;
}

}  // namespace tw::test

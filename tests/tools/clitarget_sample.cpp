/*
 * Builds one shared target for the command-line tests out of the generated sample folder; without
 * a folder, the target carries a text that says where the sample comes from.
 */
#include "clitarget.h"

#include "platform/connectionresolver.h"
#include "fixtures/sqlitefixture.h"

#include <QDir>

namespace tw::test {

const CliTarget &cliTarget()
{
    // Declared first because the two statics below are initialised from it. The target also keeps
    // a pointer to the resolver, which therefore has to be static as well.
    static const QString folder = generatedSampleFolder();
    static db::ConnectionResolver resolver({folder, QStringLiteral("HOST1")});
    static const CliTarget target{{u"--sample=" + folder}, QDir(folder).filePath(QStringLiteral("registry.db")),
                                  QStringLiteral("Driver={SQL Server};server=;database=ZorvaDb"), &resolver,
                                  folder.isEmpty() ? QStringLiteral("the sample is built with the program (target 'sample')")
                                                   : QString()};
    return target;
}

}  // namespace tw::test

#include "support/updatescript.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

namespace tw {

bool runUpdateCheckScript(const QString &programFolder, const QString &secondText,
                          const UpdateCheckSettings &settings)
{
    const QFileInfo script(QDir(programFolder).filePath(QStringLiteral("test.sh")));
    if (!script.isFile() || !script.isExecutable())
        return false;
    QStringList arguments{settings.version, settings.homePageAddress()};
    if (secondText.size() >= 2)
        arguments << secondText;
    // An argument list, no shell: whatever the texts hold stays one argument.
    return QProcess::startDetached(script.absoluteFilePath(), arguments, script.absolutePath());
}

}  // namespace tw

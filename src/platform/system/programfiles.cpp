#include "platform/system/programfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tw {

QString programFilesFolder(const QString &programFolder)
{
    const QDir beside(programFolder);
    // Every copy of the program carries the data dictionary: where it lies
    // beside the program, the files are there.
    if (QFileInfo::exists(beside.filePath(QStringLiteral("ZorvaDataDictionary.xml"))))
        return programFolder;
    const QString installed = QDir::cleanPath(beside.filePath(QStringLiteral("../share/tramwick")));
    // Neither place: the program's folder, so a missing file is reported
    // where a copied folder would hold it.
    return QFileInfo(installed).isDir() ? installed : programFolder;
}

QString programFilesFolder()
{
    return programFilesFolder(QCoreApplication::applicationDirPath());
}

}  // namespace tw

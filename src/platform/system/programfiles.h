#pragma once

#include <QString>

namespace tw {

// The folder holding the program's own files (description files, the SQL
// editor's language file, the help page, the logos). In the build tree or a
// copied folder they lie beside the program; an installed program finds
// them in <prefix>/share/tramwick, next to its bin folder.
QString programFilesFolder(const QString &programFolder);

// The same for the running program.
QString programFilesFolder();

}  // namespace tw

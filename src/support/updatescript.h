#pragma once

#include "support/updatecheck.h"

#include <QString>

namespace tw {

// Starts the optional "test.sh" in programFolder, without a shell and without
// waiting, with the running version, the home-page address and (when it has
// two or more characters) secondText, each as an argument of its own. A
// missing or non-executable file is skipped silently. Gives whether it
// started.
bool runUpdateCheckScript(const QString &programFolder, const QString &secondText = {},
                          const UpdateCheckSettings &settings = {});

}  // namespace tw

#pragma once

#include "platform/usertext.h"

#include <QString>

namespace tw {

class Dialogs;

// What "Search across tables" hands back when it closes. An empty search
// string means the user closed it without searching.
struct CrossTableSearchOptions {
    QString searchString;
    bool exactMatch = false;
};

inline constexpr UserText MustSelectSearchStringMessage{
    "tw::CrossTableSearchOptions",
    QT_TRANSLATE_NOOP("tw::CrossTableSearchOptions", "You must select a string to search for")};

// "&Search" of the options window. With an empty text box it shows the
// message and returns false: the window stays open. Otherwise it fills the
// options from the text and the check box "Search for partial string
// matches" and returns true: the window closes.
bool acceptSearchOptions(const QString &text, bool partialChecked, Dialogs &dialogs,
                         CrossTableSearchOptions &options);

}  // namespace tw

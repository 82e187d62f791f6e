/*
 * Turns the options window's text and check box into search options, or answers an empty text with
 * a message and leaves the options as they were.
 */
#include "browser/crosstablesearchoptions.h"

#include "platform/ui/dialogs.h"

namespace tw {

bool acceptSearchOptions(const QString &text, bool partialChecked, Dialogs &dialogs,
                         CrossTableSearchOptions &options)
{
    if (text.isEmpty()) {
        dialogs.message(translated(MustSelectSearchStringMessage), QString());
        return false;
    }
    options.exactMatch = !partialChecked;
    options.searchString = text;
    return true;
}

}  // namespace tw

#pragma once

#include "platform/error.h"
#include "platform/ui/dialogs.h"

namespace tw::cli {

// Dialogs for a terminal: messages go to standard error, every question is
// answered No and every input box or file chooser is cancelled, so nothing
// ever waits for a keyboard.
class StderrDialogs : public Dialogs {
public:
    void message(const QString &text, const QString &title) override;
    void warning(const QString &text, const QString &title) override;
    bool askYesNo(const QString &text, const QString &title) override;
    bool askOkCancel(const QString &text, const QString &title) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText = {}) override;
    std::optional<QString> chooseSaveFile(const FileRequest &request) override;
    std::optional<QString> chooseOpenFile(const FileRequest &request) override;
};

// An error as the tool tells it: "(error):NUMBER (DESCRIPTION)".
QString errorText(const Error &error);

// Writes "tramwick-cli: TEXT" to standard error, CR LF written as LF.
void printError(const QString &text);

}  // namespace tw::cli

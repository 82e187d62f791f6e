#pragma once

#include <QString>
#include <optional>

namespace tw {

struct FileRequest {
    QString title;
    QString folder;    // initial folder
    QString fileName;  // preset file name
    QString filter;    // e.g. "CSV files (*.csv);;All files (*)"
};

// Every question the program puts to the user goes through this interface:
// the windows use the Qt implementation, tests a scripted one that records
// the exact texts.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message with an OK button.
    virtual void message(const QString &text, const QString &title) = 0;
    // The same with the warning icon: every message that reports an error.
    virtual void warning(const QString &text, const QString &title) = 0;
    // A Yes/No question; true for Yes.
    virtual bool askYesNo(const QString &text, const QString &title) = 0;
    // An OK/Cancel question; true for OK.
    virtual bool askOkCancel(const QString &text, const QString &title) = 0;
    // An input box; std::nullopt when cancelled.
    virtual std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                            const QString &defaultText = {}) = 0;
    // File choosers; std::nullopt when cancelled.
    virtual std::optional<QString> chooseSaveFile(const FileRequest &request) = 0;
    virtual std::optional<QString> chooseOpenFile(const FileRequest &request) = 0;
};

}  // namespace tw

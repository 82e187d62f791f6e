#pragma once

#include "support/printers.h"
#include "platform/ui/dialogs.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

namespace tw::test {

// Dialogs for tests: every text shown is recorded as "kind: text", and the
// answers come from queues the test fills beforehand. An unexpected question
// (empty queue) fails the test.
class ScriptedDialogs : public Dialogs {
public:
    QStringList shown;  // "message: ...", "warning: ...", "question: ...", "input: ...", "save: ...", "open: ..."
    QStringList titles;

    std::deque<bool> yesNoAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<std::optional<QString>> fileAnswers;

    QStringList messages() const;  // the texts of the OK boxes, warnings included
    QStringList warnings() const;  // the texts of the warnings only

    void message(const QString &text, const QString &title) override;
    void warning(const QString &text, const QString &title) override;
    bool askYesNo(const QString &text, const QString &title) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText) override;
    std::optional<QString> chooseSaveFile(const FileRequest &request) override;
    std::optional<QString> chooseOpenFile(const FileRequest &request) override;

    FileRequest lastFileRequest;
    // Runs as each dialog is shown, with its "kind: text" line.
    std::function<void(const QString &)> onShow;

private:
    std::optional<QString> nextFile(const QString &kind, const FileRequest &request);
};

}  // namespace tw::test

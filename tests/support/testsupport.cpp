/*
 * Implements the scripted dialogs and the fake window's row selection. Each dialog call records
 * its line in `shown`, runs onShow, records the title, and then, if it is a question, takes the
 * next answer from the front of its queue. The code under test therefore runs through without a
 * user, and the test reads the records afterwards.
 */
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

namespace tw::test {

QStringList ScriptedDialogs::messages() const
{
    QStringList out;
    // Both prefixes are nine characters long, so mid(9) leaves the bare text for either kind.
    for (const QString &s : shown)
        if (s.startsWith(u"message: ") || s.startsWith(u"warning: "))
            out << s.mid(9);
    return out;
}

QStringList ScriptedDialogs::warnings() const
{
    QStringList out;
    for (const QString &s : shown)
        if (s.startsWith(u"warning: "))
            out << s.mid(9);
    return out;
}

void ScriptedDialogs::message(const QString &text, const QString &title)
{
    // The line is added before onShow runs and the title after it, so inside the callback `titles`
    // is still one entry behind `shown`.
    shown << u"message: "_qs + text;
    if (onShow)
        onShow(shown.last());
    titles << title;
}

void ScriptedDialogs::warning(const QString &text, const QString &title)
{
    shown << u"warning: "_qs + text;
    if (onShow)
        onShow(shown.last());
    titles << title;
}

bool ScriptedDialogs::askYesNo(const QString &text, const QString &title)
{
    shown << u"question: "_qs + text;
    if (onShow)
        onShow(shown.last());
    titles << title;
    if (yesNoAnswers.empty()) {
        // ADD_FAILURE marks the test as failed without stopping it, so an answer must still be
        // returned; "no" is used.
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return false;
    }
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::inputBox(const QString &prompt, const QString &title,
                                                 const QString &defaultText)
{
    Q_UNUSED(defaultText);
    shown << u"input: "_qs + prompt;
    if (onShow)
        onShow(shown.last());
    titles << title;
    if (inputAnswers.empty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
        return std::nullopt;
    }
    auto answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::nextFile(const QString &kind, const FileRequest &request)
{
    // A file chooser has no text of its own, so its title is recorded: "save: " or "open: "
    // followed by the title.
    shown << kind + u": " + request.title;
    if (onShow)
        onShow(shown.last());
    titles << request.title;
    lastFileRequest = request;
    if (fileAnswers.empty()) {
        ADD_FAILURE() << "unexpected file chooser: " << request.title.toStdString();
        return std::nullopt;
    }
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::chooseSaveFile(const FileRequest &request)
{
    return nextFile(u"save"_qs, request);
}

std::optional<QString> ScriptedDialogs::chooseOpenFile(const FileRequest &request)
{
    return nextFile(u"open"_qs, request);
}

}  // namespace tw::test

#include "platform/error.h"
#include "support/fakes.h"

namespace tw::test {

void FakeMainView::setCurrentTableRow(int row)
{
    // Rows count from 1: with five rows, 1 to 5 are accepted, while 0 and 6 throw, as does any row
    // when there is no list. A refused row leaves currentTableRow unchanged.
    if (!tableList || row < 1 || row > tableList->rowCount())
        throw Error(381, QStringLiteral("Invalid Row value"));
    currentTableRow = row;
    loadTableView();
}

}  // namespace tw::test

/*
 * Answers each dialog at once, without waiting for input. Messages, warnings and questions go
 * through printError, which drops no text but leaves titles out; questions then return false,
 * while input boxes and file choosers return nullopt without a word.
 */
#include "stderrdialogs.h"

#include "platform/usertext.h"

#include <cstdio>

namespace tw::cli {

QString errorText(const Error &error)
{
    //: %1 is the error's number, %2 its description.
    return QCoreApplication::translate("tw::cli::CliCommands", "(error):%1 (%2)")
        .arg(QString::number(error.number()), error.description());
}

void printError(const QString &text)
{
    const QByteArray line = "tramwick-cli: " + QString(text).replace(u"\r\n"_qs, u"\n"_qs).toUtf8() + '\n';
    // Standard output is buffered, so it is flushed first; otherwise an error could show up ahead
    // of rows printed before it when both streams go to the same place.
    std::fflush(stdout);
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

void StderrDialogs::message(const QString &text, const QString &)
{
    printError(text);
}

void StderrDialogs::warning(const QString &text, const QString &)
{
    printError(text);
}

bool StderrDialogs::askYesNo(const QString &text, const QString &)
{
    //: %1 is a question the tool answers No by itself.
    printError(QCoreApplication::translate("tw::cli::StderrDialogs", "%1 (answered No)").arg(text));
    return false;
}

bool StderrDialogs::askOkCancel(const QString &text, const QString &)
{
    //: %1 is a question the tool answers Cancel by itself.
    printError(QCoreApplication::translate("tw::cli::StderrDialogs", "%1 (answered Cancel)").arg(text));
    return false;
}

std::optional<QString> StderrDialogs::inputBox(const QString &, const QString &, const QString &)
{
    return std::nullopt;
}

std::optional<QString> StderrDialogs::chooseSaveFile(const FileRequest &)
{
    return std::nullopt;
}

std::optional<QString> StderrDialogs::chooseOpenFile(const FileRequest &)
{
    return std::nullopt;
}

}  // namespace tw::cli

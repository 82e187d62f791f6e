/*
 * Puts questions to the user through Qt's static dialog functions, each of which runs its own
 * event loop and returns only once the user has answered. The boxes are parented to the window
 * m_parent holds at the time of the call. A cancel, which Qt reports by a flag or an empty path,
 * becomes std::nullopt.
 */
#include "platform/ui/qtdialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace tw {

void QtDialogs::message(const QString &text, const QString &title)
{
    QMessageBox::information(m_parent, titleOr(title), text, QMessageBox::Ok);
}

void QtDialogs::warning(const QString &text, const QString &title)
{
    QMessageBox::warning(m_parent, titleOr(title), text, QMessageBox::Ok);
}

bool QtDialogs::askYesNo(const QString &text, const QString &title)
{
    // No is the default button, so pressing Enter at once declines; any result but Yes gives
    // false.
    return QMessageBox::question(m_parent, titleOr(title), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
           == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::inputBox(const QString &prompt, const QString &title,
                                           const QString &defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, titleOr(title), prompt, QLineEdit::Normal, defaultText, &ok);
    // The flag decides, not the text: OK on an emptied box returns an empty string, not
    // std::nullopt.
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtDialogs::chooseSaveFile(const FileRequest &request)
{
    // Overwrite questions are the caller's, with the caller's own wording.
    const QString file = QFileDialog::getSaveFileName(m_parent, request.title,
                                                      QDir(request.folder).filePath(request.fileName),
                                                      request.filter, nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

std::optional<QString> QtDialogs::chooseOpenFile(const FileRequest &request)
{
    // Folder "/data" and name "a.csv" start the chooser at "/data/a.csv"; an absolute file name
    // overrides the folder.
    const QString file = QFileDialog::getOpenFileName(m_parent, request.title,
                                                      QDir(request.folder).filePath(request.fileName),
                                                      request.filter);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

}  // namespace tw

/*
 * Shows messages, questions, a text prompt and file choosers as modal Qt dialogs, each call
 * returning once the user has answered. Every box takes its parent from owner(). A cancelled
 * prompt or chooser comes back as nullopt.
 */
#include "gui/widgets/qtdialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace tw {

QWidget *QtDialogs::owner() const
{
    // Looked up for each box, since the active window changes between calls. The result is null
    // when no window is active and no parent was given.
    QWidget *active = QApplication::activeWindow();
    return active ? active : m_parent;
}

void QtDialogs::message(const QString &text, const QString &title)
{
    QMessageBox::information(owner(), titleOr(title), text, QMessageBox::Ok);
}

void QtDialogs::warning(const QString &text, const QString &title)
{
    QMessageBox::warning(owner(), titleOr(title), text, QMessageBox::Ok);
}

bool QtDialogs::askYesNo(const QString &text, const QString &title)
{
    // No is the default button and also what Escape gives, so only a deliberate Yes returns true.
    return QMessageBox::question(owner(), titleOr(title), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
           == QMessageBox::Yes;
}

bool QtDialogs::askOkCancel(const QString &text, const QString &title)
{
    // Here Enter agrees, as Ok is the default; Escape gives Cancel and so false.
    return QMessageBox::question(owner(), titleOr(title), text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok)
           == QMessageBox::Ok;
}

std::optional<QString> QtDialogs::inputBox(const QString &prompt, const QString &title,
                                           const QString &defaultText)
{
    // Built by hand instead of with QInputDialog::getText(), because the line edit has to be
    // widened before the dialog shows.
    QInputDialog dialog(owner());
    dialog.setWindowTitle(titleOr(title));
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    // Wide enough for a whole object ID with its braces, the longest thing typed here.
    if (auto *edit = dialog.findChild<QLineEdit *>())
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(u"{00000000-0000-0000-0000-000000000000}"_qs)
                              + 4 * edit->fontMetrics().averageCharWidth());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted empty text is returned as an empty string, which callers can tell from a cancel.
    return dialog.textValue();
}

std::optional<QString> QtDialogs::chooseSaveFile(const FileRequest &request)
{
    // Overwrite questions are the caller's, with the caller's own wording.
    const QString file = QFileDialog::getSaveFileName(owner(), request.title,
                                                      QDir(request.folder).filePath(request.fileName),
                                                      request.filter, nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    // Qt reports a cancelled chooser as an empty name.
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

// The chooser starts at the folder joined with the file name; QDir::filePath() ignores the folder
// when the name is an absolute path.
std::optional<QString> QtDialogs::chooseOpenFile(const FileRequest &request)
{
    const QString file = QFileDialog::getOpenFileName(owner(), request.title,
                                                      QDir(request.folder).filePath(request.fileName),
                                                      request.filter);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

}  // namespace tw

/*
 * Implements the Dialogs interface on Qt; its only state is the parent window, so setParent
 * affects just the dialogs opened after it.
 */
#pragma once

#include "platform/ui/dialogs.h"

class QWidget;

namespace tw {

// Dialogs shown with Qt's standard boxes, parented to a window.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    void message(const QString &text, const QString &title) override;
    bool askYesNo(const QString &text, const QString &title) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText) override;
    std::optional<QString> chooseSaveFile(const FileRequest &request) override;
    std::optional<QString> chooseOpenFile(const FileRequest &request) override;

private:
    // Not owned, and null for boxes without a parent; a window destroyed earlier than this object
    // must first be replaced through setParent.
    QWidget *m_parent;
};

}  // namespace tw

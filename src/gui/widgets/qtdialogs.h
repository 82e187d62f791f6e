#pragma once

#include "platform/ui/dialogs.h"

#include <QString>

class QWidget;

namespace tw {

// Dialogs shown with Qt's standard boxes. A box belongs to the window the
// user works in (the active one), so that a question asked from a secondary
// window appears over it rather than over the main window; the given parent
// stands in when no window of the program is active. A box without a title
// of its own carries the program's name.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QString defaultTitle, QWidget *parent = nullptr)
        : m_defaultTitle(std::move(defaultTitle)), m_parent(parent)
    {
    }
    void setParent(QWidget *parent) { m_parent = parent; }

    void message(const QString &text, const QString &title) override;
    void warning(const QString &text, const QString &title) override;
    bool askYesNo(const QString &text, const QString &title) override;
    bool askOkCancel(const QString &text, const QString &title) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText) override;
    std::optional<QString> chooseSaveFile(const FileRequest &request) override;
    std::optional<QString> chooseOpenFile(const FileRequest &request) override;

private:
    QString titleOr(const QString &title) const { return title.isEmpty() ? m_defaultTitle : title; }
    QWidget *owner() const;

    QString m_defaultTitle;
    QWidget *m_parent;
};

}  // namespace tw

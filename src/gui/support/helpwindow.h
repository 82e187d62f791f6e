#pragma once

#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

namespace tw {

class ServerSession;

// The help page beside the program, as the browser shows it: a page that
// cannot be read is shown as a short page of the browser's own saying so,
// with the path it looked for.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl &name) override;
};

// frmHelp: the help page "ZorvaDBViewer.htm" from the program's folder in a
// resizable window, placed where the system places new windows. Internal
// links move within the page; links to the web open in the desktop's browser.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const QString &programFolder, QWidget *parent = nullptr);
    // For the window manager, which hands every window the session.
    explicit HelpWindow(ServerSession &session, QWidget *parent = nullptr);

    QTextBrowser *browser() const { return m_browser; }
    // The address the browser was sent to.
    static QUrl pageUrl(const QString &programFolder);

private:
    void applyLayout();

    HelpBrowser *m_browser;
};

}  // namespace tw

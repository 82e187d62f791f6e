/*
 * Shows the program's help page, a local HTML file, in a window of its own. The constructor makes
 * the browser, leaves the placing to a LayoutKeeper that is given applyLayout(), and then loads
 * the page. Reading goes through HelpBrowser::loadResource(), which puts a short message page in
 * place of one that cannot be read, so the window does not stay blank.
 */
#include "gui/support/helpwindow.h"

#include "gui/widgets/twipswindow.h"
#include "session/serversession.h"

namespace tw {

namespace {

const QString PageName = QStringLiteral("ZorvaDBViewer.htm");

// Sizes in twips, frame included.
constexpr int StartWidth = 9405;
constexpr int StartHeight = 8040;
constexpr int LeastWidth = 2500;
constexpr int LeastHeight = 2400;

QString notFoundPage(const QUrl &url)
{
    // The path goes into HTML text, where an unescaped '&' or '<' in a folder name would be taken
    // for markup.
    const QString path = (url.isLocalFile() ? url.toLocalFile() : url.toString()).toHtmlEscaped();
    return u"<html><head><title>" + QObject::tr("Page not found") + u"</title></head><body><h2>" +
           QObject::tr("Page not found") + u"</h2><p>" +
           QObject::tr("The file %1 could not be found.").arg(u"<b>" + path + u"</b>") + u"</p></body></html>";
}

}  // namespace

QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    QVariant data = QTextBrowser::loadResource(type, name);
    // Pictures and style sheets that are missing are simply left out.
    const bool page = type == QTextDocument::HtmlResource || type == QTextDocument::UnknownResource;
    // An empty file counts as missing too, since it would show as a blank window.
    if (page && (!data.isValid() || data.toByteArray().isEmpty()))
        return notFoundPage(name);
    return data;
}

QUrl HelpWindow::pageUrl(const QString &programFolder)
{
    // fromLocalFile: a folder holding '#' or '?' stays part of the path.
    return QUrl::fromLocalFile(programFolder + u'/' + PageName);
}

HelpWindow::HelpWindow(const QString &programFolder, QWidget *parent)
    : QWidget(parent, Qt::Window), m_browser(new HelpBrowser(this))
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Halvex Zorva Tramwick"));
    m_browser->setObjectName(QStringLiteral("browserHelp"));
    m_browser->setOpenExternalLinks(true);
    // The browser must exist by now, because applyLayout() places it.
    auto *keeper = new twipswindow::LayoutKeeper(this, this, [this] { applyLayout(); });
    keeper->outerSize().want(this, QSize(twipswindow::px(this, StartWidth), twipswindow::px(this, StartHeight)));
    m_browser->setSource(pageUrl(programFolder));
}

HelpWindow::HelpWindow(ServerSession &session, QWidget *parent)
    : HelpWindow(session.services().programFolder, parent)
{
}

void HelpWindow::applyLayout()
{
    const twipswindow::Measure m = twipswindow::measure(this, this);
    // A measured width of 9000 gives a browser 8800 wide, with 100 left free on both sides.
    twipswindow::place(m_browser, {100, 1, m.width - 200, m.height - 400});
    twipswindow::setLeastSize(this, LeastWidth, LeastHeight);
}

}  // namespace tw

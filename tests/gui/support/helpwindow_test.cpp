// The help window on the page the build puts beside the program, and on a
// folder without one.
#include "gui/support/helpwindow.h"
#include "session/twips.h"
#include "fixtures/sqlitefixture.h"
#include "fixtures/windowfixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace tw {
namespace {

// TW_BINARY_DIR must be defined by the build as a string literal, since it is joined to "/src" at
// compile time. The tests that expect the real page open it from this folder.
const QString ProgramFolder = QStringLiteral(TW_BINARY_DIR "/src");

// Uses the vertical resolution of the widget's own screen for widths and heights alike. At 96 dots
// per inch a pixel is 15 twips, so 9405 twips come to 627 pixels.
int px(const QWidget *widget, int twips)
{
    return twipsToPixels(twips, widget->screen()->logicalDotsPerInchY());
}

int twips(const QWidget *widget, int pixels)
{
    // The cast drops any fraction of a twip, so a length turned into pixels and back need not give
    // the number it started from.
    return int(pixelsToTwips(pixels, widget->screen()->logicalDotsPerInchY()));
}

// The internal links of the shown document and the anchors it knows, as the
// browser itself reads them.
struct Anchors {
    QSet<QString> links;
    QSet<QString> names;
};

// Visits the text fragment by fragment, because anchors are part of a fragment's character format.
// The sets fold repeated links and names into one entry each.
Anchors anchorsOf(const QTextDocument *document)
{
    Anchors found;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Only links within the page start with '#'. The sign is cut off so that "#contents"
            // is stored as "contents" and compares directly with the anchor names.
            if (format.anchorHref().startsWith(u'#'))
                found.links.insert(format.anchorHref().mid(1));
            for (const QString &name : format.anchorNames())
                found.names.insert(name);
        }
    }
    return found;
}

TEST(HelpWindowTest, ShowsTheHelpPageBesideTheProgram)
{
    HelpWindow window(ProgramFolder);
    EXPECT_EQ(window.objectName(), u"frmHelp"_qs);
    EXPECT_EQ(window.windowTitle(), u"Halvex Zorva Tramwick"_qs);
    QTextBrowser *browser = window.browser();
    EXPECT_EQ(browser->objectName(), u"browserHelp"_qs);
    EXPECT_EQ(browser->source(), QUrl(u"file://" + ProgramFolder + u"/ZorvaDBViewer.htm"));
    EXPECT_TRUE(browser->openExternalLinks());
    EXPECT_EQ(browser->documentTitle(), u"Tramwick help"_qs);
    EXPECT_TRUE(browser->toPlainText().contains(u"What Tramwick is for"_qs));
}

TEST(HelpWindowTest, EveryInternalLinkHasItsAnchorAndEverySectionIsLinked)
{
    HelpWindow window(ProgramFolder);
    const Anchors anchors = anchorsOf(window.browser()->document());
    // Without this check a page with no internal links would pass the first loop without testing
    // anything.
    ASSERT_FALSE(anchors.links.isEmpty());
    for (const QString &link : anchors.links)
        EXPECT_TRUE(anchors.names.contains(link)) << "no anchor for #" << link.toStdString();
    for (const QString &name : anchors.names) {
        // The anchor "contents" may stand without a link to it. If something does link to it, the
        // loop above still demands that the anchor exists.
        if (name != u"contents") {
            EXPECT_TRUE(anchors.links.contains(name)) << "no link to #" << name.toStdString();
        }
    }
}

TEST(HelpWindowTest, MissingPageShowsTheNotFoundView)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    HelpWindow window(folder.path());
    const QString text = window.browser()->toPlainText();
    EXPECT_EQ(window.browser()->documentTitle(), u"Page not found"_qs);
    EXPECT_TRUE(text.contains(u"The file " + folder.path() + u"/ZorvaDBViewer.htm could not be found."))
        << text.toStdString();
}

// The page names every entry of the main window's menus, its grid's
// right-click menu included, as the menus spell them.
TEST(HelpWindowTest, PageNamesEveryMainWindowMenuEntry)
{
    if (test::generatedSampleFolder().isEmpty())
        GTEST_SKIP() << "the sample is built with the program (target 'sample')";
    test::WindowFixture fixture(test::generatedSampleFolder());
    HelpWindow help(ProgramFolder);
    const QString page = help.browser()->toPlainText();

    QList<QAction *> actions = fixture.window->menuBar()->actions();
    // findChildren searches the whole tree below the window, so submenus and pop-up menus owned by
    // it are included. An action met twice is merely checked twice.
    for (const QMenu *menu : fixture.window->findChildren<QMenu *>())
        actions += menu->actions();
    int named = 0;
    for (const QAction *action : actions) {
        // The '&' marks the shortcut letter and is not shown to the user: "&Open" has to appear on
        // the page as "Open".
        const QString text = action->text().remove(u'&').trimmed();
        if (action->isSeparator() || text.isEmpty())
            continue;
        ++named;
        EXPECT_TRUE(page.contains(text)) << "not on the page: " << text.toStdString();
    }
    // The loop would also pass if no menus had been found, so at least 21 entries must really have
    // been compared.
    EXPECT_GT(named, 20);
}

// Outer sizes in twips as asked for and as the window takes them: at first,
// larger, and smaller than the least size.
TEST(HelpWindowTest, KeepsItsLeastSizeAndPlacesTheBrowser)
{
    HelpWindow window(ProgramFolder);
    window.show();
    // The frame around the window is measured below, and its size is only dependable once the
    // window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    struct Case {
        int width;  // 0: as the window opens
        int height;
        int expectedWidth;
        int expectedHeight;
    };
    // Width and height are limited separately: asking for 1000 x 3000 gives 2500 x 3000, where
    // only the width is raised to its least value.
    const Case cases[] = {
        {0, 0, 9405, 8040},
        {12000, 9000, 12000, 9000},
        {1000, 3000, 2500, 3000},
        {4000, 500, 4000, 2400},
        {10, 10, 2500, 2400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // resize() sets the size without the frame, while the cases give outer sizes, so the frame
        // is subtracted from what is asked for.
        const QSize frame = window.frameGeometry().size() - window.size();
        if (c.width > 0)
            window.resize(QSize(px(&window, c.width), px(&window, c.height)) - frame);
        const QSize expected(px(&window, c.expectedWidth), px(&window, c.expectedHeight));
        // The window system may carry out a resize later, so the test waits for the outer size
        // instead of reading it once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry().size() == expected; }))
            << window.frameGeometry().width() << " x " << window.frameGeometry().height();
        // The browser is placed from the window's measure in twips.
        const int w = twips(&window, window.frameGeometry().width());
        const int h = twips(&window, window.frameGeometry().height());
        // The expected place starts from the measured frame, not from the case's numbers, so that
        // rounding to whole pixels enters both sides alike. For a frame of 9405 x 8040 twips the
        // browser is 9205 x 7640, placed at 100, 1.
        EXPECT_EQ(window.browser()->geometry(),
                  QRect(px(&window, 100), px(&window, 1), px(&window, w - 200), px(&window, h - 400)));
    }
}

}  // namespace
}  // namespace tw

// The main window's Help menu and the query builder's "About": each opens
// its window, and both "About" entries show the one About window.
#include "gui/main/windowmanager.h"
#include "gui/query/querybuilderwindow.h"
#include "gui/support/aboutwindow.h"
#include "gui/support/helpwindow.h"
#include "fixtures/sqlitefixture.h"
#include "fixtures/windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

namespace tw {
namespace {

class HelpMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (test::generatedSampleFolder().isEmpty())
            GTEST_SKIP() << "the sample is built with the program (target 'sample')";
        fixture = std::make_unique<test::WindowFixture>(test::generatedSampleFolder());
        for (const QString &file : {u"ZorvaDBViewer.htm"_qs, u"SQL.lng"_qs})
            QFile::copy(QStringLiteral(TW_SOURCE_DIR "/data/") + file, fixture->session.dir.filePath(file));
    }

    // Triggers an entry that shows the About window modally, and answers OK
    // once it is up; the window it saw, null when none came up.
    AboutWindow *aboutFrom(QAction *entry)
    {
        QPointer<AboutWindow> seen;
        int tries = 0;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto *about = qobject_cast<AboutWindow *>(QApplication::activeModalWidget())) {
                seen = about;
                about->cmdOK()->click();
            } else if (++tries > 250) {
                // Never up as the modal window: end the wait rather than hang.
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *about = qobject_cast<AboutWindow *>(w))
                        about->hide();
            }
        });
        poll.start();
        entry->trigger();
        return seen;
    }

    std::unique_ptr<test::WindowFixture> fixture;
};

TEST_F(HelpMenuTest, HelpAndBothAboutEntriesOpenTheirWindows)
{
    MainWindow &main = *fixture->window;
    QAction *help = main.action(u"mnuHelpContents"_qs);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), u"Help"_qs);
    EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
    help->trigger();
    HelpWindow *helpWindow = main.windows().find<HelpWindow>();
    ASSERT_NE(helpWindow, nullptr);
    EXPECT_TRUE(helpWindow->isVisible());
    EXPECT_EQ(helpWindow->browser()->source(), HelpWindow::pageUrl(fixture->session.dir.path()));
    EXPECT_NE(helpWindow->browser()->toPlainText().indexOf(u"Tramwick help"_qs), -1);

    ASSERT_NE(main.action(u"mnuAbout"_qs), nullptr);
    AboutWindow *about = aboutFrom(main.action(u"mnuAbout"_qs));
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(about->isVisible());
    EXPECT_EQ(about->windowTitle(), u"Halvex Zorva Tramwick"_qs);

    main.action(u"mnuQueryBuilder"_qs)->trigger();
    auto *builder = main.windows().find<QueryBuilderWindow>();
    ASSERT_NE(builder, nullptr);
    QAction *builderAbout = builder->findChild<QAction *>(u"mnuAbout"_qs);
    ASSERT_NE(builderAbout, nullptr);
    EXPECT_EQ(aboutFrom(builderAbout), about);

    EXPECT_EQ(main.action(u"mnuCheckForUpdate"_qs)->text(), u"Check for updated version"_qs);
    EXPECT_TRUE(fixture->session.dialogs.shown.isEmpty()) << fixture->session.dialogs.shown.join(u'\n').toStdString();
    builder->close();
    helpWindow->close();
}

}  // namespace
}  // namespace tw

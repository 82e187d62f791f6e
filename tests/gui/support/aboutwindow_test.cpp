// The About window: version, logos, the language menu built from the
// language files beside the program, choosing a language, and showing the
// window again as it was.
#include "gui/support/aboutwindow.h"

#include "fixtures/scripteddialogs.h"
#include "support/languages.h"
#include "support/version.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace tw {
namespace {

using Entries = QList<std::pair<QString, int>>;

// Pairs each entry's text with the language id kept in the action's data. The name check is an
// EXPECT because ASSERT cannot be used in a function that returns a value.
Entries entriesOf(const QMenu *menu)
{
    Entries entries;
    for (const QAction *action : menu->actions()) {
        EXPECT_EQ(action->objectName(), u"mnuLanguageList"_qs);
        entries.append({action->text(), action->data().toInt()});
    }
    return entries;
}

// Works on its own copy, so the caller keeps the menu's order. Pairs compare by text first, which
// puts "French (France)" before "German (Germany)" although 1036 is larger than 1031.
Entries sorted(Entries entries)
{
    std::sort(entries.begin(), entries.end());
    return entries;
}

class AboutWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The window is given this folder for its pictures, so the logos have to lie there before
        // open().
        for (const char *logo : {"tramwick.svg", "halvex.svg"})
            ASSERT_TRUE(QFile::copy(QDir(TW_SOURCE_DIR "/data").filePath(QString::fromLatin1(logo)),
                                    folder.filePath(QString::fromLatin1(logo))));
    }

    void addLanguageFiles(const QStringList &codes)
    {
        for (const QString &code : codes) {
            // The code becomes part of the name: "DEU" gives tramwick_DEU.dll. The content is mere
            // filler, as these tests go by the file names.
            QFile file(folder.filePath(u"tramwick_"_qs + code + u".dll"_qs));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(code.toLatin1() + " resources");
        }
    }

    std::unique_ptr<AboutWindow> open(const char *lang = "en_US.UTF-8")
    {
        // Answers for LANG alone and leaves every other variable empty, so the locale of the
        // machine running the tests has no say in the language.
        const auto environment = [lang](const char *name) {
            return qstrcmp(name, "LANG") == 0 ? QByteArray(lang) : QByteArray();
        };
        languages = std::make_unique<Languages>(folder.path(), u"tramwick"_qs, environment);
        return std::make_unique<AboutWindow>(*languages, dialogs, folder.path());
    }

    // Shows the window modally, runs `whileShown` once it is up, then OK.
    bool showModal(AboutWindow &window, const std::function<void()> &whileShown)
    {
        bool shown = false;
        // With a delay of 0 it fires as soon as showModal() runs its event loop. OK is clicked
        // even if the window never became visible, since showModal() would otherwise not return.
        QTimer::singleShot(0, &window, [&] {
            shown = QTest::qWaitFor([&] { return window.isVisible(); });
            if (shown)
                whileShown();
            QTest::mouseClick(window.cmdOK(), Qt::LeftButton);
        });
        window.showModal();
        return shown;
    }

    QTemporaryDir folder;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<Languages> languages;
};

TEST_F(AboutWindowTest, ShowsTheVersionAndTheLogosInAFixedDialog)
{
    // Fixed numbers pin the format. The label below is then compared with the same function fed
    // with the program's real version.
    EXPECT_EQ(aboutVersionText(2, 1, 37), u"2.1 Build 37"_qs);
    const auto window = open();
    EXPECT_EQ(window->windowTitle(), u"Halvex Zorva Tramwick"_qs);
    EXPECT_EQ(window->lblVersion()->text(), aboutVersionText(version::Major, version::Minor, version::Revision));
    EXPECT_TRUE(QRegularExpression(u"^\\d+\\.\\d+ Build \\d+$"_qs).match(window->lblVersion()->text()).hasMatch());
    const auto *versionTitle = window->findChild<QLabel *>(u"lblVersionTitle"_qs);
    ASSERT_NE(versionTitle, nullptr);
    EXPECT_EQ(versionTitle->text(), u"Version:"_qs);
    EXPECT_TRUE(versionTitle->font().bold());
    EXPECT_EQ(window->lblChangeLanguage()->text(), u"Change Language"_qs);
    EXPECT_TRUE(window->lblChangeLanguage()->font().underline());
    EXPECT_EQ(window->mnuSelectLanguage()->title(), u"Select Language"_qs);
    EXPECT_TRUE(window->cmdOK()->isDefault());
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    // Qt reads SVG only where its image plugin is installed. Without it both pictures must stay
    // empty, and the check at the end demands that this passes without a message.
    const bool svg = QImageReader::supportedImageFormats().contains("svg");
    for (const char *name : {"picProduct", "picMaker"}) {
        const auto *picture = window->findChild<QLabel *>(QString::fromLatin1(name));
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_EQ(picture->pixmap().isNull(), !svg) << name;
    }
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
}

TEST_F(AboutWindowTest, MenuListsTheLanguageFilesWhenThereAreTwoOrMore)
{
    // Also expected for a single file: one language leaves nothing to choose, so the menu shows
    // this placeholder.
    const Entries none{{u"no languages loaded"_qs, 1033}};
    const std::pair<QStringList, Entries> cases[] = {
        {{}, none},
        {{u"DEU"_qs}, none},
        {{u"DEU"_qs, u"FRA"_qs}, {{u"French (France)"_qs, 1036}, {u"German (Germany)"_qs, 1031}}},
    };
    for (const auto &[codes, expected] : cases) {
        // Clears away the files of the case before, and the logos from SetUp() with them. The
        // folder is then made again under the same path, which `folder` still names.
        QDir(folder.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        addLanguageFiles(codes);
        const auto window = open();
        const Entries entries = entriesOf(window->mnuSelectLanguage());
        // Compared sorted, because the order in which a folder lists its files is not fixed.
        EXPECT_EQ(sorted(entries), expected) << codes.join(u' ').toStdString();
        // In the order the folder lists the files.
        if (codes.size() > 1)
            for (qsizetype i = 0; i < entries.size(); ++i)
                EXPECT_EQ(entries[i].second, languageIdFromCode(languages->available().value(i)));
    }
}

TEST_F(AboutWindowTest, ChoosingALanguageLoadsItsFileEachTime)
{
    addLanguageFiles({u"DEU"_qs, u"FRA"_qs});
    // Japanese is chosen from the environment, but only German and French files exist, so the id
    // is set while nothing is loaded.
    const auto window = open("ja_JP.UTF-8");
    EXPECT_EQ(languages->currentId(), 1041);
    EXPECT_FALSE(languages->loaded());

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::mouseClick(window->lblChangeLanguage(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->mnuSelectLanguage()->isVisible(); }));
    // The menu has only to be seen opening. The entry is triggered directly further down, so the
    // popup is put away first.
    window->mnuSelectLanguage()->hide();

    QAction *german = nullptr;
    for (QAction *entry : window->mnuSelectLanguage()->actions())
        if (entry->data().toInt() == 1031)
            german = entry;
    ASSERT_NE(german, nullptr);
    // The file holds "0" in the first round and "1" in the second. German is already current by
    // then, so seeing "1" proves that choosing it again reads the file anew.
    for (int time = 0; time < 2; ++time) {
        QFile file(folder.filePath(u"tramwick_DEU.dll"_qs));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(time));
        // Closing writes out the buffered byte, which must be on disk before the trigger reads the
        // file.
        file.close();
        german->trigger();
        EXPECT_EQ(languages->currentId(), 1031);
        EXPECT_EQ(languages->library(), QByteArray::number(time));
        // The Japanese font the window had is gone again.
        EXPECT_NE(window->cmdOK()->font().family(), u"ＭＳ Ｐゴシック"_qs);
    }
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
}

TEST_F(AboutWindowTest, NoLanguagesLoadedChoosesEnglish)
{
    // Starts as German (1031) with no language files, so that the change to 1033 can only come
    // from the click on the placeholder.
    const auto window = open("de_DE.UTF-8");
    EXPECT_EQ(languages->currentId(), 1031);
    const QList<QAction *> entries = window->mnuSelectLanguage()->actions();
    ASSERT_EQ(entries.size(), 1);
    entries[0]->trigger();
    EXPECT_EQ(languages->currentId(), 1033);
}

TEST_F(AboutWindowTest, KoreanUserGetsTheKoreanFontOnEveryOpenWindow)
{
    addLanguageFiles({u"ENU"_qs});
    // A window with no tie to the About window, made and shown before it. Its font can only change
    // if the Korean one is given to widgets that already exist.
    QWidget other;
    auto *label = new QLabel(u"Alias"_qs, &other);
    other.show();
    const auto window = open("ko_KR.UTF-8");
    EXPECT_EQ(languages->currentId(), 1042);
    EXPECT_FALSE(languages->loaded()) << "Korean has no code: its file would be tramwick_ERROR.dll";
    for (const QWidget *widget : {static_cast<QWidget *>(&other), static_cast<QWidget *>(label),
                                  static_cast<QWidget *>(window->cmdOK()),
                                  static_cast<QWidget *>(window->lblVersion())})
        EXPECT_EQ(widget->font().family(), u"굴림"_qs) << widget->metaObject()->className();
}

TEST_F(AboutWindowTest, OkHidesAndShowingAgainShowsTheSameMenu)
{
    addLanguageFiles({u"DEU"_qs, u"FRA"_qs});
    const auto window = open();
    Entries first;
    ASSERT_TRUE(showModal(*window, [&] { first = entriesOf(window->mnuSelectLanguage()); }));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(first.size(), 2);

    // A third file arrives between the two showings. The menu must still equal the first one with
    // its two entries, as it is not built again when the window is shown again.
    addLanguageFiles({u"ITA"_qs});
    Entries second;
    ASSERT_TRUE(showModal(*window, [&] { second = entriesOf(window->mnuSelectLanguage()); }));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(second, first);
}

}  // namespace
}  // namespace tw

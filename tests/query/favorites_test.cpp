/*
 * Drives Favorites through the fixture's registry store with scripted dialogs, and compares three
 * records after each step: the stored keys, the names last given to the menu, and the dialog lines
 * in order. Answers have to be queued before the call that asks for them. The fixture's store()
 * writes to the registry directly and tells Favorites nothing, which is how the tests stand in for
 * another copy of the program; the menu follows once a Favorites call reads the keys again. The
 * last test builds a second Favorites over a store that cannot be written.
 */
#include "query/favorites.h"

#include "query/favoritesfixture.h"
#include "query/childprocess.h"

namespace tw::test {
namespace {

using registry::HKEY_LOCAL_MACHINE;

// Scripted dialogs record each line with its kind in front, such as "input: " or "question: ", so
// one list shows both the texts and their order.
const QString AskName = u"input: Favorite name"_qs;
// %1 takes the name of the procedure that failed, which lets a test tell which routine gave the
// warning.
const QString Unable =
    u"warning: Error 1001 (Unable to create the registry key) in procedure %1 of Form frmQueryBuilder"_qs;

using FavoritesTest = FavoritesFixture;

TEST_F(FavoritesTest, LoadingCreatesAMissingKeyAndListsTheNamesInTheStoresOrder)
{
    // The fixture's menu starts as "<never told>", so an empty list below means the hook was
    // called with no names, and not that it was never called.
    EXPECT_EQ(favorites.loadFavorites(), QStringList());
    EXPECT_EQ(menu, QStringList());
    EXPECT_TRUE(api.keyExists(HKEY_LOCAL_MACHINE, Favorites::KeyPath));

    // Stored in the opposite order to the one expected back, so the order cannot come from the
    // order of writing.
    store(u"daily counts"_qs, u"SELECT 1"_qs);
    store(u"Alpha"_qs, u"SELECT 2"_qs);
    EXPECT_EQ(favorites.loadFavorites(), QStringList({u"Alpha"_qs, u"daily counts"_qs}));
    EXPECT_EQ(menu, QStringList({u"Alpha"_qs, u"daily counts"_qs}));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(FavoritesTest, AddingChecksTheNameTyped)
{
    const QString eighty(80, u'n');
    // The length limit is tried on both sides: 80 characters are saved, 81 are refused with a
    // message. A cancelled question (no value) and an empty answer both end without a word.
    const struct {
        std::optional<QString> answer;
        QStringList shown;  // after the question for the name
        QStringList saved;
    } cases[] = {
        {eighty, {}, {eighty}},
        {QString(81, u'n'), {u"message: Favorite name must be 80 characers or less"_qs}, {}},
        {u"Reports\\Daily"_qs, {u"message: Favorite names cannot contain \"\\\"."_qs}, {}},
        {std::nullopt, {}, {}},
        {u""_qs, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.value_or(u"<cancelled>"_qs).toStdString());
        // Each round starts without the favourites key, so a name saved by an earlier round cannot
        // turn up in this one.
        api.deleteKeyTree(HKEY_LOCAL_MACHINE, Favorites::KeyPath);
        dialogs.shown.clear();
        dialogs.titles.clear();
        dialogs.inputAnswers = {c.answer};

        favorites.addFavorite(u"SELECT * FROM CallHandler"_qs);
        EXPECT_EQ(dialogs.shown, QStringList{AskName} + c.shown);
        EXPECT_EQ(dialogs.titles.value(0), u"Enter name for favorite"_qs);
        EXPECT_EQ(storedNames(), c.saved);
        if (!c.saved.isEmpty()) {
            EXPECT_EQ(menu, c.saved);
            EXPECT_EQ(stored(eighty), u"SELECT * FROM CallHandler"_qs);
            // Nothing in this test calls the fixture's store(), so this database name was written
            // by addFavorite() itself.
            EXPECT_EQ(stored(eighty, u"DBName"_qs), u"ZorvaDB"_qs);
        }
    }
}

TEST_F(FavoritesTest, AnEmptyQueryIsNotSaved)
{
    // The refusal comes before the question for a name: the message is the only line shown, though
    // no answer was queued.
    favorites.addFavorite(QString());
    EXPECT_EQ(dialogs.shown, QStringList{u"message: No query to save"_qs});
    EXPECT_EQ(storedNames(), QStringList());
}

TEST_F(FavoritesTest, ANameInAnotherCaseOverwritesThatFavoriteAfterAsking)
{
    // The database name differs from the one addFavorite() writes, so the end of the test can tell
    // that an overwrite replaces both values.
    store(u"daily counts"_qs, u"old"_qs, u"Other"_qs);
    favorites.loadFavorites();
    const QString question = u"question: That favorite name is already used - overwrite it?"_qs;

    // Differs from the stored name in case alone, which is enough to bring up the overwrite
    // question. Answering no leaves the old query in place.
    dialogs.inputAnswers = {u"Daily Counts"_qs};
    dialogs.yesNoAnswers = {false};
    favorites.addFavorite(u"new"_qs);
    EXPECT_EQ(dialogs.shown, QStringList({AskName, question}));
    EXPECT_EQ(stored(u"daily counts"_qs), u"old"_qs);

    dialogs.shown.clear();
    dialogs.inputAnswers = {u"Daily Counts"_qs};
    dialogs.yesNoAnswers = {true};
    favorites.addFavorite(u"new"_qs);
    EXPECT_EQ(dialogs.shown, QStringList({AskName, question}));
    // The entry keeps its first spelling: "Daily Counts" was typed, yet "daily counts" is still
    // the one name stored and shown in the menu.
    EXPECT_EQ(storedNames(), QStringList{u"daily counts"_qs});
    EXPECT_EQ(menu, QStringList{u"daily counts"_qs});
    EXPECT_EQ(stored(u"daily counts"_qs), u"new"_qs);
    EXPECT_EQ(stored(u"daily counts"_qs, u"DBName"_qs), u"ZorvaDB"_qs);
}

TEST_F(FavoritesTest, ChoosingAFavoriteGivesItsQueryOrSaysItHasGone)
{
    // Twelve characters repeated 1000 times make a query of 12,000 characters with line breaks,
    // which has to come back uncut.
    const QString longQuery = u"SELECT 'x'\r\n"_qs.repeated(1000);
    store(u"Mine"_qs, longQuery);
    store(u"Theirs"_qs, u"SELECT 2"_qs);
    favorites.loadFavorites();
    EXPECT_EQ(favorites.favorite(u"mine"_qs), longQuery);

    // Another copy of the program deletes it while our menu still offers it.
    api.deleteKeyTree(HKEY_LOCAL_MACHINE, Favorites::KeyPath + u"\\Theirs");
    EXPECT_EQ(favorites.favorite(u"Theirs"_qs), QString());
    // One line in all, so the successful lookup before it showed nothing.
    EXPECT_EQ(dialogs.shown, QStringList{u"message: Favorite entry not found in registry"_qs});
}

TEST_F(FavoritesTest, ExistingFavoriteIgnoresCaseAndRemovesWhatIsStored)
{
    // The question alone is enough to create the missing key, even when the answer is no.
    EXPECT_FALSE(favorites.existingFavorite(u"x"_qs, false));
    EXPECT_TRUE(api.keyExists(HKEY_LOCAL_MACHINE, Favorites::KeyPath)) << "created on the way";
    store(u"Daily"_qs, u"SELECT 1"_qs);
    store(u"Weekly"_qs, u"SELECT 2"_qs);
    EXPECT_FALSE(favorites.existingFavorite(QString(), false));
    // A leading part of a name is no match; the whole name has to agree, apart from case.
    EXPECT_FALSE(favorites.existingFavorite(u"Dail"_qs, false));
    EXPECT_TRUE(favorites.existingFavorite(u"DAILY"_qs, false));
    EXPECT_EQ(storedNames(), QStringList({u"Daily"_qs, u"Weekly"_qs}));

    // With true as the second argument the match is removed from the store, and the menu is told
    // the remaining names without a separate load.
    EXPECT_TRUE(favorites.existingFavorite(u"dAILY"_qs, true));
    EXPECT_EQ(storedNames(), QStringList{u"Weekly"_qs});
    EXPECT_EQ(menu, QStringList{u"Weekly"_qs});
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(FavoritesTest, ManagingNeedsFavoritesAndRebuildsTheMenuAfterwards)
{
    favorites.loadFavorites();
    bool ran = false;
    // With no names loaded the callback must not run; the user gets a message in its place.
    favorites.manageFavorites([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_EQ(dialogs.shown, QStringList{u"message: No favorites to manage"_qs});

    store(u"One"_qs, u"SELECT 1"_qs);
    favorites.loadFavorites();
    // The callback deletes the key behind the back of Favorites, so the empty menu afterwards
    // shows that the names were read again once it returned.
    favorites.manageFavorites([&] {
        ran = true;
        api.deleteKeyTree(HKEY_LOCAL_MACHINE, Favorites::KeyPath + u"\\One");
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(menu, QStringList());
    EXPECT_EQ(dialogs.shown.size(), 1);
}

TEST_F(FavoritesTest, AStoreThatCannotBeWrittenReportsTheKeyItCouldNotCreate)
{
    store(u"Kept"_qs, u"SELECT 1"_qs);
    api.createKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Other"_qs);
    // The callback builds its own API, dialogs and Favorites over the same store. Whatever it
    // tried, the fixture's own API then reads the store to confirm that nothing changed.
    runWithReadOnlyStore(t.store.path(), [&] {
        registry::RegistryAPI reader(t.store);
        ScriptedDialogs shown;
        Favorites readOnly(reader, shown);
        shown.inputAnswers = {u"New"_qs};
        readOnly.addFavorite(u"SELECT 2"_qs);
        EXPECT_EQ(shown.shown, QStringList({AskName, Unable.arg(u"AddFavorite")}));
        EXPECT_EQ(readOnly.menuNames(), QStringList{u"Kept"_qs});

        // A kept favourite cannot be removed either, and stays.
        EXPECT_TRUE(readOnly.existingFavorite(u"kept"_qs, true));
        EXPECT_EQ(readOnly.favorite(u"Kept"_qs), u"SELECT 1"_qs);
    });
    EXPECT_EQ(storedNames(), QStringList{u"Kept"_qs});
    EXPECT_EQ(stored(u"Kept"_qs), u"SELECT 1"_qs);

    // Without the favourites key each routine that would create it says so
    // and goes on.
    api.deleteKeyTree(HKEY_LOCAL_MACHINE, Favorites::KeyPath);
    runWithReadOnlyStore(t.store.path(), [&] {
        registry::RegistryAPI reader(t.store);
        ScriptedDialogs shown;
        Favorites readOnly(reader, shown);
        EXPECT_EQ(readOnly.loadFavorites(), QStringList());
        EXPECT_EQ(readOnly.existingFavorite(u"Kept"_qs, false), false);
        EXPECT_EQ(shown.shown, QStringList({Unable.arg(u"LoadFavorites"), Unable.arg(u"bExistingFavorite")}));
    });
}

}  // namespace
}  // namespace tw::test

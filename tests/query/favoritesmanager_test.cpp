/*
 * Drives FavoritesManager, which works through a Favorites object on the same store and keeps a
 * list of names, a selected name and that favourite's query. Each handler returns a ManagerAction
 * telling the window what to do next, and the tests check it together with the store, the dialogs
 * and the builder's menu. load() comes before the other handlers, since it fills the list and
 * selects the first name. The list can go stale when a key is deleted elsewhere, and several cases
 * bring that about on purpose to see the manager close.
 */
#include "query/favoritesmanager.h"

#include "query/favoritesfixture.h"
#include "query/childprocess.h"

namespace tw::test {
namespace {

using registry::HKEY_LOCAL_MACHINE;

const QString Gone = u"message: Could not find selected query in registry.  Exiting favorite manager."_qs;
const QString AskNewName = u"input: Enter new name for favorite"_qs;

// Adds a manager over the same favourites and dialogs as the base fixture, so a change made
// through the manager shows in the base's menu and stored names.
class FavoritesManagerTest : public FavoritesFixture {
protected:
    FavoritesManagerTest()
    {
        // Hiding the window is written into the same list as the dialogs, so a test can check
        // whether it came before or after a message.
        manager.setHideHook([this] { dialogs.shown << u"<hidden>"_qs; });
    }

    // Deletes the key through the API alone. Neither the favourites nor the manager is told, so
    // both go on holding the name.
    void removeElsewhere(const QString &name)
    {
        api.deleteKeyTree(HKEY_LOCAL_MACHINE, Favorites::KeyPath + u'\\' + name);
    }

    // Refers to favorites and dialogs, which belong to the base class and so exist before this
    // member is built and outlive it.
    FavoritesManager manager{favorites, dialogs};
};

TEST_F(FavoritesManagerTest, OpeningSelectsTheFirstNameAndShowsItsQuery)
{
    store(u"weekly"_qs, u"SELECT 2"_qs);
    store(u"Daily"_qs, u"SELECT 1"_qs);
    // "Daily" comes first although it was stored second, and its query is ready without a call to
    // select().
    EXPECT_EQ(manager.load(), ManagerAction::RefreshList);
    EXPECT_EQ(manager.names(), QStringList({u"Daily"_qs, u"weekly"_qs}));
    EXPECT_EQ(manager.selectedName(), u"Daily"_qs);
    EXPECT_EQ(manager.query(), u"SELECT 1"_qs);

    EXPECT_EQ(manager.select(u"weekly"_qs), ManagerAction::ShowQuery);
    EXPECT_EQ(manager.query(), u"SELECT 2"_qs);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(FavoritesManagerTest, DeletingTheLastFavoriteLeavesNothingToManage)
{
    store(u"Only"_qs, u"SELECT 1"_qs);
    favorites.loadFavorites();
    manager.load();
    const QString question = u"question: Are you sure you want to delete the favorite: Only?"_qs;

    // A refusal returns None, as there is nothing to redraw, and the store stays as it was.
    dialogs.yesNoAnswers = {false};
    EXPECT_EQ(manager.deleteSelected(), ManagerAction::None);
    EXPECT_EQ(storedNames(), QStringList{u"Only"_qs});

    dialogs.yesNoAnswers = {true};
    EXPECT_EQ(manager.deleteSelected(), ManagerAction::RefreshList);
    EXPECT_EQ(dialogs.shown, QStringList({question, question}));
    EXPECT_EQ(manager.names(), QStringList());
    // With the last name gone the selection and the query are cleared too, so a further delete
    // finds nothing selected and returns None.
    EXPECT_EQ(manager.selectedName(), QString());
    EXPECT_EQ(manager.query(), QString());
    EXPECT_EQ(storedNames(), QStringList());
    EXPECT_EQ(menu, QStringList()) << "the builder's menu follows at once";
    EXPECT_EQ(manager.deleteSelected(), ManagerAction::None);
}

TEST_F(FavoritesManagerTest, RenamingChecksTheNewName)
{
    store(u"abc"_qs, u"SELECT 1"_qs);
    store(u"Other"_qs, u"SELECT 2"_qs);
    // load() selects "abc", so that is the name being renamed. Its own name in capitals is refused
    // like that of another favourite: a rename cannot change the case alone. A cancelled or an
    // empty answer ends without a message.
    const struct {
        std::optional<QString> answer;
        QStringList shown;  // after the question for the name
    } cases[] = {
        {u"ABC"_qs, {u"message: That name is already assigned to another favorite"_qs}},
        {u"other"_qs, {u"message: That name is already assigned to another favorite"_qs}},
        {QString(81, u'n'), {u"message: Favorite names must be 80 characters or less."_qs}},
        {u"a\\b"_qs, {u"message: Favorite names cannot contain \"\\\"."_qs}},
        {std::nullopt, {}},
        {QString(), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.value_or(u"<cancelled>"_qs).toStdString());
        // Loading again puts the selection back on "abc" for each round.
        manager.load();
        dialogs.shown.clear();
        dialogs.titles.clear();
        dialogs.inputAnswers = {c.answer};
        EXPECT_EQ(manager.renameSelected(), ManagerAction::None);
        EXPECT_EQ(dialogs.shown, QStringList{AskNewName} + c.shown);
        EXPECT_EQ(dialogs.titles.value(0), u"New name for favorite"_qs);
        EXPECT_EQ(storedNames(), QStringList({u"abc"_qs, u"Other"_qs}));
    }
}

TEST_F(FavoritesManagerTest, RenamingCarriesTheValuesOverWhole)
{
    // Nineteen characters repeated 600 times give 11,400, with a letter outside ASCII in each
    // line, so a cut or a wrong conversion on the way to the new key would show.
    const QString longQuery = u"SELECT 'Mühlheim'\r\n"_qs.repeated(600);
    // Not the fixture's usual database name. A rename that wrote a current name in place of
    // copying the old value would fail the last check.
    store(u"abc"_qs, longQuery, u"PellmarDB"_qs);
    store(u"b"_qs, u"SELECT 2"_qs);
    manager.load();
    // Exactly the longest name allowed, and one that sorts behind "b", so the renamed favourite
    // moves from first place to last.
    const QString eighty(80, u'z');
    const QString question = u"question: Are you sure you want to rename the favorite: abcto: "_qs + eighty + u'?';

    // A rename asks twice: for the new name, then for a confirmation. Both answers are queued, and
    // a no to the second leaves the old key alone.
    dialogs.inputAnswers = {eighty};
    dialogs.yesNoAnswers = {false};
    EXPECT_EQ(manager.renameSelected(), ManagerAction::None);
    EXPECT_EQ(storedNames(), QStringList({u"abc"_qs, u"b"_qs}));

    dialogs.inputAnswers = {eighty};
    dialogs.yesNoAnswers = {true};
    EXPECT_EQ(manager.renameSelected(), ManagerAction::RefreshList);
    EXPECT_EQ(dialogs.shown, QStringList({AskNewName, question, AskNewName, question}));
    EXPECT_EQ(manager.names(), QStringList({u"b"_qs, eighty}));
    EXPECT_EQ(menu, QStringList({u"b"_qs, eighty}));
    EXPECT_EQ(stored(eighty), longQuery);
    EXPECT_EQ(stored(eighty, u"DBName"_qs), u"PellmarDB"_qs);
}

// Another copy of the program deleted the selected favourite.
TEST_F(FavoritesManagerTest, AVanishedFavoriteClosesTheManager)
{
    store(u"Gone"_qs, u"SELECT 1"_qs);
    store(u"Kept"_qs, u"SELECT 2"_qs);
    // Each row runs one handler on a selection whose key has gone. Selecting and deleting hide the
    // window before the message.
    const struct {
        const char *handler;
        std::function<ManagerAction(FavoritesManager &)> run;
        QStringList shown;
    } cases[] = {
        {"click", [](FavoritesManager &m) { return m.select(u"Gone"_qs); }, {u"<hidden>"_qs, Gone}},
        {"delete", [](FavoritesManager &m) { return m.deleteSelected(); }, {u"<hidden>"_qs, Gone}},
        // Renaming tells it with the window still shown.
        {"rename", [](FavoritesManager &m) { return m.renameSelected(); }, {Gone}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.handler);
        // Stored again because the round before removed it. The order matters: load() must see
        // "Gone", which sorts before "Kept" and so becomes the selection, and only then may it be
        // deleted.
        store(u"Gone"_qs, u"SELECT 1"_qs);
        manager.load();
        removeElsewhere(u"Gone"_qs);
        dialogs.shown.clear();
        EXPECT_EQ(c.run(manager), ManagerAction::Close);
        EXPECT_EQ(dialogs.shown, c.shown);
        EXPECT_EQ(storedNames(), QStringList{u"Kept"_qs});
    }

    // Gone between the rename's question and the change itself.
    store(u"Gone"_qs, u"SELECT 1"_qs);
    manager.load();
    dialogs.inputAnswers = {u"New"_qs};
    dialogs.yesNoAnswers = {true};
    // Runs as a line is shown, so the key disappears while the confirmation is up and the yes then
    // applies to a favourite that no longer exists. Waiting for "question: " lets the request for
    // the new name pass with the key still there; otherwise this would repeat the earlier rename
    // case.
    dialogs.onShow = [this](const QString &line) {
        if (line.startsWith(u"question: "))
            removeElsewhere(u"Gone"_qs);
    };
    EXPECT_EQ(manager.renameSelected(), ManagerAction::Close);
    // Only the last line is compared, since the request for the name and the confirmation come
    // before it.
    EXPECT_EQ(dialogs.shown.last(), Gone);
    EXPECT_EQ(storedNames(), QStringList{u"Kept"_qs});
}

TEST_F(FavoritesManagerTest, AStoreThatCannotBeWrittenKeepsEveryFavorite)
{
    store(u"abc"_qs, u"SELECT 1"_qs);
    runWithReadOnlyStore(t.store.path(), [&] {
        registry::RegistryAPI reader(t.store);
        ScriptedDialogs shown;
        Favorites builder(reader, shown);
        FavoritesManager readOnly(builder, shown);
        // Reading still works, so "abc" is selected as usual and the failures come from the writes
        // alone.
        readOnly.load();
        shown.inputAnswers = {u"xyz"_qs};
        // One yes for the rename and one for the delete.
        shown.yesNoAnswers = {true, true};
        // The two failures return different actions: a failed rename still asks for the list to be
        // refreshed, a failed delete asks for nothing. Each shows its own warning after its
        // question.
        EXPECT_EQ(readOnly.renameSelected(), ManagerAction::RefreshList);
        EXPECT_EQ(readOnly.deleteSelected(), ManagerAction::None);
        EXPECT_EQ(shown.shown,
                  QStringList({AskNewName, u"question: Are you sure you want to rename the favorite: abcto: xyz?"_qs,
                               u"warning: Error 1001 (Unable to create the registry key) in procedure "
                               "cmdRename_Click of Form frmManageFavorites"_qs,
                               u"question: Are you sure you want to delete the favorite: abc?"_qs,
                               u"warning: Error encountered removing favorite"_qs}));
        EXPECT_EQ(readOnly.names(), QStringList{u"abc"_qs});
        EXPECT_EQ(readOnly.query(), u"SELECT 1"_qs);
    });
    // Read through the fixture's own API, to confirm the store itself and not just what the
    // manager still holds.
    EXPECT_EQ(storedNames(), QStringList{u"abc"_qs});
    EXPECT_EQ(stored(u"abc"_qs), u"SELECT 1"_qs);
}

}  // namespace
}  // namespace tw::test

/*
 * Tests a history of queries kept as registry values, one value per query, named by the second of
 * the save. Each test gets a store of its own and a clock it moves by hand, so the value names are
 * known in advance. Tests save first, then build the menu entries and pass an entry's value name
 * back to read the full text. Order matters throughout, because the menu shows the newest first
 * while the store lists the oldest first. The later tests cover a store that refuses writes and
 * two child processes that share one store file.
 */
#include "query/queryhistory.h"

#include "platform/registry/regtestsupport.h"
#include "query/childprocess.h"
#include "registry/registryapi.h"

#include <QThread>

namespace tw::test {
namespace {

using registry::HKEY_LOCAL_MACHINE;
using registry::RegistryAPI;
using registry::test::TempStore;

const QString Placeholder = u"No previous queries stored"_qs;
// 31 January 2024, 23:59:59 local time.
const QDateTime Start(QDate(2024, 1, 31), QTime(23, 59, 59));

// The members depend on each other in the order they are declared: the API works on the store, and
// the history on the API and the clock. The clock lambda reads `now` at each call, so a test names
// the next save by changing `now` beforehand.
class QueryHistoryTest : public ::testing::Test {
protected:
    // Goes past the history to the registry key itself and keeps the order of enumValues, oldest
    // first. A key that does not exist gives an empty list.
    QStringList storedNames() const
    {
        QStringList names;
        const auto values = api.enumValues(HKEY_LOCAL_MACHINE, QueryHistory::KeyPath);
        for (const registry::RegValue &v : values.value_or(QList<registry::RegValue>()))
            names << v.name;
        return names;
    }

    TempStore t;
    RegistryAPI api{t.store};
    QDateTime now = Start;
    QueryHistory history{api, [this] { return now; }};
};

TEST_F(QueryHistoryTest, EmptyHistoryShowsOnlyThePlaceholderWhichDoesNothing)
{
    // The key does not exist yet here; further down it exists without values. Both must look the
    // same in the menu.
    EXPECT_EQ(history.menuEntries(), QList<HistoryMenuEntry>({{Placeholder, QString()}}));
    // The placeholder carries a null name, which gives nullopt. A real name whose value is gone
    // gives an empty text instead.
    EXPECT_EQ(history.entryText(QString()), std::nullopt);
    api.createKey(HKEY_LOCAL_MACHINE, QueryHistory::KeyPath);
    EXPECT_EQ(history.menuEntries(), QList<HistoryMenuEntry>({{Placeholder, QString()}}));
}

TEST_F(QueryHistoryTest, ElevenSavesKeepTheLastTenNewestFirst)
{
    // Save number i happens i - 1 seconds after Start. The first is named 20240131235959, the
    // second falls on midnight of 1 February, and the eleventh is named 20240201000009, so the
    // names cross a day and a month.
    for (int i = 1; i <= 11; ++i) {
        history.save(u"SELECT "_qs + QString::number(i));
        now = now.addSecs(1);
    }
    // Named by the local time, 24-hour clock, 14 digits.
    EXPECT_EQ(storedNames().first(), u"20240201000000"_qs);
    EXPECT_EQ(storedNames().size(), 10);
    const auto entries = history.menuEntries();
    ASSERT_EQ(entries.size(), 10);
    EXPECT_EQ(entries.first(), (HistoryMenuEntry{u"SELECT 11"_qs, u"20240201000009"_qs}));
    EXPECT_EQ(entries.last(), (HistoryMenuEntry{u"SELECT 2"_qs, u"20240201000000"_qs}));
    EXPECT_EQ(history.entryText(entries.last().valueName), u"SELECT 2"_qs);
    EXPECT_EQ(history.entryText(u"20240131235959"_qs), QString()) << "the first one is gone";
}

TEST_F(QueryHistoryTest, ASaveInTheSameSecondReplacesTheEntryInItsPlace)
{
    history.save(u"first"_qs);
    now = now.addSecs(1);
    history.save(u"second"_qs);
    // The third save gets the name of the first and overwrites it. Although it is the latest save,
    // it is listed last, where "first" stood.
    now = Start;  // the clock set back: the first entry's second again
    history.save(u"third"_qs);
    EXPECT_EQ(history.menuEntries(), QList<HistoryMenuEntry>({{u"second"_qs, u"20240201000000"_qs},
                                                              {u"third"_qs, u"20240131235959"_qs}}));
}

TEST_F(QueryHistoryTest, CaptionsAreOneLineOfAtMostNinetyCharacters)
{
    // One character outside the basic plane, which takes two UTF-16 units. After 89 letters a cut
    // at 90 would split the pair, so the caption ends at 89.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Each line break, whether CR LF, CR or LF, turns into one blank. Blanks are not merged: two
    // breaks in a row give two.
    const struct {
        QString query;
        QString caption;
    } cases[] = {
        {u"SELECT *\r\nFROM CallHandler\r\nWHERE 1 = 1"_qs, u"SELECT * FROM CallHandler WHERE 1 = 1"_qs},
        {u"SELECT *\nFROM t\rWHERE x"_qs, u"SELECT * FROM t WHERE x"_qs},
        {u"a\r\n\r\nb"_qs, u"a  b"_qs},
        {QString(90, u'x'), QString(90, u'x')},
        {QString(200, u'y'), QString(90, u'y')},
        {QString(89, u'z') + emoji + u"tail", QString(89, u'z')},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QueryHistory::caption(c.query), c.caption) << c.query.toStdString();
}

TEST_F(QueryHistoryTest, LongQueriesComeBackWhole)
{
    QString tenKb;
    for (int i = 0; tenKb.size() < 10 * 1024; ++i)
        tenKb += u"SELECT Alias, 'Mühlheim' FROM CallHandler WHERE n = "_qs + QString::number(i) + u"\r\n";
    const QString twoHundred = QString(200, u'q');
    history.save(tenKb);
    now = now.addSecs(1);
    history.save(twoHundred);

    const auto entries = history.menuEntries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].caption, QString(90, u'q'));
    EXPECT_EQ(history.entryText(entries[0].valueName), twoHundred);
    EXPECT_EQ(history.entryText(entries[1].valueName), tenKb);
}

TEST_F(QueryHistoryTest, AnEntryRemovedSinceTheMenuWasBuiltReadsEmpty)
{
    history.save(u"SELECT 1"_qs);
    // The list is taken before the value is deleted, like a menu still open while another program
    // changes the store.
    const auto entries = history.menuEntries();
    api.deleteValue(HKEY_LOCAL_MACHINE, QueryHistory::KeyPath, entries[0].valueName);
    EXPECT_EQ(history.entryText(entries[0].valueName), QString());
}

TEST_F(QueryHistoryTest, AStoreThatCannotBeWrittenKeepsItsEntries)
{
    // Ten entries fill the history, so one more save would have to add a value and drop the
    // oldest. Neither may happen when the store refuses the write.
    for (int i = 0; i < 10; ++i) {
        history.save(u"kept "_qs + QString::number(i));
        now = now.addSecs(1);
    }
    const auto before = history.menuEntries();
    runWithReadOnlyStore(t.store.path(), [&] {
        RegistryAPI reader(t.store);
        QueryHistory readOnly(reader, [&] { return now; });
        readOnly.save(u"lost"_qs);
        EXPECT_FALSE(reader.lastStoreError().isEmpty());
        EXPECT_EQ(readOnly.menuEntries(), before);
    });
    EXPECT_EQ(history.menuEntries(), before);
}

// Two copies save at once, each with a clock of its own second so no name is
// shared: the store never holds more than ten, and what survives of each copy
// is its latest saves, none missing between them.
TEST_F(QueryHistoryTest, TwoProcessesSavingAtOnceLoseNothingButTheTrimmed)
{
    constexpr int Saves = 200;
    api.createKey(HKEY_LOCAL_MACHINE, QueryHistory::KeyPath);
    std::vector<pid_t> running;
    for (int p = 0; p < 2; ++p) {
        running.push_back(startChild([&] {
            registry::RegistryStore store(t.store.path());
            RegistryAPI registry(store);
            int n = 0;
            // The clock follows n, so each save moves it two seconds. Copy 0 gets the even offsets
            // from Start and copy 1 the odd ones.
            QueryHistory copy(registry, [&] { return Start.addSecs(2 * n + p); });
            for (; n < Saves; ++n) {
                copy.save(u"p"_qs + QString::number(p) + u'-' + QString::number(n));
                // Leaving with 1 at the first store error lets the parent report the failed child.
                if (!registry.lastStoreError().isEmpty())
                    return 1;
            }
            return 0;
        }));
        ASSERT_GT(running.back(), 0);
    }
    // Watch while they write: never more than ten at any moment.
    qsizetype most = 0;
    while (!running.empty()) {
        most = std::max(most, storedNames().size());
        // A child without a status yet counts as 0 in the check and stays in the list; one that
        // has ended is checked and removed.
        std::erase_if(running, [](pid_t child) {
            const auto status = childStatus(child, false);
            EXPECT_EQ(status.value_or(0), 0);
            return status.has_value();
        });
        QThread::msleep(2);
    }
    EXPECT_LE(most, 10);

    const auto entries = history.menuEntries();
    ASSERT_EQ(entries.size(), 10);
    QList<int> latest[2];
    for (const HistoryMenuEntry &e : entries) {
        const QString text = history.entryText(e.valueName).value_or(QString());
        ASSERT_EQ(e.caption, text) << "readable under its name";
        // In "p1-37" the digit after "p" is the copy and the text from position 3 is n. That save
        // belongs to second 2 * 37 + 1 = 75 after Start, so its name must be 20240201000114.
        const int p = text.mid(1, 1).toInt();
        EXPECT_EQ(e.valueName, QLocale::c().toString(Start.addSecs(2 * text.mid(3).toInt() + p), u"yyyyMMddHHmmss"));
        latest[p].append(text.mid(3).toInt());
    }
    // With 200 saves each list must run 199, 198 and so on. A copy that finished long before the
    // other may have nothing left, and its empty list passes.
    for (const QList<int> &saves : latest) {
        for (qsizetype i = 0; i < saves.size(); ++i)
            EXPECT_EQ(saves[i], Saves - 1 - i) << "each copy's latest saves, newest first, none missing";
    }
}

}  // namespace
}  // namespace tw::test

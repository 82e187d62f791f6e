/*
 * Checks that settings written to a folder are found again by a second store, and that numbers and
 * booleans turn into the stored text and back. Values are addressed by application, section and
 * key together, and the default is returned when that combination was never written.
 */
#include "platform/error.h"
#include "session/settingsstore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;
namespace fmt = tw::settingsformat;

TEST(SettingsStore, KeepsTextPerApplicationAndSectionAcrossInstances)
{
    QTemporaryDir dir;
    {
        // The inner scope destroys this store before the next one opens, so the values read below
        // come from the folder and not from memory.
        QtSettingsStore store(dir.path());
        store.write(fmt::Application, fmt::Settings, u"MainLeft"_qs, u"1500"_qs);
        store.write(fmt::Application, fmt::Config, u"UseTables"_qs, u"False"_qs);
        store.write(u"Other"_qs, fmt::Config, u"UseTables"_qs, u"True"_qs);
    }
    QtSettingsStore again(dir.path());
    EXPECT_EQ(again.read(fmt::Application, fmt::Settings, u"MainLeft"_qs, u"1000"_qs), u"1500"_qs);
    EXPECT_EQ(again.read(fmt::Application, fmt::Config, u"UseTables"_qs, u"True"_qs), u"False"_qs);
    // MainLeft was written under Settings, so the same key under Config must yield the default.
    EXPECT_EQ(again.read(fmt::Application, fmt::Config, u"MainLeft"_qs, u"dflt"_qs), u"dflt"_qs);
    EXPECT_EQ(again.read(u"Other"_qs, fmt::Config, u"UseTables"_qs, {}), u"True"_qs);
}

TEST(SettingsStore, WritesNumbersAndBooleansAsTheStoredTextFormat)
{
    const struct {
        float value;
        const char16_t *text;
    } numbers[] = {{1000, u"1000"}, {1234.5f, u"1234.5"}, {-60, u"-60"}, {0, u"0"}, {11285, u"11285"}};
    for (const auto &n : numbers) {
        EXPECT_EQ(fmt::number(n.value), QString::fromUtf16(n.text));
        // Exact comparison is sound because each of these values, 1234.5 included, has an exact
        // float form.
        EXPECT_EQ(fmt::toNumber(QString::fromUtf16(n.text)), n.value);
    }
    // A trailing letter, an empty text, a word and a thousands separator must each throw instead
    // of yielding a partial number such as 12.
    for (const char16_t *bad : {u"12x", u"", u"True", u"1,000"}) {
        try {
            fmt::toNumber(QString::fromUtf16(bad));
            ADD_FAILURE() << "read as a number: " << QString::fromUtf16(bad).toStdString();
        } catch (const Error &e) {
            EXPECT_EQ(e.number(), 13);
        }
    }
    EXPECT_EQ(fmt::boolean(true), u"True"_qs);
    EXPECT_EQ(fmt::boolean(false), u"False"_qs);
    EXPECT_TRUE(fmt::isTrue(u"True"_qs));
    EXPECT_FALSE(fmt::isTrue(u"true"_qs));
    EXPECT_FALSE(fmt::isTrue(u"TRUE"_qs));
}

/*
 * Runs saveEditorSettings() and loadEditorSettings() against a registry held in a temporary store
 * and checks what lands there and what comes back. Most tests save the set from
 * test::changedEditorSettings(), or hand it to the load as the fallback, so that a field left at
 * the wrong source shows up in the comparison. The rule under test is that a load takes each
 * stored value by itself: a bad one costs its own field and no other. The last test leaves the
 * fixture aside, because it has to spoil the store before the API is made over it.
 */
#include "query/editorsettings.h"

#include "platform/registry/regtestsupport.h"
#include "query/changedsettings.h"
#include "registry/registryapi.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using registry::HKEY_LOCAL_MACHINE;
using registry::RegData;
using registry::REG_BINARY;
using registry::REG_DWORD;
using registry::REG_SZ;

// The test framework builds a new fixture for each test, so no test sees keys left by another. The
// API is made from t.store, so the store has to be declared first.
class EditorSettingsTest : public ::testing::Test {
protected:
    registry::test::TempStore t;
    registry::RegistryAPI api{t.store};
};

TEST_F(EditorSettingsTest, SavingCreatesTheKeyAndStoresTypedValuesThatLoadBack)
{
    // Even the upper key is absent at the start, so the save has to make the whole path down to
    // QueryEditor.
    ASSERT_FALSE(api.keyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\halvex"_qs));
    saveEditorSettings(api, test::changedEditorSettings());
    ASSERT_TRUE(api.keyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\halvex\\QEXRI\\QueryEditor"_qs));

    const auto values = api.enumValues(HKEY_LOCAL_MACHINE, editorsettings::Key);
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), 10);
    // The font family is the one string; the other nine of the ten values must be held as 32-bit
    // integers, flags included.
    for (const registry::RegValue &v : *values) {
        if (v.name == u"FontFamily")
            EXPECT_EQ(v.data, RegData(u"DejaVu Sans Mono"_qs));
        else
            EXPECT_TRUE(std::holds_alternative<qint32>(v.data)) << v.name.toStdString();
    }
    // The default passed is 0, so neither check can pass on a missing value: -3 must come back
    // with its sign, and a true flag must have been stored as 1.
    EXPECT_EQ(api.readValue(HKEY_LOCAL_MACHINE, editorsettings::Key, u"Zoom"_qs, REG_DWORD, 0), RegData(-3));
    EXPECT_EQ(api.readValue(HKEY_LOCAL_MACHINE, editorsettings::Key, u"UseTabs"_qs, REG_DWORD, 0), RegData(1));

    EXPECT_EQ(loadEditorSettings(api), test::changedEditorSettings());
    // Saving again over stored values replaces them.
    saveEditorSettings(api, EditorSettings());
    // The changed set is now the fallback, so a field that the second save failed to store would
    // come back changed and break the comparison.
    EXPECT_EQ(loadEditorSettings(api, test::changedEditorSettings()), EditorSettings());
}

TEST_F(EditorSettingsTest, WithoutTheKeyTheDefaultsStay)
{
    // Just the parent is made, so the load meets a path that ends one key short.
    api.createKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\halvex\\QEXRI"_qs);
    EXPECT_EQ(loadEditorSettings(api, test::changedEditorSettings()), test::changedEditorSettings());
    EXPECT_EQ(loadEditorSettings(api), EditorSettings());
    EXPECT_FALSE(api.keyExists(HKEY_LOCAL_MACHINE, editorsettings::Key));  // loading creates nothing
}

TEST_F(EditorSettingsTest, AMalformedValueFallsBackToItsDefaultAlone)
{
    // Each row names a value, what to store under it and the field expected to fall back. A row
    // with neither member pointer means the font family. For example, Zoom stored as -11 must load
    // with zoom at its default and the other fields as saved.
    const struct {
        const char *name;
        quint32 type;
        RegData data;
        int EditorSettings::*number = nullptr;
        bool EditorSettings::*flag = nullptr;
    } cases[] = {
        {"FontSize", REG_SZ, u"12"_qs, &EditorSettings::fontSize},
        {"FontSize", REG_DWORD, 3, &EditorSettings::fontSize},
        {"FontSize", REG_DWORD, 73, &EditorSettings::fontSize},
        {"TabWidth", REG_DWORD, 0, &EditorSettings::tabWidth},
        {"TabWidth", REG_DWORD, 17, &EditorSettings::tabWidth},
        {"Zoom", REG_DWORD, -11, &EditorSettings::zoom},
        {"Zoom", REG_DWORD, 21, &EditorSettings::zoom},
        {"Zoom", REG_BINARY, QByteArray("\x01\x00\x00\x00", 4), &EditorSettings::zoom},
        {"UseTabs", REG_DWORD, 2, nullptr, &EditorSettings::useTabs},
        {"UseTabs", REG_DWORD, -1, nullptr, &EditorSettings::useTabs},
        {"LineNumbers", REG_SZ, u"0"_qs, nullptr, &EditorSettings::lineNumbers},
        {"CaretLine", REG_SZ, u"True"_qs, nullptr, &EditorSettings::caretLine},
        {"FontFamily", REG_DWORD, 7},
        {"FontFamily", REG_SZ, u"  "_qs},
    };
    for (const auto &c : cases) {
        // Saving the full set again in each round repairs the value spoiled by the round before,
        // so one field at most is bad at a time.
        saveEditorSettings(api, test::changedEditorSettings());
        api.deleteValue(HKEY_LOCAL_MACHINE, editorsettings::Key, QString::fromLatin1(c.name));
        api.writeValue(HKEY_LOCAL_MACHINE, editorsettings::Key, QString::fromLatin1(c.name), int(c.type), c.data);

        EditorSettings expected = test::changedEditorSettings();
        const EditorSettings defaults;
        if (c.number)
            expected.*c.number = defaults.*c.number;
        else if (c.flag)
            expected.*c.flag = defaults.*c.flag;
        else
            expected.fontFamily = defaults.fontFamily;
        EXPECT_EQ(loadEditorSettings(api), expected) << c.name << " type " << c.type;
    }
}

TEST_F(EditorSettingsTest, BoundaryValuesAndAnyCaseOfTheNamesAreAccepted)
{
    api.createKey(HKEY_LOCAL_MACHINE, editorsettings::Key);
    // The names are written in other cases than "FontSize" and "TabWidth", and must still be
    // found.
    api.writeValue(HKEY_LOCAL_MACHINE, editorsettings::Key, u"fontsize"_qs, REG_DWORD, editorsettings::MaxFontSize);
    api.writeValue(HKEY_LOCAL_MACHINE, editorsettings::Key, u"TABWIDTH"_qs, REG_DWORD, editorsettings::MinTabWidth);
    api.writeValue(HKEY_LOCAL_MACHINE, editorsettings::Key, u"Zoom"_qs, REG_DWORD, editorsettings::MinZoom);
    EditorSettings expected;
    // Plain numbers are used here, so a change to one of the limits fails the test. With the
    // refused values above they fix the edges: 72 is taken and 73 is not, 1 is taken and 0 is not,
    // -10 is taken and -11 is not.
    expected.fontSize = 72;
    expected.tabWidth = 1;
    expected.zoom = -10;
    EXPECT_EQ(loadEditorSettings(api), expected);
}

TEST(EditorSettingsStore, AStoreThatCannotBeUsedLeavesTheDefaultsAndThrowsNothing)
{
    registry::test::TempStore t;
    // The file is overwritten before the API is made over it. The length 14 counts the letters and
    // spaces without the closing null.
    registry::test::writeFile(t.store.path(), QByteArray("not a registry", 14));
    registry::RegistryAPI api(t.store);
    EXPECT_NO_THROW(saveEditorSettings(api, test::changedEditorSettings()));
    EXPECT_EQ(loadEditorSettings(api), EditorSettings());
    EXPECT_EQ(registry::test::readFile(t.store.path()), QByteArray("not a registry"));  // nothing written over it
}

}  // namespace
}  // namespace tw

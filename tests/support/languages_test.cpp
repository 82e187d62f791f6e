// Language IDs and codes, the user's default language, and the language
// files beside the program: which are listed, which one is read.
#include "support/languages.h"

#include "fixtures/scripteddialogs.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tw {
namespace {

using Environment = QMap<QByteArray, QByteArray>;

// The lambda holds its own copy of the map, so the result stays usable after a temporary passed in
// has gone. A name missing from the map yields an empty value, just as a variable set to "" does.
Languages::Environment fromMap(const Environment &variables)
{
    return [variables](const char *name) { return variables.value(name); };
}

TEST(LanguageCodes, MapBothWays)
{
    // ID 0 stands in for English here, while an ID without a code gives the text "ERROR". 1042 and
    // 2052 belong to that group although the locale test below produces both from ko_KR and zh:
    // having an ID does not imply having a code.
    const std::pair<int, const char *> toCode[] = {
        {0, "ENU"},    {1033, "ENU"}, {1031, "DEU"},   {5127, "DEC"},   {3082, "ESN"},  {1034, "ESP"},
        {20490, "ESU"}, {5132, "FRL"}, {1041, "JPN"},   {2068, "NON"},   {2070, "PTG"},  {1042, "ERROR"},
        {2052, "ERROR"}, {1049, "ERROR"}, {9999, "ERROR"},
    };
    for (const auto &[id, code] : toCode)
        EXPECT_EQ(languageCodeFromId(id), QString::fromLatin1(code)) << id;

    // The way back never reports an error: whatever is not matched becomes 1033, "ERROR" included.
    // Matching is case-sensitive, so "DEU" gives 1031 but "deu" falls through to 1033.
    const std::pair<const char *, int> toId[] = {
        {"ENU", 1033}, {"DEU", 1031}, {"ESP", 1034}, {"ESN", 3082}, {"ITS", 2064}, {"PTB", 1046},
        {"deu", 1033}, {"Deu", 1033}, {"ERROR", 1033}, {"", 1033},  {"XYZ", 1033},
    };
    for (const auto &[code, id] : toId)
        EXPECT_EQ(languageIdFromCode(QString::fromLatin1(code)), id) << code;
}

TEST(LanguageCodes, NamesInEnglish)
{
    EXPECT_EQ(languageNameFromCode(u"DEU"_qs), u"German (Germany)"_qs);
    EXPECT_EQ(languageNameFromCode(u"FRC"_qs), u"French (Canada)"_qs);
    EXPECT_EQ(languageNameFromCode(u"ESP"_qs), u"Spanish (Spain, Traditional Sort)"_qs);
    // The two lookups fail differently: an unknown code is named as English, following its
    // fallback to 1033, whereas an unknown ID is named "(error)".
    EXPECT_EQ(languageNameFromCode(u"deu"_qs), u"English (United States)"_qs);
    EXPECT_EQ(languageNameFromId(1042), u"Korean (South Korea)"_qs);
    EXPECT_EQ(languageNameFromId(9999), u"(error)"_qs);
}

TEST(LanguageCodes, FontsOfTheEastAsianLanguages)
{
    // Only these four IDs have a font name of their own; German and 0 show the answer for the
    // rest, the number 1 with no name.
    const std::pair<int, LanguageFont> cases[] = {
        {1028, {136, u"新細明體"_qs}},
        {1041, {128, u"ＭＳ Ｐゴシック"_qs}},
        {1042, {129, u"굴림"_qs}},
        {2052, {134, u"宋体"_qs}},
        {1031, {1, QString()}},
        {0, {1, QString()}},
    };
    for (const auto &[id, font] : cases)
        EXPECT_EQ(languageFont(id), font) << id;
}

TEST(UserLanguage, FromTheLocaleEnvironment)
{
    // The encoding and the @ modifier do not count, and "-" separates as well as "_". A known
    // region chooses the variant (de_AT gives 3079); an unknown one falls back to the language
    // alone, so de_BR gives 1031 like plain de. An unknown language, as in xx_YY, ends at 1033.
    const std::pair<const char *, int> names[] = {
        {"de_DE.UTF-8", 1031}, {"de_AT", 3079}, {"de", 1031},          {"de_BR.UTF-8", 1031},
        {"fr_CA.UTF-8@euro", 3084}, {"es_ES.UTF-8", 3082}, {"ko_KR.UTF-8", 1042}, {"zh", 2052},
        {"nb_NO", 1044},       {"en-GB", 2057}, {"C", 1033},          {"POSIX", 1033}, {"xx_YY", 1033},
    };
    for (const auto &[name, id] : names)
        EXPECT_EQ(languageIdFromLocaleName(QString::fromLatin1(name)), id) << name;

    // LC_ALL before LC_MESSAGES before LANG; an empty one counts as unset.
    const std::pair<Environment, int> environments[] = {
        {{{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "ja_JP"}, {"LANG", "de_DE.UTF-8"}}, 1036},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, 1041},
        {{{"LANG", "de_DE.UTF-8"}}, 1031},
        {{}, 1033},
    };
    // The ID is asked for without initialise(), so the user's default must be ready once the
    // object is constructed. The variable names are printed to tell which case failed.
    for (const auto &[variables, id] : environments)
        EXPECT_EQ(Languages(QString(), u"tramwick"_qs, fromMap(variables)).userDefaultId(), id)
            << variables.keys().join(' ').toStdString();
}

// GoogleTest builds a new fixture for each test, so every one starts with an empty folder and no
// recorded dialogs. Files are added before initialise() is called, since that is the step whose
// listing and reading are checked.
class LanguageFiles : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, which could do nothing useful
    // without the folder.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    void addFile(const QString &name, const QByteArray &bytes = "language resources")
    {
        // The file is closed when this object goes out of scope, so the bytes are on disk before a
        // test lets Languages read them.
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    Languages languages(const char *lang = "de_DE.UTF-8")
    {
        return Languages(folder.path(), u"tramwick"_qs, fromMap({{"LANG", lang}}));
    }

    QTemporaryDir folder;
    test::ScriptedDialogs dialogs;
};

TEST_F(LanguageFiles, NoneGivesOneEmptyEntry)
{
    addFile(u"tramwick.exe"_qs);
    Languages state = languages();
    // The list has one empty entry even before initialise(), and the same after it when only the
    // program itself is found.
    EXPECT_EQ(state.available(), QStringList{QString()});
    state.initialise(dialogs);
    EXPECT_EQ(state.currentId(), 1031);
    EXPECT_FALSE(state.loaded());
    EXPECT_EQ(state.available(), QStringList{QString()});
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
}

TEST_F(LanguageFiles, ListsByNameWithoutRegardToCase)
{
    // Prefix and extension match in any case, and the character before "dll" may be any:
    // "tramwick_NLDxdll" is listed as NLD.
    for (const char *name : {"tramwick_DEU.dll", "TRAMWICK_fra.DLL", "Tramwick_ITA.Dll", "tramwick_NLDxdll"})
        addFile(QString::fromLatin1(name));
    // Each of these breaks one part of the pattern: the prefix, the extension, the underscore, or
    // the rule that nothing precedes the prefix.
    for (const char *name : {"other_ESN.dll", "tramwick_ESP.txt", "tramwickPTB.dll", "x_tramwick_PTG.dll"})
        addFile(QString::fromLatin1(name));
    addFile(u"tramwick_JPN.dll"_qs, QByteArray());          // empty: listed all the same
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"tramwick_ENG.dll"_qs));  // a folder is no language file

    Languages state = languages();
    state.initialise(dialogs);
    QStringList codes = state.available();
    codes.sort();
    // Codes keep the spelling of the file name. QStringList sorts capitals before small letters by
    // default, which puts "fra" last.
    EXPECT_EQ(codes, (QStringList{u"DEU"_qs, u"ITA"_qs, u"JPN"_qs, u"NLD"_qs, u"fra"_qs}));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
}

TEST_F(LanguageFiles, ReadsTheCurrentLanguagesFileAsData)
{
    addFile(u"tramwick_deu.dll"_qs, "German resources");
    addFile(u"tramwick_JPN.dll"_qs, QByteArray());
    ASSERT_TRUE(QDir(folder.path()).mkdir(u"tramwick_ESN.dll"_qs));

    Languages state = languages();
    // LANG is de_DE, so the current ID becomes 1031 with code DEU, and that code has to find
    // tramwick_deu.dll.
    state.initialise(dialogs);
    // The file's name differs in case only: it is found, as the names compare
    // where these files come from; its listed code "deu" is no code we know.
    EXPECT_TRUE(state.loaded());
    EXPECT_EQ(state.library(), QByteArray("German resources"));
    QStringList codes = state.available();
    codes.sort();
    EXPECT_EQ(codes, (QStringList{u"JPN"_qs, u"deu"_qs}));

    // A chosen language is kept; an empty file, a folder and a missing file
    // load nothing, quietly.
    for (const int id : {1041, 3082, 1036, 1042}) {
        // In turn: 1041 is JPN with its empty file, 3082 is ESN with the folder, 1036 has no file
        // here, and 1042 has no code at all. The German bytes were loaded before the loop, so the
        // checks also show that a new initialise() drops the earlier content.
        state.setCurrentId(id);
        state.initialise(dialogs);
        EXPECT_EQ(state.currentId(), id);
        EXPECT_FALSE(state.loaded()) << id;
        EXPECT_TRUE(state.library().isEmpty()) << id;
    }
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
}

TEST_F(LanguageFiles, AFailingStepIsToldAndTheNextOneRuns)
{
    // Opens, but every read fails.
    ASSERT_TRUE(QFile::link(u"/proc/self/mem"_qs, folder.filePath(u"tramwick_DEU.dll"_qs)));
    // A second, ordinary file: the list must hold both entries, including the link that cannot be
    // read.
    addFile(u"tramwick_FRA.dll"_qs);
    Languages state = languages();
    bool fontsApplied = false;
    // The callback stands for the step after reading the file. It has to run despite the read
    // failure, and its own exception must end up as a warning instead of leaving initialise().
    state.initialise(dialogs, [&] {
        fontsApplied = true;
        throw Error(5, u"Invalid procedure call or argument"_qs);
    });
    EXPECT_FALSE(state.loaded());
    EXPECT_EQ(state.available().size(), 2);
    EXPECT_TRUE(fontsApplied);
    const QStringList warnings = dialogs.warnings();
    // Fatal on purpose, because the lines below index both warnings.
    ASSERT_EQ(warnings.size(), 2) << dialogs.shown.join(u'\n').toStdString();
    EXPECT_TRUE(warnings[0].startsWith(u"Error in InitalizeLanguages: "_qs)) << warnings[0].toStdString();
    // The system's wording of the read error is not fixed, so only the presence of some text after
    // the prefix is checked.
    EXPECT_GT(warnings[0].size(), int(qstrlen("Error in InitalizeLanguages: "))) << "with the reason";
    EXPECT_EQ(warnings[1], u"Error in InitalizeLanguages: Invalid procedure call or argument"_qs);
}

}  // namespace
}  // namespace tw

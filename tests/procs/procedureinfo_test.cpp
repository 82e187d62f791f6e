/*
 * Checks the texts that storedProcInfoText and parameterInfoText build from a data dictionary, and
 * the labels that descriptionLabelRanges finds in them. Three tests share a small XML dictionary,
 * which the fixture hands to its base class and which they query through `dictionary`; the last
 * test loads two shipped dictionaries from the source tree. Texts from the small dictionary are
 * compared whole, line breaks included, while for the shipped ones only the beginnings of
 * descriptions are pinned.
 */
#include "procs/procedureinfo.h"

#include "browser/datadictionary.h"
#include "browser/descriptiontext.h"
#include "fixtures/dictionaryfile.h"
#include "fixtures/printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::procs;

namespace {

// The XML declaration must be the very first thing in a document, so the text starts right behind
// the opening parenthesis. @Alias stands under two procedures, so a lookup by parameter name alone
// would show. The notes of csp_Find share their element with Param children, whose own text must
// not leak into them.
const char *const Xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<ZorvaDataDictionary>
  <StoredProcs>
    <StoredProc name="csp_Find" description="Finds.">
      Fast.
      <Param name="@Alias" description="Who">Any case.</Param>
      <Param name="@Bare"/>
      <Param name="@NotesOnly">Only notes.</Param>
    </StoredProc>
    <StoredProc name="csp_Other" description="Other."><Param name="@Alias" description="Someone else"/></StoredProc>
    <StoredProc name="csp_NoNotes" description="Only a description."/>
    <StoredProc name="csp_NoDescription">Only notes.</StoredProc>
    <StoredProc name="csp_O'Brien [Report]; Top--N" description="Odd.">
      <Param name="@p_Top" description="How many."/>
    </StoredProc>
  </StoredProcs>
</ZorvaDataDictionary>)";

class ProcedureInfo : public test::DictionaryFile {
protected:
    ProcedureInfo() : DictionaryFile(Xml) {}
};

// The words the pane colours as labels.
QStringList labelsOf(const QString &text, const UserText &labels)
{
    // Two characters replace two, so the offsets found in `text` still fit this copy.
    const QString pane = QString(text).replace(u"\r\n"_qs, u"  "_qs);
    QStringList words;
    for (const auto &[position, length] : descriptionLabelRanges(text, labels))
        words << pane.mid(position, length);
    return words;
}

}  // namespace

// A description that is not empty brings its own line break, and notes bring one in front of their
// label. So csp_Find has a blank line before "Notes:", while csp_NoDescription has only one break
// there. Names match exactly, case included: csp_find finds nothing.
TEST_F(ProcedureInfo, StoredProcPaneShowsWhatTheDictionarySays)
{
    const struct {
        QString procedure;
        QString text;
    } cases[] = {
        {u"csp_Find"_qs, u"Stored_Procedure: csp_Find\r\n\r\nDescription: Finds.\r\n\r\nNotes: Fast."_qs},
        {u"csp_NoNotes"_qs, u"Stored_Procedure: csp_NoNotes\r\n\r\nDescription: Only a description.\r\n"_qs},
        {u"csp_NoDescription"_qs, u"Stored_Procedure: csp_NoDescription\r\n\r\nDescription: \r\nNotes: Only notes."_qs},
        {u"csp_O'Brien [Report]; Top--N"_qs,
         u"Stored_Procedure: csp_O'Brien [Report]; Top--N\r\n\r\nDescription: Odd.\r\n"_qs},
        // Without an entry only the two labels stand, one after the other.
        {u"csp_Missing"_qs, u"Stored_Procedure: Description: "_qs},
        {u"csp_find"_qs, u"Stored_Procedure: Description: "_qs},
        {u"x' or '1'='1"_qs, u"Stored_Procedure: Description: "_qs},
    };
    for (const auto &c : cases)
        EXPECT_EQ(storedProcInfoText(dictionary, c.procedure), c.text) << c.procedure.toStdString();
}

// The entry is looked up by procedure and parameter together: @Alias reads "Who" under csp_Find,
// "Someone else" under csp_Other, and nothing under csp_NoNotes. Unlike the procedure pane, this
// one repeats the name even without an entry and leaves out the "Description:" label when there is
// no description.
TEST_F(ProcedureInfo, ParameterPaneShowsTheEntryOfThatProceduresParameter)
{
    const struct {
        QString procedure, parameter;
        QString text;
    } cases[] = {
        {u"csp_Find"_qs, u"@Alias"_qs, u"Parameter: @Alias\r\n\r\nDescription: Who\r\n\r\nNotes: Any case.\r\n"_qs},
        {u"csp_Other"_qs, u"@Alias"_qs, u"Parameter: @Alias\r\n\r\nDescription: Someone else\r\n"_qs},
        {u"csp_Find"_qs, u"@NotesOnly"_qs, u"Parameter: @NotesOnly\r\n\r\n\r\nNotes: Only notes.\r\n"_qs},
        {u"csp_O'Brien [Report]; Top--N"_qs, u"@p_Top"_qs, u"Parameter: @p_Top\r\n\r\nDescription: How many.\r\n"_qs},
        // No entry, or one with nothing to say: the name only.
        {u"csp_Find"_qs, u"@Bare"_qs, u"Parameter: @Bare\r\n\r\n"_qs},
        {u"csp_Find"_qs, u"@Missing"_qs, u"Parameter: @Missing\r\n\r\n"_qs},
        {u"csp_Find"_qs, u"Alias"_qs, u"Parameter: Alias\r\n\r\n"_qs},
        {u"csp_NoNotes"_qs, u"@Alias"_qs, u"Parameter: @Alias\r\n\r\n"_qs},
        {u"csp_Missing"_qs, u"@Alias"_qs, u"Parameter: @Alias\r\n\r\n"_qs},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parameterInfoText(dictionary, c.procedure, c.parameter), c.text)
            << c.procedure.toStdString() << " " << c.parameter.toStdString();
}

TEST_F(ProcedureInfo, EveryLabelOfThePanesIsInItsLabelList)
{
    EXPECT_EQ(labelsOf(storedProcInfoText(dictionary, u"csp_Find"_qs), StoredProcInfoLabels),
              (QStringList{u"Stored_Procedure:"_qs, u"Description:"_qs, u"Notes:"_qs}));
    // Without an entry both labels share one line, and each must still be found as a range of its
    // own.
    EXPECT_EQ(labelsOf(storedProcInfoText(dictionary, u"csp_Missing"_qs), StoredProcInfoLabels),
              (QStringList{u"Stored_Procedure:"_qs, u"Description:"_qs}));
    EXPECT_EQ(labelsOf(parameterInfoText(dictionary, u"csp_Find"_qs, u"@Alias"_qs), ParameterInfoLabels),
              (QStringList{u"Parameter:"_qs, u"Description:"_qs, u"Notes:"_qs}));
}

// The shipped dictionaries name parameters as the grid shows them, "@" first.
TEST(ProcedureInfoOfShippedDictionary, DescribesTheSampleProceduresAndTheirParameters)
{
    DataDictionary zorva;
    // The path starts at the source folder given by the build, so the test does not depend on the
    // working directory. Nothing below means anything without the entries, hence the assert.
    ASSERT_TRUE(zorva.load(QDir(QStringLiteral(TW_SOURCE_DIR)).filePath(u"data/ZorvaDataDictionary.xml"_qs)));
    // An apostrophe, brackets, a semicolon and a double dash in one name: the lookup has to take
    // them all as plain text.
    const QString odd = u"csp_Support's Report [Large Mailboxes]; Top--N"_qs;
    EXPECT_TRUE(storedProcInfoText(zorva, odd)
                    .startsWith(u"Stored_Procedure: "_qs + odd + u"\r\n\r\nDescription: Lists"_qs));
    EXPECT_TRUE(parameterInfoText(zorva, odd, u"@p_Top"_qs).contains(u"Description: How many"_qs));
    EXPECT_TRUE(parameterInfoText(zorva, u"sp_GetMailboxSize"_qs, u"@p_Alias"_qs).contains(u"Description: Alias"_qs));

    // A second object, so no entry of the first dictionary can satisfy the check below.
    DataDictionary pellmar;
    ASSERT_TRUE(pellmar.load(QDir(QStringLiteral(TW_SOURCE_DIR)).filePath(u"data/PellmarDataDictionary.xml"_qs)));
    EXPECT_TRUE(
        parameterInfoText(pellmar, u"sp_SubscriberCount"_qs, u"@p_Count"_qs).contains(u"Description: Output"_qs));
}

/*
 * Looks up tables, columns, procedures and parameters in one small XML dictionary and checks the
 * texts built from what is found. A lookup returns a pugixml node that tests false when nothing
 * matched, and the tests hand such empty nodes on to the column lookup and the pane texts to pin
 * down what comes out. The mapping of view names and the colouring of label words work on strings
 * alone and need no dictionary.
 */
#include "browser/datadictionary.h"
#include "browser/descriptiontext.h"
#include "fixtures/dictionaryfile.h"

#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// CallHandler's notes are loose text after its Column elements, so finding them means passing over
// child elements first. The apostrophe and the bracket in two table names have a meaning in query
// syntax such as XPath.
const char *const Xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<ZorvaDataDictionary>
  <Table name="CallHandler" description="Call handlers answer calls.">
    <Column name="Alias" datatype="varchar" length="64" description="Unique name.">Never reused.</Column>
    <Column name="TextName" datatype="varchar" description="Shown to callers."/>
    Handlers route calls.
  </Table>
  <Table name="O'Brien Notes" description="Support notes."/>
  <Table name="Rates]2025" description="Tariffs"/>
  <Table name="GlobalSubscriber" description="Everyone."/>
  <Table name="tbl_Contact" description="Pellmar contacts"/>
  <StoredProcs>
    <StoredProc name="csp_Find" description="Finds.">Fast.<Param name="@Alias" description="Who">Any case.</Param></StoredProc>
  </StoredProcs>
</ZorvaDataDictionary>)";

// Hands the XML to the base fixture, whose dictionary member the tests query. GoogleTest builds a
// new fixture object for each test.
class Dictionary : public test::DictionaryFile {
protected:
    Dictionary() : DictionaryFile(Xml) {}
};

}  // namespace

TEST(dictionaryTableName, MapsViewsToTheNamesTheDictionaryKnows)
{
    // With useTables set the name comes back as listed. Otherwise the first three characters go,
    // whatever they are: vwDirectoryListing loses "vwD". What remains gets tbl_ in front when
    // zorva is off; when it is on, a few names are respelled, so vw_Subscriber_Global becomes
    // Subscriber_Global and then GlobalSubscriber.
    const struct {
        const char16_t *listed;
        bool useTables, zorva;
        const char16_t *expected;
    } cases[] = {
        {u"Subscriber_Global", true, true, u"Subscriber_Global"},  // tables mode: unchanged
        {u"vw_Subscriber_Global", false, true, u"GlobalSubscriber"},
        {u"vw_Location_Global", false, true, u"GlobalLocation"},
        {u"vw_Callhandler", false, true, u"CallHandler"},
        {u"vw_CallHandler", false, true, u"CallHandler"},
        {u"vw_PersonalDList", false, true, u"PersonalDlist"},
        {u"vw_PersonalDListMember", false, true, u"PersonalDlistMember"},
        {u"vw_callhandler", false, true, u"callhandler"},  // the replacements compare exactly
        {u"vw_Foo", false, false, u"tbl_Foo"},
        {u"vwDirectoryListing", false, true, u"irectoryListing"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dictionaryTableName(QString::fromUtf16(c.listed), c.useTables, c.zorva),
                  QString::fromUtf16(c.expected));
}

TEST_F(Dictionary, FindsEveryNameItHoldsAndNothingElse)
{
    EXPECT_TRUE(dictionary.table(u"CallHandler"_qs));
    EXPECT_FALSE(dictionary.table(u"callhandler"_qs));  // names are case-sensitive
    EXPECT_EQ(attributeText(dictionary.table(u"O'Brien Notes"_qs), "description"), u"Support notes."_qs);
    EXPECT_EQ(attributeText(dictionary.table(u"Rates]2025"_qs), "description"), u"Tariffs"_qs);
    // Pasted into a quoted XPath condition, this name would match every table and the next one
    // would add them all by a union. As plain names they match none.
    EXPECT_FALSE(dictionary.table(u"x' or '1'='1"_qs));
    EXPECT_FALSE(dictionary.table(u"\"]|//Table|x[\""_qs));

    const auto handler = dictionary.table(u"CallHandler"_qs);
    EXPECT_EQ(notesOf(handler), u"Handlers route calls."_qs);  // the first text with visible characters
    EXPECT_EQ(notesOf(dictionaryColumn(handler, u"Alias"_qs)), u"Never reused."_qs);
    EXPECT_FALSE(dictionaryColumn(handler, u"Missing"_qs));
    // An empty parent gives an empty result, so the outcome of a table lookup can be passed on
    // without a check in between.
    EXPECT_FALSE(dictionaryColumn(pugi::xml_node(), u"Alias"_qs));

    // The procedure's own text only: the "Any case." inside its Param is not part of it.
    EXPECT_EQ(notesOf(dictionary.storedProc(u"csp_Find"_qs)), u"Fast."_qs);
    EXPECT_EQ(notesOf(dictionary.param(u"csp_Find"_qs, u"@Alias"_qs)), u"Any case."_qs);
    EXPECT_FALSE(dictionary.param(u"csp_Find"_qs, u"@Other"_qs));
}

TEST_F(Dictionary, ANameWithANulFindsNothing)
{
    // The text before the NUL names an entry; the whole name names none.
    const QString nul(QChar(u'\0'));
    const auto handler = dictionary.table(u"CallHandler"_qs);
    // Without a real table the column case below would find nothing for the wrong reason and still
    // pass.
    ASSERT_TRUE(handler);
    const struct {
        const char *what;
        pugi::xml_node found;
    } cases[] = {
        {"table", dictionary.table(u"CallHandler"_qs + nul + u"junk"_qs)},
        {"table ending in NUL", dictionary.table(u"CallHandler"_qs + nul)},
        {"column", dictionaryColumn(handler, u"Alias"_qs + nul + u"junk"_qs)},
        {"stored procedure", dictionary.storedProc(u"csp_Find"_qs + nul + u"junk"_qs)},
        {"procedure of a parameter", dictionary.param(u"csp_Find"_qs + nul + u"junk"_qs, u"@Alias"_qs)},
        {"parameter", dictionary.param(u"csp_Find"_qs, u"@Alias"_qs + nul + u"junk"_qs)},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(c.found) << c.what << " found " << c.found.attribute("name").value();
}

TEST_F(Dictionary, PaneTextsLeaveOutWhatCannotBeRead)
{
    const auto handler = dictionary.table(u"CallHandler"_qs);
    // The heading comes from the name passed in, not from the node. That is why the unknown table
    // below still shows its name, followed by an empty description.
    EXPECT_EQ(tableInfoText(u"CallHandler"_qs, handler),
              u"Table: CallHandler\r\n\r\nDescription: Call handlers answer calls.\r\n\r\nNotes: Handlers route calls."_qs);
    EXPECT_EQ(tableInfoText(u"vw_Nothing"_qs, pugi::xml_node()), u"Table: vw_Nothing\r\n\r\nDescription: "_qs);
    // A table that was found but has no notes ends in a line break, unlike the unknown table above
    // and the text that ends with notes.
    EXPECT_EQ(tableInfoText(u"Rates]2025"_qs, dictionary.table(u"Rates]2025"_qs)),
              u"Table: Rates]2025\r\n\r\nDescription: Tariffs\r\n"_qs);

    EXPECT_EQ(columnInfoText(dictionaryColumn(handler, u"Alias"_qs)),
              u"Column: Alias\r\nDatatype: varchar\r\nLength: 64\r\nDescription: Unique name.\r\n\r\nNotes: Never reused.\r\n"_qs);
    // TextName has neither a length nor notes, and both lines are left out rather than shown
    // empty.
    EXPECT_EQ(columnInfoText(dictionaryColumn(handler, u"TextName"_qs)),
              u"Column: TextName\r\nDatatype: varchar\r\nDescription: Shown to callers.\r\n"_qs);
    // A column's heading is read from the node itself, so without a node there is nothing to show,
    // not even a label.
    EXPECT_EQ(columnInfoText(pugi::xml_node()), QString());
}

// Each pair is a start and a length in UTF-16 units, colon included. The labels are matched
// without regard to case, as the lower-case "notes:" shows.
TEST(DescriptionColors, ColoursLabelWordsWhereverTheyStand)
{
    using Ranges = std::vector<std::pair<int, int>>;
    // "Table:" at 0; each CR LF counts two, so "Description:" starts at 18 + 4.
    EXPECT_EQ(descriptionLabelRanges(u"Table: CallHandler\r\n\r\nDescription: x", TableInfoLabels),
              (Ranges{{0, 6}, {22, 12}}));
    // A label word inside a description, and the tail "ion:" of a label.
    EXPECT_EQ(descriptionLabelRanges(u"Description: see Notes: and ion: here", TableInfoLabels),
              (Ranges{{0, 12}, {17, 6}, {28, 4}}));
    // Two spaces in a row make an empty word and shift nothing.
    EXPECT_EQ(descriptionLabelRanges(u"a  notes: b", TableInfoLabels), (Ranges{{3, 6}}));
    // "Length: 64" is 10 characters and the line break 2, so "Column:" starts at 12.
    EXPECT_EQ(descriptionLabelRanges(u"Length: 64\r\nColumn: X", ColumnInfoLabels), (Ranges{{0, 7}, {12, 7}}));
    EXPECT_TRUE(descriptionLabelRanges(u"", ColumnInfoLabels).empty());
}

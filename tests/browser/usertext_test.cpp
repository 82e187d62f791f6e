// User texts pass through translation: with a translator installed, what is
// shown is its answer for the text's context and source, with the varying
// parts filled in afterwards.
#include "browser/cellcontent.h"
#include "browser/crosstablesearch.h"
#include "browser/descriptiontext.h"
#include "browser/gridexport.h"
#include "browser/tableread.h"
#include "platform/connectionresolver.h"
#include "platform/db/dberror.h"
#include "platform/db/memoryrecordset.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/errormessage.h"
#include "platform/usertext.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace tw;

namespace {

// Answers every text with its context and source between marks, so a test
// sees which texts were translated, and as what.
class MarkingTranslator : public QTranslator {
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        return u"<"_qs + QString::fromUtf8(context) + u'|' + QString::fromUtf8(sourceText) + u'>';
    }
    bool isEmpty() const override { return false; }
};

class Translated : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QCoreApplication::installTranslator(&m_translator)); }
    void TearDown() override { QCoreApplication::removeTranslator(&m_translator); }

private:
    int m_argc = 1;
    char m_program[8] = "tests";
    char *m_argv[1] = {m_program};
    QCoreApplication m_application{m_argc, m_argv};
    MarkingTranslator m_translator;
};

TEST(UserText, WithoutATranslatorTheSourceIsShown)
{
    EXPECT_EQ(translated(FileSavedMessage), u"File saved"_qs);
    EXPECT_TRUE(translated(UserText{}).isNull());
}

TEST_F(Translated, AConstantIsTranslatedInItsOwnContext)
{
    EXPECT_EQ(translated(FileSavedMessage), u"<tw::GridExport|File saved>"_qs);
    EXPECT_EQ(translated(exportmenu::MainVisibleRows), u"<tw::GridExport|Export visible rows to CSV file >"_qs);
    EXPECT_TRUE(translated(UserText{}).isNull());
}

TEST_F(Translated, APlaceholderTemplateIsTranslatedWholeAndFilledAfterwards)
{
    // The dash is the one non-ASCII character: it must reach the translator as UTF-8.
    EXPECT_EQ(cellHeading(u"Greeting"_qs, 7, u"Recording"_qs, u"0x52494646"_qs, true),
              u"<tw::CellViewer|Greeting, row 7, column Recording \u2014 binary, 4 bytes>"_qs);
    EXPECT_EQ(formErrorText(Error(13, u"Type mismatch"_qs), u"LoadTableView", u"frmMain"),
              u"<tw::ErrorMessage|(error):13 (Type mismatch) in procedure LoadTableView of Form frmMain>"_qs);
}

// The description an Error carries from what `call` throws.
template <typename Call>
QString thrownText(Call call)
{
    try {
        call();
    } catch (const Error &error) {
        return error.description();
    }
    return u"nothing thrown"_qs;
}

TEST_F(Translated, TheDatabaseLayersFailuresAreTranslated)
{
    const db::RecordSet closed;
    EXPECT_EQ(thrownText([&] { closed.recordCount(); }),
              u"<tw::db::DbError|Operation is not allowed when the object is closed.>"_qs);
    db::MemoryRecordSet memory;
    EXPECT_EQ(thrownText([&] { memory.setValue(u"Nothing"_qs, u"x"_qs); }),
              u"<tw::db::DbError|Item cannot be found in the collection corresponding to the requested name or "
              u"ordinal.>"_qs);
    EXPECT_EQ(db::cancelledError().description(), u"<tw::db::DbError|Operation cancelled.>"_qs);
}

TEST_F(Translated, SearchAndLoadTextsAreTranslated)
{
    EXPECT_EQ(translated(NoMoreMatchesMessage), u"<tw::CrossTableSearch|No more matches found.>"_qs);
    EXPECT_EQ(loadStepName(LoadStep::UniqueColumn), u"<tw::TableBrowser|the unique ID column>"_qs);
}

TEST_F(Translated, WhereAConnectionLeadsIsFilledIntoTheTranslatedTemplate)
{
    EXPECT_EQ(db::sampleFolderProblem(u"/no/such/folder"_qs),
              u"<tw::db::ConnectionResolver|The sample folder /no/such/folder does not exist.>"_qs);
    const db::ConnectionResolver resolver({u"/no/such/folder"_qs, u"HOST"_qs});
    EXPECT_EQ(resolver.describeTarget(u"Driver={SQL Server};server=;database=ZorvaDb"_qs),
              u"<tw::db::ConnectionResolver|database file=/no/such/folder/ZorvaDb.sqlite>"_qs);
    EXPECT_EQ(resolver.describeTarget(u"Driver={MariaDB};PWD=secret"_qs),
              u"<tw::db::DbClient|connection string=Driver={MariaDB};PWD=****>"_qs);
}

TEST(UserText, PathsKeepTheirPercentSigns)
{
    EXPECT_EQ(db::sampleFolderProblem(u"/no/such%1/%2"_qs), u"The sample folder /no/such%1/%2 does not exist."_qs);
    const db::ConnectionResolver resolver({u"/no/such%2"_qs, u"HOST"_qs});
    EXPECT_EQ(resolver.describeTarget(u"Driver={SQL Server};server=;database=ZorvaDb"_qs),
              u"database file=/no/such%2/ZorvaDb.sqlite"_qs);
    EXPECT_EQ(resolver.describeTarget(u"Driver={MariaDB};UID=%1"_qs), u"connection string=Driver={MariaDB};UID=%1"_qs);
}

TEST_F(Translated, TheLabelListFollowsTheTranslation)
{
    // The marks make "<tw::DescriptionText|" a word of the list, followed by a space.
    EXPECT_EQ(descriptionLabelRanges(u"x <tw::DescriptionText| y", TableInfoLabels),
              (std::vector<std::pair<int, int>>{{2, 21}}));
}

// Filled-in parts are not read for placeholders again, so a description or
// name that itself holds "%2" comes out as it is.
TEST(UserText, FilledInPartsKeepTheirPercentSigns)
{
    EXPECT_EQ(formErrorText(Error(5, u"50%2 off %1"_qs), u"P%3", u"F%4"),
              u"(error):5 (50%2 off %1) in procedure P%3 of Form F%4"_qs);
    EXPECT_EQ(cellHeading(u"T%2"_qs, 1, u"C%3"_qs, u"%4"_qs, false), u"T%2, row 1, column C%3 \u2014 2 characters"_qs);
}

}  // namespace

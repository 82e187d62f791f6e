// The SQL editor as the user meets it: the table list on F1, column lists
// after "name.", colouring of table and column names, read-only use, keys.
#include "gui/query/sqleditor.h"

#include "gui/query/sqllexer.h"
#include "query/changedsettings.h"
#include "query/sqllanguage.h"
#include "fixtures/printers.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tw {
namespace {

// Views first, then tables, as the catalogue lists them: not sorted as a whole.
const QStringList kTables = {u"vw_CallHandler"_qs, u"vw_Subscriber"_qs, u"CallHandler"_qs, u"Subscriber"_qs};

class SqlEditorTest : public ::testing::Test {
protected:
    SqlEditorTest()
    {
        auto *layout = new QVBoxLayout(&window);
        editor = new SqlEditor(&window);
        layout->addWidget(editor);
        editor->setLanguage(SqlLanguage::load(sqlLanguageFile(QStringLiteral(TW_SOURCE_DIR "/data"))));
        editor->setMemberLists({{u"ZorvaDB"_qs, kTables},
                                {u"CallHandler"_qs, {u"Alias"_qs, u"DisplayName"_qs, u"ObjectId"_qs}},
                                {u"Subscriber"_qs, {u"FirstName"_qs}}});
        // The name before a "." that ends at the caret's word, like the window's own lookup.
        editor->setListLookup([this](const QString &text, int caret) -> std::optional<QString> {
            lookedUp.append({text, caret});
            qsizetype dot = caret;
            while (dot > 0 && (text[dot - 1].isLetterOrNumber() || text[dot - 1] == u'_'))
                --dot;
            if (dot == 0 || text[dot - 1] != u'.')
                return std::nullopt;
            qsizetype start = dot - 1;
            while (start > 0 && (text[start - 1].isLetterOrNumber() || text[start - 1] == u'_'))
                --start;
            return text.mid(start, dot - 1 - start);
        });
        window.resize(600, 300);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        editor->setFocus();
    }

    // The list Scintilla shows, as the user reads it; empty when none is up.
    // Each list is a new window, and the one before it may linger emptied
    // until the event loop deletes it.
    QStringList shownList() const
    {
        if (!editor->isListActive())
            return {};
        QStringList items;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *list = qobject_cast<QListWidget *>(w);
            if (list && list->isVisible() && list->count() > 0) {
                EXPECT_TRUE(items.isEmpty()) << "two lists on screen";
                for (int i = 0; i < list->count(); ++i)
                    items.append(list->item(i)->text());
            }
        }
        return items;
    }

    void select(int anchor, int caret)
    {
        editor->SendScintilla(QsciScintilla::SCI_SETSEL, (unsigned long)anchor, (long)caret);
    }
    void caretAtEnd() { select(editor->length(), editor->length()); }
    int styleAt(const QString &word) const
    {
        const int at = int(editor->text().toUtf8().indexOf(word.toUtf8()));
        return int(editor->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, (unsigned long)at));
    }

    QWidget window;
    SqlEditor *editor;
    QList<std::pair<QString, int>> lookedUp;
};

TEST_F(SqlEditorTest, F1ShowsTheTablesInTheirOrderAndTheChoiceReplacesTheSelection)
{
    QAction *command = editor->listTablesAction();
    EXPECT_EQ(command->objectName(), u"F1Pressed"_qs);
    EXPECT_EQ(command->text(), u"Displays tables in editor."_qs);
    EXPECT_EQ(command->data().toInt(), 1000);

    editor->setText(u"SELECT * FROM Call WHERE 1=1"_qs);
    select(14, 18);
    QTest::keyClick(editor, Qt::Key_F1);
    EXPECT_EQ(shownList(), kTables);
    EXPECT_TRUE(editor->isListingTables());
    QTest::keyClick(editor, Qt::Key_F1);  // F1 again leaves the list as it is
    EXPECT_TRUE(editor->isListingTables());

    // Typed letters pick the table without regard to case, though the list is not sorted.
    QTest::keyClicks(editor, u"subs"_qs);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(editor->text(), u"SELECT * FROM Subscriber WHERE 1=1"_qs);
    EXPECT_FALSE(editor->isListActive());
    EXPECT_FALSE(editor->isListingTables());

    // Nothing selected: the first entry goes in at the caret.
    editor->setText(u"SELECT * FROM "_qs);
    caretAtEnd();
    editor->listTables();  // the window's "List Tables (F1)"
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(editor->text(), u"SELECT * FROM vw_CallHandler"_qs);
    EXPECT_FALSE(editor->isListingTables());
}

TEST_F(SqlEditorTest, TheTableListFlagClearsHoweverTheListCloses)
{
    const struct {
        const char *how;
        std::function<void(SqlEditor *)> close;
        QString text;
    } cases[] = {
        {"Escape", [](SqlEditor *e) { QTest::keyClick(e, Qt::Key_Escape); }, u"SELECT Call"_qs},
        {"Tab chooses", [](SqlEditor *e) { QTest::keyClick(e, Qt::Key_Tab); }, u"SELECT vw_CallHandler"_qs},
        {"typing what matches nothing", [](SqlEditor *e) { QTest::keyClicks(e, u"zz"_qs); }, u"SELECT zz"_qs},
        {"a space", [](SqlEditor *e) { QTest::keyClicks(e, u"ca "_qs); }, u"SELECT ca "_qs},
        {"a click in the text",
         [](SqlEditor *e) { QTest::mouseClick(e->viewport(), Qt::LeftButton, {}, QPoint(5, 5)); },
         u"SELECT Call"_qs},
    };
    for (const auto &c : cases) {
        editor->setText(u"SELECT Call"_qs);
        select(7, 11);
        QSignalSpy changes(editor, &SqlEditor::listingTablesChanged);
        editor->listTables();
        ASSERT_TRUE(editor->isListActive()) << c.how;
        c.close(editor);
        EXPECT_FALSE(editor->isListActive()) << c.how;
        EXPECT_FALSE(editor->isListingTables()) << c.how;
        EXPECT_EQ(editor->text(), c.text) << c.how;
        EXPECT_EQ(changes.size(), 2) << c.how;
    }
    // Closed by the program, the list sends nothing; the next repaint tells.
    editor->listTables();
    editor->cancelList();
    QTest::qWait(1);
    EXPECT_FALSE(editor->isListingTables());
}

TEST_F(SqlEditorTest, ANameAndAFullStopOfferThatTablesColumns)
{
    // Text before the caret in characters, not UTF-8 bytes.
    editor->setText(u"SELECT 'Mühle', "_qs);
    caretAtEnd();
    QTest::keyClicks(editor, u"callhandler."_qs);
    ASSERT_FALSE(lookedUp.isEmpty());
    EXPECT_EQ(lookedUp.last(), std::make_pair(u"SELECT 'Mühle', callhandler."_qs, 28));
    EXPECT_EQ(shownList(), (QStringList{u"Alias"_qs, u"DisplayName"_qs, u"ObjectId"_qs}));
    QTest::keyClicks(editor, u"di"_qs);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(editor->text(), u"SELECT 'Mühle', callhandler.DisplayName"_qs);

    // Asked for inside a word, the list replaces the whole word.
    editor->setText(u"SELECT CallHandler.Alias FROM CallHandler"_qs);
    select(21, 21);  // CallHandler.Al^ias
    ASSERT_TRUE(editor->requestMemberList());
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(editor->text(), u"SELECT CallHandler.Alias FROM CallHandler"_qs);
    select(21, 21);
    QTest::keyClick(editor, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(editor->isListActive());
    QTest::keyClicks(editor, u"o"_qs);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(editor->text(), u"SELECT CallHandler.ObjectId FROM CallHandler"_qs);

    // A table chosen by typing in the F1 list, then ".": the column list takes over.
    editor->setText(u"SELECT "_qs);
    caretAtEnd();
    editor->listTables();
    QTest::keyClicks(editor, u"Subscriber."_qs);
    EXPECT_EQ(shownList(), QStringList{u"FirstName"_qs});
    EXPECT_FALSE(editor->isListingTables());
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(editor->text(), u"SELECT Subscriber.FirstName"_qs);
}

TEST_F(SqlEditorTest, AnAliasOrAnUnknownNameOffersNothing)
{
    for (const QString &typed : {u"SELECT c."_qs, u"SELECT 1."_qs, u"SELECT Nobody.x"_qs}) {
        editor->clear();
        QTest::keyClicks(editor, typed);
        EXPECT_FALSE(editor->isListActive()) << typed.toStdString();
        EXPECT_EQ(editor->text(), typed);
        EXPECT_FALSE(editor->requestMemberList());
    }
    // Without member lists F1 shows nothing and leaves no flag behind.
    editor->setMemberLists({});
    editor->listTables();
    EXPECT_FALSE(editor->isListActive());
    EXPECT_FALSE(editor->isListingTables());
}

TEST_F(SqlEditorTest, TableAndColumnNamesGetTheirOwnStylesAtOnce)
{
    editor->setText(u"SELECT Alias, [Subscriber].DisplayName FROM CallHandler WHERE GETDATE() > 1 -- CallHandler"_qs);
    editor->SendScintilla(QsciScintilla::SCI_COLOURISE, 0ul, -1l);
    EXPECT_EQ(styleAt(u"CallHandler"_qs), QsciLexerSQL::Identifier);

    editor->setTableAndColumnWords({u"CallHandler"_qs, u"Subscriber"_qs, u"Two Words"_qs},
                                   {u"Alias"_qs, u"DisplayName"_qs, u"Alias"_qs, u"Select"_qs});
    EXPECT_EQ(styleAt(u"SELECT"_qs), QsciLexerSQL::Keyword);  // keywords win over a column of the same name
    EXPECT_EQ(styleAt(u"Alias"_qs), SqlLexer::ColumnStyle);
    EXPECT_EQ(styleAt(u"Subscriber"_qs), SqlLexer::TableStyle);
    EXPECT_EQ(styleAt(u"DisplayName"_qs), SqlLexer::ColumnStyle);
    EXPECT_EQ(styleAt(u"CallHandler"_qs), SqlLexer::TableStyle);
    EXPECT_EQ(styleAt(u"GETDATE"_qs), SqlLexer::fixedGroupStyle(1));  // the file's second group
    EXPECT_EQ(styleAt(u"-- CallHandler"_qs), QsciLexerSQL::CommentLine);

    // The file's colours, as Scintilla holds them (BGR).
    EXPECT_EQ(editor->SendScintilla(QsciScintilla::SCI_STYLEGETFORE, (unsigned long)SqlLexer::TableStyle), 0x800080);
    EXPECT_EQ(editor->SendScintilla(QsciScintilla::SCI_STYLEGETFORE, (unsigned long)SqlLexer::ColumnStyle), 0x808000);
    EXPECT_EQ(editor->SendScintilla(QsciScintilla::SCI_STYLEGETFORE, (unsigned long)QsciLexerSQL::Keyword), 0xFF0000);
    EXPECT_EQ(editor->lexer()->description(SqlLexer::TableStyle), u"tables"_qs);

    // Given the language again, the editor keeps the names.
    editor->setLanguage(SqlLanguage::load(sqlLanguageFile(QStringLiteral(TW_SOURCE_DIR "/data"))));
    EXPECT_EQ(styleAt(u"Subscriber"_qs), SqlLexer::TableStyle);
    EXPECT_EQ(styleAt(u"Alias"_qs), SqlLexer::ColumnStyle);

    // Words of the previous build go.
    editor->setTableAndColumnWords({u"Subscriber"_qs}, {});
    EXPECT_EQ(styleAt(u"CallHandler"_qs), QsciLexerSQL::Identifier);
    EXPECT_EQ(styleAt(u"Alias"_qs), QsciLexerSQL::Identifier);
    EXPECT_EQ(lexerWordList({u"CallHandler"_qs, u"CALLHANDLER"_qs, u"Täble"_qs, u"a-b"_qs, u""_qs}),
              QByteArray("callhandler täble"));
}

TEST_F(SqlEditorTest, AReadOnlyEditorKeepsItsTextAndStillCopies)
{
    editor->setReadOnly(true);
    editor->setText(u"SELECT Alias FROM CallHandler"_qs);
    select(7, 12);
    QTest::keyClicks(editor, u"x."_qs);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_F1);
    editor->paste();
    EXPECT_FALSE(editor->isListActive());
    EXPECT_FALSE(editor->isListingTables());
    EXPECT_EQ(editor->text(), u"SELECT Alias FROM CallHandler"_qs);
    select(7, 12);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), u"Alias"_qs);
    select(18, 29);
    editor->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), u"CallHandler"_qs);
}

TEST_F(SqlEditorTest, CtrlLAndCtrlTReachTheWindow)
{
    int clearAll = 0;
    int exit = 0;
    auto *clear = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), &window);
    QObject::connect(clear, &QShortcut::activated, [&] { ++clearAll; });
    auto *quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), &window);
    QObject::connect(quit, &QShortcut::activated, [&] { ++exit; });

    editor->setText(u"SELECT 1\nFROM x"_qs);
    QTest::keyClick(editor, Qt::Key_L, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(clearAll, 1);
    EXPECT_EQ(exit, 1);
    EXPECT_EQ(editor->text(), u"SELECT 1\nFROM x"_qs);
    // The editor's own keys still work.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    editor->cut();
    EXPECT_EQ(editor->text(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), u"SELECT 1\nFROM x"_qs);
}

TEST_F(SqlEditorTest, SettingsAreAppliedAndReadBack)
{
    const EditorSettings s = test::changedEditorSettings();
    editor->applySettings(s);
    EXPECT_EQ(editor->settings(), s);
    EXPECT_EQ(editor->marginWidth(0), 0);
    const QFont keyword = editor->lexer()->font(QsciLexerSQL::Keyword);
    EXPECT_EQ(keyword.pointSize(), 13);
    EXPECT_TRUE(keyword.bold());  // the file asks for bold keywords; a new font must not lose that
    EXPECT_FALSE(editor->lexer()->font(SqlLexer::TableStyle).bold());

    editor->zoomIn();  // what the user changed with the keyboard is kept too
    EXPECT_EQ(editor->settings().zoom, s.zoom + 1);
    editor->applySettings(EditorSettings());
    EXPECT_EQ(editor->settings(), EditorSettings());
    EXPECT_GT(editor->marginWidth(0), 0);
}

}  // namespace
}  // namespace tw

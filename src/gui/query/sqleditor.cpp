#include "gui/query/sqleditor.h"

#include "gui/query/sqllexer.h"
#include "query/sqllanguage.h"

#include <QAction>
#include <QKeyEvent>

namespace tw {

namespace {

// Typing one of these closes a list without choosing, as it ends a name.
constexpr char ListStops[] = " ,;()=";

}  // namespace

SqlEditor::SqlEditor(QWidget *parent)
    : QsciScintilla(parent), m_lexer(new SqlLexer(this)), m_listTablesAction(new QAction(this))
{
    setUtf8(true);
    setLexer(m_lexer);

    // The editor would claim these keys for line commands, and the window
    // needs them for "Clear All" and "Exit".
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_L, Qt::CTRL | Qt::Key_T}) {
        if (QsciCommand *command = standardCommands()->boundTo(key.toCombined())) {
            if (command->key() == key.toCombined())
                command->setKey(0);
            else
                command->setAlternateKey(0);
        }
    }

    m_listTablesAction->setObjectName(QStringLiteral("F1Pressed"));
    m_listTablesAction->setText(tr("Displays tables in editor."));
    m_listTablesAction->setData(ListTablesCommand);
    m_listTablesAction->setShortcut(QKeySequence(Qt::Key_F1));
    m_listTablesAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(m_listTablesAction);
    connect(m_listTablesAction, &QAction::triggered, this, &SqlEditor::listTables);

    // Ctrl+Space asks for a member list, as editors commonly do.
    auto *memberList = new QAction(this);
    memberList->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Space));
    memberList->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(memberList);
    connect(memberList, &QAction::triggered, this, &SqlEditor::requestMemberList);

    connect(this, &QsciScintilla::userListActivated, this, &SqlEditor::listChosen);
    // Fires while the list is still up, for Escape, a click away, a stop
    // character; a list that hides itself because nothing matches any more
    // sends nothing, which noticeListClosed catches.
    connect(this, &QsciScintillaBase::SCN_AUTOCCANCELLED, this, [this] { setListingTables(false); });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, &SqlEditor::noticeListClosed);
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, &SqlEditor::charAdded);

    applySettings(EditorSettings());
}

SqlEditor::~SqlEditor() = default;

void SqlEditor::setLanguage(const SqlLanguage &language)
{
    m_lexer->setLanguage(language);
    setLexer(m_lexer);  // hands Scintilla the new word sets and restyles the text
    applyFonts();
}

void SqlEditor::setTableAndColumnWords(const QStringList &tables, const QStringList &columns)
{
    m_lexer->setRunTimeWords(tables, columns);
    // Scintilla keeps its own copy of each set: changing the lexer's strings
    // alone changes nothing on screen, and new sets alone restyle nothing.
    SendScintilla(SCI_SETKEYWORDS, (unsigned long)(SqlLexer::TableSet - 1), m_lexer->keywords(SqlLexer::TableSet));
    SendScintilla(SCI_SETKEYWORDS, (unsigned long)(SqlLexer::ColumnSet - 1), m_lexer->keywords(SqlLexer::ColumnSet));
    SendScintilla(SCI_COLOURISE, 0ul, -1l);
}

void SqlEditor::setMemberLists(QHash<QString, QStringList> lists)
{
    m_lists = std::move(lists);
}

const QStringList *SqlEditor::memberList(const QString &name) const
{
    const auto exact = m_lists.constFind(name);
    if (exact != m_lists.cend())
        return &exact.value();
    for (auto it = m_lists.cbegin(); it != m_lists.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return &it.value();
    }
    return nullptr;
}

void SqlEditor::listTables()
{
    if (isReadOnly())
        return;
    if (m_listingTables && isListActive())
        return;  // F1 again while the table list is up
    const QStringList *tables = memberList(m_tableListName);
    if (!tables || tables->isEmpty())
        return;
    closeList();
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    const long end = SendScintilla(SCI_GETSELECTIONEND);
    setListingTables(true);
    if (!showList(TableList, *tables, start, end, QString()))
        setListingTables(false);
}

bool SqlEditor::requestMemberList()
{
    if (isReadOnly() || !m_lookup)
        return false;
    const long caret = SendScintilla(SCI_GETSELECTIONEND);  // Scintilla counts UTF-8 bytes, the lookup characters
    const std::optional<QString> name = m_lookup(text(), int(text(0, int(caret)).size()));
    const QStringList *entries = name ? memberList(*name) : nullptr;
    if (!entries)
        return false;
    closeList();
    // The list covers the whole word around the caret; what is typed of it
    // already picks the first matching entry.
    const long start = SendScintilla(SCI_WORDSTARTPOSITION, (unsigned long)caret, 1l);
    const long end = SendScintilla(SCI_WORDENDPOSITION, (unsigned long)caret, 1l);
    return showList(ColumnList, *entries, start, end, text(int(start), int(caret)));
}

bool SqlEditor::showList(ListId id, const QStringList &entries, long start, long end, const QString &prefix)
{
    if (entries.isEmpty())
        return false;
    SendScintilla(SCI_AUTOCSETIGNORECASE, 1ul);
    // Lists come in the server's order (views before tables), not sorted:
    // Scintilla then sorts an index of its own to find typed names.
    SendScintilla(SCI_AUTOCSETORDER, (unsigned long)SC_ORDER_CUSTOM);
    SendScintilla(SCI_AUTOCSTOPS, 0ul, ListStops);
    // The list filters on what is typed from the caret on: with the caret at
    // the start of the range, typing over the selection filters from there.
    SendScintilla(SCI_SETSEL, (unsigned long)end, start);
    m_listStart = start;
    showUserList(id, entries);
    if (!prefix.isEmpty())
        SendScintilla(SCI_AUTOCSELECT, 0ul, prefix.toUtf8().constData());
    return isListActive();
}

void SqlEditor::listChosen(int id, const QString &entry)
{
    if (id == TableList || id == ColumnList) {
        // Typing over the selection emptied it: the typed letters go instead.
        if (SendScintilla(SCI_GETSELECTIONEMPTY))
            SendScintilla(SCI_SETSEL, (unsigned long)m_listStart, SendScintilla(SCI_GETCURRENTPOS));
        replaceSelectedText(entry);
    }
    setListingTables(false);
}

void SqlEditor::closeList()
{
    cancelList();  // sends no SCN_AUTOCCANCELLED when the program asks
    setListingTables(false);
}

void SqlEditor::setListingTables(bool listing)
{
    if (m_listingTables == listing)
        return;
    m_listingTables = listing;
    Q_EMIT listingTablesChanged(listing);
}

void SqlEditor::noticeListClosed()
{
    if (m_listingTables && !isListActive())
        setListingTables(false);
}

void SqlEditor::charAdded(int ch)
{
    if (ch == '.')
        requestMemberList();
}

void SqlEditor::keyPressEvent(QKeyEvent *event)
{
    QsciScintilla::keyPressEvent(event);
    noticeListClosed();  // typing may have hidden the list without a word
}

void SqlEditor::applySettings(const EditorSettings &settings)
{
    m_font = QFont(settings.fontFamily, settings.fontSize);
    m_font.setStyleHint(QFont::TypeWriter);
    setTabWidth(settings.tabWidth);
    setIndentationsUseTabs(settings.useTabs);
    setWrapMode(settings.wordWrap ? WrapWord : WrapNone);
    setWhitespaceVisibility(settings.showWhitespace ? WsVisible : WsInvisible);
    setMarginLineNumbers(0, settings.lineNumbers);
    setAutoIndent(settings.autoIndent);
    setCaretLineVisible(settings.caretLine);
    zoomTo(settings.zoom);
    applyFonts();
}

void SqlEditor::applyFonts()
{
    m_lexer->applyFont(m_font);
    setMarginsFont(m_font);
    // The margin is 0 pixels wide until given a width, whatever its setting.
    if (marginLineNumbers(0))
        setMarginWidth(0, QStringLiteral("00000"));
    else
        setMarginWidth(0, 0);
}

EditorSettings SqlEditor::settings() const
{
    EditorSettings s;
    s.fontFamily = m_font.family();
    s.fontSize = m_font.pointSize();
    s.tabWidth = tabWidth();
    s.useTabs = indentationsUseTabs();
    s.wordWrap = wrapMode() != WrapNone;
    s.showWhitespace = whitespaceVisibility() != WsInvisible;
    s.lineNumbers = marginLineNumbers(0);
    s.autoIndent = autoIndent();
    s.caretLine = SendScintilla(SCI_GETCARETLINEVISIBLE) != 0;
    s.zoom = int(SendScintilla(SCI_GETZOOM));
    return s;
}

}  // namespace tw

// "SQL.lng": any text either reads as a language that keeps the file's rules,
// or is refused with a BadFormat error naming the file.

#include "fuzzcheck.h"

#include "platform/error.h"
#include "query/sqllanguage.h"

#include <QRegularExpression>

using namespace tw;
using tw::fuzz::shown;

namespace {

// Passed to the parser as the file's name and expected again at the start of its error text.
const QString FileName = QStringLiteral("/opt/tramwick/SQL.lng");

// Letters, digits and "_", as the file's rules say, written as a pattern so
// that it is checked apart from the reader's own test.
bool isWord(const QString &text)
{
    // Anchoring makes the whole text match, so "a-b" fails although it contains words, and "+"
    // refuses the empty text. Being static, the pattern is compiled once for all runs.
    static const QRegularExpression word(QRegularExpression::anchoredPattern(u"[\\p{L}\\p{N}_]+"_qs));
    return word.match(text).hasMatch();
}

// Tells the tables and columns groups from the fixed ones, in whatever case the file writes them.
bool isRunTimeGroup(const QString &name)
{
    return name.compare(SqlLanguage::TablesGroup, Qt::CaseInsensitive) == 0
           || name.compare(SqlLanguage::ColumnsGroup, Qt::CaseInsensitive) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    SqlLanguage language;
    try {
        language = SqlLanguage::parse(text, FileName);
    } catch (const Error &e) {
        FUZZ_CHECK(e.number() == sqllang::errc::BadFormat, u"refused with error "_qs + QString::number(e.number()));
        FUZZ_CHECK(e.description().startsWith(FileName), u"the message does not name the file: "_qs
                                                             + shown(e.description()));
        return 0;
    }

    FUZZ_CHECK(isWord(language.name()), u"the language's name is no word: "_qs + shown(language.name()));
    FUZZ_CHECK(language.group(SqlLanguage::TablesGroup) && language.group(SqlLanguage::ColumnsGroup),
               "read without the tables or columns group");
    // Names met so far, to detect a second declaration; the list below collects the groups that
    // fixedGroups() must return.
    QStringList seen;
    QList<WordGroup> fixed;
    for (const WordGroup &group : language.groups()) {
        FUZZ_CHECK(isWord(group.name), u"a group's name is no word: "_qs + shown(group.name));
        // Checked before the name is added, or each group would count as its own duplicate. Names
        // differing only in case, such as "Keys" and "KEYS", are duplicates too.
        FUZZ_CHECK(!seen.contains(group.name, Qt::CaseInsensitive), u"the group declared twice: "_qs + group.name);
        seen << group.name;
        // The lookup must return the name in exactly the spelling listed, not merely some group.
        const WordGroup *found = language.group(group.name);
        FUZZ_CHECK(found && found->name == group.name, u"the group does not find itself: "_qs + group.name);
        // The colour is optional, and only one that is set has a range to keep.
        if (group.style.colour)
            FUZZ_CHECK(*group.style.colour <= 0xffffff, u"a colour beyond RRGGBB in "_qs + group.name);
        // Words are read as written, from the file's own text.
        FUZZ_CHECK(text.contains(group.name.toUtf8()), u"a group name not in the file: "_qs + shown(group.name));
        for (const QString &word : group.words)
            FUZZ_CHECK(isWord(word) && text.contains(word.toUtf8()),
                       u"no word of the file in ["_qs + group.name + u"]: "_qs + shown(word));
        if (!isRunTimeGroup(group.name))
            fixed << group;
    }
    // The limit leaves out the tables and columns groups, so a language may hold two groups more
    // than this.
    FUZZ_CHECK(fixed.size() <= SqlLanguage::MaxFixedGroups, "more fixed groups than the editor colours");
    const QList<WordGroup> fixedGroups = language.fixedGroups();
    // Must come before the loop, which indexes both lists up to the size of one.
    FUZZ_CHECK(fixedGroups.size() == fixed.size(), "the fixed groups are not those besides tables and columns");
    for (qsizetype i = 0; i < fixed.size(); ++i)
        FUZZ_CHECK(fixedGroups[i].name == fixed[i].name && fixedGroups[i].words == fixed[i].words,
                   u"the fixed groups are out of file order at "_qs + fixed[i].name);

    return 0;
}

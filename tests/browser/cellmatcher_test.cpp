// The cell test of the cross-table search and the options window's rule.
#include "browser/cellmatcher.h"
#include "browser/crosstablesearchoptions.h"
#include "fixtures/scripteddialogs.h"
#include "fixtures/tablegrid.h"

#include <gtest/gtest.h>

using namespace tw;

namespace {

test::TableGrid oneRow(const QStringList &cells)
{
    test::TableGrid g;
    g.cells << QList<std::optional<QString>>(cells.size(), QString());
    QList<std::optional<QString>> row;
    for (const QString &c : cells)
        row << c;
    g.cells << row;
    return g;
}

}  // namespace

TEST(CellMatcher, IgnoresCaseForEveryLetter)
{
    struct Case {
        const char *text;
        const char *cell;
        bool exact;
        bool match;
    };
    const Case cases[] = {
        {"ann", "Joanna", false, true},
        {"ann", "Joanna", true, false},
        {"ann", "ANN", true, true},
        {"ANN", "ann", true, true},
        {"ann", "an", false, false},
        {"ann", "", false, false},
        {"zähler", "Übersicht ZÄHLER", false, true},
        {"ÜBERSICHT", "übersicht", true, true},
        {"übersicht", "ubersicht", true, false},
        {"straße", "STRASSE", true, false},  // one letter is never two
        {"σ", "Σ", true, true},
        {"Ω", "xxω", false, true},
        {"O'Brien", "o'brien notes", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.cell);
        CellMatcher matcher(QString::fromUtf8(c.text), c.exact);
        const test::TableGrid grid = oneRow({QString::fromUtf8(c.cell)});
        EXPECT_EQ(matcher.matches(grid, 1, 0), c.match);
    }
}

// ASCII cells are compared as bytes, the rest as text; both must agree with
// Qt's own comparison, including letters whose folding crosses between the
// two (the Kelvin sign folds to k, the long s to s).
TEST(CellMatcher, TheByteComparisonAgreesWithQtForAnyMixOfScripts)
{
    const QStringList texts{u"k"_qs, u"K"_qs, u"\u212A"_qs, u"s"_qs, u"\u017F"_qs, u"abc"_qs, u"ÄBC"_qs,
                            u"a-b"_qs, u"Ab"_qs};
    const QStringList cells{u"k"_qs,   u"Kelvin"_qs, u"\u212Aelvin"_qs, u"SS"_qs,   u"\u017Fs"_qs, u"xABCx"_qs,
                            u"äbc"_qs, u"A-B"_qs,    u"Ab"_qs,          u"\u00e4"_qs, u"1a-bz"_qs};
    const test::TableGrid grid = oneRow(cells);
    for (const QString &text : texts) {
        for (bool exact : {true, false}) {
            CellMatcher matcher(text, exact);
            for (int c = 0; c < cells.size(); ++c) {
                const QString &cell = cells.at(c);
                const bool expected = exact ? cell.compare(text, Qt::CaseInsensitive) == 0
                                            : cell.contains(text, Qt::CaseInsensitive);
                EXPECT_EQ(matcher.matches(grid, 1, c), expected)
                    << text.toStdString() << (exact ? " = " : " in ") << cell.toStdString();
            }
        }
    }
    EXPECT_TRUE(CellMatcher(u"\u212A"_qs, true).matches(grid, 1, 0));  // the comparison does fold
}

TEST(CrossTableSearchOptions, SearchNeedsAStringAndTheBoxMeansPartial)
{
    test::ScriptedDialogs dialogs;
    CrossTableSearchOptions options;
    EXPECT_FALSE(acceptSearchOptions(QString(), true, dialogs, options));
    EXPECT_EQ(dialogs.messages(), QStringList{u"You must select a string to search for"_qs});
    EXPECT_TRUE(options.searchString.isEmpty());

    ASSERT_TRUE(acceptSearchOptions(u" ann "_qs, true, dialogs, options));
    EXPECT_EQ(options.searchString, u" ann "_qs);
    EXPECT_FALSE(options.exactMatch);
    ASSERT_TRUE(acceptSearchOptions(u"ann"_qs, false, dialogs, options));
    EXPECT_TRUE(options.exactMatch);
    EXPECT_EQ(dialogs.messages().size(), 1);
}

// Number cells are passed over unread when the text could not occur in a
// number's spelling; that must never lose a match.
TEST(CellMatcher, PassesOverNumbersOnlyWhenNoNumberCouldMatch)
{
    const QList<QByteArray> numbers{"0", "-12", "1258", "3.25", "-0.001", "1.0e+20", "2.5e-07", "Inf", "-Inf"};
    const QStringList texts{u"12"_qs, u"-1"_qs, u"E+2"_qs, u"inf"_qs, u"-INF"_qs, u".25"_qs,  u"1 2"_qs,
                            u"x"_qs,  u"NaN"_qs, u"1258"_qs, u"e"_qs, u"\u0130nf"_qs, u"0x1"_qs};
    for (const QString &text : texts) {
        for (bool exact : {true, false}) {
            const CellMatcher matcher(text, exact);
            bool anyNumberMatches = false;
            for (const QByteArray &number : numbers)
                anyNumberMatches = anyNumberMatches || matcher.matchesUtf8(number);
            if (anyNumberMatches) {
                EXPECT_TRUE(matcher.mayMatchNumbers()) << text.toStdString() << (exact ? " exact" : "");
            }
        }
    }
    EXPECT_TRUE(CellMatcher(u"-INF"_qs, true).mayMatchNumbers());
    EXPECT_FALSE(CellMatcher(u"1 2"_qs, false).mayMatchNumbers());
    EXPECT_FALSE(CellMatcher(u"Answered"_qs, false).mayMatchNumbers());
}

// Cells are scanned eight bytes at a time: the text must be found, and a
// cell's other characters noticed, wherever they lie against those words.
TEST(CellMatcher, FindsTheTextAtEveryPlaceInACell)
{
    const QStringList texts{u"kel"_qs, u"k"_qs, u"-1"_qs, u"o'b"_qs, u"elvin"_qs};
    const QStringList pieces{u"KeL"_qs, u"k"_qs, u"\u212Ael"_qs, u"-1"_qs, u"O'B"_qs, u"ke"_qs, u"é"_qs, u"elviN"_qs};
    for (const QString &text : texts) {
        const CellMatcher matcher(text, false);
        for (const QString &piece : pieces) {
            for (int before = 0; before <= 17; ++before) {
                for (int after : {0, 1, 7, 9}) {
                    // Fillers with the first letter's neighbours in the code table.
                    const QString cell = QString(before, u'j') + piece + QString(after, u'L');
                    const QByteArray bytes = cell.toUtf8();
                    EXPECT_EQ(matcher.matchesUtf8(bytes), cell.contains(text, Qt::CaseInsensitive))
                        << text.toStdString() << " in " << bytes.toStdString();
                }
            }
        }
    }
}

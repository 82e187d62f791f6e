/*
 * Covers the way from text typed into a parameter grid to typed call arguments.
 * checkParameterValue judges a single entry and returns messages and a verdict, dateTimeValue
 * reads dates, and prepareArguments converts whole rows, warning through the dialogs or throwing
 * an Error. Check and conversion are separate steps with different limits, so a value can pass the
 * first and still fail in the second. Both read numbers and dates by the locale handed in.
 */
#include "procs/parametervalues.h"
#include "procs/procedurecall.h"

#include "platform/error.h"
#include "fixtures/printers.h"
#include "fixtures/scripteddialogs.h"

#include <gtest/gtest.h>

namespace tw::procs {
namespace {

// Fixed locales, so that results do not depend on the settings of the machine running the tests.
const QLocale us(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);

const QString bitText = u"Value is a Bit - it can be only 0 or 1"_qs;
const QString intText = u"Value must be a number between -2,147,483,648 and 2,147,483,647"_qs;
const QString lengthText = u"String exceeds max length for this field"_qs;
const QString dateText = u"invalid date/time format"_qs;
const QString bigText = u"Value must be a number"_qs;
// Messages are compared character by character, so the space at the end of this one counts.
const QString smallText = u"Value must be a number between -32768 and 32767 "_qs;
const QString tinyText = u"Value must be a number between 0 and 255"_qs;
// This text and the next concern the Length, not the value. A Length outside 16 bits, such as
// 70000, gives the overflow; one that is no number, such as "max" or an empty text, gives the
// mismatch. Neither rejects the value by itself.
const QString overflowText =
    u"Error 6 (Overflow) in procedure gridParams_AfterEdit of Form frmStoredProcExecute"_qs;
const QString mismatchText =
    u"Error 13 (Type mismatch) in procedure gridParams_AfterEdit of Form frmStoredProcExecute"_qs;

// Case is ignored but nothing else is: "Int" is known while "INT " with its trailing space is not.
// Several names share a type, BIT with TINYINT and TEXT with NVARCHAR, so the type number cannot
// be turned back into the name.
TEST(ParameterValues, TypeTableAndUnknownName)
{
    const std::pair<const char *, int> known[] = {
        {"BIT", adtype::TinyInt},    {"NVARCHAR", adtype::VarChar},  {"INT", adtype::Integer},
        {"UNIQUEIDENTIFIER", adtype::Guid}, {"DATETIME", adtype::Date}, {"BIGINT", adtype::BigInt},
        {"SMALLINT", adtype::SmallInt}, {"TINYINT", adtype::TinyInt}, {"VARBINARY", adtype::VarBinary},
        {"TEXT", adtype::VarChar},   {"nvarchar", adtype::VarChar},  {"Int", adtype::Integer},
    };
    for (const auto &[name, type] : known)
        EXPECT_EQ(adTypeFromName(QString::fromLatin1(name)), std::optional<int>(type)) << name;
    for (const char *name : {"varchar", "decimal", "xml", "", "INT "})
        EXPECT_EQ(adTypeFromName(QString::fromLatin1(name)), std::nullopt) << name;
    EXPECT_EQ(unknownTypeMessage(u"decimal"_qs), u"Error, unknown type name in lGetADTypeFromName:decimal"_qs);
}

// BIT is judged by its exact text, so " 1" and "1.0" fail. The numeric types read the text as a
// number, so " +1,000 " is 1000 and "1.5e3" is 1500. An empty value is accepted even for the
// unknown type xml, yet a bad Length is still reported beside it.
TEST(ParameterValues, ChecksFollowTheTypeTable)
{
    struct Case {
        const char *type;
        const char *length;
        QString value;
        QStringList messages;  // rejected when it ends with a type's message
        bool rejected;
        // Refers to one of the two locales above, which outlive the table; a case that names none
        // uses the American one.
        const QLocale &locale = us;
    };
    // Ten characters exactly, so it fills a Length of 10 and one more letter is too many.
    const QString ten = u"abcdefghij"_qs;
    // Rounding decides some edges. A Length of 3.5 goes to the even 4 and admits "abcd", while
    // 32767.5 goes to 32768 and no longer fits 16 bits. Separators must stand where the locale
    // allows them: "2,5" is no number in American notation but two and a half in German.
    const Case cases[] = {
        {"BIT", "1", u"1"_qs, {}, false},
        {"BIT", "1", u"0"_qs, {}, false},
        {"BIT", "1", u" 1"_qs, {bitText}, true},
        {"BIT", "1", u"2"_qs, {bitText}, true},
        {"bit", "1", u"1.0"_qs, {bitText}, true},
        {"INT", "4", u"2147483647"_qs, {}, false},
        {"INT", "4", u"2147483648"_qs, {intText}, true},
        {"INT", "4", u"-2147483648"_qs, {}, false},
        {"INT", "4", u"-2147483649"_qs, {intText}, true},
        {"INT", "4", u"abc"_qs, {intText}, true},
        {"INT", "4", u"12abc"_qs, {intText}, true},
        {"INT", "4", u"inf"_qs, {intText}, true},
        {"INT", "4", u"   "_qs, {intText}, true},
        {"int", "4", u" +1,000 "_qs, {}, false},
        {"INT", "4", u"1.5e3"_qs, {}, false},
        {"SMALLINT", "2", u"32767"_qs, {}, false},
        {"SMALLINT", "2", u"32768"_qs, {smallText}, true},
        {"SMALLINT", "2", u"-32768"_qs, {}, false},
        {"SMALLINT", "2", u"-32769"_qs, {smallText}, true},
        {"TINYINT", "1", u"0"_qs, {}, false},
        {"TINYINT", "1", u"255"_qs, {}, false},
        {"TINYINT", "1", u"-1"_qs, {tinyText}, true},
        {"TINYINT", "1", u"256"_qs, {tinyText}, true},
        {"TINYINT", "1", u"2,5"_qs, {tinyText}, true},
        {"BIGINT", "8", u"letters"_qs, {bigText}, true},
        {"BIGINT", "8", u"12345678901234567890"_qs, {}, false},
        {"NVARCHAR", "10", ten, {}, false},
        {"NVARCHAR", "10", ten + u"k"_qs, {lengthText}, true},
        {"TEXT", "10", ten, {}, false},
        {"text", "10", ten + u"k"_qs, {lengthText}, true},
        {"NVARCHAR", "10", u"          "_qs, {}, false},  // spaces only: not empty
        {"NVARCHAR", "2.5", u"ab"_qs, {}, false},          // 2.5 rounds to even, 2
        {"NVARCHAR", "2.5", u"abc"_qs, {lengthText}, true},
        {"NVARCHAR", "3.5", u"abcd"_qs, {}, false},
        {"DATETIME", "8", u"1/15/2024"_qs, {}, false},
        {"DATETIME", "8", u"1/15/24 10:30 PM"_qs, {}, false},
        {"DATETIME", "8", u"10:30 AM"_qs, {}, false},
        {"DATETIME", "8", u"2024-01-15 10:30:00"_qs, {}, false},
        {"DATETIME", "8", u"2/30/2024"_qs, {dateText}, true},
        {"DATETIME", "8", u"15.01.2024"_qs, {dateText}, true},
        {"DATETIME", "8", u"garbage"_qs, {dateText}, true},
        {"UNIQUEIDENTIFIER", "16", u"not a guid"_qs, {}, false},
        {"UNIQUEIDENTIFIER", "16", u"   "_qs, {}, false},
        {"VARBINARY", "16", u"zz"_qs, {}, false},
        {"xml", "-1", u"<a/>"_qs, {u"Unrecognized type: xml"_qs}, true},
        {"decimal", "9", u"1"_qs, {u"Unrecognized type: decimal"_qs}, true},
        {"BIT", "1", u""_qs, {}, false},
        {"xml", "-1", u""_qs, {}, false},
        // A Length beyond 16 bits is told, and then leaves no room for any text.
        {"NVARCHAR", "70000", u"a"_qs, {overflowText, lengthText}, true},
        {"NVARCHAR", "32767.5", u"a"_qs, {overflowText, lengthText}, true},
        {"NVARCHAR", "70000", u""_qs, {overflowText}, false},
        {"NVARCHAR", "max", u"a"_qs, {mismatchText, lengthText}, true},
        {"INT", "", u"5"_qs, {mismatchText}, false},
        // The user's locale decides separators and date order.
        {"INT", "4", u"1.000"_qs, {}, false, german},
        {"INT", "4", u"2,5"_qs, {}, false, german},
        {"SMALLINT", "2", u"32.767"_qs, {}, false, german},
        {"SMALLINT", "2", u"32.768"_qs, {smallText}, true, german},
        {"TINYINT", "1", u"254,6"_qs, {}, false, german},
        {"TINYINT", "1", u"255.4"_qs, {tinyText}, true, german},
        {"DATETIME", "8", u"15.01.2024 08:05"_qs, {}, false, german},
        {"DATETIME", "8", u"1/15/2024"_qs, {dateText}, true, german},
        {"NVARCHAR", "2,5", u"abc"_qs, {lengthText}, true, german},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "(" << c.length << ") \"" << c.value.toStdString() << "\" in "
                                        << c.locale.name().toStdString());
        const ValueCheck check =
            checkParameterValue(QString::fromLatin1(c.type), QString::fromLatin1(c.length), c.value, c.locale);
        // Order matters in this comparison: a complaint about the Length comes before the one
        // about the value.
        EXPECT_EQ(check.messages, c.messages);
        // Checked apart from the messages, because a message does not imply rejection: INT with an
        // empty Length reports a mismatch and still takes 5.
        EXPECT_EQ(check.rejected, c.rejected);
    }
}

// Two-digit years turn at 30, so 29 is 2029 and 30 is 1930. A time without a date falls on 1
// January 1900. ISO text is read under the American locale too, and spaces around the text do not
// matter.
TEST(ParameterValues, DatesReadAsTheWallClockTyped)
{
    struct Case {
        const char *text;
        QDateTime expected;
        const QLocale &locale = us;
    };
    // UTC has no daylight saving gap, so 02:30 on 31 March 2024 stays a valid time in whatever
    // zone the tests run. A local QDateTime could be shifted by an hour there.
    const auto at = [](int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
    };
    const Case cases[] = {
        {"1/15/2024", at(2024, 1, 15)},
        {"01/05/2024 22:30", at(2024, 1, 5, 22, 30)},
        {"1/15/24 10:30 PM", at(2024, 1, 15, 22, 30)},
        {"1/15/2024 10:30:15 PM", at(2024, 1, 15, 22, 30, 15)},
        {"1/15/29", at(2029, 1, 15)},
        {"1/15/30", at(1930, 1, 15)},
        {"Monday, January 15, 2024", at(2024, 1, 15)},
        {"10:30 AM", at(1900, 1, 1, 10, 30)},
        {"10:30", at(1900, 1, 1, 10, 30)},
        {" 2024-03-31T02:30:00.250 ", at(2024, 3, 31, 2, 30, 0, 250)},  // a spring-forward hour in Europe
        {"15.1.2024 8:05:09", at(2024, 1, 15, 8, 5, 9), german},
        {"15.01.24", at(2024, 1, 15), german},
        {"Montag, 15. Januar 2024 22:30:15", at(2024, 1, 15, 22, 30, 15), german},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QDateTime> parsed = dateTimeValue(QString::fromLatin1(c.text), c.locale);
        ASSERT_TRUE(parsed.has_value());
        // Date and time are compared separately to test the wall clock alone; comparing whole
        // QDateTime values would compare instants and bring the time zone in.
        EXPECT_EQ(parsed->date(), c.expected.date());
        EXPECT_EQ(parsed->time(), c.expected.time());
    }
    // There is no month 13, and the text is not read again with the day first to rescue it.
    EXPECT_EQ(dateTimeValue(u"13/1/2024"_qs, us), std::nullopt);
    EXPECT_EQ(dateTimeValue(u""_qs, us), std::nullopt);
}

// Thirteen rows give eleven arguments, in row order. @Blank is skipped, and so is @Spaces,
// although the check above accepts spaces as an NVARCHAR value. Text that is kept goes through
// unchanged, with its outer spaces, quote and semicolon.
TEST(ParameterValues, ArgumentsTakeTheirTypesAndSkipBlankRows)
{
    test::ScriptedDialogs dialogs;
    const QList<TypedValue> rows = {
        {u"@Count"_qs, u"INT"_qs, u"  42 "_qs},
        {u"@Blank"_qs, u"INT"_qs, u""_qs},
        {u"@Spaces"_qs, u"NVARCHAR"_qs, u"   "_qs},
        {u"@Alias"_qs, u"nvarchar"_qs, u" it's; --x "_qs},
        {u"@Big"_qs, u"BIGINT"_qs, u"9223372036854775807"_qs},
        {u"@Half"_qs, u"SMALLINT"_qs, u"2.5"_qs},
        {u"@Flag"_qs, u"BIT"_qs, u"1"_qs},
        {u"@When"_qs, u"DATETIME"_qs, u"1/15/2024 10:30 PM"_qs},
        {u"@Id"_qs, u"UNIQUEIDENTIFIER"_qs, u"{8C2B3F0A-0000-4000-8000-000000000001}"_qs},
        {u"@Hex"_qs, u"VARBINARY"_qs, u"0x0aFF"_qs},
        {u"@OddHex"_qs, u"VARBINARY"_qs, u"0XABC"_qs},
        {u"@Raw"_qs, u"VARBINARY"_qs, u"0xZZ"_qs},
        {u"@Doc"_qs, u"xml"_qs, u"<a/>"_qs},
    };
    const QList<Argument> args = prepareArguments(rows, us, dialogs);

    // BIT, SMALLINT, INT and BIGINT all arrive as qint64, and 2.5 rounds to the even 2. Hex text
    // becomes bytes, with an odd digit count filled up by a leading zero: 0XABC gives 0A BC.
    // "0xZZ" is not hex, so its four characters are sent as bytes.
    const QList<std::pair<QString, QVariant>> expected = {
        {u"@Count"_qs, QVariant::fromValue(qint64(42))},
        {u"@Alias"_qs, u" it's; --x "_qs},
        {u"@Big"_qs, QVariant::fromValue(std::numeric_limits<qint64>::max())},
        {u"@Half"_qs, QVariant::fromValue(qint64(2))},
        {u"@Flag"_qs, QVariant::fromValue(qint64(1))},
        {u"@When"_qs, QDateTime(QDate(2024, 1, 15), QTime(22, 30), Qt::UTC)},
        {u"@Id"_qs, u"{8C2B3F0A-0000-4000-8000-000000000001}"_qs},
        {u"@Hex"_qs, QByteArray("\x0a\xff", 2)},
        {u"@OddHex"_qs, QByteArray("\x0a\xbc", 2)},
        {u"@Raw"_qs, QByteArray("0xZZ")},
        {u"@Doc"_qs, u"<a/>"_qs},
    };
    ASSERT_EQ(args.size(), expected.size());
    for (qsizetype i = 0; i < args.size(); ++i) {
        SCOPED_TRACE(expected[i].first.toStdString());
        EXPECT_EQ(args[i].name, expected[i].first);
        // QVariant holds an int 42 and a qint64 42 to be equal, so the value comparison alone
        // would not notice a changed integer type.
        EXPECT_EQ(args[i].value.typeId(), expected[i].second.typeId());
        EXPECT_EQ(args[i].value, expected[i].second);
    }
    // Just the xml row warns, and only once; its text is still passed on as a string.
    EXPECT_EQ(dialogs.shown, QStringList{u"warning: Error, unknown type name in lGetADTypeFromName:xml"_qs});

    // The user's locale reads the numbers for the call as for the check.
    const QList<Argument> inGerman =
        prepareArguments({{u"@a"_qs, u"INT"_qs, u"1.000"_qs}, {u"@b"_qs, u"TINYINT"_qs, u"3,5"_qs}}, german, dialogs);
    ASSERT_EQ(inGerman.size(), 2);
    // The dot groups thousands in German, so this is 1000 and not 1. The comma below is the
    // decimal sign, and 3.5 rounds to the even 4.
    EXPECT_EQ(inGerman[0].value, QVariant::fromValue(qint64(1000)));
    EXPECT_EQ(inGerman[1].value, QVariant::fromValue(qint64(4)));
}

// The check lets a BIGINT of twenty digits pass, as it only asks for a number, so the conversion
// is what stops values beyond qint64. 9.3e18 lies just above that limit of about 9.22e18.
TEST(ParameterValues, ValuesThatCannotTakeTheirTypeThrow)
{
    const std::pair<const char *, const char *> cases[] = {
        {"INT", "abc"},
        {"BIGINT", "99999999999999999999"},
        {"BIGINT", "9.3e18"},
        {"SMALLINT", "nan"},
        {"DATETIME", "garbage"},
    };
    for (const auto &[type, value] : cases) {
        SCOPED_TRACE(testing::Message() << type << " " << value);
        test::ScriptedDialogs dialogs;
        try {
            prepareArguments({{u"@p"_qs, QString::fromLatin1(type), QString::fromLatin1(value)}}, us, dialogs);
            // Reached only when nothing was thrown; without it a value converted by mistake would
            // pass unnoticed.
            ADD_FAILURE() << "converted";
        } catch (const Error &e) {
            EXPECT_EQ(e.number(), 3421);
            EXPECT_EQ(e.description(), u"Application uses a value of the wrong type for the current operation."_qs);
        }
        // The failure travels as the exception alone; no dialog is shown on the way.
        EXPECT_TRUE(dialogs.shown.isEmpty());
    }
}

}  // namespace
}  // namespace tw::procs

// Many product procedures for timing what reads the procedure catalogue
// (the stored procedure browser's opening). Each filters the messages by
// its input parameters and fills its output parameters from what it found,
// so sources and parameter lists vary the way a grown product's do.
#include "sample/syntheticprocedures.h"

#include "platform/db/dialect.h"
#include "sample/ddl.h"
#include "sample/random.h"

#include <QStringList>

namespace tw::sample {

namespace {

// Shared by generation and removal: changing it leaves procedures loaded under the old prefix
// beyond the reach of dropSyntheticProcedures.
const QString NamePrefix = QStringLiteral("csp_Generated");

enum class Kind { Text, Int, SmallInt, TinyInt, BigInt, Bit, DateTime, Decimal };
enum class Mode { In, Out, InOut };

// One entry of the parameter list; its place in the list is its place in the procedure's
// signature.
struct Parameter {
    QString name;
    Kind kind;
    Mode mode;
};

// The type as the procedure declares it.
QString declared(Kind kind)
{
    switch (kind) {
    case Kind::Text: return u"VARCHAR(64)"_qs;
    case Kind::Int: return u"INT"_qs;
    case Kind::SmallInt: return u"SMALLINT"_qs;
    case Kind::TinyInt: return u"TINYINT"_qs;
    case Kind::BigInt: return u"BIGINT"_qs;
    case Kind::Bit: return u"BIT"_qs;
    case Kind::DateTime: return u"DATETIME"_qs;
    case Kind::Decimal: return u"DECIMAL(10,2)"_qs;
    }
    return {};
}

// What an input of the kind filters on, and its name.
struct Filter {
    const char *name;
    const char *condition;  // %1 is the parameter
};

// Draws one of the filters that suit the kind. The whole number kinds share the number list
// through the default case. Decimal would land there as well, but generate turns a decimal input
// into Int before calling.
Filter filterFor(Kind kind, Random &random)
{
    static const QList<Filter> text = {{"Alias", "s.[Alias] LIKE CONCAT(%1, '%')"},
                                       {"Caller", "(%1 IS NULL OR m.[CallerNumber] = %1)"},
                                       {"Subject", "m.[Subject] LIKE CONCAT('%', %1, '%')"}};
    static const QList<Filter> number = {{"MinSeconds", "m.[DurationSeconds] >= %1"},
                                         {"MinBytes", "(%1 IS NULL OR m.[SizeBytes] >= %1)"}};
    static const QList<Filter> bit = {{"UrgentOnly", "(%1 = 0 OR m.[Urgent] = 1)"},
                                      {"UnheardOnly", "(%1 = 0 OR m.[Heard] = 0)"}};
    static const QList<Filter> date = {{"Since", "(%1 IS NULL OR m.[ReceivedTime] >= %1)"},
                                       {"Before", "(%1 IS NULL OR m.[ReceivedTime] < %1)"}};
    switch (kind) {
    case Kind::Text: return random.pick(text);
    case Kind::Bit: return random.pick(bit);
    case Kind::DateTime: return random.pick(date);
    default: return random.pick(number);
    }
}

// How an output of the kind is filled from the count of rows found, and its name.
struct Result {
    const char *name;
    const char *statement;  // %1 is the parameter
};

// Takes no random draw: the kind alone decides name and statement. The count is capped for
// SmallInt so the assignment fits, with 40000 rows reported as 32767. Int and BigInt take the
// count unchanged by way of the default case.
Result resultFor(Kind kind)
{
    switch (kind) {
    case Kind::Text: return {"Summary", "SET %1 = CONCAT('messages: ', v_Rows);"};
    case Kind::SmallInt: return {"Found", "SET %1 = LEAST(v_Rows, 32767);"};
    case Kind::TinyInt: return {"Found", "SET %1 = LEAST(v_Rows, 255);"};
    case Kind::Bit: return {"AnyFound", "SET %1 = v_Rows > 0;"};
    case Kind::DateTime: return {"Newest", "SELECT MAX(m.[ReceivedTime]) INTO %1 FROM [MessageHeader] m;"};
    case Kind::Decimal:
        return {"Minutes", "SELECT COALESCE(SUM(m.[DurationSeconds]), 0) / 60.0 INTO %1 FROM [MessageHeader] m;"};
    default: return {"Count", "SET %1 = v_Rows;"};
    }
}

// Each kind is listed once, so pick gives them equal chances.
const QList<Kind> Kinds = {Kind::Text, Kind::Int,      Kind::SmallInt, Kind::TinyInt,
                           Kind::BigInt, Kind::Bit,    Kind::DateTime, Kind::Decimal};

// Draws two to four parameters, collecting declarations, filter conditions and output statements
// side by side, then joins them into one body. The row query at the end is added when there are no
// outputs or when the number divides by three, so number 3 always returns rows.
Procedure generate(int number, int width, Random &random)
{
    const int count = random.between(2, 4);
    QList<Parameter> parameters;
    QStringList conditions;
    QStringList results;
    QStringList used;
    // SmallInt and TinyInt outputs both ask for Found, which yields p_Found and p_Found2. The
    // check ignores case because MySQL treats parameter names that way.
    auto uniqueName = [&](const char *word) {
        QString name = u"p_"_qs + QString::fromLatin1(word);
        for (int n = 2; used.contains(name, Qt::CaseInsensitive); ++n)
            name = u"p_"_qs + QString::fromLatin1(word) + QString::number(n);
        used << name;
        return name;
    };
    for (int i = 0; i < count; ++i) {
        // The first parameter is always an input, so every procedure filters.
        const int roll = i == 0 ? 0 : random.between(0, 9);
        // A roll of 0 to 4 makes an input, 5 to 8 an output and 9 an in-out parameter, so later
        // parameters split about 50, 40 and 10 percent.
        const Mode mode = roll < 5 ? Mode::In : roll < 9 ? Mode::Out : Mode::InOut;
        if (mode == Mode::InOut) {
            // A running total the caller passes in and gets back.
            const QString name = uniqueName("Total");
            parameters << Parameter{name, Kind::Int, mode};
            // COALESCE lets a caller start with NULL: the first call then returns just the row
            // count.
            results << u"SET %1 = COALESCE(%1, 0) + v_Rows;"_qs.arg(name);
            continue;
        }
        Kind kind = random.pick(Kinds);
        // Decimal has no input filter of its own, so Int comes up for two of the eight kinds on an
        // input.
        if (mode == Mode::In && kind == Kind::Decimal)
            kind = Kind::Int;
        if (mode == Mode::In) {
            const Filter filter = filterFor(kind, random);
            const QString name = uniqueName(filter.name);
            parameters << Parameter{name, kind, mode};
            // arg replaces each %1, so a condition that tests for NULL and then compares gets the
            // name twice. The bare '%' wildcards survive because no digit follows them.
            conditions << QString::fromLatin1(filter.condition).arg(name);
        } else {
            const Result result = resultFor(kind);
            const QString name = uniqueName(result.name);
            parameters << Parameter{name, kind, mode};
            results << QString::fromLatin1(result.statement).arg(name);
        }
    }

    QStringList declarations;
    for (const Parameter &p : parameters)
        declarations << (p.mode == Mode::In ? u"IN "_qs : p.mode == Mode::Out ? u"OUT "_qs : u"INOUT "_qs) + p.name
                            + u' ' + declared(p.kind);
    // arg runs on the header alone, before text with SQL wildcards is appended.
    QString body = u"(%1)\nBEGIN\n"_qs.arg(declarations.join(u", "_qs));
    // MySQL wants DECLARE ahead of other statements in a block. The WHERE always has a condition,
    // since the first parameter is an input.
    body += u"    -- Messages of the subscribers that match; generated for timing the catalogue.\n"
            "    DECLARE v_Rows INT DEFAULT 0;\n"
            "    SELECT COUNT(*) INTO v_Rows\n"
            "    FROM [MessageHeader] m\n"
            "    JOIN [Subscriber] s ON s.[SubscriberObjectID] = m.[SubscriberObjectID]\n"
            "    WHERE "_qs
            + conditions.join(u"\n      AND "_qs) + u";\n"_qs;
    // These come after the count because most of them read v_Rows.
    for (const QString &statement : std::as_const(results))
        body += u"    "_qs + statement + u'\n';
    // Some hand back rows as well, as the product's lookups do.
    if (results.isEmpty() || number % 3 == 0)
        body += u"    SELECT s.[Alias], COUNT(*) AS [Messages], SUM(m.[DurationSeconds]) AS [Seconds]\n"
                "    FROM [MessageHeader] m\n"
                "    JOIN [Subscriber] s ON s.[SubscriberObjectID] = m.[SubscriberObjectID]\n"
                "    WHERE "_qs
                + conditions.join(u"\n      AND "_qs)
                + u"\n    GROUP BY s.[Alias]\n    ORDER BY 2 DESC\n    LIMIT 20;\n"_qs;
    body += u"END"_qs;
    return {NamePrefix + u"%1"_qs.arg(number, width, 10, QChar(u'0')), body};
}

}  // namespace

QList<Procedure> syntheticProcedures(int count)
{
    // One seed for any count, so a procedure is the same in every load that has it.
    Random random(0x5052'4F43'0000'0001ull);
    // Padding keeps names in numeric order when sorted as text: number 7 of 50 is
    // csp_Generated0007. From a count of 10000 the width grows to five, which changes the names
    // but not the bodies.
    const int width = std::max(4, int(QString::number(count).size()));
    QList<Procedure> out;
    out.reserve(count);
    // The generator runs on from one procedure to the next, so each body depends on the draws
    // before it and the loop has to start at 1.
    for (int i = 1; i <= count; ++i)
        out << generate(i, width, random);
    return out;
}

// Finds the procedures by name prefix in the current database, so it needs no record of how many
// were made.
void dropSyntheticProcedures(db::Connection &connection)
{
    QStringList names;
    // An underscore in LIKE matches any character, so it is escaped: the pattern becomes
    // csp!_Generated%.
    const auto cursor = connection.query(u"SELECT routine_name FROM information_schema.routines "
                                         "WHERE routine_schema = database() AND routine_type = 'PROCEDURE' "
                                         "AND routine_name LIKE ? ESCAPE '!'"_qs,
                                         {QVariant(QString(NamePrefix).replace(u'_', u"!_"_qs) + u'%')});
    // Names are gathered first so that nothing is dropped while the catalogue is still being read.
    while (cursor->next())
        names << QString::fromUtf8(cursor->text(0));
    for (const QString &name : std::as_const(names))
        connection.execute(dropProcedureSql(connection.kind(), name));
}

}  // namespace tw::sample

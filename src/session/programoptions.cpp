/*
 * Recognises the options that two programs share and formats option help. One table drives both
 * sides: takeSharedOption matches an argument against its rows and stores the value, and
 * sharedOptionHelp builds the help entry from the same row. renderOptionsHelp then lays out
 * entries in two columns, whether they come from the table or from a caller's own list.
 */
#include "session/programoptions.h"

#include "platform/usertext.h"

namespace tw {

namespace {

struct SharedOptionRow {
    SharedOption option;
    QStringView name;       // "--sample"
    QStringView valueName;  // typed after "=", empty for a switch
    QStringView otherName;  // a second spelling of a switch, or empty
    UserText help;          // lines separated by '\n'
};

// The views point at string literals, which live as long as the program. An empty valueName is
// what makes matches treat a row as a switch.
const SharedOptionRow SharedOptions[] = {
    {SharedOption::Sample, u"--sample", u"DIR", {},
     {"tw::ProgramOptions", QT_TRANSLATE_NOOP("tw::ProgramOptions",
                                              "let the folder DIR play the local server: its ZorvaDb.sqlite\n"
                                              "and PellmarDb.sqlite are the databases, and DIR/registry.db\n"
                                              "the registry (unless TRAMWICK_REGISTRY says otherwise)")}},
    {SharedOption::ConnectionString, u"--connection-string", u"S", {},
     {"tw::ProgramOptions",
      QT_TRANSLATE_NOOP("tw::ProgramOptions", "use the ODBC connection string S instead of the local server")}},
    {SharedOption::Help, u"--help", {}, u"-h",
     {"tw::ProgramOptions", QT_TRANSLATE_NOOP("tw::ProgramOptions", "show this text")}},
};

// Where the descriptions of every two-column list in the help texts start,
// the literal ones included.
constexpr qsizetype DescriptionColumn = 26;

const SharedOptionRow &rowOf(SharedOption option)
{
    for (const SharedOptionRow &row : SharedOptions)
        if (row.option == option)
            return row;
    // Each enum value needs its row in the table: reaching this point is undefined behaviour.
    Q_UNREACHABLE();
}

bool matches(const SharedOptionRow &row, const QString &argument, QString &value)
{
    if (row.valueName.isEmpty())
        return argument == row.name || (!row.otherName.isEmpty() && argument == row.otherName);
    // The length test comes first so that the index at the name's end is valid. "--sample=D" has
    // its "=" at index 8 and gives "D"; "--sample=" matches with an empty value, "--sample" alone
    // does not match.
    if (argument.size() <= row.name.size() || !argument.startsWith(row.name) || argument[row.name.size()] != u'=')
        return false;
    value = argument.mid(row.name.size() + 1);
    return true;
}

}  // namespace

bool takeSharedOption(const QString &argument, SharedOptionValues &values)
{
    for (const SharedOptionRow &row : SharedOptions) {
        QString value;
        if (!matches(row, argument, value))
            continue;
        // A repeated option overwrites the earlier value, so the last one counts.
        switch (row.option) {
        case SharedOption::Sample: values.sampleFolder = value; break;
        case SharedOption::ConnectionString: values.connectionString = value; break;
        case SharedOption::Help: values.help = true; break;
        }
        return true;
    }
    return false;
}

OptionHelp sharedOptionHelp(SharedOption option)
{
    const SharedOptionRow &row = rowOf(option);
    OptionHelp out;
    out.label = row.name.toString();
    if (!row.valueName.isEmpty())
        out.label += u'=' + row.valueName.toString();
    out.lines = translated(row.help).split(u'\n');
    return out;
}

QString renderOptionsHelp(const QList<OptionHelp> &entries)
{
    QString out;
    for (const OptionHelp &entry : entries) {
        // "  --sample=DIR" has 14 characters and is padded to 26; a label of 24 characters already
        // fills the column and gets a line of its own.
        QString lead = u"  "_qs + entry.label;
        // The label needs a space before its description.
        if (lead.size() >= DescriptionColumn || entry.lines.isEmpty()) {
            out += lead + u'\n';
            lead.clear();
        }
        for (const QString &line : entry.lines) {
            out += lead.leftJustified(DescriptionColumn) + line + u'\n';
            lead.clear();
        }
    }
    return out;
}

}  // namespace tw

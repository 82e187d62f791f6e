#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tw {

// The options tramwick and tramwick-cli share: both programs recognise them
// with the same rules and list them in their help with the same words.
enum class SharedOption { Sample, ConnectionString, Help };

// What the shared options set.
struct SharedOptionValues {
    QString sampleFolder;      // --sample=DIR: the folder that plays the local server
    QString connectionString;  // --connection-string=S: connect with this string
    bool help = false;         // --help or -h
};

// Reads one argument as a shared option into values. False when it is none
// of them; a value is only ever attached with "=", never the next argument.
bool takeSharedOption(const QString &argument, SharedOptionValues &values);

// One entry of a help text's list: what to type and what it does.
struct OptionHelp {
    QString label;      // "--sample=DIR", "--export-reg FILE KEY [--regedit4]"
    QStringList lines;  // the description, one printed line each
};

OptionHelp sharedOptionHelp(SharedOption option);

// The entries as help lines, every description starting in the one column
// both programs' help texts use; a label too wide for it stands on a line of
// its own with the description below.
QString renderOptionsHelp(const QList<OptionHelp> &entries);

}  // namespace tw

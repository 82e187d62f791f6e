#pragma once

#include "session/programoptions.h"

#include <QString>
#include <QStringList>

namespace tw {

// What the start-up sequence reads from the argument text.
struct CommandLine {
    bool pellmar = false;  // "pellmar" anywhere, any case
    QString instanceName;  // from the last word containing "/named:"
};

CommandLine parseCommandLine(const QString &argumentText);

// The program's own options, taken out of the arguments before the rest is
// read as the product's argument text.
struct ProgramOptions : SharedOptionValues {
    QString argumentText;  // the remaining words, joined by single spaces
};

ProgramOptions parseProgramOptions(const QStringList &arguments);  // without the program path

// The connection string the start-up sequence composes for the local server.
QString composeLocalConnectionString(bool showZorvaDb, const QString &serverName, const QString &instanceName);

// The connection string of an attach to another server, as the product has
// always composed it: integrated login to the server's ZorvaDb.
QString composeAttachConnectionString(const QString &server);

}  // namespace tw

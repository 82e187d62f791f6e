/*
 * Turns start-up arguments into values and composes the connection strings. parseProgramOptions
 * removes the shared options and joins the remaining words into the argument text, the form in
 * which parseCommandLine looks for the database choice and an instance name. That instance name in
 * turn selects the shape of the local string.
 */
#include "session/commandline.h"

namespace tw {

CommandLine parseCommandLine(const QString &argumentText)
{
    CommandLine out;
    out.pellmar = argumentText.contains(u"pellmar", Qt::CaseInsensitive);
    if (!argumentText.isEmpty()) {
        // Split at single spaces, as the product always has: two spaces make an empty word.
        for (const QString &word : argumentText.split(u' '))
            if (word.contains(u"/named:", Qt::CaseInsensitive))
                out.instanceName = word.mid(7);
    }
    return out;
}

// Joining loses the word limits: an argument holding a space reads as two words in
// parseCommandLine.
ProgramOptions parseProgramOptions(const QStringList &arguments)
{
    ProgramOptions out;
    QStringList rest;
    for (const QString &arg : arguments)
        if (!takeSharedOption(arg, out))
            rest << arg;
    out.argumentText = rest.join(u' ');
    return out;
}

QString composeLocalConnectionString(bool showZorvaDb, const QString &serverName, const QString &instanceName)
{
    // Without an instance the server part stays empty and serverName is not used; PC1 with SQL2
    // gives server=PC1\SQL2 below.
    if (instanceName.isEmpty())
        return showZorvaDb ? QStringLiteral("Driver={SQL Server};server=;database=ZorvaDb")
                           : QStringLiteral("Driver={SQL Server};server=;database=PellmarDb");
    const QString server = serverName + u'\\' + instanceName;
    // The alternate database is spelt "PellmarDB" here, as the product always has.
    const QString database = showZorvaDb ? QStringLiteral("ZorvaDb") : QStringLiteral("PellmarDB");
    return u"Driver={SQL Server};server=" + server + u";database=" + database;
}

QString composeAttachConnectionString(const QString &server)
{
    return u"Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=ZorvaDb;"
           u"Data Source="
           + server;
}

}  // namespace tw

/*
 * Times one build of the query editor's completion lists. The clock starts before the connection
 * is made and stops once the lists exist; a result without tables returns 1, so an empty database
 * cannot pass for a fast run.
 */
#include "completion.h"

#include "platform/connectionresolver.h"
#include "query/completion.h"

#include <QElapsedTimer>
#include <cstdio>

namespace bench {

int timeCompletion(const QString &sampleDir, const QString &connection)
{
    tw::db::ConnectionResolver resolver({sampleDir, {}, 1434});
    QElapsedTimer timer;
    timer.start();
    const auto c = resolver.connect(connection);
    const tw::CompletionLists lists = tw::buildCompletionLists(*c);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("seconds %.4f\ntables %lld\ncolumns %lld\n", seconds, static_cast<long long>(lists.tables.size()),
                static_cast<long long>(lists.columnWords.size()));
    return lists.tables.isEmpty() ? 1 : 0;
}

}  // namespace bench

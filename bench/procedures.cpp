/*
 * Connects, reads the product's stored procedures and prints the time both took together with the
 * number found. Finding none returns 1, so a server without them fails the run instead of looking
 * fast.
 */
#include "procedures.h"

#include "platform/connectionresolver.h"
#include "procs/procedurecatalogue.h"

#include <QElapsedTimer>
#include <cstdio>

namespace bench {

int timeProcedures(const QString &connection)
{
    tw::db::ConnectionResolver resolver(tw::db::ConnectionResolver::Options{});
    QElapsedTimer timer;
    timer.start();
    const auto c = resolver.connect(connection);
    const std::vector<tw::procs::StoredProcedure> procedures = tw::procs::readProductProcedures(*c);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("seconds %.4f\nprocedures %lld\n", seconds, static_cast<long long>(procedures.size()));
    return procedures.empty() ? 1 : 0;
}

}  // namespace bench

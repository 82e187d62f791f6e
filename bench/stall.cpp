// How long the window's thread stands still while a whole table is read and
// shown: the read runs on the query runner's worker, as in the main window,
// and the rows are bound to a grid view and sized on the window's thread. A
// timer on that thread ticks every few milliseconds; the longest gap between
// ticks is the longest the window could not repaint or answer.
#include "stall.h"

#include "gui/widgets/grid/gridmodel.h"
#include "gui/widgets/grid/gridview.h"
#include "platform/connectionresolver.h"
#include "platform/db/queryrunner.h"
#include "platform/db/rowstore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace bench {

int measureStall(const QString &sampleDir, const QString &sql, const QString &connection)
{
    tw::db::ConnectionResolver resolver({sampleDir, {}, 1434});
    tw::db::QueryRunner runner(resolver);
    tw::GridView grid;
    grid.resize(1000, 700);
    grid.show();
    QApplication::processEvents();

    QElapsedTimer clock;
    qint64 lastTick = 0, longest = 0, longestWhileReading = 0, rows = 0, readAfter = 0, shownAfter = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    bool done = false;
    clock.start();
    ticker.start(2);
    runner.read(connection, sql, {}, [&](tw::db::QueryOutcome outcome) {
        if (outcome.error) {
            std::fprintf(stderr, "tramwick-bench: %s\n", qPrintable(outcome.error->description()));
            QApplication::exit(1);
            return;
        }
        longestWhileReading = std::max(longest, clock.elapsed() - lastTick);
        readAfter = clock.elapsed();
        rows = outcome.rows->rowCount();
        // What the window does with a load: bind, size the columns, freeze
        // the locked ID column (the default), show.
        grid.bind(outcome.rows);
        grid.autoSize();
        grid.setFrozenCols(1);
        grid.update();
        // The grid's views learn of the rows a step at a time: wait for the
        // last step, then a little longer for its paint.
        auto *settle = new QTimer(&grid);
        QObject::connect(settle, &QTimer::timeout, [&, settle] {
            if (grid.model()->canFetchMore({}))
                return;
            settle->stop();
            shownAfter = clock.elapsed() - readAfter;
            QTimer::singleShot(50, [&] {
                done = true;
                QApplication::exit(0);
            });
        });
        settle->start(5);
    });
    const int status = QApplication::exec();
    ticker.stop();
    if (status != 0 || !done)
        return 1;
    std::printf("seconds %.4f\nrows %lld\nread_stall_ms %lld\nstall_ms %lld\nshown_ms %lld\n",
                double(clock.elapsed()) / 1e3, static_cast<long long>(rows),
                static_cast<long long>(longestWhileReading), static_cast<long long>(longest),
                static_cast<long long>(shownAfter));
    return 0;
}

}  // namespace bench

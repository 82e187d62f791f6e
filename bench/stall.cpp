// How long the window's thread stands still while a whole table is read and
// shown, and how much memory the shown table holds and gives back: the read
// runs on the query runner's worker, as in the main window, and the rows are
// bound to a grid view and sized on the window's thread. A timer on that
// thread ticks every few milliseconds; the longest gap between ticks is the
// longest the window could not repaint or answer.
#include "stall.h"

#include "gui/widgets/grid/gridmodel.h"
#include "gui/widgets/grid/gridview.h"
#include "platform/connectionresolver.h"
#include "platform/db/queryrunner.h"
#include "platform/db/rowstore.h"
#include "platform/system/freedmemory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace bench {

namespace {

// The process's resident size now, in kB.
long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

struct Shown {
    qint64 rows = 0;
    qint64 readAfter = 0;   // ms from the start, when the rows had been read
    qint64 shownAfter = 0;  // ms from the end of the read until the views knew every row
};

}  // namespace

int measureStall(const QString &sampleDir, const QString &sql, const QString &smallSql, const QString &connection)
{
    tw::returnLargeBlocksWhenFreed();  // as the program does
    tw::db::ConnectionResolver resolver({sampleDir, {}, 1434});
    tw::db::QueryRunner runner(resolver);
    tw::GridView grid;
    grid.resize(1000, 700);
    grid.show();
    QApplication::processEvents();

    QElapsedTimer clock;
    qint64 lastTick = 0, longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });

    // Reads the statement and shows it as the window does, then calls `then`.
    bool failed = false;
    const auto show = [&](const QString &statement, Shown &shown, std::function<void()> then) {
        runner.read(connection, statement, {}, [&, then](tw::db::QueryOutcome outcome) {
            if (outcome.error) {
                std::fprintf(stderr, "tramwick-bench: %s\n", qPrintable(outcome.error->description()));
                failed = true;
                QApplication::exit(1);
                return;
            }
            shown.readAfter = clock.elapsed();
            shown.rows = outcome.rows->rowCount();
            // What the window does with a load: bind, size the columns, freeze
            // the locked ID column (the default), show.
            grid.bind(std::move(outcome.rows));
            grid.autoSize();
            grid.setFrozenCols(1);
            grid.update();
            // The grid's views learn of the rows a step at a time: wait for
            // the last step, then a little longer for its paint.
            auto *settle = new QTimer(&grid);
            QObject::connect(settle, &QTimer::timeout, [&, settle, then] {
                if (grid.model()->canFetchMore({}))
                    return;
                settle->stop();
                settle->deleteLater();
                shown.shownAfter = clock.elapsed() - shown.readAfter;
                QTimer::singleShot(50, then);
            });
            settle->start(5);
        });
    };

    Shown large, small;
    qint64 longestWhileReading = 0;
    long before = 0, loaded = 0, after = 0;
    clock.start();
    ticker.start(2);
    before = residentKb();
    show(sql, large, [&] {
        loaded = residentKb();
        show(smallSql, small, [&] {
            after = residentKb();
            QApplication::exit(0);
        });
    });
    // The first read's stall alone, before anything was bound.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (large.readAfter == 0)
            longestWhileReading = longest;
    });
    const int status = QApplication::exec();
    ticker.stop();
    if (status != 0 || failed)
        return 1;
    std::printf("seconds %.4f\nrows %lld\nread_stall_ms %lld\nstall_ms %lld\nshown_ms %lld\n"
                "rss_before_kb %ld\nrss_loaded_kb %ld\nrss_after_small_kb %ld\nsmall_rows %lld\n",
                double(large.readAfter + large.shownAfter) / 1e3, static_cast<long long>(large.rows),
                static_cast<long long>(longestWhileReading), static_cast<long long>(longest),
                static_cast<long long>(large.shownAfter), before, loaded, after,
                static_cast<long long>(small.rows));
    return 0;
}

}  // namespace bench

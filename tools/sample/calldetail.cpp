// Call detail records: one long, plain table for timing the browser.
#include "sample/random.h"
#include "sample/sample.h"

#include <QDate>

namespace tw::sample {

Table callDetailTable()
{
    // The column order here is the order in which generateCallDetails fills each row, so change
    // both together.
    return {u"CallDetailRecord"_qs,
            {intCol(u"CallDetailRecordID"_qs), dateCol(u"StartTime"_qs), intCol(u"DurationSeconds"_qs),
             textCol(u"CallingNumber"_qs, 32), textCol(u"CalledNumber"_qs, 32), smallCol(u"PortNumber"_qs),
             textCol(u"Disposition"_qs, 24), guidCol(u"TransferTargetObjectID"_qs)},
            {u"CallDetailRecordID"_qs}};
}

void generateCallDetails(qint64 rows, int batchRows, const std::function<void(const QList<QVariantList> &)> &sink)
{
    // The fixed seed makes the data repeatable. Adding, removing or reordering a draw changes the
    // values that follow it.
    Random random(0x4344527321ull);
    static const QStringList dispositions = {u"Answered"_qs, u"Voicemail"_qs, u"Transferred"_qs, u"Abandoned"_qs,
                                             u"Busy"_qs, u"No answer"_qs};
    // Calls follow each other by a few seconds; the day's text is made once per day.
    QDate day(2024, 1, 1);
    QString dayText = day.toString(Qt::ISODate);
    int secondOfDay = 0;
    QList<QVariantList> batch;
    batch.reserve(batchRows);
    for (qint64 i = 0; i < rows; ++i) {
        // A step is at most 40 seconds, so one subtraction is enough at midnight: 86390 plus 25
        // gives 86415, which becomes second 15 of the next day.
        secondOfDay += random.between(1, 40);
        if (secondOfDay >= 86400) {
            secondOfDay -= 86400;
            day = day.addDays(1);
            dayText = day.toString(Qt::ISODate);
        }
        const int h = secondOfDay / 3600, m = secondOfDay / 60 % 60, sec = secondOfDay % 60;
        // Nine characters with a leading space and no terminator, hence the explicit length below.
        // Second 3725 gives 1, 2 and 5, so " 01:02:05".
        const char16_t clock[] = {u' ', char16_t(u'0' + h / 10), char16_t(u'0' + h % 10), u':',
                                  char16_t(u'0' + m / 10), char16_t(u'0' + m % 10), u':',
                                  char16_t(u'0' + sec / 10), char16_t(u'0' + sec % 10)};
        const QString when = dayText + QStringView(clock, 9);
        const QString disposition = dispositions[random.between(0, int(dispositions.size()) - 1)];
        // Only transferred calls name a target.
        const QVariant target = disposition == u"Transferred" ? QVariant(random.guid()) : QVariant();
        const QString calling = u"+43 316 "_qs + QString::number(random.between(100000, 999999));
        batch.append(QVariantList{qint64(i + 1), when, random.between(0, 1800), calling,
                                  QString::number(random.between(2000, 2319)), random.between(1, 24), disposition,
                                  target});
        // The same list is refilled after each call, so a sink must copy whatever it wants to
        // keep.
        if (batch.size() == batchRows) {
            sink(batch);
            batch.clear();
        }
    }
    // Hands over the remainder: 250 rows in batches of 100 arrive as 100, 100 and 50. With no rows
    // the sink is not called.
    if (!batch.isEmpty())
        sink(batch);
}

}  // namespace tw::sample

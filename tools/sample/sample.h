#pragma once

#include "platform/db/connection.h"
#include "sample/model.h"

#include <QList>
#include <QVariantList>
#include <functional>

namespace tw::sample {

// The two sample databases, built the same way on every call.
Database zorvaDatabase();
Database pellmarDatabase();

// The optional benchmark table: its definition, and its rows handed out in
// batches of at most batchRows so a million rows never sit in memory at once.
Table callDetailTable();
void generateCallDetails(qint64 rows, int batchRows, const std::function<void(const QList<QVariantList> &)> &sink);

// The optional catalogue benchmark: `tables` empty tables of `columns`
// columns each, in ZorvaDb beside the sample's own.
struct CatalogueSize {
    int tables = 0;
    int columns = 0;
};
QList<Table> syntheticCatalogue(int tables, int columns);
// Drops the tables an earlier load made that way, whatever their number.
void dropSyntheticCatalogue(db::Connection &connection);

// The view name the product gives a table's view.
QString viewNameFor(const QString &table);

}  // namespace tw::sample

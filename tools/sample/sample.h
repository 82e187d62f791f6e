#pragma once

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

// The view name the product gives a table's view.
QString viewNameFor(const QString &table);

}  // namespace tw::sample

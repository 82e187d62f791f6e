#pragma once

#include "platform/db/dbkind.h"

#include <QString>

namespace tw {

struct ObjectKind;

// Whether a kind reads the product's views ("vw_" + table) rather than its
// base tables: always for some kinds, otherwise from product version 4 on.
bool readsViews(const ObjectKind &kind, int productMajor);

// The SELECT of a kind's columns for the row whose key equals the one bound
// parameter. Table and column names are quoted for the database kind.
QString objectQuerySql(const ObjectKind &kind, bool views, db::DbKind dbKind);

}  // namespace tw

#pragma once

#include "sample/model.h"

namespace tw::sample {

// The optional configuration benchmark: the sample's Configuration table
// (and so vw_Configuration) holds `nodes` generated nodes instead of its own,
// the top node "System" included. Nothing changes when nodes is 0 or less.
void replaceConfiguration(Database &database, int nodes);

}  // namespace tw::sample

#pragma once

#include <QString>

namespace bench {

// The registry explorer's opening on the store `file`: the tree, then every
// node's grid rows, as a full walk of the explorer reads them. Prints
// 'seconds', 'keys' and 'values'.
int timeRegistryExplorer(const QString &file);

// The configuration explorer's opening: one read of vw_Configuration through
// a fresh connection to `connection` (connect included; the sample in
// `sampleFolder` when one is given), then the tree. Prints 'seconds' and 'nodes'.
int timeConfigExplorer(const QString &sampleFolder, const QString &connection);

}  // namespace bench

#pragma once

#include "platform/usertext.h"

#include <QString>
#include <optional>
#include <vector>

namespace tw {

namespace db {
class Connection;
}

// One node of an explorer's tree below its root. Nodes come parents first,
// siblings in the order they are to be shown; a node is found by its key.
struct ExplorerNode {
    QString key;        // unique in the tree, e.g. "Alpha\Beta\" or "Alpha.Beta."
    QString text;       // the last component
    QString parentKey;  // empty below the root
};

// One row of the explorer's grid: "Path" (hidden), "Key" and "Value".
struct ExplorerRow {
    QString path;
    QString key;
    std::optional<QString> value;  // nullopt for NULL
};

// What differs between the registry explorer and the configuration
// explorer; the one explorer window shows either. Failures a source meets
// while building the tree or listing a node's rows are told by the source
// itself through its Dialogs (the message names its own procedures and form)
// and do not throw.
class ExplorerSource {
public:
    virtual ~ExplorerSource() = default;

    // What the window shows and keeps.
    virtual QString caption() const = 0;         // "Zorva Registry Explorer"
    virtual QString formName() const = 0;        // "frmRegistry", for messages and the object name
    virtual QString rootText() const = 0;        // "Nimbrel", "System"
    virtual QString settingsPrefix() const = 0;  // "reg" gives "regLeft" ... "regSplitHor"
    virtual int treeLeft() const = 0;            // twips
    virtual bool hasCopyMenus() const = 0;       // the grid's and the description's popup menus
    virtual QString expandAllObjectName() const = 0;
    virtual QString collapseAllObjectName() const = 0;
    virtual UserText descriptionLabels() const = 0;

    // Loads the description file beside the program; false when it is
    // missing or not well-formed (the window then says "XML problem - can't
    // open registry info" and goes on with bare labels).
    virtual bool loadDescriptions(const QString &programFolder) = 0;

    // Reads what the tree is built from. A source that reads the database
    // (readsDatabase()) is given a connection and runs on a worker thread,
    // where it must show nothing: it keeps what it read, and throws Error
    // when the read failed. Others are called on the window's thread with
    // none.
    virtual bool readsDatabase() const = 0;
    virtual void read(db::Connection *connection) = 0;

    // The tree below the root, from what was read; on the window's thread.
    virtual std::vector<ExplorerNode> buildTree() = 0;

    // The grid rows of a clicked node (the root's key is "Root"); nullopt when
    // they could not be had (told already): the grid then keeps its header only.
    virtual std::optional<std::vector<ExplorerRow>> rowsOf(const QString &nodeKey) = 0;

    // The description pane's text for a row, lines joined by CR LF.
    virtual QString describe(const ExplorerRow &row) const = 0;

    // "Copy full key path to clipboard": empty when the source has no menus.
    virtual QString fullKeyPath(const ExplorerRow &row) const = 0;
};

}  // namespace tw

#pragma once

#include "platform/usertext.h"

#include <QList>
#include <QString>
#include <optional>

namespace tw {

// How a kind's description reads and where its rows come from.
struct ObjectKind {
    // Where the value of a line comes from when the column is NULL.
    enum class WhenNull {
        Empty,              // the whole description is left empty
        EmptyText,          // "(empty)"
        PrimaryDisplayName, // call handler display name: depends on isPrimary
        PrimaryExtension,   // call handler extension: depends on isPrimary
    };
    struct Line {
        UserText label;     // "Alias=%1", "Display Name=%1", ...: %1 is the value
        QString column;
        bool fromJoined = false;  // read from the joined table
        WhenNull whenNull = WhenNull::Empty;
    };
    // The main table joined to another: main.mainColumn = joined.joinedColumn.
    struct Join {
        QString table;
        QString mainColumn;
        QString joinedColumn;
    };
    enum class Source {
        ByVersion,  // the view on servers from 4.0 on, the base table before
        View,       // always the view
    };
    enum class Layout {
        OneChain,           // any NULL without a replacement empties the whole text
        ExtensionApart,     // the last line is appended on its own, after a closing line break
    };

    UserText firstLine;
    Source source = Source::ByVersion;
    QString table;       // base table name; the view is "vw_" + table
    QString keyColumn;   // of the main table
    std::optional<Join> join;
    QList<Line> lines;
    Layout layout = Layout::OneChain;
    QString jumpTable;
    QString jumpColumn;
    UserText notFound;   // none when a second step follows
    const ObjectKind *secondStep = nullptr;  // looked up when this step finds no single row
};

// A kind chosen without a type code: the description is fixed, or the
// object is looked up.
struct NamedKind {
    const ObjectKind *kind = nullptr;  // nullptr: no query
    UserText fixedText;                // the description when there is no query
};

// The kind for a kind name (any case); std::nullopt when the name is unknown.
std::optional<NamedKind> kindForName(const QString &kindName);
// The kind for an object type code; nullptr when the code is unknown.
const ObjectKind *kindForCode(int typeCode);

}  // namespace tw

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace tw {

namespace registry {
class RegistryAPI;
}

// One item of the history menu.
struct HistoryMenuEntry {
    QString caption;
    QString valueName;  // the entry's name in the store; empty for the placeholder

    bool operator==(const HistoryMenuEntry &) const = default;
};

// The queries that ran, ten at most, shared by every copy of the program on
// the machine: one REG_SZ value per query under HKEY_LOCAL_MACHINE, named by
// the local time it was saved at ("yyyymmddhhmmss") and kept in the order
// written.
class QueryHistory {
public:
    using Clock = std::function<QDateTime()>;

    static constexpr qsizetype Capacity = 10;
    static constexpr qsizetype CaptionLength = 90;
    static inline const QString KeyPath =
        QStringLiteral("SOFTWARE\\Nimbrel\\Farrowby\\Diagnostic Tools\\Tramwick\\Queries");

    // clock: the local time; the system's unless given.
    explicit QueryHistory(registry::RegistryAPI &registry, Clock clock = {});

    // Stores the query and drops the oldest beyond ten, in one step. A second
    // save within the same second replaces the first in its place. A store
    // that cannot be written is passed over: the query's result matters more.
    void save(const QString &query);

    // The ten latest, newest first; only the placeholder "No previous queries
    // stored" (no value name) when there are none or the store cannot be read.
    QList<HistoryMenuEntry> menuEntries() const;

    // What choosing an entry puts into the editor: nullopt for the
    // placeholder (the editor stays as it is), empty text for an entry that
    // has gone since the menu was built.
    std::optional<QString> entryText(const QString &valueName) const;

    // The query on one line (every line break one space), cut to 90 characters.
    static QString caption(const QString &query);

private:
    registry::RegistryAPI &m_registry;
    Clock m_clock;
};

}  // namespace tw

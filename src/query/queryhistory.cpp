#include "query/queryhistory.h"

#include "platform/usertext.h"
#include "registry/registryapi.h"

#include <QLocale>

namespace tw {

using registry::HKEY_LOCAL_MACHINE;
using registry::REG_SZ;

QueryHistory::QueryHistory(registry::RegistryAPI &registry, Clock clock)
    : m_registry(registry), m_clock(clock ? std::move(clock) : Clock(&QDateTime::currentDateTime))
{
}

void QueryHistory::save(const QString &query)
{
    // The C locale keeps the digits ASCII whatever the user's language; HH
    // is the 24-hour clock.
    const QString name = QLocale::c().toString(m_clock(), u"yyyyMMddHHmmss");
    // Writing and trimming in one transaction: copies saving at once can
    // neither leave more than ten nor trim each other's new entry away.
    m_registry.writeValueKeepingLatest(HKEY_LOCAL_MACHINE, KeyPath, name, REG_SZ, query, Capacity);
}

QList<HistoryMenuEntry> QueryHistory::menuEntries() const
{
    QList<HistoryMenuEntry> entries;
    if (const auto values = m_registry.enumValues(HKEY_LOCAL_MACHINE, KeyPath)) {
        for (qsizetype i = values->size() - 1; i >= 0 && entries.size() < Capacity; --i) {
            // The key holds queries only; anything else is no entry of ours.
            if (const auto *text = std::get_if<QString>(&values->at(i).data))
                entries.append({caption(*text), values->at(i).name});
        }
    }
    if (entries.isEmpty())
        entries.append({QCoreApplication::translate("tw::QueryHistory", "No previous queries stored"), QString()});
    return entries;
}

std::optional<QString> QueryHistory::entryText(const QString &valueName) const
{
    if (valueName.isEmpty())
        return std::nullopt;
    return std::get<QString>(m_registry.readValue(HKEY_LOCAL_MACHINE, KeyPath, valueName, REG_SZ, QString()));
}

QString QueryHistory::caption(const QString &query)
{
    QString line = query;
    line.replace(u"\r\n"_qs, u" "_qs);
    // Line breaks typed here are bare LFs; a lone CR or LF would break the
    // menu item just the same.
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    if (line.size() <= CaptionLength)
        return line;
    // Never half a surrogate pair.
    return line.left(line.at(CaptionLength - 1).isHighSurrogate() ? CaptionLength - 1 : CaptionLength);
}

}  // namespace tw

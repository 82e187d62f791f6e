// The product's configuration tree: one row per node, containers and leaves,
// under the top node "System".
#include "sample/names.h"
#include "sample/zorvaparts.h"

#include <QHash>

namespace tw::sample {

namespace {

// The last dot-separated segment of path becomes the setting's NodeName and the segments before it
// name containers, so no single name may hold a dot. A nullptr value still gives a row, with a
// NULL NodeValue.
struct Leaf {
    const char *path;   // below System, UTF-8
    const char *value;  // nullptr: NULL
};

// Order matters here. Rows are added in this order, a container appears when the first path needs
// it, and each row draws its identifier from the shared random stream, so inserting or moving an
// entry changes the identifiers of the rows after it. No path may also be the container part of
// another: leaves are not looked up by name, so both rows would carry the same full name.
constexpr Leaf Leaves[] = {
    {"Messaging.Retention.NewMessageDays", "30"},
    {"Messaging.Retention.SavedMessageDays", "90"},
    {"Messaging.Retention.DeletedItemsDays", "14"},
    {"Messaging.Retention.PurgeHour", "3"},
    {"Messaging.Retention.PurgeEnabled", "1"},
    {"Messaging.Delivery.MaxRetries", "5"},
    {"Messaging.Delivery.RetryIntervalMinutes", "10"},
    {"Messaging.Delivery.Smtp.RelayHost", "relay.halvex.example"},
    {"Messaging.Delivery.Smtp.Port", "25"},
    {"Messaging.Delivery.Smtp.UseTls", "1"},
    {"Messaging.Delivery.Smtp.SmartHostUser", nullptr},
    {"Messaging.Limits.MaxMessageSeconds", "300"},
    {"Messaging.Limits.MaxGreetingSeconds", "90"},
    {"Messaging.Limits.MailboxWarningPercent", "85"},
    {"Messaging.Limits.MailboxFullPercent", "100"},
    {"Messaging.Codec.Default", "G711Ulaw"},
    {"Messaging.Codec.AllowedList", "G711Ulaw;G711Alaw;G729a;GSM610"},
    {"Telephony.Ports.Count", "8"},
    {"Telephony.Ports.ReservedForMwi", "2"},
    {"Telephony.Switch.Vendor", "Generic SIP"},
    {"Telephony.Switch.TrunkAccessCode", "9"},
    {"Telephony.Switch.OperatorExtension", "5001"},
    {"Telephony.Switch.Timing.TransferRingCount", "4"},
    {"Telephony.Switch.Timing.InterDigitMs", "3000"},
    {"Telephony.Switch.Timing.FirstDigitMs", "5000"},
    {"Directory.Lookup.MaxMatches", "9"},
    {"Directory.Lookup.SpellByLastName", "1"},
    {"Directory.Lookup.IncludeRemoteSites", "0"},
    {"Directory.Operator's Console.Extension", "5001"},
    {"Directory.Operator's Console.AfterHoursTarget", "Goodbye"},
    {"Directory.Operator's Console.Begrüßungstext", "Willkommen bei Halvex – bitte wählen Sie die Durchwahl."},
    {"Security.Passwords.MinLength", "8"},
    {"Security.Passwords.ExpiryDays", "180"},
    {"Security.Pin.MinLength", "4"},
    {"Security.Pin.AllowTrivial", "0"},
    {"Security.Lockout.MaxAttempts", "5"},
    {"Security.Lockout.DurationMinutes", "30"},
    {"Logging.Level", "Information"},
    {"Logging.Folder", "D:\\Zorva\\Logs"},
    {"Logging.MaxFileSizeMB", "20"},
    {"Logging.KeepDays", "14"},
    {"Logging.Diagnostics.TraceCalls", "0"},
    {"Logging.Diagnostics.TraceMwi", "0"},
    {"Logging.Diagnostics.TraceDirectory", nullptr},
    {"Localization.DefaultLanguage", "1031"},
    {"Localization.InstalledLanguages", "1031;1033;1034;1036;1053"},
    {"Localization.TtsVoice", "Mira (de-AT)"},
};

// Containers that exist without anything below them yet.
constexpr const char *EmptyContainers[] = {"Integrations.Legacy", "Telephony.Ports.Spare"};

}  // namespace

// Adds the top row first, then for each setting its missing containers followed by the setting
// itself, so a parent's row precedes its children. For "Messaging.Retention.NewMessageDays" that
// makes System.Messaging, System.Messaging.Retention and the leaf; the next entry,
// SavedMessageDays, finds both containers and adds only itself.
Table configurationTable(Random &random)
{
    Table table{u"Configuration"_qs,
                {guidCol(u"NodeID"_qs), guidCol(u"ParentNodeID"_qs), tinyCol(u"NodeType"_qs),
                 bitCol(u"HasChildNodes"_qs), textCol(u"FullNodeName"_qs, 255, true), textCol(u"NodeName"_qs, 64, true),
                 textCol(u"NodeValue"_qs, 255), dateCol(u"ModifiedTime"_qs)},
                {u"NodeID"_qs}};
    constexpr int Top = 0, Container = 1, Setting = 2;
    // Keyed by full name because two branches may hold containers with the same short name.
    QHash<QString, QString> containers;  // full name -> node ID
    const QString top = random.guid();
    containers.insert(u"System"_qs, top);
    // The top row names no ParentNodeID, which sets it apart as the root. It is written by hand
    // because containerOf starts below it.
    table.add({{"NodeID", top}, {"NodeType", Top}, {"HasChildNodes", 1}, {"FullNodeName", u"System"_qs},
               {"NodeName", u"System"_qs}, {"ModifiedTime", pastTime(random, 900)}});

    // The containers along a full name, created where missing; returns the last one's ID.
    auto containerOf = [&](const QStringList &parts) {
        QString full = u"System"_qs;
        QString parent = top;
        for (const QString &part : parts) {
            full += u'.' + part;
            auto it = containers.constFind(full);
            if (it == containers.constEnd()) {
                const QString id = random.guid();
                // HasChildNodes is 1 for a container whatever follows, since its row is written
                // before anything below it; the entries of EmptyContainers carry 1 as well.
                table.add({{"NodeID", id}, {"ParentNodeID", parent}, {"NodeType", Container}, {"HasChildNodes", 1},
                           {"FullNodeName", full}, {"NodeName", part}, {"ModifiedTime", pastTime(random, 900)}});
                // insert returns the position of the new entry, so the line after the branch can
                // read the ID from it in both cases; the position found before was the end and
                // must not be read.
                it = containers.insert(full, id);
            }
            parent = *it;
        }
        return parent;
    };

    // Per-port settings: each port is a container with four leaves.
    QList<std::pair<QString, QVariant>> leaves;
    // The conversion is from UTF-8 because names and values hold umlauts and a dash. A missing
    // value becomes an invalid QVariant, not an empty string, which keeps NULL distinct from "".
    for (const Leaf &leaf : Leaves)
        leaves.append({QString::fromUtf8(leaf.path), leaf.value ? QVariant(QString::fromUtf8(leaf.value)) : QVariant()});
    // Eight ports, in step with the value of Telephony.Ports.Count above. Ports 7 and 8 are the
    // outbound ones that can do MWI, which agrees with the 2 in ReservedForMwi, and port 6 is the
    // disabled one.
    for (int port = 1; port <= 8; ++port) {
        // The number is padded to two digits, so port 1 gives "Telephony.Ports.Port01." and the
        // names sort in port order. The trailing dot lets the setting's name be appended directly.
        const QString base = u"Telephony.Ports.Port%1."_qs.arg(port, 2, 10, QChar(u'0'));
        leaves.append({base + u"Enabled"_qs, port == 6 ? u"0"_qs : u"1"_qs});
        leaves.append({base + u"Direction"_qs, port <= 6 ? u"Inbound"_qs : u"Outbound"_qs});
        leaves.append({base + u"Extension"_qs, QString::number(9100 + port)});
        leaves.append({base + u"MwiCapable"_qs, port > 6 ? u"1"_qs : u"0"_qs});
    }
    for (const auto &[path, value] : std::as_const(leaves)) {
        QStringList parts = path.split(u'.');
        // The setting's name has to come off before containerOf sees the list, or the setting
        // would also be made a container. "Messaging.Delivery.Smtp.Port" leaves Messaging,
        // Delivery and Smtp, with Port as the name.
        const QString name = parts.takeLast();
        // Called in a statement of its own because it may add rows to the same table; those must
        // be in place before the setting's row.
        const QString parent = containerOf(parts);
        table.add({{"NodeID", random.guid()}, {"ParentNodeID", parent}, {"NodeType", Setting}, {"HasChildNodes", 0},
                   {"FullNodeName", u"System."_qs + path}, {"NodeName", name}, {"NodeValue", value},
                   {"ModifiedTime", pastTime(random, 900)}});
    }
    // Here the whole path is containers, so nothing is taken off the end. Telephony.Ports exists
    // by now and only Spare is added, while Integrations.Legacy adds two rows.
    for (const char *path : EmptyContainers)
        containerOf(QString::fromUtf8(path).split(u'.'));
    return table;
}

}  // namespace tw::sample

// Tables a real installation collects over the years: replication conflict
// tables, hand-made support tables with awkward names, import leftovers.
#include "sample/names.h"
#include "sample/zorvaparts.h"

namespace tw::sample {

namespace {

// A support engineer's case notes that grew past 10 KB.
QString longNote()
{
    QString text = u"Fallprotokoll Ticket 48213 – Nachrichtenzustellung verzögert.\n"_qs;
    // Each template takes a time stamp as %1 and a number as %2. Two chained arg() calls fill them
    // in that order, since arg() replaces the lowest-numbered marker left. The lone percent sign
    // in the third line has no digit after it, so it stays as text.
    const QStringList lines = {
        u"%1: Warteschlange der Zustellung geprüft, %2 Nachrichten älter als 15 Minuten."_qs,
        u"%1: Port %2 meldet Besetzt-Ton nach dem Transfer; Trace aktiviert."_qs,
        u"%1: Kunde bestätigt Rückruf, Sprachbox von O'Callaghan läuft voll (%2 %)."_qs,
        u"%1: Índice del directorio reconstruido, %2 entradas revisadas."_qs,
    };
    // The size is tested before a line is added, so the text ends on a whole line, at 12000
    // characters or just past it. The remainders keep the stamp valid: days 1 to 28, hours 8 to
    // 17, minutes 0 to 59. For i = 30 they give day 3, 08:30 and the number 10, put into the third
    // template.
    for (int i = 0; text.size() < 12000; ++i)
        text += lines[i % lines.size()].arg(u"2024-05-%1 %2:%3"_qs.arg(1 + i % 28, 2, 10, QChar(u'0'))
                                                .arg(8 + i % 10, 2, 10, QChar(u'0'))
                                                .arg(i % 60, 2, 10, QChar(u'0')))
                    .arg(i * 7 % 100) + u'\n';
    return text;
}

void addAwkwardNames(Database &db, const ZorvaIds &ids, Random &random)
{
    Table notes{u"O'Brien Notes"_qs,
                {intCol(u"NoteID"_qs), textCol(u"Display Name"_qs, 128), guidCol(u"SubscriberObjectID"_qs),
                 longTextCol(u"Note's Text"_qs), textCol(u"Created By"_qs, 64), dateCol(u"CreationTime"_qs)},
                {u"NoteID"_qs}};
    const QStringList shortNotes = {u"PIN zurückgesetzt"_qs, u"Called about MWI lamp – fixed by resync"_qs,
                                    u"Don't delete: shared mailbox of the front desk"_qs, u"Begrüßung neu aufgenommen"_qs,
                                    u"Transfert vers l'accueil après 18h"_qs};
    // The index s below reads both this table and ids.subscribers, so the two must have the same
    // row order.
    const Table &subscribers = db.table(u"Subscriber"_qs);
    for (int i = 0; i < 24; ++i) {
        const int s = random.between(0, int(ids.subscribers.size()) - 1);
        // Row 5 gets a fresh GUID beside a real display name, so its reference is not the ID of
        // the subscriber named. Row 3 carries the long note, and rows 1, 7, 13 and 19 have none.
        // Neither case calls pick(), so changing a condition here also changes which random calls
        // follow it, and with them the later sample values.
        notes.add({{"NoteID", i + 1}, {"Display Name", subscribers.value(s, u"DisplayName"_qs)},
                   {"SubscriberObjectID", i == 5 ? QVariant(random.guid()) : QVariant(ids.subscribers[s])},
                   {"Note's Text", i == 3 ? QVariant(longNote()) : i % 6 == 1 ? QVariant() : QVariant(random.pick(shortNotes))},
                   {"Created By", i % 2 ? u"Seán O'Brien"_qs : u"support"_qs}, {"CreationTime", pastTime(random, 700)}});
    }

    // Its note column was named by someone who typed the note into the name.
    Table rates{u"Rates]2025"_qs,
                {intCol(u"RateID"_qs), textCol(u"Zone]Name"_qs, 64), decimalCol(u"Cents]Minute"_qs, 8),
                 dateCol(u"ValidFrom"_qs), textCol(u"Hinweis; intern; --"_qs, 64)},
                {u"RateID"_qs}};
    const QStringList zones = {u"Ortsnetz"_qs, u"Mobilfunk AT"_qs, u"EU [Zone 1]"_qs, u"Welt ]Zone 2["_qs,
                               u"Sonderrufnummern"_qs, u"Schweiz"_qs, u"Notruf"_qs};
    // The prices are passed as text with two decimals and a point, whatever the locale: a draw of
    // 7 becomes "0.07" and 9999 becomes "99.99". The last zone, i = 6, has a null price and makes
    // no draw.
    for (int i = 0; i < zones.size(); ++i)
        rates.add({{"RateID", i + 1}, {"Zone]Name", zones[i]},
                   {"Cents]Minute", i == 6 ? QVariant() : QVariant(QString::number(random.between(0, 9999) / 100.0, 'f', 2))},
                   {"ValidFrom", u"2025-01-01 00:00:00"_qs},
                   {"Hinweis; intern; --", orNull(i % 3 != 0, u"Tarif geprüft; -- nicht ändern"_qs)}});

    // The row keys below repeat these column names as narrow literals, so the accented letters
    // must be spelled the same in both places.
    Table counters{u"Übersicht Zähler"_qs,
                   {intCol(u"ZählerNr"_qs), textCol(u"Größe"_qs, 64), intCol(u"Wert"_qs), textCol(u"Straße"_qs, 64),
                    dateCol(u"Stand"_qs)},
                   {u"ZählerNr"_qs}};
    const QStringList measures = {u"Nachrichten gesamt"_qs, u"Ungehörte Nachrichten"_qs, u"Faxe empfangen"_qs,
                                  u"Anrufe Vermittlung"_qs, u"Größte Mailbox (KB)"_qs, u"Ports belegt (max)"_qs};
    for (int i = 0; i < measures.size(); ++i)
        counters.add({{"ZählerNr", 100 + i}, {"Größe", measures[i]}, {"Wert", random.between(0, 50000)},
                      {"Straße", i % 2 ? u"Grieskai 12"_qs : u"Am Lendplatz 3"_qs}, {"Stand", pastTime(random, 3)}});

    // Aliases held back from use; the alias itself is the key.
    Table reserved{u"ReservedAlias"_qs,
                   {textCol(u"Alias"_qs, 64), textCol(u"Reason"_qs, 128), textCol(u"ReservedBy"_qs, 64),
                    dateCol(u"ReservedTime"_qs)},
                   {u"Alias"_qs}};
    const QStringList words = {u"administrator"_qs, u"operator"_qs, u"postmaster"_qs, u"root"_qs, u"support"_qs,
                               u"empfang"_qs, u"zentrale"_qs, u"noreply"_qs, u"fax"_qs, u"test"_qs};
    // The reason follows from the position: the first five words are system names, the rest are
    // held for later services. A word inserted near the front moves that border. Each word may
    // occur once, as it is the key.
    for (int i = 0; i < words.size(); ++i)
        reserved.add({{"Alias", words[i]}, {"Reason", i < 5 ? u"System name"_qs : u"Für künftige Dienste"_qs},
                      {"ReservedBy", u"zv-install"_qs}, {"ReservedTime", pastTime(random, 2500)}});

    // An import staging table from an old directory tool, with its ALIAS in capitals.
    Table import{u"DirectoryImport"_qs,
                 {intCol(u"ImportID"_qs), textCol(u"ALIAS"_qs, 64), textCol(u"FirstName"_qs, 64),
                  textCol(u"LastName"_qs, 64), textCol(u"Extension"_qs, 40), textCol(u"ImportStatus"_qs, 32)},
                 {u"ImportID"_qs}};
    for (int i = 0; i < 40; ++i) {
        // One person fills the whole row. The alias is made from the ASCII forms, while the name
        // columns keep their accents. Drawn names can repeat, which is allowed because ImportID is
        // the key. The status goes by position and compares no aliases: rows 0, 7, 14 and so on up
        // to 35 are marked as duplicates.
        const PersonName n = personName(random);
        import.add({{"ImportID", i + 1}, {"ALIAS", n.firstAscii + u'.' + n.lastAscii}, {"FirstName", n.first},
                    {"LastName", n.last}, {"Extension", i % 9 == 4 ? QVariant() : QVariant(QString::number(4500 + i))},
                    {"ImportStatus", i % 7 == 0 ? u"Duplicate alias"_qs : u"Imported"_qs}});
    }
    // Appending can move the elements of a list, so it waits until the lookups through subscribers
    // are done.
    db.tables << notes << rates << counters << reserved << import;
}

// Merge replication keeps the losing row versions in conflict_ tables.
void addConflictTables(Database &db, const ZorvaIds &ids, Random &random)
{
    // Both conflict tables end in these columns. The lists they are added to name their type,
    // QList<Column>, because a bare braced list cannot stand before a plus sign.
    const QList<Column> extra = {guidCol(u"origin_datasource_id"_qs), tinyCol(u"conflict_type"_qs),
                                 textCol(u"reason_text"_qs, 255), dateCol(u"MSrepl_create_time"_qs)};
    // The key list is empty here and for the handler table, so code that reads them must manage
    // without a primary key.
    Table subscriber{u"conflict_Subscriber"_qs,
                     QList<Column>{guidCol(u"SubscriberObjectID"_qs), textCol(u"Alias"_qs, 64),
                                   textCol(u"DisplayName"_qs, 128)} + extra,
                     {}};
    Table handler{u"conflict_CallHandler"_qs,
                  QList<Column>{guidCol(u"CallHandlerObjectID"_qs), textCol(u"Alias"_qs, 64),
                                textCol(u"TextName"_qs, 64)} + extra,
                  {}};
    const Table &subs = db.table(u"Subscriber"_qs);
    const Table &handlers = db.table(u"CallHandler"_qs);
    for (int i = 0; i < 4; ++i) {
        // Picks subscribers 40, 49, 58 and 67, so at least 68 must exist before this runs.
        const int s = 40 + i * 9;
        subscriber.add({{"SubscriberObjectID", ids.subscribers[s]}, {"Alias", subs.value(s, u"Alias"_qs)},
                        {"DisplayName", subs.value(s, u"DisplayName"_qs).toString() + u" (alt)"_qs},
                        {"origin_datasource_id", random.guid()}, {"conflict_type", 1 + i % 2},
                        {"reason_text", u"The same row was updated at both sites."_qs},
                        {"MSrepl_create_time", pastTime(random, 200)}});
        // The CallHandler table holds the primary handlers first and the system handlers after
        // them, so a system handler's row is its index plus the number of primary ones. With 100
        // primary handlers, i = 2 pairs systemHandlers[7] with row 107.
        handler.add({{"CallHandlerObjectID", ids.systemHandlers[5 + i]},
                     {"Alias", handlers.value(int(ids.primaryHandlers.size()) + 5 + i, u"Alias"_qs)},
                     {"TextName", u"Zentrale (Konflikt)"_qs}, {"origin_datasource_id", random.guid()},
                     {"conflict_type", 1}, {"reason_text", u"Update/update conflict"_qs},
                     {"MSrepl_create_time", pastTime(random, 200)}});
    }
    // Not a conflict table, yet the catalogue's pattern hides it as well.
    Table resolution{u"ConflictResolution"_qs,
                     {intCol(u"ResolutionID"_qs), textCol(u"TableName"_qs, 64), guidCol(u"ResolvedObjectID"_qs),
                      textCol(u"ResolvedBy"_qs, 64), dateCol(u"ResolvedTime"_qs), textCol(u"Resolution"_qs, 64)},
                     {u"ResolutionID"_qs}};
    // These rows name objects that also have a conflict row above: subscribers 40 and 58 for even
    // i, system handlers 6 and 8 for odd i. The index formulas must stay equal to those in the
    // previous loop.
    for (int i = 0; i < 4; ++i)
        resolution.add({{"ResolutionID", i + 1}, {"TableName", i % 2 ? u"CallHandler"_qs : u"Subscriber"_qs},
                        {"ResolvedObjectID", i % 2 ? ids.systemHandlers[5 + i] : ids.subscribers[40 + i * 9]},
                        {"ResolvedBy", u"replication agent"_qs}, {"ResolvedTime", pastTime(random, 150)},
                        {"Resolution", u"Publisher wins"_qs}});
    db.tables << subscriber << handler << resolution;
}

}  // namespace

// Call this after the Subscriber and CallHandler tables and their ID lists are filled, since both
// helpers look up existing rows. The helpers share one generator, so their order affects the
// random values as well as the order of the tables.
void addOddTables(Database &db, const ZorvaIds &ids, Random &random)
{
    addAwkwardNames(db, ids, random);
    addConflictTables(db, ids, random);
}

}  // namespace tw::sample

/*
 * Supplies names and times for the sample rows. personName draws first and last name separately
 * from two constant tables, and pastTime counts back from a fixed moment. Departments and sites
 * are plain lists, built on first use.
 */
#include "sample/names.h"

#include <QDateTime>

namespace tw::sample {

namespace {

// One name in two spellings, kept side by side so that both come from the same draw.
struct NamePart {
    const char *text;   // UTF-8
    // Lower-case letters only, without accents, spaces or punctuation: O'Callaghan becomes
    // ocallaghan. personName reads it as Latin-1, so it must stay plain ASCII.
    const char *ascii;
};

constexpr NamePart FirstNames[] = {
    {"Amélie", "amelie"},   {"Björn", "bjorn"},     {"Chiara", "chiara"},   {"Dağhan", "daghan"},
    {"Élodie", "elodie"},   {"Fumiko", "fumiko"},   {"Grzegorz", "grzegorz"}, {"Hana", "hana"},
    {"Iñigo", "inigo"},     {"Jürgen", "jurgen"},   {"Kalani", "kalani"},   {"Łucja", "lucja"},
    {"Malik", "malik"},     {"Nuñez", "nunez"},     {"Oğuz", "oguz"},       {"Priya", "priya"},
    {"Quentin", "quentin"}, {"Ráchel", "rachel"},   {"Søren", "soren"},     {"Thảo", "thao"},
    {"Ulrike", "ulrike"},   {"Vítor", "vitor"},     {"Wanjiru", "wanjiru"}, {"Xiomara", "xiomara"},
    {"Yusuf", "yusuf"},     {"Zoë", "zoe"},         {"Aoife", "aoife"},     {"Bogdan", "bogdan"},
    {"Cédric", "cedric"},   {"Dörte", "dorte"},     {"Émile", "emile"},     {"Frédérique", "frederique"},
    {"Gunnhild", "gunnhild"}, {"Håkon", "hakon"},   {"Ísold", "isold"},     {"Joaquín", "joaquin"},
    {"Keanu", "keanu"},     {"Lærke", "laerke"},    {"Mateusz", "mateusz"}, {"Nnamdi", "nnamdi"},
    {"Orsolya", "orsolya"}, {"Paweł", "pawel"},     {"Renée", "renee"},     {"Siobhán", "siobhan"},
    {"Tomás", "tomas"},     {"Ümit", "umit"},       {"Vesna", "vesna"},     {"Wiebke", "wiebke"},
};

constexpr NamePart LastNames[] = {
    {"Achterberg", "achterberg"}, {"Brännström", "brannstrom"}, {"Castañeda", "castaneda"},
    {"Dvořáková", "dvorakova"},   {"Eriksdóttir", "eriksdottir"}, {"Fairbairn", "fairbairn"},
    {"Gößling", "gossling"},      {"Haraldsen", "haraldsen"},   {"Ibáñez", "ibanez"},
    {"Jovanović", "jovanovic"},   {"Kowalczyk", "kowalczyk"},   {"Lindqvist", "lindqvist"},
    {"Mbeki", "mbeki"},           {"Nakamura", "nakamura"},     {"O'Callaghan", "ocallaghan"},
    {"Pereira", "pereira"},       {"Quispe", "quispe"},         {"Rønning", "ronning"},
    {"Şahin", "sahin"},           {"Trần", "tran"},             {"Üzümcü", "uzumcu"},
    {"Valdés", "valdes"},         {"Wójcik", "wojcik"},         {"Xavier", "xavier"},
    {"Yılmaz", "yilmaz"},         {"Zielińska", "zielinska"},   {"Ó Dónaill", "odonaill"},
    {"Bergström", "bergstrom"},   {"Cuauhtémoc", "cuauhtemoc"}, {"Delacroix-Müller", "delacroixmuller"},
    {"Esposito", "esposito"},     {"Fernández", "fernandez"},   {"Grünewald", "grunewald"},
    {"Hämäläinen", "hamalainen"}, {"Iwasaki", "iwasaki"},       {"Kristjánsson", "kristjansson"},
    {"Laurentiu", "laurentiu"},   {"Mäkelä", "makela"},         {"Nørgaard", "norgaard"},
    {"Okonkwo", "okonkwo"},       {"Papadopoulou", "papadopoulou"}, {"Rüegg", "ruegg"},
};

// N is deduced from the table, so entries can be added without changing a count. The upper bound
// of between is inclusive, hence N - 1.
template<std::size_t N>
const NamePart &pickPart(Random &random, const NamePart (&parts)[N])
{
    return parts[random.between(0, int(N) - 1)];
}

}  // namespace

PersonName personName(Random &random)
{
    // The two draws are independent, so the same full name can come up more than once; a caller
    // that needs unique names has to see to it.
    const NamePart &f = pickPart(random, FirstNames);
    const NamePart &l = pickPart(random, LastNames);
    return {QString::fromUtf8(f.text), QString::fromUtf8(l.text), QString::fromLatin1(f.ascii),
            QString::fromLatin1(l.ascii)};
}

const QStringList &departmentNames()
{
    // Created once and then shared, so the returned reference stays valid for later calls.
    static const QStringList names = {
        u"Réception"_qs,    u"Kundendienst"_qs, u"Facturación"_qs, u"Helpdesk"_qs,   u"Ventas"_qs,
        u"Lager Süd"_qs,    u"Personalwesen"_qs, u"Comptabilité"_qs, u"Logistik"_qs, u"Ambulanz"_qs,
        u"Øst Support"_qs,  u"Marketing"_qs,    u"Einkauf"_qs,     u"Pförtner"_qs,   u"Notdienst"_qs,
        u"Tesorería"_qs,    u"IT-Betrieb"_qs,   u"Rechtsabteilung"_qs, u"Qualität"_qs, u"Schulung"_qs,
    };
    return names;
}

const QStringList &siteNames()
{
    static const QStringList names = {
        u"Graz"_qs,    u"Malmö"_qs,    u"Kraków"_qs,   u"Zürich"_qs,  u"Lyon"_qs,    u"Porto"_qs,
        u"Tartu"_qs,   u"Bergen"_qs,   u"Győr"_qs,     u"Sevilla"_qs, u"Cork"_qs,    u"Brno"_qs,
        u"Aarhus"_qs,  u"Plovdiv"_qs,
    };
    return names;
}

QString pastTime(Random &random, int maxDaysBack)
{
    // A fixed moment instead of the current time keeps the dates from depending on the day of the
    // run. UTC avoids jumps from daylight saving.
    static const QDateTime reference(QDate(2024, 6, 28), QTime(17, 30, 0), Qt::UTC);
    // Whole days plus a part of a day, so the result can lie almost one day beyond maxDaysBack:
    // with 20 the earliest time is 2024-06-07 17:30:01. The 64-bit product avoids overflow for
    // large day counts.
    const qint64 back = qint64(random.between(0, maxDaysBack)) * 86400 + random.between(0, 86399);
    // The text form that Table expects for dates; it also sorts in order of time.
    return reference.addSecs(-back).toString(u"yyyy-MM-dd HH:mm:ss"_qs);
}

}  // namespace tw::sample

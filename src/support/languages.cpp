/*
 * Maps language IDs, codes, locale names and fonts to one another, and keeps the state of the
 * program's current language. The lookups share one table, searched from the top, so its order is
 * part of their result. Languages::initialise drives the rest: it settles the ID, empties the old
 * library, loads the file for the ID, lists the files present and has the fonts applied. Each step
 * builds on members the earlier ones set, so their order matters.
 */
#include "support/languages.h"

#include "platform/error.h"
#include "platform/ui/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <new>

namespace tw {

namespace {

// The languages we know: ID, the code the language files carry (empty for
// those without one) and the locale for its name. Where two IDs share a
// locale, the first one is what that locale gives back.
struct KnownLanguage {
    int id;
    // Null makes languageCodeFromId answer "ERROR" and keeps the entry out of languageIdFromCode.
    const char16_t *code;
    // Must be spelled language_TERRITORY in this letter case, because languageIdFromLocaleName
    // compares it as text.
    const char *locale;
    const char16_t *variant;  // said after the country, where the locale alone is ambiguous
};

// Order decides for a language without a known country: "en" gives 1033 and "pt" gives 1046, the
// first entry of each. For the same reason 3082 must stay ahead of 1034, as both carry es_ES.
constexpr KnownLanguage Known[] = {
    {1033, u"ENU", "en_US", nullptr},  {2057, u"ENG", "en_GB", nullptr},  {3081, u"ENA", "en_AU", nullptr},
    {4105, u"ENC", "en_CA", nullptr},  {5129, u"ENZ", "en_NZ", nullptr},  {6153, u"ENI", "en_IE", nullptr},
    {1031, u"DEU", "de_DE", nullptr},  {2055, u"DES", "de_CH", nullptr},  {3079, u"DEA", "de_AT", nullptr},
    {4103, u"DEL", "de_LU", nullptr},  {5127, u"DEC", "de_LI", nullptr},  {3082, u"ESN", "es_ES", nullptr},
    {1034, u"ESP", "es_ES", u"Traditional Sort"}, {2058, u"ESM", "es_MX", nullptr},
    {4106, u"ESG", "es_GT", nullptr},  {5130, u"ESC", "es_CR", nullptr},  {6154, u"ESA", "es_PA", nullptr},
    {7178, u"ESD", "es_DO", nullptr},  {8202, u"ESV", "es_VE", nullptr},  {9226, u"ESO", "es_CO", nullptr},
    {10250, u"ESR", "es_PE", nullptr}, {11274, u"ESS", "es_AR", nullptr}, {18442, u"ESH", "es_HN", nullptr},
    {19466, u"ESI", "es_NI", nullptr}, {20490, u"ESU", "es_PR", nullptr}, {1036, u"FRA", "fr_FR", nullptr},
    {2060, u"FRB", "fr_BE", nullptr},  {3084, u"FRC", "fr_CA", nullptr},  {4108, u"FRS", "fr_CH", nullptr},
    {5132, u"FRL", "fr_LU", nullptr},  {1040, u"ITA", "it_IT", nullptr},  {2064, u"ITS", "it_CH", nullptr},
    {1041, u"JPN", "ja_JP", nullptr},  {1043, u"NLD", "nl_NL", nullptr},  {2067, u"NLB", "nl_BE", nullptr},
    {1044, u"NOR", "nb_NO", nullptr},  {2068, u"NON", "nn_NO", nullptr},  {1046, u"PTB", "pt_BR", nullptr},
    {2070, u"PTG", "pt_PT", nullptr},
    // Languages the program has no code for: a user of one of them looks
    // for a language file that does not exist and keeps the plain texts.
    {2052, nullptr, "zh_CN", nullptr}, {1028, nullptr, "zh_TW", nullptr}, {1042, nullptr, "ko_KR", nullptr},
    {1025, nullptr, "ar_SA", nullptr}, {1026, nullptr, "bg_BG", nullptr}, {1027, nullptr, "ca_ES", nullptr},
    {1029, nullptr, "cs_CZ", nullptr}, {1030, nullptr, "da_DK", nullptr}, {1032, nullptr, "el_GR", nullptr},
    {1035, nullptr, "fi_FI", nullptr}, {1037, nullptr, "he_IL", nullptr}, {1038, nullptr, "hu_HU", nullptr},
    {1039, nullptr, "is_IS", nullptr}, {1045, nullptr, "pl_PL", nullptr}, {1048, nullptr, "ro_RO", nullptr},
    {1049, nullptr, "ru_RU", nullptr}, {1050, nullptr, "hr_HR", nullptr}, {1051, nullptr, "sk_SK", nullptr},
    {1053, nullptr, "sv_SE", nullptr}, {1054, nullptr, "th_TH", nullptr}, {1055, nullptr, "tr_TR", nullptr},
    {1058, nullptr, "uk_UA", nullptr}, {1060, nullptr, "sl_SI", nullptr}, {1061, nullptr, "et_EE", nullptr},
    {1062, nullptr, "lv_LV", nullptr}, {1063, nullptr, "lt_LT", nullptr}, {1066, nullptr, "vi_VN", nullptr},
};

constexpr int DefaultLanguageId = 1033;

const KnownLanguage *knownById(int languageId)
{
    for (const KnownLanguage &language : Known)
        if (language.id == languageId)
            return &language;
    return nullptr;
}

}  // namespace

QString languageCodeFromId(int languageId)
{
    // An ID of 0 means none was chosen and is taken as 1033 here. languageNameFromId makes no such
    // exception and gives "(error)" for 0.
    const KnownLanguage *language = knownById(languageId == 0 ? DefaultLanguageId : languageId);
    return language && language->code ? QString::fromUtf16(language->code) : QStringLiteral("ERROR");
}

int languageIdFromCode(const QString &code)
{
    // The test for a null code comes first because an empty code would otherwise equal the first
    // entry without one and give 2052 instead of 1033.
    for (const KnownLanguage &language : Known)
        if (language.code && code == QStringView(language.code))
            return language.id;
    return DefaultLanguageId;
}

QString languageNameFromId(int languageId)
{
    const KnownLanguage *language = knownById(languageId);
    if (!language)
        return QStringLiteral("(error)");
    const QLocale locale(QString::fromLatin1(language->locale));
    QString detail = QLocale::territoryToString(locale.territory());
    // The variant keeps two IDs with one locale apart: 3082 gives "Spanish (Spain)", 1034 gives
    // "Spanish (Spain, Traditional Sort)".
    if (language->variant)
        detail += u", "_qs + QString::fromUtf16(language->variant);
    return QLocale::languageToString(locale.language()) + u" ("_qs + detail + u')';
}

QString languageNameFromCode(const QString &code)
{
    // Going through the ID means that an unknown code gets the name of 1033, not "(error)".
    return languageNameFromId(languageIdFromCode(code));
}

int languageIdFromLocaleName(const QString &localeName)
{
    // language[_territory][.codeset][@modifier]
    QString name = localeName.section(u'.', 0, 0).section(u'@', 0, 0);
    // Brings other spellings to the table's form: "de-at.UTF-8" loses its codeset, becomes
    // "de_at", then "de_AT", and gives 3079.
    name.replace(u'-', u'_');
    const QString language = name.section(u'_', 0, 0).toLower();
    const QString territory = name.section(u'_', 1, 1).toUpper();
    const QString wanted = territory.isEmpty() ? language : language + u'_' + territory;
    const KnownLanguage *sameLanguage = nullptr;
    for (const KnownLanguage &known : Known) {
        const QString knownName = QString::fromLatin1(known.locale);
        if (knownName == wanted)
            return known.id;
        // Remembers the first entry of the same language while the search for an exact match goes
        // on. "de_BE" has no entry and so ends at 1031; "C" matches no language and ends at 1033.
        if (!sameLanguage && knownName.section(u'_', 0, 0) == language)
            sameLanguage = &known;
    }
    return sameLanguage ? sameLanguage->id : DefaultLanguageId;
}

LanguageFont languageFont(int languageId)
{
    // Goes by the ID alone, so 1028, 1042 and 2052 get their font although they have no language
    // code.
    switch (languageId) {
    case 1028:
        return {136, u"新細明體"_qs};
    case 1041:
        return {128, u"ＭＳ Ｐゴシック"_qs};
    case 1042:
        return {129, u"굴림"_qs};
    case 2052:
        return {134, u"宋体"_qs};
    default:
        return {1, QString()};
    }
}

Languages::Languages(QString programFolder, QString baseName, Environment environment)
    : m_programFolder(std::move(programFolder)), m_baseName(std::move(baseName)),
      m_environment(environment ? std::move(environment) : Environment([](const char *name) { return qgetenv(name); }))
{
}

int Languages::userDefaultId() const
{
    // A variable that is set but empty is passed over. The first one with text settles the matter
    // even when its name is unknown: LC_ALL=C with LANG=de_DE gives 1033.
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = m_environment(variable);
        if (!value.isEmpty())
            return languageIdFromLocaleName(QString::fromLocal8Bit(value));
    }
    return DefaultLanguageId;
}

QString Languages::libraryPath(const QString &code) const
{
    return QDir(m_programFolder).filePath(m_baseName + u'_' + code + u".dll"_qs);
}

// The folder's own spelling of `fileName`: the exact name when it exists,
// else one that differs in case only, as the names compare where the
// language files come from.
QString Languages::findFile(const QString &fileName) const
{
    const QString exact = QDir(m_programFolder).filePath(fileName);
    if (QFileInfo::exists(exact))
        return exact;
    // Reached only when the exact name is absent. The listing is unsorted, so among several names
    // that differ in case only, the folder's order picks the one used.
    const QDir folder(m_programFolder);
    for (const QString &entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted))
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    // The path of a file that was not found goes back as it is; loadLibrary then sees that it is
    // no file and loads nothing.
    return exact;
}

void Languages::loadLibrary()
{
    // Only the name is kept from the path, since findFile looks it up in the program folder again
    // without regard to case.
    const QString fileName = QFileInfo(libraryPath(languageCodeFromId(m_currentId))).fileName();
    QFile file(findFile(fileName));
    // A file that is missing, unreadable or no file at all loads nothing,
    // and is no error.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    // readAll has no failure result of its own, so the file's error state must be asked before the
    // bytes are kept. Throwing here leaves the members untouched, and initialise reports the text.
    if (file.error() != QFileDevice::NoError)
        throw Error(75, file.errorString());
    m_library = std::move(bytes);
    // An empty file counts as not loaded.
    m_loaded = !m_library.isEmpty();
}

void Languages::listAvailable()
{
    QStringList codes;
    const QString prefix = m_baseName + u'_';
    const QDir folder(m_programFolder);
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
        if (!name.startsWith(prefix, Qt::CaseInsensitive) || !name.endsWith(u"DLL", Qt::CaseInsensitive))
            continue;
        // The three characters before the last four: Tool_DEU.dll gives DEU.
        const qsizetype start = qMax<qsizetype>(0, name.size() - 7);
        codes.append(name.mid(start, qMax<qsizetype>(0, name.size() - 4 - start)));
    }
    // Keeps the list from ever being empty, as its initial value does; the member is replaced only
    // once the new list is complete.
    if (codes.isEmpty())
        codes.append(QString());
    m_available = std::move(codes);
}

void Languages::initialise(Dialogs &dialogs, const std::function<void()> &applyFonts)
{
    // Runs one step and turns an Error or a failed allocation into a warning, so that the
    // following steps still run. Other exceptions pass through and end initialise.
    const auto step = [&dialogs](const std::function<void()> &run) {
        QString description;
        try {
            run();
            return;
        } catch (const Error &error) {
            description = error.description();
        } catch (const std::bad_alloc &) {
            description = QCoreApplication::translate("tw::Languages", "Out of memory");
        }
        dialogs.warning(QCoreApplication::translate("tw::Languages", "Error in InitalizeLanguages: ") + description,
                        QString());
    };
    step([this] {
        // The default found here is stored, so later calls keep it and do not ask the environment
        // again unless the ID is set back to 0.
        if (m_currentId == 0)
            m_currentId = userDefaultId();
    });
    // Must come before loading: loadLibrary returns or throws without touching the members when it
    // gets no file, and the former language's bytes would otherwise stay in force.
    step([this] {
        m_library.clear();
        m_loaded = false;
    });
    step([this] { loadLibrary(); });
    step([this] { listAvailable(); });
    // Fonts come last, when the current ID and the library are settled.
    if (applyFonts)
        step(applyFonts);
}

}  // namespace tw

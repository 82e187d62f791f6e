#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace tw {

class Dialogs;

// Windows language IDs and their three-letter codes ("ENU", "DEU", ...).
// Codes compare case included; an unknown ID gives "ERROR", an unknown code
// 1033.
QString languageCodeFromId(int languageId);
int languageIdFromCode(const QString &code);

// The language's name in English, e.g. "German (Germany)"; "(error)" for an
// ID we have no locale for.
QString languageNameFromId(int languageId);
QString languageNameFromCode(const QString &code);

// The language ID of a locale name as the environment gives it
// ("de_DE.UTF-8" gives 1031); a language we know without its country gives
// its main country's ID; "C", "POSIX", empty and unknown names give 1033.
int languageIdFromLocaleName(const QString &localeName);

// The font a language needs: the East Asian languages have one of their own,
// every other language the empty name (the widget's own font).
struct LanguageFont {
    // The Windows character set number. Qt picks glyphs by script and has no
    // character set on a font; the number is kept as data all the same.
    int characterSet = 1;
    QString name;
    bool operator==(const LanguageFont &) const = default;
};
LanguageFont languageFont(int languageId);

// The language the program shows: the current language ID (0 until first
// set), the language file beside the program for it, read as data only, and
// the codes of the language files found. Nothing is stored between runs.
class Languages {
public:
    // Reads one environment variable; empty when unset.
    using Environment = std::function<QByteArray(const char *name)>;

    // `baseName` is the program's file name without extension ("tramwick").
    Languages(QString programFolder, QString baseName, Environment environment = {});

    int currentId() const { return m_currentId; }
    void setCurrentId(int languageId) { m_currentId = languageId; }

    // The user's language from LC_ALL, LC_MESSAGES and LANG, the first set.
    int userDefaultId() const;

    // The language file's bytes; loaded() is false when there was no file
    // for the current language, or it could not be opened or was empty.
    bool loaded() const { return m_loaded; }
    const QByteArray &library() const { return m_library; }
    // Where the file for `code` is looked for.
    QString libraryPath(const QString &code) const;

    // The codes of the language files, in the order the folder lists them;
    // one empty entry when there is none.
    const QStringList &available() const { return m_available; }

    // Makes the current language effective: the user's default when none was
    // chosen, its file read again, the list of files rebuilt, and then
    // `applyFonts` (the fonts of every window). A failing step is told
    // through `dialogs` and the next one runs.
    void initialise(Dialogs &dialogs, const std::function<void()> &applyFonts = {});

private:
    void loadLibrary();
    void listAvailable();
    QString findFile(const QString &fileName) const;

    QString m_programFolder;
    QString m_baseName;
    Environment m_environment;
    int m_currentId = 0;
    bool m_loaded = false;
    QByteArray m_library;
    QStringList m_available{QString()};
};

}  // namespace tw

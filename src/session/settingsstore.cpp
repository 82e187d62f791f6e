/*
 * Keeps settings as text in INI files, one per application, and supplies the text forms of numbers
 * and booleans. read and write both go through settingsFor, which holds a single QSettings and
 * replaces it when the application changes. An empty folder selects the user's standard settings
 * location.
 */
#include "session/settingsstore.h"

#include "platform/error.h"
#include "platform/usertext.h"

#include <QDir>
#include <QSettings>

namespace tw {

QtSettingsStore::QtSettingsStore(QString folder) : m_folder(std::move(folder)) {}

QtSettingsStore::~QtSettingsStore() = default;

// The reference lasts only until a call for another application, which destroys the object behind
// it.
QSettings &QtSettingsStore::settingsFor(const QString &application) const
{
    if (!m_settings || m_application != application) {
        m_application = application;
        if (m_folder.isEmpty())
            m_settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                     QStringLiteral("Tramwick"), application);
        else
            m_settings = std::make_unique<QSettings>(QDir(m_folder).filePath(application + u".ini"),
                                                     QSettings::IniFormat);
    }
    return *m_settings;
}

QString QtSettingsStore::read(const QString &application, const QString &section, const QString &key,
                              const QString &defaultValue) const
{
    return settingsFor(application).value(section + u'/' + key, defaultValue).toString();
}

void QtSettingsStore::write(const QString &application, const QString &section, const QString &key,
                            const QString &value)
{
    QSettings &settings = settingsFor(application);
    settings.setValue(section + u'/' + key, value);
    // Writes the change out now instead of leaving it to the event loop or the destructor, which a
    // process ended at once may not reach.
    settings.sync();
}

namespace settingsformat {

QString number(float value)
{
    // Seven significant digits at most: 1000 becomes "1000" and 1234.5678 becomes "1234.568".
    return QString::number(double(value), 'g', 7);
}

float toNumber(const QString &text)
{
    bool ok = false;
    const float value = text.trimmed().toFloat(&ok);
    // Empty text fails here too; loadMainSettings relies on the throw to stop at a bad number.
    if (!ok)
        throw Error(13, QCoreApplication::translate("tw::Error", "Type mismatch"));
    return value;
}

QString boolean(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace settingsformat

}  // namespace tw

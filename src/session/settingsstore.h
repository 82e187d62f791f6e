#pragma once

#include <QString>
#include <memory>

class QSettings;

namespace tw {

// Per-user text values addressed by application name, section and key.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString read(const QString &application, const QString &section, const QString &key,
                         const QString &defaultValue) const = 0;
    virtual void write(const QString &application, const QString &section, const QString &key,
                       const QString &value) = 0;
};

// The store in the user's configuration folder, one file per application name
// (~/.config/Tramwick/ZorvaDBViewer.ini), through QSettings.
class QtSettingsStore : public SettingsStore {
public:
    // folder: where the files live; empty for the user's configuration folder.
    explicit QtSettingsStore(QString folder = {});
    ~QtSettingsStore() override;

    QString read(const QString &application, const QString &section, const QString &key,
                 const QString &defaultValue) const override;
    void write(const QString &application, const QString &section, const QString &key,
               const QString &value) override;

private:
    QSettings &settingsFor(const QString &application) const;
    QString m_folder;
    mutable std::unique_ptr<QSettings> m_settings;
    mutable QString m_application;
};

// Value formats of the store.
namespace settingsformat {
inline const QString Application = QStringLiteral("ZorvaDBViewer");
inline const QString Settings = QStringLiteral("Settings");
inline const QString Config = QStringLiteral("Config");

// Single-precision numbers as plain decimal text: 1000 is stored as "1000".
QString number(float value);
// Throws Error(13, "Type mismatch") when the text is not a number.
float toNumber(const QString &text);
QString boolean(bool value);                 // "True" or "False"
inline bool isTrue(const QString &text) { return text == u"True"; }  // case matters
}  // namespace settingsformat

}  // namespace tw

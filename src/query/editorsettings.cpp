/*
 * Moves the query editor's settings between an EditorSettings struct and typed registry values
 * under one machine-wide key. Two tables pair a value name with a pointer to member, one for
 * ranged numbers and one for switches; loading and saving both walk them, so a row added to a
 * table is read and written alike. The font family is text and is handled apart. Loading starts
 * from the caller's defaults and replaces a field only with a stored value that passes its checks.
 */
#include "query/editorsettings.h"

#include "platform/error.h"
#include "registry/registryapi.h"

namespace tw {

namespace {

using registry::HKEY_LOCAL_MACHINE;
using registry::REG_DWORD;
using registry::REG_SZ;

const QString FontFamilyName = QStringLiteral("FontFamily");

// Both limits are inclusive and are checked on loading only; saving writes the member as it
// stands.
struct NumberField {
    QString name;
    int EditorSettings::*member;
    int min;
    int max;
};

struct SwitchField {
    QString name;
    bool EditorSettings::*member;
};

const NumberField numberFields[] = {
    {QStringLiteral("FontSize"), &EditorSettings::fontSize, editorsettings::MinFontSize, editorsettings::MaxFontSize},
    {QStringLiteral("TabWidth"), &EditorSettings::tabWidth, editorsettings::MinTabWidth, editorsettings::MaxTabWidth},
    {QStringLiteral("Zoom"), &EditorSettings::zoom, editorsettings::MinZoom, editorsettings::MaxZoom},
};

const SwitchField switchFields[] = {
    {QStringLiteral("UseTabs"), &EditorSettings::useTabs},
    {QStringLiteral("WordWrap"), &EditorSettings::wordWrap},
    {QStringLiteral("ShowWhitespace"), &EditorSettings::showWhitespace},
    {QStringLiteral("LineNumbers"), &EditorSettings::lineNumbers},
    {QStringLiteral("AutoIndent"), &EditorSettings::autoIndent},
    {QStringLiteral("CaretLine"), &EditorSettings::caretLine},
};

// Value names compare without regard to case, as the registry's do.
const registry::RegData *find(const QList<registry::RegValue> &values, const QString &name)
{
    // The result points into `values`, so it holds only while the caller keeps that list alive and
    // unchanged.
    for (const registry::RegValue &v : values) {
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v.data;
    }
    return nullptr;
}

// Empty both for a missing name and for data of another type, so a number kept as text counts as
// not stored.
std::optional<qint32> storedNumber(const QList<registry::RegValue> &values, const QString &name)
{
    const registry::RegData *data = find(values, name);
    if (!data || !std::holds_alternative<qint32>(*data))
        return std::nullopt;
    return std::get<qint32>(*data);
}

}  // namespace

EditorSettings loadEditorSettings(const registry::RegistryAPI &registry, const EditorSettings &defaults)
{
    EditorSettings settings = defaults;
    if (!registry.keyExists(HKEY_LOCAL_MACHINE, editorsettings::Key))
        return settings;
    const auto values = registry.enumValues(HKEY_LOCAL_MACHINE, editorsettings::Key);
    if (!values)
        return settings;
    if (const registry::RegData *family = find(*values, FontFamilyName)) {
        // Text of blanks alone counts as missing, and blanks around a name are cut: "  Mono "
        // gives "Mono".
        const QString *text = std::get_if<QString>(family);
        if (text && !text->trimmed().isEmpty())
            settings.fontFamily = text->trimmed();
    }
    for (const NumberField &field : numberFields) {
        const auto n = storedNumber(*values, field.name);
        // A value out of range is dropped, not clamped: a stored FontSize of 100 leaves the
        // default, while 72, the limit itself, is taken.
        if (n && *n >= field.min && *n <= field.max)
            settings.*field.member = *n;
    }
    for (const SwitchField &field : switchFields) {
        const auto n = storedNumber(*values, field.name);
        // A stored 2 leaves the default rather than reading as true.
        if (n && (*n == 0 || *n == 1))
            settings.*field.member = *n == 1;
    }
    return settings;
}

void saveEditorSettings(registry::RegistryAPI &registry, const EditorSettings &settings)
{
    try {
        registry.createKey(HKEY_LOCAL_MACHINE, editorsettings::Key);
    } catch (const Error &) {
        return;  // no rights on the machine's keys: the editor simply starts with its defaults next time
    }
    registry.writeValue(HKEY_LOCAL_MACHINE, editorsettings::Key, FontFamilyName, REG_SZ, settings.fontFamily);
    for (const NumberField &field : numberFields)
        registry.writeValue(HKEY_LOCAL_MACHINE, editorsettings::Key, field.name, REG_DWORD, settings.*field.member);
    // Switches go out as exactly 0 or 1, the two numbers loading accepts.
    for (const SwitchField &field : switchFields)
        registry.writeValue(HKEY_LOCAL_MACHINE, editorsettings::Key, field.name, REG_DWORD,
                            qint32(settings.*field.member ? 1 : 0));
}

}  // namespace tw

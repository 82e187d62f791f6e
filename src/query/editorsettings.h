#pragma once

#include <QString>

namespace tw {

namespace registry {
class RegistryAPI;
}

// What the query editor keeps between runs, machine-wide under
// HKEY_LOCAL_MACHINE\SOFTWARE\halvex\QEXRI\QueryEditor, one typed value each.
struct EditorSettings {
    QString fontFamily = QStringLiteral("Monospace");
    int fontSize = 10;  // points
    int tabWidth = 4;
    bool useTabs = false;
    bool wordWrap = false;
    bool showWhitespace = false;
    bool lineNumbers = true;
    bool autoIndent = true;
    bool caretLine = false;
    int zoom = 0;  // points added to every font

    bool operator==(const EditorSettings &) const = default;
};

namespace editorsettings {
inline const QString Key = QStringLiteral("SOFTWARE\\halvex\\QEXRI\\QueryEditor");

// Accepted ranges; a stored value outside them reads as the default.
inline constexpr int MinFontSize = 4, MaxFontSize = 72;
inline constexpr int MinTabWidth = 1, MaxTabWidth = 16;
inline constexpr int MinZoom = -10, MaxZoom = 20;  // the editor's own zoom range
}  // namespace editorsettings

// The stored settings when the key exists, otherwise `defaults`. Each value
// that is missing, of another type or out of range keeps its default; a
// registry that cannot be read leaves all of them.
EditorSettings loadEditorSettings(const registry::RegistryAPI &registry, const EditorSettings &defaults = {});

// Creates the key when missing and writes every value (text as REG_SZ,
// numbers and switches as REG_DWORD). Failures are passed over: settings are
// a convenience and must not stop the window from closing.
void saveEditorSettings(registry::RegistryAPI &registry, const EditorSettings &settings);

}  // namespace tw

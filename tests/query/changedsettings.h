#pragma once

#include "query/editorsettings.h"

namespace tw::test {

// Every value differs from its default, so a value that is not carried over shows.
inline EditorSettings changedEditorSettings()
{
    EditorSettings s;
    s.fontFamily = QStringLiteral("DejaVu Sans Mono");
    s.fontSize = 13;
    s.tabWidth = 2;
    s.useTabs = true;
    s.wordWrap = true;
    s.showWhitespace = true;
    s.lineNumbers = false;
    s.autoIndent = false;
    s.caretLine = true;
    s.zoom = -3;
    return s;
}

}  // namespace tw::test

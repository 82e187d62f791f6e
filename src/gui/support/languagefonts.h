#pragma once

class QWidget;

namespace tw {

// The current language's font on the widgets: the East Asian languages get a
// font of their own, every other language gives each widget back the family
// it had before one was set here.
void applyLanguageFont(QWidget *widget, int languageId);
// Every widget of `window`, the window itself included.
void applyLanguageFontToWindow(QWidget *window, int languageId);
// Every top-level window of the application, shown or hidden.
void applyLanguageFontToAllWindows(int languageId);

}  // namespace tw

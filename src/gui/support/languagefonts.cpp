#include "gui/support/languagefonts.h"

#include "support/languages.h"

#include <QApplication>
#include <QFont>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace tw {

namespace {

// The family a widget had before a language font replaced it.
constexpr char OwnFamilies[] = "twOwnFontFamilies";

// The East Asian font names are those of another system; here one font
// installed with the program (fonts-wqy-microhei) covers Chinese, Japanese
// kana and Korean Hangul, so each name stands for it.
void substituteEastAsianFonts()
{
    static const bool done = [] {
        for (const int languageId : {1028, 1041, 1042, 2052})
            QFont::insertSubstitutions(languageFont(languageId).name, {u"WenQuanYi Micro Hei"_qs});
        return true;
    }();
    Q_UNUSED(done);
}

}  // namespace

void applyLanguageFont(QWidget *widget, int languageId)
{
    if (!widget)
        return;
    const LanguageFont font = languageFont(languageId);
    const QVariant own = widget->property(OwnFamilies);
    QFont changed = widget->font();
    if (font.name.isEmpty()) {
        if (!own.isValid())
            return;
        changed.setFamilies(own.toStringList());
        widget->setProperty(OwnFamilies, QVariant());
    } else {
        substituteEastAsianFonts();
        if (!own.isValid()) {
            const QFont current = widget->font();
            widget->setProperty(OwnFamilies, current.families().isEmpty() ? QStringList{current.family()}
                                                                          : current.families());
        }
        changed.setFamilies({font.name});
    }
    widget->setFont(changed);
}

void applyLanguageFontToWindow(QWidget *window, int languageId)
{
    if (!window)
        return;
    // Children before their parents: a widget keeps the family it had
    // itself, not one it inherited from a parent changed a moment before.
    // Guarded: a font change may make a widget delete one of its children.
    QList<QPointer<QWidget>> widgets{window};
    for (QWidget *child : window->findChildren<QWidget *>())
        widgets.append(child);
    for (auto widget = widgets.crbegin(); widget != widgets.crend(); ++widget)
        applyLanguageFont(*widget, languageId);
}

void applyLanguageFontToAllWindows(int languageId)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        applyLanguageFontToWindow(window, languageId);
}

}  // namespace tw

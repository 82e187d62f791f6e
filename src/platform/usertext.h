#pragma once

#include <QCoreApplication>
#include <QString>

namespace tw {

// User texts, so a translation can be added later: tr("...") in a QObject
// class; elsewhere QCoreApplication::translate("tw::Subject", "...") where
// the text is shown, Subject naming its class or file; a text shown from
// several places is a UserText constant whose source is written as
// QT_TRANSLATE_NOOP("tw::Subject", "...") and which translated() turns into
// the shown text. Sources are UTF-8; varying parts are %1, %2... filled by one
// .arg() call after translating, so filled-in text is never read again for
// placeholders. Names and machine-readable output stay untranslated.
struct UserText {
    const char *context = nullptr;
    const char *source = nullptr;  // nullptr: no text
};

inline QString translated(const UserText &text)
{
    if (!text.source)
        return {};
    return QCoreApplication::translate(text.context, text.source);
}

}  // namespace tw

/*
 * Words an Error and the place it happened as one translated sentence. The functions differ in the
 * opening and in Form or Module, and share one translation context in which the literal is the
 * lookup key, so changing a literal drops its translations.
 */
#include "platform/errormessage.h"

#include "platform/usertext.h"

namespace tw {

QString formErrorText(const Error &error, QStringView procedure, QStringView form)
{
    // One arg() call fills all four places in a single pass, so a "%3" inside a description is
    // left as it is.
    return QCoreApplication::translate("tw::ErrorMessage", "(error):%1 (%2) in procedure %3 of Form %4")
        .arg(QString::number(error.number()), error.description(), procedure, form);
}

QString windowErrorText(const Error &error, QStringView procedure, QStringView form)
{
    return QCoreApplication::translate("tw::ErrorMessage", "Error %1 (%2) in procedure %3 of Form %4")
        .arg(QString::number(error.number()), error.description(), procedure, form);
}

QString moduleErrorText(const Error &error, QStringView procedure, QStringView module)
{
    return QCoreApplication::translate("tw::ErrorMessage", "(error):%1 (%2) in procedure %3 of Module %4")
        .arg(QString::number(error.number()), error.description(), procedure, module);
}

QString errorInModuleText(const Error &error, QStringView procedure, QStringView module)
{
    return QCoreApplication::translate("tw::ErrorMessage", "Error %1 (%2) in procedure %3 of Module %4")
        .arg(QString::number(error.number()), error.description(), procedure, module);
}

}  // namespace tw

#include "platform/errormessage.h"

namespace tw {

namespace {
QString errorText(const Error &error, QStringView procedure, QStringView kind, QStringView owner)
{
    return u"(error):" + QString::number(error.number()) + u" (" + error.description() + u") in procedure "
           + procedure + u" of " + kind + u' ' + owner;
}
}  // namespace

QString formErrorText(const Error &error, QStringView procedure, QStringView form)
{
    return errorText(error, procedure, u"Form", form);
}

QString moduleErrorText(const Error &error, QStringView procedure, QStringView module)
{
    return errorText(error, procedure, u"Module", module);
}

}  // namespace tw

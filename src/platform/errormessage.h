#pragma once

#include "platform/error.h"

#include <QString>
#include <QStringView>

namespace tw {

// "(error):" + number + " (" + description + ") in procedure P of Form F"
QString formErrorText(const Error &error, QStringView procedure, QStringView form);
// "Error " + number + " (" + description + ") in procedure P of Form F": the
// wording of the query builder, the favourites manager and the stored
// procedure windows.
QString windowErrorText(const Error &error, QStringView procedure, QStringView form);
// "(error):" + number + " (" + description + ") in procedure P of Module M"
QString moduleErrorText(const Error &error, QStringView procedure, QStringView module);
// "Error " + number + " (" + description + ") in procedure P of Module M": the
// update check's wording.
QString errorInModuleText(const Error &error, QStringView procedure, QStringView module);

}  // namespace tw

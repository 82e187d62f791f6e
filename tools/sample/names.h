#pragma once

#include "sample/random.h"

#include <QString>
#include <QStringList>

namespace tw::sample {

// A person of the sample directory. The display form keeps its accents; the
// ASCII form makes aliases and addresses.
struct PersonName {
    QString first;
    QString last;
    QString firstAscii;
    QString lastAscii;
};

PersonName personName(Random &random);

// Departments, sites and services that call handlers and lists are named after.
const QStringList &departmentNames();
const QStringList &siteNames();

// A time as the product stores it ("yyyy-MM-dd HH:mm:ss"), up to maxDaysBack
// days before the sample's fixed reference day.
QString pastTime(Random &random, int maxDaysBack);

}  // namespace tw::sample

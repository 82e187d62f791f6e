/*
 * Reads two registry words, splits them into a four-part product version and compares such
 * versions part by part. Trouble in reading is shown as a warning, and a word that was not read
 * stays 0, so the caller still gets a version to test.
 */
#include "session/zorvaversion.h"

#include "platform/errormessage.h"
#include "platform/ui/dialogs.h"
#include "registry/registryapi.h"

#include <QString>

namespace tw {

namespace {

// Reads leading decimal digits and stops at the first other character, so
// "000A" reads as 0 and "0012" as 12.
qint16 leadingDecimal(QStringView digits)
{
    int value = 0;
    for (QChar c : digits) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
    }
    return qint16(value);
}

QString eightHexDigits(quint32 value)
{
    // The padding keeps the halves in place: 0x00120001 prints as "120001", and only "00120001"
    // splits into "0012" and "0001", read as 12 and 1.
    return QString::number(value, 16).toUpper().rightJustified(8, u'0');
}

}  // namespace

ProductVersion decodeProductVersion(quint32 versionNumber, quint32 buildNumber)
{
    ProductVersion v;
    const QString version = eightHexDigits(versionNumber);
    v.major = leadingDecimal(QStringView(version).left(4));
    v.minor = leadingDecimal(QStringView(version).right(4));
    const QString build = eightHexDigits(buildNumber);
    v.maintenance = leadingDecimal(QStringView(build).left(4));
    // Unlike the other three parts this one is real hexadecimal: a build word of 0x000304D2 gives
    // maintenance 3 and build 1234.
    v.build = qint16(quint16(build.right(4).toUInt(nullptr, 16)));
    return v;
}

ProductVersion getVersion(registry::RegistryAPI &registry, Dialogs &dialogs)
{
    using registry::RegistryAPI;
    const QString key = QStringLiteral("Software\\Nimbrel\\");
    qint32 version = 0;
    qint32 build = 0;
    try {
        version = std::get<qint32>(registry.readValue(registry::Root::LocalMachine, key, QStringLiteral("Version Number"),
                                                      registry::REG_DWORD, qint32(0)));
        // A store that cannot be read gives version 0, which the caller
        // refuses as too old; the real reason is shown first.
        QString storeError = registry.lastStoreError();
        // The second read waits for a clean first one, so the first failure is the one shown, and
        // only once.
        if (storeError.isEmpty()) {
            build = std::get<qint32>(registry.readValue(registry::Root::LocalMachine, key,
                                                        QStringLiteral("Build Number"), registry::REG_DWORD,
                                                        qint32(0)));
            storeError = registry.lastStoreError();
        }
        if (!storeError.isEmpty())
            dialogs.warning(storeError, QString());
    } catch (const Error &e) {
        // When the second read throws, version keeps the value already read and build stays 0.
        dialogs.warning(moduleErrorText(e, u"getVersion", u"ZorvaVersion"), QString());
    }
    return decodeProductVersion(quint32(version), quint32(build));
}

bool isAtLeast(const ProductVersion &v, int major, int minor, int maintenance, int build)
{
    // The first part that differs decides and later parts no longer count: 12.1(0) is above
    // 11.2(9) whatever the builds. With all four equal the answer is true.
    if (v.major != major)
        return v.major > major;
    if (v.minor != minor)
        return v.minor > minor;
    if (v.maintenance != maintenance)
        return v.maintenance > maintenance;
    return v.build >= build;
}

}  // namespace tw

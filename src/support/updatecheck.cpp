/*
 * Finds out whether the site lists a newer version of this tool and tells the user. The download
 * list is fetched as text, searched for the tool's entry, and the version behind it is padded to
 * the same form as the running one, so that a plain text comparison can order the two. Empty text
 * stands for "no version" all along this path. Only the foreground check at the end opens the
 * result dialogs; the helpers it calls warn about malformed versions themselves.
 */
#include "support/updatecheck.h"

#include "platform/error.h"
#include "platform/errormessage.h"
#include "platform/ui/dialogs.h"
#include "platform/usertext.h"
#include "support/sitesettings.h"
#include "support/version.h"

#include <QStringList>

namespace tw {

namespace {

constexpr auto Module = u"modUpdateCheck";

bool isDecimalDigits(QStringView text)
{
    // Accepts ASCII digits only. An empty text passes, so formatComponent deals with that case
    // first.
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The numeric format "0###": the value without leading zeros, then at least
// four digits wide. Works on the digits themselves, so no length overflows.
QString formatComponent(const QString &component)
{
    // Without this an empty component would be padded to "0000".
    if (component.isEmpty())
        return component;
    if (!isDecimalDigits(component))
        throw Error(13, QStringLiteral("Type mismatch"));
    // Stops before the last character, so "000" keeps one zero and is padded to "0000", while
    // "00123" becomes "123" and then "0123".
    qsizetype first = 0;
    while (first < component.size() - 1 && component.at(first) == u'0')
        ++first;
    return component.mid(first).rightJustified(4, u'0');
}

}  // namespace

QString runningVersion()
{
    return QStringLiteral("%1.%2.%3").arg(version::Major).arg(version::Minor).arg(version::Revision);
}

UpdateCheckSettings::UpdateCheckSettings()
    : siteAddress(QString::fromUtf8(site::ToolsSiteAddress))
    , siteName(QString::fromUtf8(site::ToolsSiteName))
    , homePagePath(QString::fromUtf8(site::HomePagePath))
{
}

QString UpdateCheckSettings::homePageAddress() const
{
    // Plain joining: the slash between the two has to come from homePagePath.
    return siteAddress + homePagePath;
}

QString UpdateCheckSettings::downloadListAddress() const
{
    return siteAddress + QString::fromUtf8(site::DownloadListPath);
}

QString padVersionString(const QString &version, Dialogs &dialogs)
{
    // The length counts the dots too: "2.1" gives the empty text, "2.10" gives 0002.0010.
    if (version.size() < 4)
        return {};
    QStringList components = version.split(u'.');
    try {
        for (QString &component : components)
            component = formatComponent(component);
    } catch (const Error &e) {
        // Half a version would compare wrongly: none is safer.
        dialogs.warning(moduleErrorText(e, u"PadVersionString", Module), QString());
        return {};
    }
    return components.join(u'.');
}

QString findPublishedVersion(const QString &list, const QString &secondText, const QString &homePagePath,
                             Dialogs &dialogs)
{
    if (list.size() < 10)
        return {};
    // With secondText "XY" and the path "/tool" this looks for "XY^/tool^ifram_a". A single
    // character of secondText is ignored.
    const QString entry = (secondText.size() >= 2 ? secondText : QString()) + u'^' + homePagePath
                          + QStringLiteral("^ifram_a");
    const qsizetype entryAt = list.indexOf(entry, 0, Qt::CaseInsensitive);
    if (entryAt < 0)
        return {};
    const QString cell = QStringLiteral("<cell>");
    const qsizetype cellAt = list.indexOf(cell, entryAt, Qt::CaseInsensitive);
    if (cellAt < 0)
        return {};
    const qsizetype from = cellAt + cell.size();
    qsizetype to = from;
    // Stops at the first character that is neither digit nor dot: "<cell>2.1.37<" yields 2.1.37,
    // padded to 0002.0001.0037. With nothing to take, the empty text goes on and padVersionString
    // returns it empty.
    while (to < list.size() && (list.at(to) == u'.' || (list.at(to) >= u'0' && list.at(to) <= u'9')))
        ++to;
    return padVersionString(list.mid(from, to - from), dialogs);
}

QString getPublishedVersion(Dialogs &dialogs, const QString &secondText, const UpdateCheckSettings &settings)
{
    // A failed download arrives as empty text, which findPublishedVersion turns away as too short,
    // so it looks the same as a list without the entry.
    return findPublishedVersion(getUrlText(settings.downloadListAddress(), settings.timeout, settings.maxBytes),
                                secondText, settings.homePagePath, dialogs);
}

void checkForUpdatedVersionForeground(Dialogs &dialogs, const std::function<void(const QString &url)> &openHomePage,
                                      const QString &secondText, const UpdateCheckSettings &settings)
{
    // A failing step is reported and the next one runs.
    const auto step = [&dialogs](const auto &run) {
        // Only Error is caught; other exceptions leave the check.
        try {
            run();
        } catch (const Error &e) {
            dialogs.warning(errorInModuleText(e, u"checkForUpdatedVersion_Foreground", Module), QString());
        }
    };

    // Declared outside the step so that it stays empty when the step fails, which leads to the
    // message below.
    QString published;
    step([&] { published = getPublishedVersion(dialogs, secondText, settings); });
    QString local;
    step([&] { local = padVersionString(settings.version, dialogs); });

    if (published.isEmpty()) {
        step([&] {
            dialogs.message(QCoreApplication::translate("tw::UpdateCheck",
                                                        "Unable to contact application home page to check for "
                                                        "version.  You can access the home page and check for "
                                                        "updated versions of all Halvex Zorva tools by going to %1")
                                .arg(settings.siteName),
                            QString());
        });
        return;
    }
    // Text order matches number order for components of up to four digits because of the padding:
    // 0002.0009 sorts before 0002.0010, whereas "2.9" would sort after "2.10".
    if (local < published) {
        // Stays false when the question itself fails, so no page opens without the user's OK.
        bool open = false;
        step([&] {
            open = dialogs.askOkCancel(
                QCoreApplication::translate("tw::UpdateCheck",
                                            "An updated version of this tool is available on %1.  Click OK to "
                                            "open the application home page now")
                    .arg(settings.siteName),
                QCoreApplication::translate("tw::UpdateCheck", "Updated version is available"));
        });
        // An empty openHomePage must not be called: it would throw std::bad_function_call, which
        // step does not catch.
        if (open && openHomePage)
            step([&] { openHomePage(settings.homePageAddress()); });
        return;
    }
    step([&] {
        dialogs.message(
            QCoreApplication::translate("tw::UpdateCheck", "You have the most up to date version of this tool installed"),
            QString());
    });
}

}  // namespace tw

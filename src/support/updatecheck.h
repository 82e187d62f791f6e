#pragma once

#include "support/urltext.h"

#include <QString>
#include <chrono>
#include <functional>

namespace tw {

class Dialogs;

// The running version: major, minor and revision in decimal, joined by "."
// (e.g. 2.1.37).
QString runningVersion();

// Where the update check looks and what it compares. The defaults are the
// built-in site settings and the running version; tests put a loopback
// server, short limits and other versions in their place.
struct UpdateCheckSettings {
    QString siteAddress;   // scheme and host, without a trailing "/"
    QString siteName;      // as the messages show it
    QString homePagePath;  // beginning with "/"
    QString version = runningVersion();
    std::chrono::milliseconds timeout = UrlTextTimeout;
    qint64 maxBytes = UrlTextMaxBytes;

    UpdateCheckSettings();
    QString homePageAddress() const;
    QString downloadListAddress() const;
};

// A version made comparable as text: every "."-separated component at least
// four digits wide with leading zeros (2.1.37 gives 0002.0001.0037; 12345
// stays 12345; an empty component stays empty). A text of fewer than four
// characters gives the empty text; one of four or more without a "." is one
// component (1234 gives 1234, 00123 gives 0123). A component that is not all
// decimal digits is reported through dialogs and gives the empty text.
QString padVersionString(const QString &version, Dialogs &dialogs);

// The padded version that the download list `list` publishes for the tool
// whose home page is homePagePath, or the empty text (a list shorter than ten
// characters, no entry, no version after the entry). The entry is
// "^" + homePagePath + "^ifram_a", found without regard to case; with a
// secondText of two or more characters it starts with secondText. The version
// is the digits and dots right after the first "<cell>" that follows it.
QString findPublishedVersion(const QString &list, const QString &secondText, const QString &homePagePath,
                             Dialogs &dialogs);

// The padded version the site's download list publishes for this tool, or
// the empty text (no list, no entry, no version after the entry). With a
// secondText of two or more characters the entry looked for starts with it.
QString getPublishedVersion(Dialogs &dialogs, const QString &secondText = {},
                            const UpdateCheckSettings &settings = {});

// The "Check for updated version" of the Help menu: compares the running
// version with the published one and says so; when a newer one is out and
// the user clicks OK, openHomePage gets the home-page address. Runs on the
// calling thread and returns when the download and the messages are done.
void checkForUpdatedVersionForeground(Dialogs &dialogs,
                                      const std::function<void(const QString &url)> &openHomePage,
                                      const QString &secondText = {},
                                      const UpdateCheckSettings &settings = {});

}  // namespace tw

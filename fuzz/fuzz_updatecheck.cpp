// The update check's search of the download list: whatever the list holds,
// the answer is empty or a padded version, nothing is reported (the text
// searched for is digits and dots, which always pad), and the search does not
// care for case or for text before the list that cannot start an entry.
//
// Input: the second text up to the first line break, then the list, both
// Latin-1 as the download arrives.

#include "fuzzcheck.h"

#include "platform/ui/dialogs.h"
#include "support/updatecheck.h"

#include <QStringList>

using namespace tw;
using tw::fuzz::shown;

namespace {

const QString HomePagePath = QStringLiteral("/tramwick");

class SilentDialogs : public Dialogs {
public:
    QStringList texts;

    void message(const QString &text, const QString &) override { texts << text; }
    void warning(const QString &text, const QString &) override { texts << text; }
    bool askYesNo(const QString &text, const QString &) override { return texts << text, false; }
    bool askOkCancel(const QString &text, const QString &) override { return texts << text, false; }
    std::optional<QString> inputBox(const QString &prompt, const QString &, const QString &) override
    {
        texts << prompt;
        return std::nullopt;
    }
    std::optional<QString> chooseSaveFile(const FileRequest &request) override
    {
        texts << request.title;
        return std::nullopt;
    }
    std::optional<QString> chooseOpenFile(const FileRequest &request) override
    {
        texts << request.title;
        return std::nullopt;
    }
};

QString find(const QString &list, const QString &secondText)
{
    SilentDialogs dialogs;
    const QString version = findPublishedVersion(list, secondText, HomePagePath, dialogs);
    FUZZ_CHECK(dialogs.texts.isEmpty(), u"the search reported "_qs + shown(dialogs.texts.join(u" | "_qs))
                                            + u" for "_qs + shown(list));
    return version;
}

bool isPadded(const QString &version)
{
    // "." separated components, each empty or at least four digits.
    for (const QString &component : version.split(u'.')) {
        if (!component.isEmpty() && component.size() < 4)
            return false;
        for (const QChar c : component)
            if (c < u'0' || c > u'9')
                return false;
    }
    return true;
}

QString asciiUpper(QString text)
{
    for (QChar &c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf(u'\n');
    const QString secondText = lineEnd < 0 ? QString() : input.left(lineEnd);
    const QString list = lineEnd < 0 ? input : input.mid(lineEnd + 1);

    const QString version = find(list, secondText);
    FUZZ_CHECK(isPadded(version), u"not a padded version: "_qs + shown(version));
    if (!version.isEmpty())
        FUZZ_CHECK(list.contains(u'^' + HomePagePath + u"^ifram_a"_qs, Qt::CaseInsensitive),
                   u"a version without the tool's entry in "_qs + shown(list));

    // Entries and "<cell>" are found without regard to case.
    FUZZ_CHECK(find(asciiUpper(list), asciiUpper(secondText)) == version,
               u"the version changed with the case of "_qs + shown(list));
    // Text before the list that holds no "^" cannot start an entry; once the
    // list is long enough to be searched, it changes nothing.
    if (list.size() >= 10 && secondText.size() < 2)
        FUZZ_CHECK(find(u"<Rows><Row><Cell>1.2.3</Cell>"_qs + list, secondText) == version,
                   u"text before the list changed the version found in "_qs + shown(list));
    return 0;
}

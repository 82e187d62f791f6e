#include "remote/smbbrowse.h"

#include <QCoreApplication>
#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <dlfcn.h>
#include <ifaddrs.h>
#include <libsmbclient.h>
#include <memory>
#include <mutex>
#include <net/if.h>
#include <netinet/in.h>

namespace tw::remote {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("tw::remote::SmbBrowse", text);
}

// libsmbclient and the Samba libraries it needs are loaded on the first
// browse, not with the program: linked in, they cost every start of the
// window and of tramwick-cli about a tenth of a second.
struct SmbClient {
    decltype(&smbc_new_context) newContext = nullptr;
    decltype(&smbc_free_context) freeContext = nullptr;
    decltype(&smbc_init_context) initContext = nullptr;
    decltype(&smbc_setDebug) setDebug = nullptr;
    decltype(&smbc_setLogCallback) setLogCallback = nullptr;
    decltype(&smbc_setFunctionAuthDataWithContext) setFunctionAuthDataWithContext = nullptr;
    decltype(&smbc_setTimeout) setTimeout = nullptr;
    decltype(&smbc_setPort) setPort = nullptr;
    decltype(&smbc_setConfiguration) setConfiguration = nullptr;
    decltype(&smbc_setOptionProtocols) setOptionProtocols = nullptr;
    decltype(&smbc_getFunctionOpendir) getFunctionOpendir = nullptr;
    decltype(&smbc_getFunctionReaddir) getFunctionReaddir = nullptr;
    decltype(&smbc_getFunctionClosedir) getFunctionClosedir = nullptr;
    QString failure;  // why it could not be loaded
};

template <typename F>
bool resolve(void *library, const char *name, F &function)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

const SmbClient &smbClient()
{
    static const SmbClient client = [] {
        SmbClient c;
        // Never unloaded: its state is the process's for good.
        void *library = dlopen("libsmbclient.so.0", RTLD_NOW | RTLD_LOCAL);
        const bool loaded = library && resolve(library, "smbc_new_context", c.newContext)
                            && resolve(library, "smbc_free_context", c.freeContext)
                            && resolve(library, "smbc_init_context", c.initContext)
                            && resolve(library, "smbc_setDebug", c.setDebug)
                            && resolve(library, "smbc_setLogCallback", c.setLogCallback)
                            && resolve(library, "smbc_setFunctionAuthDataWithContext", c.setFunctionAuthDataWithContext)
                            && resolve(library, "smbc_setTimeout", c.setTimeout)
                            && resolve(library, "smbc_setPort", c.setPort)
                            && resolve(library, "smbc_setConfiguration", c.setConfiguration)
                            && resolve(library, "smbc_setOptionProtocols", c.setOptionProtocols)
                            && resolve(library, "smbc_getFunctionOpendir", c.getFunctionOpendir)
                            && resolve(library, "smbc_getFunctionReaddir", c.getFunctionReaddir)
                            && resolve(library, "smbc_getFunctionClosedir", c.getFunctionClosedir);
        if (!loaded)
            c.failure = tr("SMB browsing is not available: %1").arg(QString::fromLocal8Bit(dlerror()));
        return c;
    }();
    return client;
}

// libsmbclient's state (its loaded configuration, its name cache, the log
// callback) is global to the process, and a context must not be shared
// across threads: one browse at a time.
std::mutex browseMutex;

// libsmbclient ends the process when it finds no interface with an address
// while its first context is created, so that case is ruled out first, with
// the test it uses itself: up, with an address and a netmask, IPv4 or IPv6.
bool someInterfaceHasAddress()
{
    ifaddrs *all = nullptr;
    if (getifaddrs(&all) != 0)
        return false;
    bool found = false;
    for (const ifaddrs *i = all; i && !found; i = i->ifa_next)
        found = (i->ifa_flags & IFF_UP) && i->ifa_addr && i->ifa_netmask &&
                (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6);
    freeifaddrs(all);
    return found;
}

void anonymous(SMBCCTX *, const char *, const char *, char *, int, char *user, int userLength, char *password,
               int passwordLength)
{
    if (userLength > 0)
        user[0] = '\0';
    if (passwordLength > 0)
        password[0] = '\0';
}

// Its messages would otherwise go to the program's stderr.
void dropLog(void *, int, const char *) {}

struct ContextDeleter {
    void operator()(SMBCCTX *ctx) const { smbClient().freeContext(ctx, 1); }
};
using Context = std::unique_ptr<SMBCCTX, ContextDeleter>;

// NetBIOS names only, looked up by broadcast: without this, a workgroup
// nobody serves waits ~10 s for a DNS lookup of its name.
constexpr char configText[] = "[global]\n"
                              "name resolve order = lmhosts bcast\n";

struct Session {
    Context ctx;
    QString failure;
};

Session openSession(QTemporaryFile &config)
{
    Session session;
    if (!config.open() || config.write(configText) != qint64(sizeof configText - 1) || !config.flush()) {
        session.failure = tr("Could not write the browsing settings: %1").arg(config.errorString());
        return session;
    }
    const SmbClient &smb = smbClient();
    if (!smb.failure.isEmpty()) {
        session.failure = smb.failure;
        return session;
    }
    session.ctx.reset(smb.newContext());
    if (!session.ctx) {
        session.failure = tr("Could not start SMB browsing: %1").arg(qt_error_string(errno));
        return session;
    }
    SMBCCTX *ctx = session.ctx.get();
    smb.setDebug(ctx, 0);
    smb.setLogCallback(ctx, nullptr, dropLog);
    smb.setFunctionAuthDataWithContext(ctx, anonymous);
    // The timeout bounds a server that accepts and never answers; one port
    // spares a second TCP attempt on 139 against a silent address.
    smb.setTimeout(ctx, 2000);
    smb.setPort(ctx, 445);
    if (!smb.initContext(ctx)) {
        // An uninitialised context must not be shut down, only freed.
        session.failure = tr("Could not start SMB browsing: %1").arg(qt_error_string(errno));
        smb.freeContext(session.ctx.release(), 0);
        return session;
    }
    // Read after init so that it replaces ~/.smb/smb.conf and
    // /etc/samba/smb.conf, which init loads.
    if (smb.setConfiguration(ctx, QFile::encodeName(config.fileName()).constData()) != 0) {
        session.failure = tr("Could not read the browsing settings.");
        session.ctx.reset();
        return session;
    }
    // Browse lists are only given over SMB1.
    smb.setOptionProtocols(ctx, "NT1", "NT1");
    return session;
}

// Lists one browse level: entries of `type` in the order given, names
// trimmed, empty ones dropped. An errno in `nothingThere` means no browser
// answered for it, which is an empty list and no failure.
BrowseResult list(const QByteArray &url, unsigned int type, std::initializer_list<int> nothingThere,
                  const QString &what)
{
    std::lock_guard lock(browseMutex);
    BrowseResult result;
    if (!someInterfaceHasAddress())
        return result;
    QTemporaryFile config;
    Session session = openSession(config);
    if (!session.ctx) {
        result.failure = session.failure;
        return result;
    }
    SMBCCTX *ctx = session.ctx.get();
    errno = 0;
    SMBCFILE *dir = smbClient().getFunctionOpendir(ctx)(ctx, url.constData());
    if (!dir) {
        const int error = errno;
        if (std::find(nothingThere.begin(), nothingThere.end(), error) != nothingThere.end())
            return result;
        // Both come from a browse master that only speaks SMB2 or later:
        // libsmbclient cannot list over those.
        if (error == 0 || error == EINVAL)
            result.failure = tr("The browse list of %1 could not be read: its master browser may not allow "
                                "SMB1 (NT1), which browsing needs.")
                                 .arg(what);
        else
            result.failure = tr("The browse list of %1 could not be read: %2").arg(what, qt_error_string(error));
        return result;
    }
    while (const smbc_dirent *entry = smbClient().getFunctionReaddir(ctx)(ctx, dir)) {
        if (entry->smbc_type != type)
            continue;
        const QString name = QString::fromUtf8(entry->name).trimmed();
        if (!name.isEmpty())
            result.names << name;
    }
    smbClient().getFunctionClosedir(ctx)(ctx, dir);
    return result;
}

// Characters no NetBIOS name holds; a slash would also make the address
// name a share instead of a workgroup.
bool possibleWorkgroupName(const QString &name)
{
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || QStringView(u"\\/:*?\"<>|").contains(c))
            return false;
    return true;
}

// NetBIOS names are at most 15 bytes; a longer name (a DNS domain, say) is
// in no browse list.
constexpr qsizetype maxNameBytes = 15;

}  // namespace

BrowseResult browseWorkgroups()
{
    return list("smb://", SMBC_WORKGROUP, {ENOENT}, tr("the network"));
}

BrowseResult browseServers(const QString &workgroup)
{
    const QString name = workgroup.trimmed();
    if (name.isEmpty())
        return {};
    if (!possibleWorkgroupName(name)) {
        // Shown whole could mean a page of text, and control characters
        // would garble it; the start is enough to recognise it.
        QString shown = name.size() > 40 ? name.left(40) + u'…' : name;
        for (QChar &c : shown)
            if (c.category() == QChar::Other_Control)
                c = QChar::ReplacementCharacter;
        return {{}, tr("“%1” cannot be a workgroup or domain name.").arg(shown)};
    }
    if (name.toUtf8().size() > maxNameBytes)
        return {};
    return list("smb://" + QUrl::toPercentEncoding(name) + '/', SMBC_SERVER,
                {ENOENT, ECONNREFUSED, ETIMEDOUT, EHOSTUNREACH, ENETUNREACH}, u"“%1”"_qs.arg(name));
}

}  // namespace tw::remote

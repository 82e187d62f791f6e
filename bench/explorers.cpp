/*
 * Times how the two explorers gather their data, without any window. Each function starts the
 * clock, builds a source, takes the tree from it and prints the figures. The dialogs object handed
 * to the source counts what it is told, and the run returns 0 only when that count is zero and the
 * tree has nodes. The registry run also asks for the rows of each node; the configuration run
 * stops at the tree.
 */
#include "explorers.h"

#include "config/configexplorer.h"
#include "platform/connectionresolver.h"
#include "platform/registry/registrystore.h"
#include "platform/ui/dialogs.h"
#include "registry/registryapi.h"
#include "registry/registryexplorer.h"

#include <QElapsedTimer>
#include <cstdio>

namespace bench {

namespace {

// What a source tells goes to standard error and fails the run.
class StderrCountingDialogs : public tw::Dialogs {
public:
    int told = 0;
    void message(const QString &text, const QString &) override { tell(text); }
    void warning(const QString &text, const QString &) override { tell(text); }
    bool askYesNo(const QString &text, const QString &) override
    {
        // Counted like a message, then answered at once with a refusal, so a run never waits for a
        // user.
        tell(text);
        return false;
    }
    bool askOkCancel(const QString &text, const QString &) override
    {
        tell(text);
        return false;
    }
    std::optional<QString> inputBox(const QString &prompt, const QString &, const QString &) override
    {
        tell(prompt);
        return std::nullopt;
    }
    std::optional<QString> chooseSaveFile(const tw::FileRequest &) override { return std::nullopt; }
    std::optional<QString> chooseOpenFile(const tw::FileRequest &) override { return std::nullopt; }

private:
    void tell(const QString &text)
    {
        ++told;
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
};

}  // namespace

int timeRegistryExplorer(const QString &file)
{
    tw::registry::RegistryStore store(file);
    tw::registry::RegistryAPI api(store);
    StderrCountingDialogs dialogs;
    QElapsedTimer timer;
    timer.start();
    tw::registry::RegistryExplorerSource source(api, dialogs);
    const std::vector<tw::ExplorerNode> nodes = source.buildTree();
    qint64 values = 0;
    // A node for which rowsOf gives nothing adds no values: three nodes with 4 rows, 2 rows and
    // nothing print keys 3 and values 6.
    for (const tw::ExplorerNode &node : nodes)
        if (const auto rows = source.rowsOf(node.key))
            values += qint64(rows->size());
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("seconds %.4f\nkeys %lld\nvalues %lld\n", seconds, static_cast<long long>(nodes.size()),
                static_cast<long long>(values));
    return dialogs.told == 0 && !nodes.empty() ? 0 : 1;
}

int timeConfigExplorer(const QString &sampleFolder, const QString &connection)
{
    tw::db::ConnectionResolver resolver(sampleFolder.isEmpty() ? tw::db::ConnectionResolver::Options{}
                                                               : tw::db::ConnectionResolver::Options{sampleFolder, {}, 1434});
    StderrCountingDialogs dialogs;
    QElapsedTimer timer;
    timer.start();
    tw::ConfigExplorerSource source(dialogs);
    {
        // The connection goes out of scope before buildTree, so the tree comes from what read()
        // took in, and letting go of the connection falls inside the timed span.
        const auto c = resolver.connect(connection);
        source.read(c.get());
    }
    const std::vector<tw::ExplorerNode> nodes = source.buildTree();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("seconds %.4f\nnodes %lld\n", seconds, static_cast<long long>(nodes.size()));
    return dialogs.told == 0 && !nodes.empty() ? 0 : 1;
}

}  // namespace bench

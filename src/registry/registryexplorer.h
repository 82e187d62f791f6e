#pragma once

#include "browser/explorersource.h"
#include "registry/registryapi.h"

#include <QHash>
#include <memory>

namespace pugi {
class xml_document;
}

namespace tw {
class Dialogs;
}

namespace tw::registry {

// What the description file says of one value; a missing attribute is empty.
struct RegistryValueDescription {
    QString type;
    QString defaultValue;
    QString description;
};

// The registry explorer's source: the keys and values below
// HKEY_LOCAL_MACHINE\SOFTWARE\Nimbrel, described by ZorvaRegistrySettings.xml.
// It only reads the registry.
class RegistryExplorerSource : public ExplorerSource {
public:
    static constexpr const char *DescriptionFile = "ZorvaRegistrySettings.xml";

    RegistryExplorerSource(RegistryAPI &registry, Dialogs &dialogs);
    ~RegistryExplorerSource() override;

    QString caption() const override;
    QString formName() const override { return QStringLiteral("frmRegistry"); }
    QString rootText() const override { return QStringLiteral("Nimbrel"); }
    QString settingsPrefix() const override { return QStringLiteral("reg"); }
    int treeLeft() const override { return 60; }
    bool hasCopyMenus() const override { return true; }
    QString expandAllObjectName() const override { return QStringLiteral("mnuExpandAll"); }
    QString collapseAllObjectName() const override { return QStringLiteral("mnuCollapse"); }
    UserText descriptionLabels() const override;

    bool loadDescriptions(const QString &programFolder) override;
    // Loads a description file by its path; false when missing or not well-formed.
    bool loadDescriptionFile(const QString &file);

    bool readsDatabase() const override { return false; }
    void read(db::Connection *) override {}

    std::vector<ExplorerNode> buildTree() override;
    std::optional<std::vector<ExplorerRow>> rowsOf(const QString &nodeKey) override;
    QString describe(const ExplorerRow &row) const override;
    QString fullKeyPath(const ExplorerRow &row) const override;

    // The RegVal element for a row's "Path" and "Key"; nullopt when the file
    // holds none (or none was loaded).
    std::optional<RegistryValueDescription> description(const QString &path, const QString &name) const;

private:
    // What tells whether the store file was written since: its size, time
    // and SQLite's change counter. Empty when the file cannot be read.
    static QByteArray storeStamp(const QString &file);

    void constructTree(const RegistryAPI::KeyTree &key, const QStringList &branch, std::vector<ExplorerNode> &nodes,
                       QHash<QString, bool> &known);
    static void addTreeNode(const QStringList &branch, std::vector<ExplorerNode> &nodes, QHash<QString, bool> &known);
    void tell(const QString &description, const char *procedure);

    RegistryAPI &m_registry;
    Dialogs &m_dialogs;
    std::unique_ptr<pugi::xml_document> m_descriptions;
    bool m_loaded = false;
    // The values read with the tree, by node key, and the store's stamp
    // before that read: a click serves them while the stamp is unchanged.
    QHash<QString, QList<RegValue>> m_values;
    QByteArray m_stamp;
};

}  // namespace tw::registry

#pragma once

#include "browser/explorersource.h"
#include "config/configtree.h"

#include <QStringList>
#include <memory>

namespace pugi {
class xml_document;
}

namespace tw {

class Dialogs;

// What "ZorvaConfigurationData.xml" says of one value; empty texts where it
// says nothing.
struct ConfigValueDescription {
    QString type;
    QString defaultValue;
    QString min;
    QString max;
    QString description;
};

// The configuration explorer's source: the product's configuration from
// vw_Configuration, read once per opening and built in memory, with
// descriptions from "ZorvaConfigurationData.xml".
class ConfigExplorerSource : public ExplorerSource {
public:
    explicit ConfigExplorerSource(Dialogs &dialogs);
    ~ConfigExplorerSource() override;

    QString caption() const override;
    QString formName() const override { return QStringLiteral("frmZorvaConfiguration"); }
    QString rootText() const override { return QStringLiteral("System"); }
    QString settingsPrefix() const override { return QStringLiteral("config"); }
    int treeLeft() const override { return 30; }
    bool hasCopyMenus() const override { return false; }
    QString expandAllObjectName() const override { return QStringLiteral("mnuExpandAllNodes"); }
    QString collapseAllObjectName() const override { return QStringLiteral("mnuCollapseAllNodes"); }
    UserText descriptionLabels() const override;

    bool loadDescriptions(const QString &programFolder) override;
    // Loads a description file by its full name (the command line, tests).
    bool loadDescriptionFile(const QString &file);

    bool readsDatabase() const override { return true; }
    void read(db::Connection *connection) override;

    std::vector<ExplorerNode> buildTree() override;
    std::optional<std::vector<ExplorerRow>> rowsOf(const QString &nodeKey) override;
    QString describe(const ExplorerRow &row) const override;
    QString fullKeyPath(const ExplorerRow &row) const override;

    // The description of the value with that full name (System.A.B.Name).
    ConfigValueDescription description(const QString &fullName) const;

    const config::ConfigTree &tree() const { return m_tree; }

private:
    Dialogs &m_dialogs;
    config::ConfigTree m_tree;
    std::unique_ptr<pugi::xml_document> m_descriptions;
};

// The description file's name, beside the program.
QString configurationDescriptionFileName();

}  // namespace tw

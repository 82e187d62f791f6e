#pragma once

#include "browser/catalogueview.h"

#include <QString>

namespace tw {

// Position and size of the main window and its splitter, in twips.
struct WindowGeometry {
    float left = 1000;
    float top = 1000;
    float width = 10000;
    float height = 8500;
    float splitterTop = 2500;
};

// The main window's menu entries whose state the session decides. The check
// marks of the tables/views and database entries follow ServerContext.
struct MainMenus {
    bool useTablesChecked = true;
    bool useViewsChecked = false;
    bool useViewsEnabled = true;
    bool showZorvaDbChecked = true;
    bool showPellmarDbChecked = false;
    bool databaseChoiceVisible = false;  // both entries and the separator below them
    bool lockAlias = true;
    bool lockObjectId = true;
    bool showObjectId = true;
    bool configurationTreeVisible = false;
    bool registryTreeEnabled = true;
};

// What the start-up sequence needs of the main window.
class MainView : public CatalogueView {
public:
    virtual void setCaption(const QString &caption) = 0;
    virtual void showMenus(const MainMenus &menus) = 0;
    // Header clicks sort the data grid; columns and rows can be dragged.
    virtual void enableDataGridSortingAndMoving() = 0;

    virtual WindowGeometry geometry() const = 0;
    virtual void setGeometry(const WindowGeometry &geometry) = 0;
    virtual bool isMinimized() const = 0;

    // Ends the process at once, without any further handling.
    virtual void endProcess(int exitCode) = 0;
};

}  // namespace tw

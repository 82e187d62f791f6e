#pragma once

#include <QWidget>

namespace tw {

// frmSplashScreen: "Loading database information, please wait..." while the
// stored procedure browser reads the procedures. Borderless, off the taskbar
// and never taking the focus from the window the user works in.
class LoadingNotice : public QWidget {
    Q_OBJECT
public:
    explicit LoadingNotice(QWidget *parent = nullptr);

    // Shows the notice below the top of `mainWindow`, centred on it (where
    // it is when there is none), in front, painted before the caller goes on.
    void showOver(const QWidget *mainWindow);
};

}  // namespace tw

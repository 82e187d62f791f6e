/*
 * Builds a small dialog with a Yes and a No button that reports its answer through yes() and stays
 * modeless.
 */
#include "browser/findnextmatchwindow.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tw {

FindNextMatchWindow::FindNextMatchWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFindNextCrossTableMatch"));
    setWindowTitle(QStringLiteral("Find next match?"));
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto *cmdYes = new QPushButton(QStringLiteral("&Yes"));
    cmdYes->setObjectName(QStringLiteral("cmdYes"));
    cmdYes->setDefault(true);
    auto *cmdNo = new QPushButton(QStringLiteral("&No"));
    cmdNo->setObjectName(QStringLiteral("cmdNo"));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(cmdYes);
    layout->addWidget(cmdNo);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdYes, &QPushButton::clicked, this, [this] {
        // Hidden before the signal goes out, so a directly connected slot that calls
        // showOverParent() again leaves the window visible.
        hide();
        Q_EMIT yes();
    });
    connect(cmdNo, &QPushButton::clicked, this, &QDialog::close);
}

void FindNextMatchWindow::showOverParent()
{
    // Shown before it is moved: showing applies the layout's fixed size, which rect().center()
    // needs.
    show();
    if (parentWidget()) {
        const QRect over = parentWidget()->frameGeometry();
        move(over.center() - rect().center());
    }
    raise();
}

}  // namespace tw

/*
 * A test calls show() first, because the helpers read geometry that a laid-out, exposed window
 * provides. It then finds an inner table by object name, turns a grid cell into a point and sends
 * a mouse event there.
 */
#pragma once

// A shown grid and the few ways its tests reach inside it.
#include "gui/widgets/grid/gridview.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace tw::test {

class GridViewTest : public ::testing::Test {
protected:
    void show(int width = 420, int height = 300)
    {
        grid.resize(width, height);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        QApplication::processEvents();
    }
    QTableView *view(const char *name) const { return grid.findChild<QTableView *>(QLatin1String(name)); }
    QTableView *body() const { return view("gridBody"); }
    QPoint cellCenter(QTableView *v, int gridRow, int gridCol) const
    {
        // Grid coordinates are one higher than the view's: grid cell (1, 1) is row 0, column 0 of
        // `v`. The point is relative to the viewport, so it moves with scrolling.
        return {v->columnViewportPosition(gridCol - 1) + v->columnWidth(gridCol - 1) / 2,
                v->rowViewportPosition(gridRow - 1) + v->rowHeight(gridRow - 1) / 2};
    }
    void sendMouse(QWidget *target, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::NoButton,
                   Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent event(type, pos, target->mapToGlobal(pos), button,
                          type == QEvent::MouseMove ? Qt::MouseButtons() : Qt::MouseButtons(button), modifiers);
        QApplication::sendEvent(target, &event);
    }

    GridView grid;
};

}  // namespace tw::test

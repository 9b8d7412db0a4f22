// Choosing a menu item with the mouse, as a user does, for the widget tests of every window.
#pragma once

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace filtrac::testing {

// Clicks the item's menu title on the bar, then the item (or the command on the bar itself).
inline void ChooseFromMenuBar(QMenuBar* bar, QAction* item, const char* name) {
  for (QAction* title : bar->actions()) {
    if (title == item) {
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
      return;
    }
    QMenu* menu = title->menu();
    if (menu == nullptr || !menu->actions().contains(item)) continue;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    return;
  }
  FAIL() << "no menu item " << name;
}

}  // namespace filtrac::testing

// Handle tables: a handle finds its object only in the table of its own kind and only
// until it is removed; numbers are never given out twice.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/base/handles.h"

namespace {

struct Thing {
  int value;
};
using Handle = struct HandleTag*;

TEST(HandleTables, AHandleOfAnotherKindFindsNothingEvenWithTheSameNumber) {
  rd::HandleTable<Thing> windows(rd::HandleKind::Window), menus(rd::HandleKind::Menu);
  Handle w = windows.add<Handle>(std::make_unique<Thing>(Thing{1}));
  Handle m = menus.add<Handle>(std::make_unique<Thing>(Thing{2}));
  ASSERT_NE(windows.find(w), nullptr);
  EXPECT_EQ(windows.find(w)->value, 1);
  EXPECT_EQ(menus.find(m)->value, 2);
  // Each object is the first in its table, so the handles can differ only if the kind has a part
  // in their value.
  EXPECT_NE(w, m);
  EXPECT_EQ(windows.find(m), nullptr);
  EXPECT_EQ(menus.find(w), nullptr);
  EXPECT_EQ(windows.find(static_cast<Handle>(nullptr)), nullptr);
}

TEST(HandleTables, ARemovedHandleFindsNothingAndItsNumberIsNotReused) {
  rd::HandleTable<Thing> table(rd::HandleKind::Brush);
  // `given` collects the handles ever returned, so a failed insert means a repeat. `live` keeps
  // its removed entry on purpose: live[1] serves as the stale handle below.
  std::set<Handle> given;
  std::vector<Handle> live;
  for (int i = 0; i < 4; ++i) {
    Handle h = table.add<Handle>(std::make_unique<Thing>(Thing{i}));
    EXPECT_TRUE(given.insert(h).second);
    live.push_back(h);
  }
  // The removed object is handed to the caller, so its value can still be read when the handle no
  // longer finds it.
  auto removed = table.remove(live[1]);
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(removed->value, 1);
  EXPECT_EQ(table.find(live[1]), nullptr);
  EXPECT_EQ(table.remove(live[1]), nullptr);
  // Added while there is a gap at live[1]. A table that filled the gap would make the old handle
  // reach the new object, and would put 9 second in the order below instead of last.
  Handle next = table.add<Handle>(std::make_unique<Thing>(Thing{9}));
  EXPECT_TRUE(given.insert(next).second) << "a new object got an old number";
  EXPECT_EQ(table.find(live[1]), nullptr);
  // The rest in creation order.
  std::vector<int> order;
  table.forEach([&](std::uintptr_t, const Thing& t) { order.push_back(t.value); });
  EXPECT_EQ(order, (std::vector<int>{0, 2, 3, 9}));
  EXPECT_EQ(table.size(), 4u);
}

}  // namespace

/*
 * Checks the table that gives objects integer handles and finds them again. The HandleTable tests
 * each use a table of their own, while the HandleKinds tests go through typed functions that take
 * no table, so those compare live counts with a value read beforehand. Together they require that
 * a removed handle stays dead, that an object's kind fits the handle type, and that a selected
 * object survives a delete.
 */
#include "platform/core/handles.h"

#include <functional>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// A stand-in for the objects later layers add (pens, icons, DCs ...).
class TestObject : public Object {
 public:
  explicit TestObject(ObjectKind kind, std::function<void()> on_destroy = {})
      : kind_(kind), on_destroy_(std::move(on_destroy)) {}
  ~TestObject() override {
    // The callback is empty by default, and calling an empty std::function throws, so it is tested
    // first.
    if (on_destroy_) on_destroy_();
  }
  ObjectKind kind() const override { return kind_; }

 private:
  ObjectKind kind_;
  std::function<void()> on_destroy_;
};

std::shared_ptr<Object> object(ObjectKind kind) { return std::make_shared<TestObject>(kind); }

// Passed to remove where the kind is not the point of the test; the icon check further down passes
// a narrower test of the kind.
bool any_kind(ObjectKind) { return true; }

TEST(HandleTable, DeletedHandlesStayDeadWhenTheirSlotIsReused) {
  HandleTable table;
  std::set<std::uintptr_t> seen;
  std::vector<std::uintptr_t> stale;
  // Each round removes its object before the next add, so the same slot is free to be used again
  // and again. The handles must differ all the same.
  for (int i = 0; i < 1000; ++i) {
    const std::uintptr_t h = table.add(object(ObjectKind::Pen));
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(seen.insert(h).second) << "handle given out twice at round " << i;
    ASSERT_TRUE(table.find(h));
    ASSERT_TRUE(table.remove(h, any_kind));
    stale.push_back(h);
  }
  // Puts a live object where a stale handle might point. A lookup that went by the slot alone
  // would find this pen.
  table.add(object(ObjectKind::Pen));
  for (std::uintptr_t h : stale) {
    EXPECT_FALSE(table.find(h));
    EXPECT_FALSE(table.remove(h, any_kind)) << "a second delete must fail";
  }
  EXPECT_EQ(table.live_objects(ObjectKind::Pen), 1u);
}

TEST(HandleTable, SlotIsRetiredBeforeItsGenerationCouldRepeat) {
  // With at most three generations for a slot, 50 distinct handles need at least 17 slots, so the
  // table has to give up used slots and move on.
  HandleTable table(/*max_generation=*/3);
  std::set<std::uintptr_t> seen;
  for (int i = 0; i < 50; ++i) {
    const std::uintptr_t h = table.add(object(ObjectKind::Brush));
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(seen.insert(h).second) << "handle given out twice at round " << i;
    // The shift drops the slot bits and the mask drops the kind bits above the generation.
    const auto generation = (h >> HandleTable::kGenerationShift) & HandleTable::kMaxGeneration;
    EXPECT_GE(generation, 1u);
    EXPECT_LE(generation, 3u) << "a slot went past its last generation at round " << i;
    ASSERT_TRUE(table.remove(h, any_kind));
  }
  for (std::uintptr_t h : seen) EXPECT_FALSE(table.find(h));
}

TEST(HandleTable, ValuesThatWereNeverHandlesFindNothing) {
  HandleTable table;
  const std::uintptr_t live = table.add(object(ObjectKind::Bitmap));
  int local = 0;
  // The last three cases change one part of a live handle each: the kind in the byte from bit 56,
  // the generation from bit 32, and the slot in the low bits. One wrong part has to be enough for
  // the lookup to fail.
  const struct {
    const char* name;
    std::uintptr_t value;
  } cases[] = {
      {"null", 0},
      {"small integer", 1},
      {"all bits set", ~std::uintptr_t{0}},
      {"address of a variable", reinterpret_cast<std::uintptr_t>(&local)},
      {"live handle with another kind", (live & ~(std::uintptr_t{0xFF} << 56)) |
                                            (std::uintptr_t{2} << 56)},
      {"live handle with the next generation", live + (std::uintptr_t{1} << 32)},
      {"live handle with a slot never used", live + 7},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(table.find(c.value)) << c.name;
    EXPECT_FALSE(table.remove(c.value, any_kind)) << c.name;
  }
  // None of the refused removes may have touched the real object.
  EXPECT_TRUE(table.find(live));
  EXPECT_EQ(table.live_objects(ObjectKind::Bitmap), 1u);
}

TEST(HandleTable, CountsLiveObjectsPerKind) {
  HandleTable table;
  std::vector<std::uintptr_t> pens;
  for (int i = 0; i < 3; ++i) pens.push_back(table.add(object(ObjectKind::Pen)));
  const std::uintptr_t icon = table.add(object(ObjectKind::Icon));
  EXPECT_EQ(table.live_objects(ObjectKind::Pen), 3u);
  EXPECT_EQ(table.live_objects(ObjectKind::Icon), 1u);
  EXPECT_EQ(table.live_objects(ObjectKind::Bitmap), 0u);

  EXPECT_TRUE(table.remove(pens[1], any_kind));
  EXPECT_FALSE(table.remove(pens[1], any_kind));
  EXPECT_EQ(table.live_objects(ObjectKind::Pen), 2u);

  // When the predicate says no, remove fails and the object stays registered, so the count below
  // is still 1.
  EXPECT_FALSE(table.remove(icon, [](ObjectKind k) { return is_gdi_object(k); }))
      << "an icon is no GDI object";
  EXPECT_EQ(table.live_objects(ObjectKind::Icon), 1u);
}

TEST(HandleTable, SelectedObjectIsNotDeletedAndStaysCounted) {
  HandleTable table;
  auto pen = object(ObjectKind::Pen);
  const std::uintptr_t h = table.add(pen);
  // While the object counts as selected, remove refuses and changes nothing. The same call
  // succeeds once the selection is taken back.
  pen->add_selection();
  EXPECT_FALSE(table.remove(h, any_kind));
  EXPECT_TRUE(table.find(h));
  EXPECT_EQ(table.live_objects(ObjectKind::Pen), 1u);
  pen->remove_selection();
  EXPECT_TRUE(table.remove(h, any_kind));
  EXPECT_EQ(table.live_objects(ObjectKind::Pen), 0u);
}

TEST(HandleTable, DestructorMayUseTheTable) {
  // An object destroyed while the table is locked would deadlock here.
  HandleTable table;
  // 99 is no possible count for this table, so the value also shows if the destructor did not run.
  // The expected 0 means the object has left the count before its destructor starts.
  std::size_t seen_by_destructor = 99;
  const std::uintptr_t h = table.add(std::make_shared<TestObject>(
      ObjectKind::DC, [&] { seen_by_destructor = table.live_objects(ObjectKind::DC); }));
  ASSERT_TRUE(table.remove(h, any_kind));
  EXPECT_EQ(seen_by_destructor, 0u);
}

TEST(HandleTable, ThreadsAddingAndDeletingGetDistinctHandles) {
  HandleTable table;
  constexpr int kThreads = 4;
  constexpr int kRounds = 2000;
  // Sized before the threads start and not resized afterwards. Each thread appends to its own
  // made[t], so the lists need no lock.
  std::vector<std::vector<std::uintptr_t>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        const std::uintptr_t h = table.add(object(ObjectKind::Region));
        // A failed round ends the thread early. Its list then stays shorter than kRounds, which
        // the size check after the join reports.
        if (!table.find(h) || !table.remove(h, any_kind)) return;
        made[t].push_back(h);
      }
    });
  }
  for (auto& th : threads) th.join();
  std::set<std::uintptr_t> all;
  for (const auto& list : made) {
    EXPECT_EQ(list.size(), std::size_t{kRounds});
    all.insert(list.begin(), list.end());
  }
  // The set drops duplicates, so it holds 4 * 2000 = 8000 handles only if no two threads were
  // given the same one.
  EXPECT_EQ(all.size(), std::size_t{kThreads * kRounds});
  EXPECT_EQ(table.live_objects(ObjectKind::Region), 0u);
}

TEST(HandleKinds, HandleOfTheWrongTypeFindsNothing) {
  const std::size_t pens_before = live_objects(ObjectKind::Pen);
  const HPEN pen = add_object<HPEN>(object(ObjectKind::Pen));
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(live_objects(ObjectKind::Pen), pens_before + 1);
  const std::uintptr_t v = handle_value(pen);

  EXPECT_TRUE(find_object<Object>(pen));
  EXPECT_TRUE(find_object<Object>(HGDIOBJ{pen}));
  // The same number under another handle type must find nothing, although the pen is alive.
  // HGDIOBJ above is accepted because it stands for GDI objects in general.
  EXPECT_FALSE(find_object<Object>(handle_from_value<HBITMAP>(v)));
  EXPECT_FALSE(find_object<Object>(handle_from_value<HDC>(v)));
  EXPECT_FALSE(remove_object(handle_from_value<HICON>(v)));
  EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
  EXPECT_EQ(GetObject(pen, 64, nullptr), 0) << "a pen of this layer has no description";

  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(GetObjectType(pen), 0u);
  EXPECT_EQ(live_objects(ObjectKind::Pen), pens_before);
}

TEST(HandleKinds, ObjectIsRegisteredOnlyUnderAHandleTypeThatNamesItsKind) {
  const std::size_t before = live_objects(ObjectKind::Icon);
  EXPECT_EQ(add_object<HBITMAP>(object(ObjectKind::Icon)), nullptr);
  // HGDIOBJ names no single kind, so nothing can be registered under it. A refused add returns
  // null and leaves the count as it was.
  EXPECT_EQ(add_object<HGDIOBJ>(object(ObjectKind::Icon)), nullptr);
  EXPECT_EQ(live_objects(ObjectKind::Icon), before);

  const HICON icon = add_object<HICON>(object(ObjectKind::Icon));
  ASSERT_NE(icon, nullptr);
  // Rebuilding the handle from its number gets past the compiler's type check, so the refusal has
  // to happen at run time. The icon survives it and is removed under its own type below.
  EXPECT_FALSE(DeleteObject(handle_from_value<HGDIOBJ>(handle_value(icon))))
      << "DeleteObject takes GDI objects only";
  EXPECT_TRUE(remove_object(icon));
  EXPECT_EQ(live_objects(ObjectKind::Icon), before);
}

}  // namespace
}  // namespace platform

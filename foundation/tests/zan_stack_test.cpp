/*
 * Exercises a stack of variants whose popped values stay within reach. Depth says how many values
 * count as pushed, and the high-water mark says how far up the depth may be set again, so popping
 * and then raising the depth works like undo and redo. Slots are storage only: they grow in steps
 * and can outnumber both. The tests watch these three numbers and the popped values while pushing,
 * popping and resetting.
 */
#include "foundation/zan_stack.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/runtime/rt_variant.h"

namespace korvo {
namespace {

using platform::rt::Variant;

// Returns a marker for a variant that holds no string, so a wrong or empty value shows up as a
// readable mismatch.
std::string text_of(const Variant& v) {
  const auto* s = v.get_if<std::string>();
  return s ? *s : std::string("<not a text>");
}

void push_items(zanStack& stack, int count) {
  for (int i = 1; i <= count; ++i) stack.Push(Variant("item " + std::to_string(i)));
}

TEST(ZanStack, NewStackHasTenEmptySlotsAndAStepOfTen) {
  zanStack stack;
  EXPECT_EQ(stack.Quantum(), 10);
  EXPECT_EQ(stack.Slot_Count(), 10);
  EXPECT_EQ(stack.Depth(), 0);
  EXPECT_EQ(stack.HighwaterDepth(), 0);
}

struct StackGrowthCase {
  const char* name;
  std::int32_t quantum;  // 10 leaves the stack as it was made
  int pushes;
  std::int32_t slot_count;
};

// The stack starts with ten slots and grows only when a push finds them full: with a step of 3 the
// eleventh value makes 13. Steps of zero or less count as one, so twelve values end with 12 slots.
TEST(ZanStackGrowth, StorageGrowsByWholeStepsAndKeepsEveryValue) {
  const StackGrowthCase rows[] = {
      {"ten_fit_without_growing", 10, 10, 10},
      {"eleventh_value_adds_ten_slots", 10, 11, 20},
      {"twenty_first_value_adds_ten_more", 10, 21, 30},
      {"step_of_three", 3, 11, 13},
      {"step_of_zero_grows_one_slot_at_a_time", 0, 12, 12},
      {"negative_step_grows_one_slot_at_a_time", -5, 11, 11},
  };
  for (const StackGrowthCase& c : rows) {
    SCOPED_TRACE(c.name);
    zanStack stack;
    // Must come before the pushes, because setting the step empties the stack.
    if (c.quantum != 10) stack.set_Quantum(c.quantum);
    std::int32_t last = 0;
    for (int i = 1; i <= c.pushes; ++i) last = stack.Push(Variant("item " + std::to_string(i)));
    EXPECT_EQ(last, c.pushes);
    EXPECT_EQ(stack.HighwaterDepth(), c.pushes);
    EXPECT_EQ(stack.Slot_Count(), c.slot_count);
    for (int i = c.pushes; i >= 1; --i)
      EXPECT_EQ(text_of(stack.Pop()), "item " + std::to_string(i));
  }
}

TEST(ZanStack, PoppedValuesCanBeReachedAgainUpToTheHighWaterMark) {
  zanStack stack;
  push_items(stack, 3);
  EXPECT_EQ(text_of(stack.Pop()), "item 3");
  EXPECT_EQ(text_of(stack.Pop()), "item 2");
  EXPECT_EQ(stack.Depth(), 1);
  EXPECT_EQ(stack.HighwaterDepth(), 3);

  // Depths outside 0 to the high-water mark are ignored, not clamped: 4 against a mark of 3 leaves
  // the depth at 1.
  stack.set_Depth(4);
  EXPECT_EQ(stack.Depth(), 1) << "above the high-water mark";
  stack.set_Depth(-1);
  EXPECT_EQ(stack.Depth(), 1) << "below zero";

  stack.set_Depth(3);
  EXPECT_EQ(stack.Depth(), 3);
  EXPECT_EQ(text_of(stack.Pop()), "item 3");
  stack.set_Depth(0);
  EXPECT_EQ(stack.Depth(), 0);
  EXPECT_EQ(stack.HighwaterDepth(), 3);
}

// A push lowers the mark to the new depth. With three values and two pops it lands at 2, so "item
// 3" can no longer be reached and setting the depth to 3 does nothing.
TEST(ZanStack, PushAfterPopsDropsTheValuesAboveIt) {
  zanStack stack;
  push_items(stack, 3);
  stack.Pop();
  stack.Pop();
  EXPECT_EQ(stack.Push(Variant("redo lost")), 2);
  EXPECT_EQ(stack.HighwaterDepth(), 2);
  stack.set_Depth(3);
  EXPECT_EQ(stack.Depth(), 2);
  EXPECT_EQ(text_of(stack.Pop()), "redo lost");
  EXPECT_EQ(text_of(stack.Pop()), "item 1");
}

TEST(ZanStack, PopOnAnEmptyStackGivesEmptyAndChangesNothing) {
  zanStack stack;
  EXPECT_TRUE(stack.Pop().is_empty());
  EXPECT_EQ(stack.Depth(), 0);
  EXPECT_EQ(stack.HighwaterDepth(), 0);

  push_items(stack, 2);
  stack.Pop();
  stack.Pop();
  EXPECT_TRUE(stack.Pop().is_empty());
  EXPECT_EQ(stack.Depth(), 0);
  EXPECT_EQ(stack.HighwaterDepth(), 2);
}

TEST(ZanStack, InitializeEmptiesTheStackButKeepsTheStorage) {
  zanStack stack;
  push_items(stack, 12);
  stack.Initialize();
  EXPECT_EQ(stack.Depth(), 0);
  EXPECT_EQ(stack.HighwaterDepth(), 0);
  // Twelve values had grown the storage from 10 to 20 slots, and emptying the stack does not
  // shrink it.
  EXPECT_EQ(stack.Slot_Count(), 20);
  EXPECT_EQ(stack.Push(Variant("fresh")), 1);
  EXPECT_EQ(text_of(stack.Pop()), "fresh");
}

TEST(ZanStack, SettingTheStepStartsOverWithTenSlots) {
  zanStack stack;
  push_items(stack, 15);
  stack.set_Quantum(4);
  EXPECT_EQ(stack.Quantum(), 4);
  EXPECT_EQ(stack.Slot_Count(), 10);
  EXPECT_EQ(stack.Depth(), 0);
  EXPECT_EQ(stack.HighwaterDepth(), 0);
}

TEST(ZanStack, KeepsCopiesOfThePushedValues) {
  zanStack stack;
  platform::rt::Array levels({platform::rt::Bounds{1, 2}});
  levels.at({1}) = Variant(std::int32_t{10});
  levels.at({2}) = Variant(std::int32_t{20});
  Variant pushed(levels);
  stack.Push(pushed);
  // Changes the caller's array after the push; the stack must still hand back 10.
  pushed.array().at({1}) = Variant(std::int32_t{99});

  Variant popped = stack.Pop();
  ASSERT_TRUE(popped.is_array());
  const auto* first = popped.array().at({1}).get_if<std::int32_t>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, 10);

  // A popped value is a copy too: changing it leaves the one the stack can step up to.
  popped.array().at({2}) = Variant(std::int32_t{0});
  // Steps back up to the value just popped, to read the stack's own copy a second time.
  stack.set_Depth(1);
  const Variant again = stack.Pop();
  const auto* second = again.array().at({2}).get_if<std::int32_t>();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(*second, 20);
}

}  // namespace
}  // namespace korvo

/*
 * Checks the types a Variant reports and the life of the Array it can hold: dimensioning,
 * indexing, erasing, resizing with Preserve, and copying. Elements are reached through at with one
 * index per dimension, and get_if reads them back by their exact type, so an int stored in an
 * element is looked for as a Long. Failures are compared by error number through raised.
 */
#include "platform/runtime/rt_variant.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/tests/rt_raised.h"

namespace platform::rt {
namespace {

using test::raised;

// The C++ type of the initializer picks the Variant's type: a plain int becomes a Long, 1.5f a
// Single and 1.5 a Double. An array reports vbArray added to the type of its elements.
TEST(RtVariant, VarTypeAndTypeNameAsTheRuntimeGivesThem) {
  const struct {
    const char* name;
    Variant value;
    int var_type;
    const char* type_name;
  } cases[] = {
      {"default is Empty", Variant(), vbEmpty, "Empty"},
      {"Null", Null{}, vbNull, "Null"},
      {"Integer", Integer{1}, vbInteger, "Integer"},
      {"Long from an int", 1, vbLong, "Long"},
      {"Single", 1.5f, vbSingle, "Single"},
      {"Double", 1.5, vbDouble, "Double"},
      {"Currency", Currency{15000}, vbCurrency, "Currency"},
      {"Date", DateTime{45000}, vbDate, "Date"},
      {"String from a literal", "x", vbString, "String"},
      {"Boolean", true, vbBoolean, "Boolean"},
      {"Byte", Byte{200}, vbByte, "Byte"},
      {"array of Variants", Array{{0, 2}}, vbArray + vbVariant, "Variant()"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VarType(c.value), c.var_type) << c.name;
    EXPECT_EQ(TypeName(c.value), c.type_name) << c.name;
  }
}

TEST(RtVariantArray, BoundsAndIndexingWithAnyLowerBound) {
  // Both bounds are inclusive, which gives 4 x 3 x 1 = 12 elements.
  Array a{{-2, 1}, {5, 7}, {0, 0}};
  EXPECT_EQ(a.dimensions(), 3);
  EXPECT_EQ(a.size(), 12u);
  EXPECT_EQ(a.LBound(1), -2);
  EXPECT_EQ(a.UBound(1), 1);
  EXPECT_EQ(a.LBound(2), 5);
  EXPECT_EQ(a.UBound(2), 7);
  EXPECT_EQ(a.UBound(3), 0);
  EXPECT_TRUE(a.at({-2, 5, 0}).is_empty()) << "new elements are Empty";

  a.at({1, 7, 0}) = "last";
  a.at({-1, 5, 0}) = 2;
  EXPECT_EQ(*a.at({1, 7, 0}).get_if<std::string>(), "last");
  // The offsets of {1, 7, 0} from the lower bounds are 3, 2 and 0, and with the first index
  // fastest the position is 3 + 2 * 4 = 11, the last of the 12.
  EXPECT_EQ(*a.elements().back().get_if<std::string>(), "last");
  EXPECT_EQ(*a.elements()[1].get_if<Long>(), 2) << "the first index varies fastest";
}

// Wrong subscripts, dimension numbers and bounds raise 9, a Variant without an array 13, and a
// size beyond memory 7. The three huge dimensions ask for 2^31 * 2^31 * 2^32 = 2^94 elements;
// multiplied unchecked in 64 bits that wraps to 0 and would look like an empty array.
TEST(RtVariantArray, BadSubscriptsAndDimensionsRaise9) {
  Array a{{1, 3}, {0, 1}};
  const struct {
    const char* name;
    // Held as a callable so that an array built with bad bounds throws inside raised and not while
    // the table is being made.
    std::function<void()> call;
    int error;
  } cases[] = {
      {"index below lower bound", [&] { a.at({0, 0}); }, 9},
      {"index above upper bound", [&] { a.at({1, 2}); }, 9},
      {"too few indices", [&] { a.at({1}); }, 9},
      {"too many indices", [&] { a.at({1, 0, 0}); }, 9},
      {"dimension 0", [&] { a.LBound(0); }, 9},
      {"dimension past the last", [&] { a.UBound(3); }, 9},
      {"four dimensions", [] { Array{{0, 1}, {0, 1}, {0, 1}, {0, 1}}; }, 9},
      {"no dimensions", [] { Array b; b.ReDim(std::span<const Bounds>{}); }, 9},
      {"upper below lower - 1", [] { Array{{5, 3}}; }, 9},
      {"bounds of a non-array Variant", [] { UBound(Variant(1)); }, 13},
      {"elements too many for memory", [] { Array{{0, 2147483647}, {0, 2147483647}, {-2147483647 - 1, 2147483647}}; }, 7},
      {"one huge dimension", [] { Array{{-2147483647 - 1, 2147483647}}; }, 7},
  };
  for (const auto& c : cases) EXPECT_EQ(raised(c.call), c.error) << c.name;
}

// An upper bound exactly one below the lower is valid and means no elements; anything lower is
// refused with 9.
TEST(RtVariantArray, EmptyDimensionHasUpperBoundBelowLower) {
  const Array a{{0, -1}};
  EXPECT_EQ(a.size(), 0u);
  EXPECT_EQ(a.LBound(), 0);
  EXPECT_EQ(a.UBound(), -1);
  EXPECT_EQ(raised([&] { a.at({0}); }), 9);
}

// Erase takes away the bounds together with the elements, so even LBound raises 9 until ReDim
// gives new ones.
TEST(RtVariantArray, EraseLeavesNoStorageUntilTheNextReDim) {
  Variant v = Array{{1, 3}};
  v.array().at({2}) = 7;
  v.array().Erase();
  EXPECT_EQ(VarType(v), vbArray + vbVariant) << "still an array, without storage";
  EXPECT_EQ(raised([&] { v.array().at({2}); }), 9);
  EXPECT_EQ(raised([&] { LBound(v); }), 9);
  EXPECT_EQ(raised([&] { UBound(v); }), 9);

  v.array().ReDim({{0, 1}});
  EXPECT_TRUE(v.array().at({1}).is_empty());
  EXPECT_EQ(UBound(v), 1);
}

TEST(RtVariantArray, PreserveKeepsElementsWhileTheLastDimensionGrowsOrShrinks) {
  Array a{{0, 1}, {1, 2}};
  for (int i = 0; i <= 1; ++i) {
    // Each element gets a value that tells its position, 1, 2, 11 and 12, so a misplaced one would
    // be noticed.
    for (int j = 1; j <= 2; ++j) a.at({i, j}) = 10 * i + j;
  }
  a.ReDim_Preserve({{0, 1}, {1, 4}});
  EXPECT_EQ(a.UBound(2), 4);
  for (int i = 0; i <= 1; ++i) {
    // Growing the last dimension leaves positions alone: {1, 2} is at 1 + 1 * 2 = 3 before and
    // after, as the first dimension still has two elements.
    for (int j = 1; j <= 2; ++j) EXPECT_EQ(*a.at({i, j}).get_if<Long>(), 10 * i + j) << i << "," << j;
  }
  EXPECT_TRUE(a.at({1, 4}).is_empty());

  // Shrinking drops the elements beyond the new bound and keeps the rest.
  a.ReDim_Preserve({{0, 1}, {1, 1}});
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(*a.at({1, 1}).get_if<Long>(), 11);
  EXPECT_EQ(raised([&] { a.at({0, 2}); }), 9);

  Array fresh;
  fresh.ReDim_Preserve({{1, 2}});
  EXPECT_EQ(fresh.UBound(), 2) << "an array without storage is simply dimensioned";
}

// Only the last dimension's upper bound may change under Preserve.
TEST(RtVariantArray, PreserveRefusesAnyOtherChangeWith9) {
  const struct {
    const char* name;
    std::vector<Bounds> dims;
  } cases[] = {
      {"first dimension's upper bound", {{0, 2}, {1, 2}}},
      {"first dimension's lower bound", {{1, 1}, {1, 2}}},
      {"last dimension's lower bound", {{0, 1}, {0, 2}}},
      {"fewer dimensions", {{0, 1}}},
      {"more dimensions", {{0, 1}, {1, 2}, {0, 0}}},
  };
  for (const auto& c : cases) {
    // A new array for each row, so one refusal can't affect the next.
    Array a{{0, 1}, {1, 2}};
    a.at({1, 2}) = 5;
    EXPECT_EQ(raised([&] { a.ReDim_Preserve(c.dims); }), 9) << c.name;
    // The refusal must come before anything is altered.
    EXPECT_EQ(*a.at({1, 2}).get_if<Long>(), 5) << c.name << ": the array is unchanged";
  }
}

// Copies are deep: writing through b leaves a untouched, both after construction and for the array
// that assignment replaces.
TEST(RtVariantArray, CopyingAVariantCopiesItsArray) {
  Variant a = Array{{1, 2}};
  a.array().at({1}) = "first";
  Variant b = a;
  b.array().at({1}) = "changed";
  EXPECT_EQ(*a.array().at({1}).get_if<std::string>(), "first");
  a = b;
  EXPECT_EQ(*a.array().at({1}).get_if<std::string>(), "changed");
  a.array().at({1}) = Array{{0, 0}};
  EXPECT_EQ(TypeName(a.array().at({1})), "Variant()") << "an array may hold arrays";
}

}  // namespace
}  // namespace platform::rt

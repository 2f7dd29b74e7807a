/*
 * Checks that RuntimeError fills in a description from its number when none is given, and that an
 * explicit source and description survive a throw and a catch through std::exception.
 */
#include "platform/runtime/rt_error.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace platform::rt {
namespace {

TEST(RtError, MissingDescriptionTakesTheStandardText) {
  const struct {
    int number;
    const char* text;
  } cases[] = {
      {5, "Invalid procedure call or argument"},
      {6, "Overflow"},
      {7, "Out of memory"},
      {9, "Subscript out of range"},
      {11, "Division by zero"},
      {13, "Type mismatch"},
      {14, "Out of string space"},
      {52, "Bad file name or number"},
      {53, "File not found"},
      {57, "Device I/O error"},
      {58, "File already exists"},
      {61, "Disk full"},
      {68, "Device unavailable"},
      {70, "Permission denied"},
      {75, "Path/File access error"},
      {76, "Path not found"},
      {93, "Invalid pattern string"},
      {94, "Invalid use of Null"},
      {380, "Invalid property value"},
      {482, "Printer error"},
      {1000, "Application-defined or object-defined error"},
  };
  // Description and what() must carry the same text. Number 1000 has no text of its own and shows
  // the general fallback.
  for (const auto& c : cases) {
    const RuntimeError e(c.number);
    EXPECT_EQ(e.Number, c.number);
    EXPECT_EQ(e.Description, c.text) << c.number;
    EXPECT_STREQ(e.what(), c.text) << c.number;
  }
}

TEST(RtError, GivenSourceAndDescriptionAreKeptAndCaughtAsStdException) {
  try {
    // 32770 does not fit a signed 16-bit integer, so Number must be wider than that.
    throw RuntimeError(32770, "Formula", "Undefined label");
  } catch (const std::exception& base) {
    const auto* e = dynamic_cast<const RuntimeError*>(&base);
    // Stops the test before the pointer is used if the cast fails. The cast works because the
    // exception is caught by reference, which keeps its full type.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Number, 32770);
    EXPECT_EQ(e->Source, "Formula");
    EXPECT_EQ(e->Description, "Undefined label");
    EXPECT_STREQ(base.what(), "Undefined label");
  }
}

}  // namespace
}  // namespace platform::rt

#include "imagelib/vector_copies.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "imagelib/bitmap.h"
#include "imagelib/blur.h"
#include "imagelib/geometry.h"
#include "imagelib/paint.h"
#include "imagelib/tests/small_pictures.h"

namespace pelorix::vector_copies_test {
namespace {

using testing::Noise;
using testing::Picture;

TEST(VectorCopySetting, NamesACopyUpToTheProcessorsBestAndRefusesAnyOther) {
  constexpr auto kPlain = Vector_Copy::kPlain;
  constexpr auto kAVX2 = Vector_Copy::kAVX2;
  constexpr auto kAVX512 = Vector_Copy::kAVX512;
  constexpr auto kVBMI = Vector_Copy::kAVX512_VBMI;
  struct Case {
    const char* setting;
    Vector_Copy best;
    Vector_Copy chosen;
    const char* refusal;
  };
  const Case cases[] = {
      {nullptr, kVBMI, kVBMI, ""},
      {"", kAVX2, kAVX2, ""},
      {"plain", kVBMI, kPlain, ""},
      {"avx2", kAVX512, kAVX2, ""},
      {"avx512", kVBMI, kAVX512, ""},
      {"avx512vbmi", kVBMI, kVBMI, ""},
      {"avx512vbmi", kAVX2, kAVX2,
       "Pelorix: PELORIX_VECTOR_COPY asks for the avx512vbmi copy of the vector code, which this "
       "processor cannot run; the avx2 copy runs."},
      {"avx2", kPlain, kPlain,
       "Pelorix: PELORIX_VECTOR_COPY asks for the avx2 copy of the vector code, which this "
       "processor cannot run; the plain copy runs."},
      {"AVX2", kAVX512, kAVX512,
       "Pelorix: PELORIX_VECTOR_COPY is \"AVX2\", which names no copy of the vector code (plain, "
       "avx2, avx512, avx512vbmi); the avx512 copy runs."},
  };
  for (const Case& c : cases) {
    const Vector_Copy_Choice choice = Choose_Vector_Copy(c.setting, c.best);
    const std::string setting = c.setting == nullptr ? "(unset)" : c.setting;
    EXPECT_EQ(choice.copy, c.chosen) << setting << " on " << Vector_Copy_Name(c.best);
    EXPECT_EQ(choice.refusal, c.refusal) << setting << " on " << Vector_Copy_Name(c.best);
  }
}

TEST(VectorCopySetting, ACopyTheProcessorLacksIsNeverPinned) {
  const Vector_Copy before = Running_Vector_Copy();
  for (Vector_Copy copy : kVector_Copies) {
    if (Processor_Runs(copy)) continue;
    EXPECT_FALSE(Pin_Vector_Copy(copy)) << Vector_Copy_Name(copy);
    EXPECT_EQ(Running_Vector_Copy(), before);
  }
  // Every level includes the ones below it.
  EXPECT_TRUE(Processor_Runs(Vector_Copy::kPlain));
  for (std::size_t i = 1; i < kVector_Copies.size(); ++i) {
    if (Processor_Runs(kVector_Copies[i])) {
      EXPECT_TRUE(Processor_Runs(kVector_Copies[i - 1])) << Vector_Copy_Name(kVector_Copies[i]);
    }
  }
}

// An operation that takes a loop from a narrower copy gets the running copy or the narrower
// one, whichever is lower: never a copy above the running one, which the processor may lack.
TEST(VectorCopySetting, ACeilingNeverRaisesTheCopyAboveTheRunningOne) {
  const Vector_Copy before = Running_Vector_Copy();
  for (Vector_Copy running : kVector_Copies) {
    if (!Pin_Vector_Copy(running)) continue;
    for (Vector_Copy highest : kVector_Copies) {
      const Vector_Copy expected = highest < running ? highest : running;
      EXPECT_EQ(Vector_Copy_Name(Running_Vector_Copy_Up_To(highest)),
                std::string(Vector_Copy_Name(expected)))
          << Vector_Copy_Name(running) << " running, up to " << Vector_Copy_Name(highest);
    }
  }
  Pin_Vector_Copy(before);
}

// Run with PELORIX_VECTOR_COPY set (ctest runs this file's setting cases once for each copy),
// the library runs the copy named when the processor has it, and its best copy otherwise.
TEST(VectorCopySetting, TheLibraryRunsTheCopyChosenAsItLoaded) {
  const char* setting = std::getenv(kVector_Copy_Setting);
  Vector_Copy expected = Best_Vector_Copy();
  if (setting != nullptr && *setting != '\0') {
    const auto named = Vector_Copy_Named(setting);
    ASSERT_TRUE(named.has_value()) << setting;
    if (Processor_Runs(*named)) expected = *named;
  }
  EXPECT_EQ(Vector_Copy_Name(Running_Vector_Copy()), std::string(Vector_Copy_Name(expected)));
}

// The copies this processor runs. Those it cannot run are named on the output as not compared.
std::vector<Vector_Copy> Copies_To_Compare() {
  std::vector<Vector_Copy> copies;
  for (Vector_Copy copy : kVector_Copies) {
    if (Processor_Runs(copy))
      copies.push_back(copy);
    else
      std::cout << "this processor cannot run the " << Vector_Copy_Name(copy)
                << " copy: its bytes are not compared\n";
  }
  return copies;
}

// Calls make() under the plain copy at one thread, then under every copy at 1 and 4 threads,
// and fails on any byte that differs from the first call's. make() returns the bytes of its
// result.
void Expect_Same_Bytes(const std::string& what,
                       const std::function<std::vector<std::uint8_t>()>& make) {
  testing::Thread_Count_Setting threads;
  threads.Set("1");
  ASSERT_TRUE(Pin_Vector_Copy(Vector_Copy::kPlain));
  const std::vector<std::uint8_t> plain = make();
  ASSERT_FALSE(plain.empty()) << what;
  for (Vector_Copy copy : Copies_To_Compare()) {
    for (const char* count : {"1", "4"}) {
      if (copy == Vector_Copy::kPlain && count == std::string("1")) continue;
      threads.Set(count);
      ASSERT_TRUE(Pin_Vector_Copy(copy));
      const std::vector<std::uint8_t> bytes = make();
      ASSERT_EQ(bytes.size(), plain.size()) << what;
      // Compared whole first: the byte-by-byte search for the first difference, in this
      // unoptimised test code, took longer than the operations over the largest pictures.
      if (std::memcmp(bytes.data(), plain.data(), bytes.size()) == 0) continue;
      std::size_t first = 0;
      while (first < bytes.size() && bytes[first] == plain[first]) ++first;
      EXPECT_EQ(first, bytes.size())
          << what << ": the " << Vector_Copy_Name(copy) << " copy at " << count
          << " threads differs from the plain copy at one thread first at byte " << first << " ("
          << int{bytes[first]} << ", plain " << int{plain[first]} << ")";
    }
  }
}

// The copy the library chose as it loaded, put back after each test.
class Copies : public ::testing::Test {
 protected:
  void SetUp() override { loaded_ = Running_Vector_Copy(); }
  void TearDown() override { Pin_Vector_Copy(loaded_); }

 private:
  Vector_Copy loaded_ = Vector_Copy::kPlain;
};

// Every stored byte of a bitmap, row by row; none for no bitmap.
std::vector<std::uint8_t> Bytes_Of(HBITMAP handle) {
  std::vector<std::uint8_t> bytes;
  if (handle == nullptr) return bytes;
  const Bitmap_Object bitmap(handle);
  const auto row = static_cast<std::size_t>(bitmap.Width()) * bitmap.Samples();
  bytes.reserve(row * static_cast<std::size_t>(bitmap.Height()));
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* p = bitmap.Pixel_Address(0, y);
    bytes.insert(bytes.end(), p, p + row);
  }
  return bytes;
}

std::vector<std::uint8_t> Bytes_Of(Picture picture) { return Bytes_Of(picture.Get()); }

// Sizes that leave remainders after every vector width and run length: one pixel, narrow,
// and wider than a dodge's run of 256 pixels. Each test also works a picture big enough for
// the operations to share among threads, in fewer ways.
struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{1, 1}, {7, 5}, {67, 29}, {301, 23}, {1031, 9}};
constexpr Size kBig = {701, 257};

std::string Name_Of(const char* operation, Size size, bool rgb) {
  return std::string(operation) + " " + std::to_string(size.width) + " x " +
         std::to_string(size.height) + (rgb ? " RGB" : " grey") + " picture";
}

TEST_F(Copies, DodgeAndBurnGiveThePlainCopysBytesAtEveryThreadCount) {
  std::uint32_t seed = 1;
  std::vector<Size> sizes(std::begin(kSizes), std::end(kSizes));
  sizes.push_back(kBig);
  for (const Size size : sizes) {
    for (const bool dodge : {true, false}) {
      for (int curve = 1; curve <= 3; ++curve) {
        const int strength = curve == 2 ? 97 : 255;
        Noise noise(seed++);
        const Picture source = noise.Picture_Of(size.width, size.height, true);
        const Picture target = noise.Picture_Of(size.width, size.height, true);
        const auto pixels = static_cast<std::size_t>(size.width) * size.height;
        const std::vector<std::uint16_t> effect = noise.Effect_Mask(pixels, 40);
        // The whole picture (a rectangle is given by its centre and size), and a rectangle
        // inside it whose rows start and end within the picture's.
        for (const bool whole : {true, false}) {
          const int w = whole ? size.width : size.width / 2 + 1;
          const int h = whole ? size.height : size.height / 2 + 1;
          const int cx = whole ? size.width / 2 : size.width / 2 + size.width / 7;
          const int cy = whole ? size.height / 2 : size.height / 2 + size.height / 5;
          Expect_Same_Bytes(Name_Of(dodge ? "dodge of a" : "burn of a", size, true) + ", curve " +
                                std::to_string(curve) + (whole ? "" : ", part"),
                            [&] {
                              Picture copy(Copy_Bitmap(Bitmap_Object(target.Get())));
                              Bitmap_Object destination(copy.Get());
                              Dodge_Or_Burn_Bitmap(Bitmap_Object(source.Get()), destination, cx, cy,
                                                   w, h, effect, strength, dodge, curve);
                              return Bytes_Of(std::move(copy));
                            });
        }
      }
    }
  }
}

// Every byte colour laid over every other: the source's levels reach every entry of the table,
// and the destination's colours every hue, saturation and sector the arithmetic meets, which
// noise leaves out (a level below 16 comes once in 4,096 noise pixels, black once in 16.7
// million). The Effect elements take full strength, none, and values that round.
TEST_F(Copies, DodgeOfEveryColourGivesThePlainCopysBytes) {
  constexpr int side = testing::kEvery_Colour_Side;
  const std::vector<std::uint16_t> effect =
      testing::Every_Colour_Effect({65535, 40000, 0, 1, 65535, 32768, 65534});
  const Picture source = testing::Make_Every_Colour();
  const Picture target = testing::Make_Every_Colour(true);
  // At two thirds of the strength the table's entries change every few levels, so that a
  // level read from a wrong entry gives a wrong byte.
  Expect_Same_Bytes("dodge of every colour", [&] {
    Picture copy(Copy_Bitmap(Bitmap_Object(target.Get())));
    Bitmap_Object destination(copy.Get());
    Dodge_Or_Burn_Bitmap(Bitmap_Object(source.Get()), destination, side / 2, side / 2, side, side,
                         effect, 170, true, 2);
    return Bytes_Of(std::move(copy));
  });
}

// The blur and the unsharp mask of the picture, whole and under a brush, for each radius and
// each set of flags.
void Expect_Blurs_Alike(const Bitmap_Object& bitmap, const std::string& name,
                        std::initializer_list<float> radii, std::initializer_list<int> flag_sets,
                        Noise& noise) {
  const int width = bitmap.Width(), height = bitmap.Height();
  const std::vector<std::uint16_t> effect =
      noise.Effect_Mask(static_cast<std::size_t>(width) * height, 60);
  for (const float radius : radii) {
    for (const int flags : flag_sets) {
      if (bitmap.Is_Grey() && flags != 7) continue;
      const std::string case_name =
          name + ", radius " + std::to_string(radius) + ", flags " + std::to_string(flags);
      Expect_Same_Bytes("blur of " + case_name, [&] {
        return Bytes_Of(Create_Blurred_Bitmap(bitmap, radius, 170, flags));
      });
      Expect_Same_Bytes("unsharp mask of " + case_name, [&] {
        return Bytes_Of(Create_Unsharp_Masked_Bitmap(bitmap, 1.7f, 0.6f, radius, 4, 9, flags));
      });
      // The brushes blur a rectangle and paint it row by row.
      Expect_Same_Bytes("blur brush on " + case_name, [&] {
        Picture copy(Copy_Bitmap(bitmap));
        Bitmap_Object destination(copy.Get());
        EXPECT_TRUE(Blur_Bitmap_Patch(bitmap, destination, width / 2, height / 2, width, height,
                                      effect, radius, 200, flags));
        return Bytes_Of(std::move(copy));
      });
      Expect_Same_Bytes("unsharp brush on " + case_name, [&] {
        Picture copy(Copy_Bitmap(bitmap));
        Bitmap_Object destination(copy.Get());
        EXPECT_TRUE(Unsharp_Mask_Bitmap_Patch(bitmap, destination, width / 2, height / 2, width,
                                              height, effect, 2.0f, 1.0f, radius, 3, 3, flags));
        return Bytes_Of(std::move(copy));
      });
    }
  }
}

TEST_F(Copies, BlurAndUnsharpMaskGiveThePlainCopysBytesAtEveryThreadCount) {
  std::uint32_t seed = 100;
  for (const bool rgb : {true, false}) {
    for (const Size size : kSizes) {
      Noise noise(seed++);
      const Picture picture = noise.Picture_Of(size.width, size.height, rgb);
      Expect_Blurs_Alike(Bitmap_Object(picture.Get()), Name_Of("a", size, rgb), {0.5f, 3.0f, 12.7f},
                         {7, 2, 8, 0x70, 0x80}, noise);
    }
    Noise noise(seed++);
    const Picture picture = noise.Picture_Of(kBig.width, kBig.height, rgb);
    Expect_Blurs_Alike(Bitmap_Object(picture.Get()), Name_Of("a", kBig, rgb), {4.0f}, {7, 0x20},
                       noise);
  }
}

// The picture scaled through each of the filters to each size, and distorted.
void Expect_Scalings_Alike(const Bitmap_Object& bitmap, const std::string& name,
                           std::initializer_list<Size> targets,
                           std::initializer_list<int> filters) {
  for (const Size to : targets) {
    for (const int filter : filters) {
      Expect_Same_Bytes(
          name + " scaled to " + std::to_string(to.width) + " x " + std::to_string(to.height) +
              ", filter " + std::to_string(filter),
          [&] { return Bytes_Of(Scale_Bitmap(bitmap, to.width, to.height, filter)); });
    }
  }
  const int width = bitmap.Width();
  if (width < 8) return;
  Distortion_Spans spans;
  spans.a = 1;
  spans.b = width - 2;
  spans.c = width / 5;
  spans.d = width - 1;
  spans.f = width / 3;
  spans.g = 2;
  spans.h = width + 7;
  for (const int filter : {3, 6}) {
    Expect_Same_Bytes(name + " distorted, filter " + std::to_string(filter),
                      [&] { return Bytes_Of(Distort_Bitmap_Horizontally(bitmap, spans, filter)); });
  }
}

TEST_F(Copies, ScalingAndDistortionGiveThePlainCopysBytesAtEveryThreadCount) {
  std::uint32_t seed = 200;
  for (const bool rgb : {true, false}) {
    for (const Size size : kSizes) {
      const Picture picture = Noise(seed++).Picture_Of(size.width, size.height, rgb);
      // Reductions to a third or less (16-bit windows), milder ones, and enlargements.
      const int w = size.width, h = size.height;
      Expect_Scalings_Alike(
          Bitmap_Object(picture.Get()), Name_Of("a", size, rgb),
          {{(w + 2) / 3, (h + 3) / 4}, {w * 3 / 4 + 1, h * 2 / 3 + 1}, {w * 2 + 3, h * 3 / 2 + 1}},
          {1, 2, 3, 4, 5, 6, 7, 8});
    }
    const Picture picture = Noise(seed++).Picture_Of(kBig.width, kBig.height, rgb);
    Expect_Scalings_Alike(Bitmap_Object(picture.Get()), Name_Of("a", kBig, rgb),
                          {{kBig.width / 3, kBig.height / 3}, {kBig.width + 99, kBig.height + 31}},
                          {2, 7});
  }
}

}  // namespace
}  // namespace pelorix::vector_copies_test

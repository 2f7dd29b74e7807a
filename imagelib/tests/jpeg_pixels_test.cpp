// The JPEG load's pixels, byte for byte, against the plainest way to make the same bitmap:
// libjpeg's RGB (or grey) rows read one at a time and placed by Put_Row.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/jpeg_read.h"
#include "imagelib/tests/jpeg_test_files.h"

namespace pelorix::jpeg_pixels_test {
namespace {

using test::Jpeg_Spec;
using test::Owned_Bitmap;
using test::Temp_Folder;
using test::Write_Jpeg;

// The bitmap made from libjpeg's plain rows, or null when libjpeg refused the file.
HBITMAP Row_By_Row(const std::string& path, int reduction, int rotation) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return nullptr;
  // Everything the error jump may come back to exists before the setjmp.
  jpeg_decompress_struct codec{};
  test::detail::Jump_Errors errors{};
  const auto object = std::make_unique<Bitmap_Object>();
  object->Set_Rotation(rotation);
  codec.err = jpeg_std_error(&errors.standard);
  errors.standard.error_exit = test::detail::Jump;
  volatile bool made = false;  // set between setjmp and a possible longjmp
  if (setjmp(errors.jump) == 0) {
    jpeg_create_decompress(&codec);
    jpeg_stdio_src(&codec, file);
    jpeg_read_header(&codec, TRUE);
    codec.scale_num = 1;
    codec.scale_denom = static_cast<unsigned int>(reduction);
    codec.out_color_space = codec.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&codec);
    const JDIMENSION row_bytes = codec.output_width * codec.output_components;
    if (object->Create(static_cast<std::int32_t>(codec.output_width),
                       static_cast<std::int32_t>(codec.output_height), codec.output_components,
                       8)) {
      JSAMPARRAY row = (*codec.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&codec),
                                                  JPOOL_IMAGE, row_bytes, 1);
      while (codec.output_scanline < codec.output_height) {
        jpeg_read_scanlines(&codec, row, 1);
        object->Put_Row(static_cast<std::int32_t>(codec.output_scanline),
                        std::span<const std::uint8_t>(row[0], row_bytes));
      }
      jpeg_finish_decompress(&codec);
      made = true;
    }
  }
  jpeg_destroy_decompress(&codec);
  std::fclose(file);
  if (!made) object->Delete();
  return made ? object->Section() : nullptr;
}

// Every byte of a section's memory, padding included, bottom row first, after its stored
// size and sample count.
std::vector<std::uint8_t> Memory(HBITMAP section) {
  const Bitmap_Object bitmap(section);
  std::vector<std::uint8_t> out;
  for (const std::int32_t n : {bitmap.Width(), bitmap.Height(), bitmap.Samples()}) {
    out.push_back(static_cast<std::uint8_t>(n));
    out.push_back(static_cast<std::uint8_t>(n >> 8));
  }
  for (std::int32_t k = 0; k < bitmap.Height(); ++k) {
    const std::uint8_t* row = bitmap.Memory_Row(k);
    out.insert(out.end(), row, row + bitmap.Stride());
  }
  return out;
}

// Detail that differs from pixel to pixel in every component, so that a pixel moved, a
// component swapped or a row misplaced shows.
std::uint8_t Busy(int x, int y, int c) {
  return static_cast<std::uint8_t>((x * x * 3 + y * 17 + x * y + c * 91) & 0xFF);
}

// Odd sizes that fill no block, every sampling, progressive files, files cut short or
// damaged in their scan data (libjpeg steps over what it can) and long markers, each at every
// reduction and rotation.
TEST(JpegPixels, EveryReductionAndRotationGivesTheRowByRowBitmap) {
  Temp_Folder folder;
  const struct {
    const char* name;
    Jpeg_Spec spec;
    double cut_at = 1.0;  // the share of the file kept
    bool damage = false;  // bytes overwritten in the middle of the scan data
  } cases[] = {
      {"colour_420_61x43", Jpeg_Spec().Size(61, 43).Samples(Busy)},
      {"colour_444_37x23", Jpeg_Spec().Size(37, 23).Sampling(1, 1).Samples(Busy)},
      {"colour_422_45x29", Jpeg_Spec().Size(45, 29).Sampling(2, 1).Samples(Busy)},
      {"colour_440_29x45", Jpeg_Spec().Size(29, 45).Sampling(1, 2).Samples(Busy)},
      {"colour_progressive_83x57", Jpeg_Spec().Size(83, 57).Progressive().Samples(Busy)},
      {"colour_420_203x157", Jpeg_Spec().Size(203, 157).Samples(Busy)},
      {"colour_1x1", Jpeg_Spec().Size(1, 1).Samples(Busy)},
      {"grey_53x31", Jpeg_Spec().Size(53, 31).Components(1).Samples(Busy)},
      {"grey_progressive_41x67",
       Jpeg_Spec().Size(41, 67).Components(1).Progressive().Samples(Busy)},
      {"grey_150x101", Jpeg_Spec().Size(150, 101).Components(1).Samples(Busy)},
      {"colour_cut_short", Jpeg_Spec().Size(203, 157).Samples(Busy), 0.6},
      {"grey_progressive_cut_short",
       Jpeg_Spec().Size(99, 77).Components(1).Progressive().Samples(Busy), 0.5},
      {"colour_damaged", Jpeg_Spec().Size(203, 157).Samples(Busy), 1.0, true},
      // Larger than the reader's buffer, so that the file runs out after several reads.
      {"colour_large_cut_short", Jpeg_Spec().Size(640, 480).Samples(Busy), 0.9},
      // Markers that are stepped over or kept, across the ends of the reader's buffer.
      {"colour_after_long_markers", Jpeg_Spec()
                                        .Size(45, 29)
                                        .With_Marker(JPEG_APP0 + 2, std::string(60000, 'i'))
                                        .With_Marker(JPEG_APP0 + 2, std::string(60000, 'c'))
                                        .With_Marker(JPEG_COM, std::string(50000, 'd'))
                                        .Samples(Busy)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.File(std::string(c.name) + ".jpg");
    ASSERT_TRUE(Write_Jpeg(path, c.spec));
    if (c.cut_at < 1.0 || c.damage) {
      std::string bytes = test::Read_File(path);
      bytes.resize(static_cast<std::size_t>(static_cast<double>(bytes.size()) * c.cut_at));
      if (c.damage) std::memset(bytes.data() + bytes.size() / 2, 0x5A, 40);
      test::Write_File(path, bytes);
    }
    std::string comment;
    for (const test::Marker& m : c.spec.markers) {
      if (m.code == JPEG_COM) comment = m.data;
    }
    for (const int reduction : {1, 2, 4, 8}) {
      for (const int rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(::testing::Message()
                     << "reduction " << reduction << ", rotation " << rotation);
        const Owned_Bitmap expected(Row_By_Row(path, reduction, rotation));
        ASSERT_TRUE(expected) << "libjpeg reads every case";
        Bitmap_Object object;
        object.Set_Rotation(rotation);
        Image_Metadata metadata;
        File_Identity identity;
        const File_Error error = Load_Jpeg(path, reduction, object, metadata, identity);
        ASSERT_FALSE(error.Failed()) << error.Text();
        const Owned_Bitmap loaded(object.Section());
        EXPECT_EQ(Memory(loaded.Get()), Memory(expected.Get()));
        EXPECT_EQ(metadata.comment, comment);
      }
    }
  }
}

}  // namespace
}  // namespace pelorix::jpeg_pixels_test

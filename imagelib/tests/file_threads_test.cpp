// The file exports on several threads at once: every load and metadata question must give
// exactly what it gives on one thread, and each thread must keep its own last error.
#include <algorithm>
#include <array>
#include <atomic>
#include <barrier>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/bitmap.h"
#include "imagelib/codecs.h"
#include "imagelib/file_access.h"
#include "imagelib/exports/pelorix.h"
#include "imagelib/tests/jpeg_test_files.h"
#include "imagelib/tests/tiff_test_support.h"
#include "platform/core/handles.h"
#include "platform/core/testing/build_tree.h"

namespace pelorix {
namespace {

using test::Jpeg_Spec;
using test::Owned_Bitmap;
using test::Temp_Folder;

// The thread count also sizes the barrier and the per-thread result vectors below, so they change
// together.
constexpr int kThreads = 8;
constexpr int kRounds = 6;

// One row of the table. The load uses all four values; the metadata questions use just the path
// and the type.
struct Task {
  std::string path;
  std::int32_t type;
  std::int32_t reduction;
  std::int32_t rotation;
};

// Everything the exports answer for one file, errors included.
struct Result {
  // Empty after a load that succeeded. The size and pixels below keep their defaults when there is
  // no bitmap.
  std::string load_error;
  int width = 0, height = 0, samples = 0;
  std::vector<std::uint8_t> pixels;
  std::string comment, script, exif;
  std::array<std::int32_t, 5> dimensions{};
  // The message of each failing question is appended with a semicolon, so the order and number of
  // failures count in the comparison too.
  std::string query_errors;
  // The defaulted comparison takes in every member, so a single wrong pixel or message makes two
  // results differ.
  friend bool operator==(const Result&, const Result&) = default;
};

// Reads the error of the calling thread, so it has to run on the thread that made the call, before
// another call changes it. The zeroed buffer makes an error that is not there an empty string.
std::string Last_Error() {
  std::array<char, 256> text{};
  std::int32_t length = 0;
  ::Get_Last_Image_Error_String(text.data(), text.size(), &length);
  return text.data();
}

// Runs one metadata question through the C interface and adds its error to the list if it fails.
// The 70000 bytes hold more than a JPEG segment can, as its length field has two bytes. A negative
// length becomes an empty string instead of a huge size.
std::string Block(std::int32_t (*query)(const char*, std::int32_t, char*, std::int32_t,
                                        std::int32_t*),
                  const Task& task, std::string& errors) {
  std::vector<char> buffer(70000);
  std::int32_t length = 0;
  if (query(task.path.c_str(), task.type, buffer.data(), static_cast<std::int32_t>(buffer.size()),
            &length) == 0) {
    errors += Last_Error() + ";";
  }
  return std::string(buffer.data(), static_cast<std::size_t>(std::max(length, 0)));
}

// Block needs a function whose buffer is a char pointer, and function pointer types must match
// exactly. This wrapper gives the EXIF export that signature.
std::int32_t EXIF_Query(const char* name, std::int32_t type, char* buffer, std::int32_t capacity,
                        std::int32_t* length) {
  return ::Get_File_EXIF_Data(name, type, buffer, capacity, length);
}

// Collects the answers in a fixed order: the load and its error, the pixels, then the four
// questions. The questions are asked even when the load failed, so failing files are compared
// through them as well.
Result Answers(const Task& task) {
  Result result;
  Owned_Bitmap bitmap(
      ::Load_Bitmap_From_File(task.path.c_str(), task.type, task.reduction, task.rotation));
  // Read before the questions below, whose own outcome would replace it.
  result.load_error = Last_Error();
  if (bitmap) {
    const Bitmap_Object object(bitmap.Get());
    int bits = 0;
    object.Get_Format(result.width, result.height, result.samples, bits);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(result.width) * result.samples);
    // Rows are numbered from 1 to the height. They are appended in turn, so the pixels end up as
    // one block without padding.
    for (int y = 1; y <= result.height; ++y) {
      object.Get_Row(y, row);
      result.pixels.insert(result.pixels.end(), row.begin(), row.end());
    }
  }
  result.comment = Block(::Get_File_Comment, task, result.query_errors);
  result.script = Block(::Get_File_Image_Script, task, result.query_errors);
  result.exif = Block(EXIF_Query, task, result.query_errors);
  auto& d = result.dimensions;
  if (::Get_File_Dimensions(task.path.c_str(), task.type, &d[0], &d[1], &d[2], &d[3], &d[4]) == 0) {
    result.query_errors += Last_Error() + ";";
  }
  return result;
}

// Builds a block of 32 bytes: 16 up to the entry count, one for the tag and 15 for the rest. The
// lengths are given because the literals contain NULs. The tag's low byte comes first and its high
// byte is 1, so 3 gives tag 0x0103. Different tags make the blocks of different pictures tell
// apart.
std::string Exif_Block(int tag) {
  std::string block("Exif\0\0II*\0\x08\0\0\0\x01\0", 16);
  block += static_cast<char>(tag);
  block += std::string("\x01\x03\0\x01\0\0\0\x07\0\0\0\0\0\0\0", 15);
  return block;
}

// Sixteen pictures that load (eight JPEG, eight TIFF, of every kind the readers handle, with
// descriptions, scripts and EXIF blocks) and two that fail, each loaded at full size and at
// an eighth.
std::vector<Task> Make_Tasks(const Temp_Folder& folder) {
  std::vector<Task> tasks;
  const auto add = [&](const std::string& path, std::int32_t type) {
    for (const std::int32_t reduction : {1, 8}) {
      // Two tasks are added per file, so dividing by 2 gives the file's index and both reductions
      // get the same turn: the first file 0 degrees, the second 90, the fifth 0 again.
      const auto turn = static_cast<std::int32_t>(tasks.size() / 2 % 4) * 90;
      tasks.push_back({path, type, reduction, turn});
    }
  };
  const Jpeg_Spec jpegs[] = {
      Jpeg_Spec().Size(640, 480),
      Jpeg_Spec().Size(333, 251).Components(1),
      Jpeg_Spec().Size(400, 300).Progressive(),
      Jpeg_Spec().Size(257, 129).Sampling(1, 1).Density(1, 300, 150),
      Jpeg_Spec().Size(96, 700).Sampling(2, 1).Density(2, 118, 118),
      Jpeg_Spec().Size(8, 8).Quality(30),
      Jpeg_Spec().Size(500, 375).Components(1).Progressive(),
  };
  int n = 0;
  // The specification is copied, because the markers added below belong to this one picture.
  for (Jpeg_Spec spec : jpegs) {
    ++n;
    const std::string path = folder.File("picture" + std::to_string(n) + ".jpg");
    spec.With_Marker(0xFE, "Picture " + std::to_string(n))
        .With_Marker(0xE1, Exif_Block(n))
        .With_Marker(0xEE, "Gamma(1." + std::to_string(n) + ")");
    // An empty table makes the size check in the test fail at once, before any entry is used by
    // index.
    if (!test::Write_Jpeg(path, spec)) return {};
    add(path, 1);
  }
  add(platform::test::source_path("/imagelib/tests/fixtures/camera_markers.jpg"), 1);

  for (const char* fixture : {"grey_packbits_strips_ii.tif", "grey_strips_mm.tif",
                              "palette_16_bit_map_ii.tif", "palette_packbits_mm.tif",
                              "rgb_4_bit_planar_packbits_mm.tif", "one_of_five_strips.tif"}) {
    add(test::Fixture(fixture), 2);
  }
  for (const int samples : {1, 3}) {
    const std::string path = folder.File("saved" + std::to_string(samples) + ".tif");
    // The three factors make neighbouring columns, rows and samples differ; the cast wraps the sum
    // at 256.
    Owned_Bitmap bitmap(test::Make_Bitmap(450, 300, samples, [](int x, int y, int c) {
      return static_cast<std::uint8_t>(x * 3 + y * 5 + c * 70);
    }));
    std::int32_t size = 0;
    if (::Save_Bitmap_To_File(bitmap.Get(), path.c_str(), 2, "A saved picture", "Unsharp(1)",
                              "", -1, 240, 180, &size) == 0) {
      return {};
    }
    add(path, 2);
  }

  const std::string empty = folder.File("no picture.jpg");
  // These four bytes are a start marker directly followed by an end marker, so the signature is
  // right but there is no picture.
  test::Write_File(empty, "\xFF\xD8\xFF\xD9");
  add(empty, 1);
  add(test::Fixture("grey_lzw.tif"), 2);
  return tasks;
}

TEST(FileThreads, LoadsAndQueriesOnEightThreadsMatchTheSameCallsOnOne) {
  Temp_Folder folder;
  const std::vector<Task> tasks = Make_Tasks(folder);
  // Eight JPEG files, eight TIFF files and two that fail make 18, each at two reductions. The
  // indexes below rely on this order: 0 to 31 load, 32 and 33 are the empty JPEG, 34 and 35 the
  // LZW file.
  ASSERT_EQ(tasks.size(), 36u);
  std::vector<Result> expected;
  // The expected results come from this one thread, before any other is started.
  for (const Task& task : tasks) expected.push_back(Answers(task));
  // The table holds what it claims: loads and failures, texts and EXIF blocks.
  EXPECT_EQ(expected[0].comment, "Picture 1");
  EXPECT_EQ(expected[0].exif, Exif_Block(1));
  EXPECT_EQ(expected[0].width, 640);
  // The second entry is the same 640 wide picture at an eighth.
  EXPECT_EQ(expected[1].width, 80);
  EXPECT_EQ(expected[31].script, "Unsharp(1)");
  EXPECT_EQ(expected[32].load_error, "JPEG datastream contains no image");
  EXPECT_EQ(expected[34].load_error, "LZW compression is not supported");
  for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(expected[i].load_error, "") << i;

  std::atomic<int> mismatches{0};
  // Each thread writes to its own element and the vector does not grow, so no lock is needed. The
  // elements are read after the joins.
  std::vector<std::string> first_mismatch(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        // Each thread walks the table from its own starting point, so different files meet.
        for (std::size_t k = 0; k < tasks.size(); ++k) {
          // Thread 2 in round 1 starts at entry 11, thread 3 at entry 16. The remainder wraps the
          // walk round, so each round still covers the whole table.
          const std::size_t i = (k + static_cast<std::size_t>(t * 5 + round)) % tasks.size();
          if (Answers(tasks[i]) == expected[i]) continue;
          ++mismatches;
          if (first_mismatch[t].empty()) {
            first_mismatch[t] = tasks[i].path + " at 1/" + std::to_string(tasks[i].reduction);
          }
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
  for (const std::string& what : first_mismatch) EXPECT_EQ(what, "");
}

TEST(FileThreads, EachThreadKeepsItsOwnLastError) {
  Temp_Folder folder;
  const std::string good = folder.File("good.jpg");
  ASSERT_TRUE(test::Write_Jpeg(good, Jpeg_Spec()));
  const std::string missing = folder.File("missing.jpg");

  // This thread's error is set before the other one starts, so that the other could inherit it if
  // errors were shared.
  Owned_Bitmap none(::Load_Bitmap_From_File(missing.c_str(), 1, 1, 0));
  ASSERT_EQ(Last_Error(), "Error opening file");
  std::string at_start, after_failure, after_success;
  std::thread other([&] {
    at_start = Last_Error();
    Owned_Bitmap lzw(::Load_Bitmap_From_File(test::Fixture("grey_lzw.tif").c_str(), 2, 1, 0));
    after_failure = Last_Error();
    // A load that succeeds clears the error the same thread got from the failed one before it.
    Owned_Bitmap loaded(::Load_Bitmap_From_File(good.c_str(), 1, 1, 0));
    after_success = Last_Error();
  });
  other.join();
  EXPECT_EQ(at_start, "") << "a new thread starts without an error";
  EXPECT_EQ(after_failure, "LZW compression is not supported");
  EXPECT_EQ(after_success, "");
  EXPECT_EQ(Last_Error(), "Error opening file") << "another thread's calls leave ours alone";
}

// A load followed by questions about the same file is the pattern of every thread of a pick:
// each thread's questions are answered from the entry its own load left, however many other
// threads load other files in between.
TEST(FileThreads, EachThreadsQuestionsAnswerFromItsOwnLoadWhileOthersLoad) {
  Temp_Folder folder;
  std::vector<std::string> paths;
  for (int t = 0; t < kThreads; ++t) {
    paths.push_back(folder.File("picture" + std::to_string(t) + ".jpg"));
    ASSERT_TRUE(test::Write_Jpeg(paths.back(), Jpeg_Spec().With_Marker(0xFE, "on disk")));
  }
  // No thread asks its question until all eight have loaded, so the entries must outlast the other
  // threads' loads.
  std::barrier all_loaded(kThreads);
  std::vector<std::string> answers(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      Owned_Bitmap loaded(Load_Bitmap_From_File(paths[t], 1, 8, 0));
      // Mark the entry the load left, so that an answer from it shows.
      const auto entry = JPEG_Cache().Get();
      // A thread whose load failed skips the marking but still goes on to the barrier; leaving
      // early would make the others wait forever.
      if (entry != nullptr && loaded) {
        // The entry is copied and stored anew under the same key, rather than changed where the
        // cache holds it.
        auto marked = std::make_shared<Metadata_Cache::Entry>(*entry);
        marked->metadata.comment = "kept by " + std::to_string(t);
        JPEG_Cache().Store(std::move(marked));
      }
      all_loaded.arrive_and_wait();
      std::array<char, 64> comment{};
      std::int32_t length = 0;
      if (Get_File_Comment(paths[t], 1, comment.data(), comment.size(), &length)) {
        answers[t].assign(comment.data(), static_cast<std::size_t>(std::max(length, 0)));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // "on disk" here would mean that the file was read again, and an empty answer that the question
  // failed.
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(answers[t], "kept by " + std::to_string(t));
  // Removes the marked entries, so later tests do not meet them.
  JPEG_Cache().Reset();
}

TEST(FileThreads, MoreThreadsThanEntriesKeepOnlyTheNewestEntries) {
  Temp_Folder folder;
  // Three more files than the cache has room for, each loaded by its own thread.
  const std::size_t count = Metadata_Cache::Max_Entries() + 3;
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < count; ++i) {
    paths.push_back(folder.File("picture" + std::to_string(i) + ".jpg"));
    ASSERT_TRUE(test::Write_Jpeg(paths.back(), Jpeg_Spec()));
  }
  // Starts from nothing, so that entries of earlier tests take no places.
  JPEG_Cache().Reset();
  // All alive at once, so that no thread takes over the entry of one that has ended.
  std::barrier all_loaded(static_cast<std::ptrdiff_t>(count));
  std::vector<std::thread> threads;
  for (const std::string& path : paths) {
    // The path is captured by reference. It lives in the vector, which is no longer changed and
    // outlasts the threads.
    threads.emplace_back([&] {
      Owned_Bitmap loaded(Load_Bitmap_From_File(path, 1, 8, 0));
      all_loaded.arrive_and_wait();
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::size_t held = 0;
  for (const std::string& path : paths) held += JPEG_Cache().Find(path) != nullptr ? 1 : 0;
  // Each file was loaded once, so exactly three of them must have lost their entries. Which three
  // depends on the order in which the threads ran, so just the number is checked.
  EXPECT_EQ(held, Metadata_Cache::Max_Entries());
  JPEG_Cache().Reset();
}

}  // namespace
}  // namespace pelorix

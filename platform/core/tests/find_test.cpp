/*
 * Checks file searching at three levels: the pattern matcher on bare strings, the FindFirstFile,
 * FindNextFile and FindClose cycle, and rt::Dir, which hands out one name per call. The helpers
 * find_all and dir_all drive a listing to its end, so most tests compare complete, ordered name
 * lists. Apart from the one that lists the root, the search tests build their files in a
 * TempFolder. Errors come back in the result and through GetLastError, which has to be read before
 * another call can replace it. Denied folders are searched inside test::run_unprivileged, which
 * passes its verdict back as an int.
 */
#include "platform/core/find.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/testing/file_test_support.h"
#include "platform/core/text.h"

namespace platform {
namespace {

using test::TempFolder;
using Names = std::vector<std::string>;

// Patterns follow Windows rules, not shell globbing: *.* also matches README, which has no dot,
// img.* matches IMG, and *. picks names without an extension.
TEST(FindPatterns, MatchCaseBlindWithWindowsRules) {
  struct Case {
    const char* name;
    const char* file;
    const char* pattern;
    bool matches;
  };
  // Accented names are UTF-8 bytes. \xC3\x89 and \xC3\xA9 are the upper and lower case of one
  // letter, so folding ASCII alone would fail here, and the two bytes have to count as one
  // character for a question mark.
  const Case cases[] = {
      {"extension in other case", "A.JPG", "*.jpg", true},
      {"accented letters in other case", "\xC3\x89T\xC3\x89.jpg", "\xC3\xA9t\xC3\xA9.JPG", true},
      {"extension must be whole", "a.jpeg", "*.jpg", false},
      {"nothing after the extension", "a.jpg.bak", "*.jpg", false},
      {"star may be empty", ".jpg", "*.jpg", true},
      {"star inside", "IMG_0001.JPG", "img_*1.jpg", true},
      {"star dot star: name without a dot", "README", "*.*", true},
      {"star dot star: several dots", "a.b.c", "*.*", true},
      {"name dot star: without extension", "IMG", "img.*", true},
      {"name dot star: with extension", "img.tif", "img.*", true},
      {"star dot: no extension", "README", "*.", true},
      {"star dot: an extension", "a.b", "*.", false},
      {"question mark: one character", "a1.jpg", "a?.jpg", true},
      {"question mark: not none", "a.jpg", "a?.jpg", false},
      {"question mark: not two", "a12.jpg", "a?.jpg", false},
      {"question mark: one accented character", "\xC3\xA9.jpg", "?.jpg", true},
      {"literal name", "a.jpg", "b.jpg", false},
      {"empty pattern", "a", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matches_file_pattern(c.file, c.pattern), c.matches) << c.name;
  }
}

// With nine stars and no b in the 5000 letters, a matcher that retries every earlier star would go
// through an astronomical number of splits before giving up. There is no time limit in the test;
// such a matcher shows up as a hang.
TEST(FindPatterns, ManyStarsOnALongNameFinishQuickly) {
  const std::string name(5000, 'a');
  EXPECT_FALSE(matches_file_pattern(name, "*a*a*a*a*a*a*a*a*b"));
  EXPECT_TRUE(matches_file_pattern(name + "b", "*a*a*a*a*a*a*a*a*b"));
}

// Runs one search to its end and returns the names in the order delivered, with the full entries
// on request. A search that cannot start gives an empty list, so callers that care about the
// reason call FindFirstFile themselves.
Names find_all(const std::string& pattern, std::vector<FindData>* entries = nullptr) {
  Names names;
  FindData data;
  auto find = FindFirstFile(pattern, data);
  if (!find) return names;
  // FindFirstFile has already filled data with the first entry, so the body runs before the next
  // one is fetched. The cap of 1000 names stops a search that would not end.
  do {
    names.push_back(data.name);
    if (entries) entries->push_back(data);
  } while (FindNextFile(*find, data) && names.size() < 1000);
  // Read before FindClose, which might replace the last error.
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(*find));
  return names;
}

TEST(FindFiles, ListsDotsFirstThenNamesCaseBlindWithTiesByBytes) {
  TempFolder tmp;
  // The accented literal is split because c is a hex digit: written in one piece, \x89c would be
  // read as a single escape.
  for (const char* name : {"banana.jpg", "apple.jpg", "Apple.jpg", "-dash.jpg", "cherry.JPG",
                           "\xC3\x89" "clair.jpg", "eclair.jpg", "Zebra.jpg"})
    test::write_file(tmp / name, "x");
  test::make_folder(tmp / "Dates");

  // The dots are placed first, not sorted there: - (0x2D) is below . (0x2E), yet -dash.jpg follows
  // them. Apple.jpg and apple.jpg tie without case, so the bytes decide, A (0x41) before a (0x61).
  // The accented name comes after Zebra.jpg because folding case does not remove the accent.
  const Names expected = {".",          "..",         "-dash.jpg",  "Apple.jpg",
                          "apple.jpg",  "banana.jpg", "cherry.JPG", "Dates",
                          "eclair.jpg", "Zebra.jpg",  "\xC3\x89" "clair.jpg"};
  const Names names = find_all(tmp / "*");
  EXPECT_EQ(names, expected);
  // Index 2 is the first real name, so comparing starts with the pair 2 and 3 and leaves the dots
  // out. Zero is allowed for the two spellings of apple.
  for (std::size_t i = 3; i < names.size(); ++i) {
    EXPECT_LE(text::compare_case_blind(names[i - 1], names[i]), 0) << names[i];
  }

  EXPECT_EQ(find_all(tmp / "*.JPG"),
            (Names{"-dash.jpg", "Apple.jpg", "apple.jpg", "banana.jpg", "cherry.JPG", "eclair.jpg",
                   "Zebra.jpg", "\xC3\x89" "clair.jpg"}));
  EXPECT_EQ(find_all(tmp / "*."), (Names{".", "..", "Dates"}))
      << "dots and names without an extension";
}

TEST(FindFiles, EntriesCarryAttributesSizesAndTimes) {
  TempFolder tmp;
  test::write_file(tmp / "small.jpg", "12345");
  test::write_file(tmp / ".hidden.jpg", "");
  test::make_folder(tmp / "sub");
  const std::string large = tmp / "large.tif";
  test::write_file(large, "");
  // The size is 3221225477 bytes, which would turn negative in a signed 32-bit field.
  ASSERT_EQ(::truncate(large.c_str(), (off_t{3} << 30) + 5), 0);  // a hole: no disk used
  test::write_file(tmp / "locked.jpg", "x");
  ::chmod((tmp / "locked.jpg").c_str(), 0444);

  std::vector<FindData> entries;
  find_all(tmp / "*", &entries);
  // Five created entries and the two dots make seven. The loop below indexes expected by position,
  // so a different count has to stop the test here.
  ASSERT_EQ(entries.size(), 7u);
  struct Expect {
    const char* name;
    std::uint32_t attributes;
    std::uint64_t size;
  };
  // Listed in search order. 16 marks a folder and 32 a plain file; a leading dot adds 2 (hidden)
  // and mode 0444 adds 1 (read-only). Folders report size 0.
  const Expect expected[] = {
      {".", 16, 0},
      {"..", 16, 0},
      {".hidden.jpg", 32 | 2, 0},
      {"large.tif", 32, (std::uint64_t{3} << 30) + 5},
      {"locked.jpg", 32 | 1, 1},
      {"small.jpg", 32, 5},
      {"sub", 16, 0},
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].name, expected[i].name);
    EXPECT_EQ(entries[i].attributes, expected[i].attributes) << expected[i].name;
    EXPECT_EQ(entries[i].size, expected[i].size) << expected[i].name;
  }
  // entries[5] is small.jpg in the order above. The search and GetFileAttributesEx have to agree
  // on all three times of the same file.
  auto small = GetFileAttributesEx(tmp / "small.jpg");
  ASSERT_TRUE(small);
  EXPECT_EQ(entries[5].last_write_time, small->last_write_time);
  EXPECT_EQ(entries[5].creation_time, small->creation_time);
  EXPECT_EQ(entries[5].last_access_time, small->last_access_time);
}

TEST(FindFiles, LinksAreListedAsLinksAndThoseThatLeadNowhereAsThemselves) {
  TempFolder tmp;
  test::write_file(tmp / "photo.jpg", "x");
  test::make_folder(tmp / "sub.jpg");
  ::symlink("gone.jpg", (tmp / "dangling.jpg").c_str());
  ::symlink("loop.jpg", (tmp / "loop.jpg").c_str());
  ::symlink("photo.jpg", (tmp / "same.jpg").c_str());
  ::symlink(".", (tmp / "up.jpg").c_str());
  std::vector<FindData> entries;
  EXPECT_EQ(find_all(tmp / "*.jpg", &entries),
            (Names{"dangling.jpg", "loop.jpg", "photo.jpg", "same.jpg", "sub.jpg", "up.jpg"}));
  ASSERT_EQ(entries.size(), 6u);
  // In list order: dangling.jpg and loop.jpg cannot be followed, so they carry the link flag
  // alone. same.jpg and up.jpg lead somewhere and add the link flag to the attributes of their
  // target, a file and a folder.
  const std::uint32_t expected[] = {
      FILE_ATTRIBUTE_REPARSE_POINT, FILE_ATTRIBUTE_REPARSE_POINT, FILE_ATTRIBUTE_ARCHIVE,
      FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_REPARSE_POINT, FILE_ATTRIBUTE_DIRECTORY,
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].attributes, expected[i]) << entries[i].name;
  }
  // entries[3] is same.jpg. Its target holds one byte, while the link's own text, photo.jpg, is
  // nine characters long, so a size taken from the link itself would give 9.
  EXPECT_EQ(entries[3].size, 1u) << "a link to a file has the file's size";
}

// Reads the real root folder of the machine, so it can only check what must be absent and that
// something is listed.
TEST(FindFiles, TheRootFolderHasNoDotEntries) {
  const Names names = find_all("/*");
  ASSERT_FALSE(names.empty());
  for (const auto& name : names) {
    EXPECT_NE(name, ".");
    EXPECT_NE(name, "..");
  }
}

TEST(FindFiles, FailuresSayWhetherTheFolderOrTheNameIsMissing) {
  TempFolder tmp;
  test::write_file(tmp / "file.jpg", "x");
  struct Case {
    const char* name;
    std::string pattern;
    std::uint32_t code;
  };
  // Code 2 means no name matched, 3 that the part before the last slash is not an existing folder,
  // and 123 that a name is refused outright: 300 letters are more than the 255 bytes Linux file
  // systems usually allow for one name.
  const Case cases[] = {
      {"nothing matches in an existing folder", tmp / "*.png", 2},
      {"missing folder", tmp / "none/*.jpg", 3},
      {"a file standing for the folder", tmp / "file.jpg/*", 3},
      {"empty pattern", "", 2},
      {"folder name too long", tmp / std::string(300, 'd') + "/*", 123},
  };
  for (const auto& c : cases) {
    FindData data;
    auto find = FindFirstFile(c.pattern, data);
    ASSERT_FALSE(find) << c.name;
    EXPECT_EQ(find.error().code, c.code) << c.name;
    EXPECT_EQ(GetLastError(), c.code) << c.name;
  }

  // The search object stays in scope after FindClose, so later use has to be refused instead of
  // continuing. The last error is read before the second FindClose, so it belongs to FindNextFile.
  FindData data;
  auto find = FindFirstFile(tmp / "*.jpg", data);
  ASSERT_TRUE(find);
  EXPECT_TRUE(FindClose(*find));
  EXPECT_FALSE(FindNextFile(*find, data)) << "a closed search gives nothing more";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(FindClose(*find));
}

// ---- Dir ----

Names dir_all(const std::string& pattern, int attributes) {
  // Dir with a pattern starts a listing and returns its first name; Dir without arguments returns
  // the next one, and an empty name marks the end. A pattern that matches nothing is still a
  // success whose first name is empty, which is how an empty list arises.
  Names names;
  auto first = rt::Dir(pattern, attributes);
  EXPECT_TRUE(first) << pattern;
  if (!first) return names;
  for (std::string name = *first; !name.empty() && names.size() < 1000; name = rt::Dir())
    names.push_back(name);
  return names;
}

// A folder the user may not list, and one whose names may be read but whose files may not be
// looked at (read but no search permission): both are denied, never an empty folder.
TEST(FindFiles, AFolderThatCannotBeReadOrSearchedIsDeniedNotEmpty) {
  TempFolder tmp;
  const std::string closed = tmp / "closed", unsearchable = tmp / "unsearchable";
  // The files go in before the modes are tightened, because afterwards a user without root's
  // rights could not create them.
  for (const std::string& folder : {closed, unsearchable}) {
    test::make_folder(folder);
    test::write_file(folder + "/a.jpg", "x");
  }
  ::chmod(closed.c_str(), 0);
  ::chmod(unsearchable.c_str(), 0444);
  // Root passes over permission bits, so the search has to run without root's rights to be denied
  // at all.
  const int code = test::run_unprivileged(tmp.path(), [&] {
    int failed = 0;
    for (const std::string& folder : {closed, unsearchable}) {
      // Moves the first folder's digit to the tens. If the closed folder were listed and the other
      // gave a different error, the result would be 1 * 10 + 2 = 12; 0 means both were denied.
      failed = failed * 10;
      FindData data;
      auto found = FindFirstFile(folder + "/*.jpg", data);
      if (found) {
        failed += 1;
      } else if (found.error().code != ERROR_ACCESS_DENIED) {
        failed += 2;
      }
    }
    return failed;
  });
  if (code == test::kCannotDrop) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(code, 0) << "tens: the closed folder, units: the unsearchable one (1 listed, 2 "
                        "another error)";
}

TEST(DirEnumeration, AttributesChooseWhatIsListed) {
  TempFolder tmp;
  for (const char* name : {"a.jpg", "B.JPG", ".hidden.jpg", "notes.txt", "ro.jpg"})
    test::write_file(tmp / name, "x");
  ::chmod((tmp / "ro.jpg").c_str(), 0444);
  test::make_folder(tmp / "sub");
  test::make_folder(tmp / ".git");

  using rt::vbDirectory;
  using rt::vbHidden;
  using rt::vbNormal;
  struct Case {
    const char* name;
    std::string pattern;
    int attributes;
    Names expected;
  };
  // The flags add to the visible files and do not filter them out. A hidden folder needs both
  // flags, so .git is absent when only vbDirectory is given. A literal name comes back as stored:
  // A.jpg finds a.jpg. A missing folder is an empty listing here, although FindFirstFile reports
  // code 3 for it.
  const Case cases[] = {
      {"normal: visible files, read-only ones too", tmp / "*.*", vbNormal,
       {"a.jpg", "B.JPG", "notes.txt", "ro.jpg"}},
      {"pattern", tmp / "*.jpg", vbNormal, {"a.jpg", "B.JPG", "ro.jpg"}},
      {"directory adds folders and the dots", tmp / "*", vbDirectory,
       {".", "..", "a.jpg", "B.JPG", "notes.txt", "ro.jpg", "sub"}},
      {"hidden adds hidden files", tmp / "*.jpg", vbHidden,
       {".hidden.jpg", "a.jpg", "B.JPG", "ro.jpg"}},
      {"hidden and directory add hidden folders", tmp / "*", vbHidden | vbDirectory,
       {".", "..", ".git", ".hidden.jpg", "a.jpg", "B.JPG", "notes.txt", "ro.jpg", "sub"}},
      {"a name without wildcards", tmp / "A.jpg", vbNormal, {"a.jpg"}},
      {"a hidden file named is still hidden", tmp / ".hidden.jpg", vbNormal, {}},
      {"a folder named needs directory", tmp / "sub", vbNormal, {}},
      {"a folder named with directory", tmp / "sub", vbDirectory, {"sub"}},
      {"trailing slash lists the folder", tmp.path() + "/", vbNormal,
       {"a.jpg", "B.JPG", "notes.txt", "ro.jpg"}},
      {"nothing matches", tmp / "*.png", vbNormal, {}},
      {"missing folder", tmp / "none/*.jpg", vbNormal, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dir_all(c.pattern, c.attributes), c.expected) << c.name;
  }
}

// The position lives outside the caller: Dir() goes on with whichever pattern was given last, so
// the order of these lines matters.
TEST(DirEnumeration, OneListingPerProcessThatEndsInEmptyNames) {
  TempFolder tmp;
  test::write_file(tmp / "one.jpg", "x");
  test::write_file(tmp / "two.jpg", "x");
  test::write_file(tmp / "three.txt", "x");

  EXPECT_EQ(rt::Dir(tmp / "*.jpg").value_or(""), "one.jpg");
  EXPECT_EQ(rt::Dir(), "two.jpg");
  EXPECT_EQ(rt::Dir(), "");
  EXPECT_EQ(rt::Dir(), "") << "stays at the end";

  // two.jpg is still pending when *.txt starts a new listing. The Dir() after three.txt must
  // therefore report the end and not two.jpg.
  EXPECT_EQ(rt::Dir(tmp / "*.jpg").value_or(""), "one.jpg");
  EXPECT_EQ(rt::Dir(tmp / "*.txt").value_or(""), "three.txt") << "a new pattern replaces the listing";
  EXPECT_EQ(rt::Dir(), "");

  // The current folder belongs to the whole process, so it is saved here and put back for the
  // tests that follow.
  const std::string before = rt::CurDir();
  ASSERT_TRUE(rt::ChDir(tmp.path()));
  EXPECT_EQ(rt::Dir("*.TXT").value_or(""), "three.txt") << "a bare pattern searches the current folder";
  ASSERT_TRUE(rt::ChDir(before));
}

TEST(DirEnumeration, NamesTheSystemRefusesAreErrorsForTheCaller) {
  TempFolder tmp;
  struct Case {
    const char* name;
    std::string pattern;
    std::uint32_t code;
    int runtime_number;
  };
  // The explicit length 3 keeps the NUL and the star in the string; without it the text would stop
  // after a. Both cases also check that system code 123 becomes runtime error 52.
  const Case cases[] = {
      {"folder name too long", tmp / std::string(300, 'd') + "/*.jpg", 123, 52},
      {"name holding a NUL", tmp / std::string("a\0*", 3), 123, 52},
  };
  for (const auto& c : cases) {
    auto name = rt::Dir(c.pattern, rt::vbNormal);
    ASSERT_FALSE(name) << c.name;
    EXPECT_EQ(name.error().code, c.code) << c.name;
    EXPECT_EQ(runtime_error_number(name.error()), c.runtime_number) << c.name;
    EXPECT_EQ(rt::Dir(), "") << c.name << ": no listing is left behind";
  }

  const std::string closed = tmp / "closed";
  test::make_folder(closed);
  test::write_file(closed + "/a.jpg", "x");
  ::chmod(closed.c_str(), 0);
  // The callback returns 0 if Dir succeeded and the runtime error number otherwise, so both
  // outcomes fit in the one int that comes back.
  const int code = test::run_unprivileged(tmp.path(), [&] {
    auto name = rt::Dir(closed + "/*.jpg");
    return name ? 0 : runtime_error_number(name.error());
  });
  if (code == test::kCannotDrop) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(code, 70) << "a folder that cannot be read is permission denied";
}

}  // namespace
}  // namespace platform

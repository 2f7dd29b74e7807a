/*
 * Checks the functions that cut paths into parts, split pattern lists and typed save options, and
 * ask before a file is overwritten. The first half is pure string work driven by tables of rows,
 * with positions counted from 1. The second half works on real files in a temporary folder.
 * Message boxes are scripted: a test queues the expected text and the answer before the call, then
 * compares what was shown. Read_Only_Overwrite is used in the order Confirm, Clear, Keep, and
 * leaving its scope without Keep puts a cleared read-only attribute back.
 */
#include "foundation/paths.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/read_only_overwrite.h"
#include "platform/core/files.h"
#include "platform/core/prompter.h"
#include "platform/core/testing/bind_mount.h"
#include "platform/core/testing/scripted_prompts_gtest.h"

namespace korvo {
namespace {

// ---- Taking a path apart ----

struct PartsCase {
  const char* name;
  const char* path;
  // In "/photos/a.jpg" the last slash is character 8, so the name starts at 9. A path that ends in
  // a slash gives one past its length, as 2 for "/", and an empty path gives 0.
  std::int64_t file_name_start;
  const char* folder;
  const char* file_name;
  // Held without its dot. It is empty both when no dot follows the last slash and when the name
  // ends in a dot.
  const char* extension;
  const char* base_name;
  const char* without_extension;
};

// Only the forward slash separates folders, and only a dot after the last slash counts:
// "/my.photos/scan" has no extension, while "a.b.jpg" is cut at its second dot into "a.b" and
// "jpg".
TEST(PathParts, SplitsAtTheLastSlashAndTheExtensionDot) {
  const PartsCase rows[] = {
      {"picture_in_folder", "/photos/a.jpg", 9, "/photos/", "a.jpg", "jpg", "a", "/photos/a"},
      {"only_dot_in_a_folder_name", "/my.photos/scan", 12, "/my.photos/", "scan", "", "scan",
       "/my.photos/scan"},
      {"last_of_two_dots", "/photos/a.b.jpg", 9, "/photos/", "a.b.jpg", "jpg", "a.b",
       "/photos/a.b"},
      {"name_ending_in_a_dot", "/photos/scan.", 9, "/photos/", "scan.", "", "scan", "/photos/scan"},
      {"bare_name", "a.jpg", 1, "", "a.jpg", "jpg", "a", "a"},
      {"folder_with_final_slash", "/photos/", 9, "/photos/", "", "", "", "/photos/"},
      {"root", "/", 2, "/", "", "", "", "/"},
      {"empty_path", "", 0, "", "", "", "", ""},
      {"colon_and_backslash_are_part_of_the_name", "/photos/12:30 a\\b.jpg", 9, "/photos/",
       "12:30 a\\b.jpg", "jpg", "12:30 a\\b", "/photos/12:30 a\\b"},
      {"extension_keeps_its_case", "/p/IMG_1.JPG", 4, "/p/", "IMG_1.JPG", "JPG", "IMG_1",
       "/p/IMG_1"},
      {"accented_name", "/fotos/Café.jpg", 8, "/fotos/", "Café.jpg", "jpg", "Café", "/fotos/Café"},
  };
  for (const PartsCase& c : rows) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Find_File_Name_Start(c.path), c.file_name_start);
    EXPECT_EQ(Return_Folder_Part(c.path), c.folder);
    EXPECT_EQ(Return_File_Name_Part(c.path), c.file_name);
    EXPECT_EQ(Return_File_Extension(c.path), c.extension);
    EXPECT_EQ(Return_Base_Name(c.path), c.base_name);
    EXPECT_EQ(Return_Name_Without_Extension(c.path), c.without_extension);
    // The folder part keeps its final slash, so the two parts joined give back the path exactly.
    // Base name and extension cannot do that: "/photos/scan." yields "scan" and "", and the dot is
    // lost.
    EXPECT_EQ(Return_Folder_Part(c.path) + Return_File_Name_Part(c.path), c.path);
  }
}

struct EditCase {
  const char* name;
  const char* before;
  const char* after;
};

// An empty path becomes "/", the root folder, so a caller that means the current folder must not
// pass an empty string.
TEST(PathAppendSlash, EndsTheFolderWithExactlyOneSlash) {
  const EditCase rows[] = {
      {"folder_without_slash", "/photos", "/photos/"},
      {"folder_with_slash", "/photos/", "/photos/"},
      {"empty_path_becomes_root", "", "/"},
  };
  for (const EditCase& c : rows) {
    SCOPED_TRACE(c.name);
    // The function edits its argument in place, so each row works on its own copy.
    std::string path = c.before;
    Append_Backslash(path);
    EXPECT_EQ(path, c.after);
  }
}

// One call takes off at most one slash, so "/photos//" still ends in a slash afterwards.
TEST(PathRemoveSlash, RemovesOneFinalSlash) {
  const EditCase rows[] = {
      {"folder_with_slash", "/photos/", "/photos"},
      {"only_one_of_two", "/photos//", "/photos/"},
      {"folder_without_slash", "/photos", "/photos"},
      {"empty_path", "", ""},
  };
  for (const EditCase& c : rows) {
    SCOPED_TRACE(c.name);
    std::string path = c.before;
    Remove_Trailing_Backslash(path);
    EXPECT_EQ(path, c.after);
  }
}

struct DefaultExtensionCase {
  const char* name;
  const char* before;
  const char* extension;
  const char* after;
};

// Blanks around the name go first: "  a " becomes "a" and then "a.jpg". A final dot counts as an
// extension already given, so "a." stays as it is, although Return_File_Extension gives "" for
// such a name.
TEST(PathDefaultExtension, AddsTheExtensionOnlyToANameWithoutOne) {
  const DefaultExtensionCase rows[] = {
      {"letter_in_blanks", "  a ", "jpg", "a.jpg"},
      {"name_ending_in_a_dot_gains_nothing", "a.", "jpg", "a."},
      {"other_extension_stays", "a.tif", "jpg", "a.tif"},
      {"dot_in_a_folder_name_is_no_extension", "/my.photos/scan", "kvs", "/my.photos/scan.kvs"},
  };
  for (const DefaultExtensionCase& c : rows) {
    SCOPED_TRACE(c.name);
    std::string name = c.before;
    Default_File_Extension(name, c.extension);
    EXPECT_EQ(name, c.after);
  }
}

// ---- Pattern lists ----

TEST(PathPatternList, IsSplitTrimmedAndKeptInsideTheFolder) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"*.jpg;*.jif;*.tif", {"*.jpg", "*.jif", "*.tif"}},
      {" *.tif ; a* ;;", {"*.tif", "a*"}},
      {"", {}},
      {"../*;*.jpg;/etc/*", {"*.jpg"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split_Search_Patterns(c.text), c.pieces) << c.text;
}

// ---- Save options typed behind a name ----

struct SplitCase {
  const char* name;
  const char* entry;
  // Position of the slash in front of the options, or 0 when the entry has no valid tail. It can
  // be set for a name that is refused: in "sub/a.jpg/JPG" it is 10, and the name left of it still
  // holds a slash.
  std::int64_t options_slash;
  const char* file_name;  // nullptr: the name is refused
  const char* options;
  const char* refused_as;  // the name the refusal shows
};

// The tail takes in as many last pieces as are each a known type, in either case, or a number from
// 0 to 100, so "a/0/100" splits at 2 and not at 4. What stays in front is the name, and a slash
// left in it gets it refused: "a.jpg/101" has no valid tail, so the whole entry is taken as the
// name. The number of 20 digits does not fit in 64 bits and must be refused, not wrapped into the
// range.
TEST(PathSplitOptions, SplitsOffOnlyATailOfValidOptions) {
  const SplitCase rows[] = {
      {"plain_name", "beach.jpg", 0, "beach.jpg", "", nullptr},
      {"plain_name_is_not_trimmed", " beach.jpg ", 0, " beach.jpg ", "", nullptr},
      {"type_and_quality", "beach.jpg/JPG/85", 10, "beach.jpg", "JPG/85", nullptr},
      {"type_alone", "beach.tif/TIF", 10, "beach.tif", "TIF", nullptr},
      {"quality_alone", "beach.jpg/90", 10, "beach.jpg", "90", nullptr},
      {"type_in_lower_case", "beach/jpg", 6, "beach", "jpg", nullptr},
      {"options_without_a_name", "/TIF", 1, "", "TIF", nullptr},
      {"blanks_around_the_slashes", " beach.jpg / 85 ", 12, "beach.jpg", "85", nullptr},
      {"quality_bounds", "a/0/100", 2, "a", "0/100", nullptr},
      {"quality_with_leading_zeros", "a/007", 2, "a", "007", nullptr},
      {"empty_entry", "", 0, "", "", nullptr},
      {"pieces_that_are_no_options", "a/b/c", 0, nullptr, nullptr, "a/b/c"},
      {"quality_above_100", "a.jpg/101", 0, nullptr, nullptr, "a.jpg/101"},
      {"long_number", "a.jpg/99999999999999999999", 0, nullptr, nullptr,
       "a.jpg/99999999999999999999"},
      {"word_that_is_no_type", "a.jpg/jpeg", 0, nullptr, nullptr, "a.jpg/jpeg"},
      {"folder_before_the_options", "sub/a.jpg/JPG", 10, nullptr, nullptr, "sub/a.jpg"},
      {"empty_piece_before_an_option", "a.jpg//JPG", 7, nullptr, nullptr, "a.jpg/"},
      {"final_slash", "a.jpg/", 0, nullptr, nullptr, "a.jpg/"},
  };
  for (const SplitCase& c : rows) {
    SCOPED_TRACE(c.name);
    // The position counts in the entry as typed, blanks included, hence 12 for " beach.jpg / 85 ".
    // Blanks are cut from the name only when options follow it: " beach.jpg " alone keeps them.
    EXPECT_EQ(Find_Options_Slash(c.entry), c.options_slash);

    platform::test::ScopedScriptedPrompts prompts;
    if (!c.file_name) {
      prompts.expect_msgbox(std::string("Invalid file name '") + c.refused_as + "'.",
                            platform::vbOK);
    }
    // Both outputs start with leftovers because a refusal must empty them, not leave the caller
    // with the name and options of an earlier entry.
    std::string name = "stale name";
    std::string options = "stale options";
    const bool accepted = Split_File_Name_Options(c.entry, name, options);
    EXPECT_EQ(accepted, c.file_name != nullptr);
    EXPECT_EQ(name, c.file_name ? c.file_name : "");
    EXPECT_EQ(options, c.file_name ? c.options : "");
    for (const auto& shown : prompts.prompts()) {
      EXPECT_EQ(shown.text, std::string("Invalid file name '") + c.refused_as + "'.");
      EXPECT_EQ(shown.style, platform::vbOKOnly + platform::vbExclamation);
      EXPECT_EQ(shown.title, "Korvo");
    }
  }
}

// ---- Asking before a file is overwritten ----

class TempFolder {
 public:
  // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a string
  // literal. Throwing on failure keeps a test from going on with an empty path_, with which
  // path("a.jpg") would be "/a.jpg" in the root folder.
  TempFolder() {
    char pattern[] = "/tmp/korvo-paths-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) throw std::runtime_error("mkdtemp failed");
    path_ = made;
  }
  // The overload with an error code is used because an exception leaving a destructor would end
  // the whole test program.
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string path(std::string_view name) const { return path_ + "/" + std::string(name); }
  // The unnamed stream is destroyed at the end of its statement, which writes and closes the file
  // before the path is returned.
  std::string file(std::string_view name) const {
    std::ofstream(path(name)) << "picture";
    return path(name);
  }

 private:
  std::string path_;
};

// GoogleTest builds a new fixture for each test, so every test starts with the same folder content
// and sees no changes made by another.
class PathExistence : public testing::Test {
 protected:
  void SetUp() override {
    folder_.file("a.jpg");
    folder_.file(".hidden.jpg");
    std::filesystem::create_directory(folder_.path("sub"));
    // Nothing in these tests creates gone.jpg, so the link has no target.
    std::filesystem::create_symlink(folder_.path("gone.jpg"), folder_.path("dangling.jpg"));
    // The link points to itself: looking at the link alone works, but following it fails.
    std::filesystem::create_symlink(folder_.path("loop"), folder_.path("loop"));
  }
  TempFolder folder_;
};

// A link counts as existing even when its target is missing or it points to itself, so the link is
// looked at and not followed. A missing folder on the way, or a plain file used as one, is an
// ordinary 0 and not an error.
TEST_F(PathExistence, TestsTheExactNameWithoutWildcards) {
  struct Row {
    const char* name;
    const char* entry;
    std::int32_t result;
  };
  const Row rows[] = {
      {"existing_file", "a.jpg", 1},
      {"hidden_file", ".hidden.jpg", 1},
      {"folder", "sub", 1},
      {"link_that_leads_nowhere", "dangling.jpg", 1},
      {"link_in_a_loop", "loop", 1},
      {"missing_file", "b.jpg", 0},
      {"missing_folder_on_the_way", "nowhere/a.jpg", 0},
      {"file_used_as_a_folder", "a.jpg/x.jpg", 0},
      {"star_is_no_wildcard", "*.jpg", 0},
      {"question_mark_is_no_wildcard", "?.jpg", 0},
      {"case_matters", "A.JPG", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The true passed below switches messages on, yet none is queued: neither 1 nor 0 comes with a
    // box.
    platform::test::ScopedScriptedPrompts no_boxes;
    EXPECT_EQ(Check_Path_Valid(folder_.path(row.entry), true), row.result);
  }
}

// The third answer, -1, is for a path about which neither yes nor no can be said. The link "loop"
// itself gives 1 in the test above, but a path that leads through it cannot be resolved.
TEST_F(PathExistence, NamesThatCannotBeTestedGiveMinusOneAndSayWhyWhenAsked) {
  struct Row {
    const char* name;
    std::string path;
    std::string message;
  };
  // Lengths are given because a string built from a plain literal would stop at the zero
  // character. "/tmp/a" has 6 characters, the zero 1 and "b.jpg" 5, which makes 12; the message
  // adds 19 in front and 2 behind, 33 in all. The name of 300 letters is past the usual limit of
  // 255 bytes for one name.
  const Row rows[] = {
      {"empty_path", "", "Invalid file name ''."},
      {"nul_inside", std::string("/tmp/a\0b.jpg", 12),
       std::string("Invalid file name '/tmp/a\0b.jpg'.", 33)},
      {"name_longer_than_the_system_takes", folder_.path(std::string(300, 'n')),
       "Invalid file name '" + folder_.path(std::string(300, 'n')) + "'."},
      {"link_loop_on_the_way", folder_.path("loop/a.jpg"), "Unexpected error 75."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    {
      // The inner block ends this script before the silent one below is set up.
      platform::test::ScopedScriptedPrompts prompts;
      prompts.expect_msgbox(row.message, platform::vbOK);
      EXPECT_EQ(Check_Path_Valid(row.path, true), -1);
      ASSERT_EQ(prompts.prompts().size(), 1u);
      EXPECT_EQ(prompts.prompts()[0].text, row.message);
      EXPECT_EQ(prompts.prompts()[0].style, platform::vbOKOnly + platform::vbExclamation);
    }
    platform::test::ScopedScriptedPrompts silent;
    EXPECT_EQ(Check_Path_Valid(row.path, false), -1);
  }
}

// The name is taken literally, so "*.jpg" raises no question though a.jpg lies in the folder. Of
// the three answers only Yes lets the write go on.
TEST_F(PathExistence, OverwriteIsAskedOnlyWhenSomethingIsThere) {
  struct Row {
    const char* name;
    const char* entry;
    int answer;  // 0: no question expected
    bool may_write;
  };
  const Row rows[] = {
      {"missing_file", "new.jpg", 0, true},
      {"star_matching_other_files", "*.jpg", 0, true},
      {"existing_file_yes", "a.jpg", platform::vbYes, true},
      {"existing_file_no", "a.jpg", platform::vbNo, false},
      {"existing_file_cancel", "a.jpg", platform::vbCancel, false},
      {"hidden_file_is_asked_about", ".hidden.jpg", platform::vbNo, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = folder_.path(row.entry);
    const std::string question = path + " already exists, do you wish to overwrite?";
    platform::test::ScopedScriptedPrompts prompts;
    // None of the button constants is 0, which leaves 0 free to mean that no box is queued.
    if (row.answer) prompts.expect_msgbox(question, row.answer);
    EXPECT_EQ(Confirm_Overwrite(path, true), row.may_write);
    for (const auto& shown : prompts.prompts()) {
      EXPECT_EQ(shown.text, question);
      // The second button, No, is the default, so pressing Enter does not overwrite.
      EXPECT_EQ(shown.style, platform::vbYesNoCancel + platform::vbDefaultButton2);
      EXPECT_EQ(shown.title, "Korvo");
    }
  }
}

// A path that cannot be tested counts as a refusal. The one box is the message Check_Path_Valid
// shows for the same path, and no overwrite question follows.
TEST_F(PathExistence, OverwriteOfAnUntestablePathIsRefused) {
  platform::test::ScopedScriptedPrompts prompts;
  prompts.expect_msgbox("Invalid file name ''.", platform::vbOK);
  EXPECT_FALSE(Confirm_Overwrite("", true));
}

// A path whose attributes cannot be read gives false, so false alone does not prove that a
// writable file is there.
bool is_read_only(const std::string& path) {
  const auto attributes = platform::GetFileAttributes(path);
  return attributes && (*attributes & platform::FILE_ATTRIBUTE_READONLY);
}

// The function changes the file itself: after Yes the read-only attribute is gone on return, after
// No or Cancel it is still set. The second argument is the verb put into the question.
TEST_F(PathExistence, ReadOnlyFileIsMadeWritableOnlyWhenTheUserAgrees) {
  struct Row {
    const char* name;
    int answer;
    bool may_go_on;
  };
  const Row rows[] = {
      {"yes", platform::vbYes, true},
      {"no", platform::vbNo, false},
      {"cancel", platform::vbCancel, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = folder_.file(std::string("locked-") + row.name + ".jpg");
    ASSERT_TRUE(platform::SetFileAttributes(path, platform::FILE_ATTRIBUTE_READONLY));
    const std::string question = path + " is Read-only, do you wish to rename?";
    platform::test::ScopedScriptedPrompts prompts;
    prompts.expect_msgbox(question, row.answer);
    EXPECT_EQ(Confirm_Read_Only_Overwrite(path, "rename", true), row.may_go_on);
    ASSERT_EQ(prompts.prompts().size(), 1u);
    EXPECT_EQ(prompts.prompts()[0].text, question);
    // Yes is the default button here, while Confirm_Overwrite makes No the default.
    EXPECT_EQ(prompts.prompts()[0].style, platform::vbYesNoCancel + platform::vbDefaultButton1);
    EXPECT_EQ(is_read_only(path), !row.may_go_on);
  }
}

// The question for a later write changes nothing; the attribute comes off only for the write
// and is back on the file when the write fails or never comes.
TEST_F(PathExistence, AConfirmedReadOnlyAttributeComesOffOnlyForAWriteThatSucceeds) {
  // In the row "declined" Clear is called although the answer was No. It still returns true, since
  // there is nothing to take off, and the file stays read-only.
  struct Row {
    const char* name;
    int answer;
    bool cleared;  // Clear was called
    bool written;  // Keep was called
    bool read_only_after;
  };
  const Row rows[] = {
      {"write succeeds", platform::vbYes, true, true, false},
      {"write fails", platform::vbYes, true, false, true},
      {"no write comes", platform::vbYes, false, false, true},
      {"declined", platform::vbNo, true, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = folder_.file(std::string("later-") + row.name + ".jpg");
    ASSERT_TRUE(platform::SetFileAttributes(path, platform::FILE_ATTRIBUTE_READONLY));
    platform::test::ScopedScriptedPrompts prompts;
    prompts.expect_msgbox(path + " is Read-only, do you wish to overwrite?", row.answer);
    {
      // The block ends the object's life before the last check, because it is the destructor that
      // puts the attribute back when Keep was not called.
      Read_Only_Overwrite read_only;
      EXPECT_EQ(read_only.Confirm(path, "overwrite", true), row.answer == platform::vbYes);
      EXPECT_TRUE(is_read_only(path)) << "the question alone changes nothing";
      if (row.cleared) {
        EXPECT_TRUE(read_only.Clear());
        EXPECT_EQ(is_read_only(path), row.answer != platform::vbYes);
      }
      // Stands for a write that succeeded: from here on the destructor leaves the attribute off.
      if (row.written) read_only.Keep();
    }
    EXPECT_EQ(is_read_only(path), row.read_only_after);
  }
}

// The attribute Clear takes off, and puts back without a write, is the one of the file the
// question was asked about: another file put under the name meanwhile, or a link made there,
// keeps its own; a refusal names the file and the reason.
TEST_F(PathExistence, TheReadOnlyAttributeChangedIsTheOneOfTheFileAskedAbout) {
  struct Row {
    const char* name;
    bool link;  // the name made a link to other.jpg, else other.jpg renamed onto it
  };
  for (const Row& row : {Row{"a link made at the name", true},
                         Row{"another file moved onto the name", false}}) {
    SCOPED_TRACE(row.name);
    const std::string path = folder_.file(std::string("asked-") + (row.link ? "l" : "m") + ".jpg");
    const std::string other = folder_.file(std::string("other-") + (row.link ? "l" : "m") + ".jpg");
    const std::string kept = folder_.path(std::string("kept-") + (row.link ? "l" : "m") + ".jpg");
    // Both files are made read-only, so a change to either one would show.
    for (const std::string& file : {path, other}) {
      ASSERT_TRUE(platform::SetFileAttributes(file, platform::FILE_ATTRIBUTE_READONLY));
    }
    platform::test::ScopedScriptedPrompts prompts;
    prompts.expect_msgbox(path + " is Read-only, do you wish to overwrite?", platform::vbYes);
    prompts.expect_msgbox(path + " could not be made writable: another program has put another "
                                 "file under the name.",
                          platform::vbOK);
    Read_Only_Overwrite read_only;
    ASSERT_TRUE(read_only.Confirm(path, "overwrite", true));
    // The file asked about lives on under the name in kept. The name in path then passes to the
    // other file, after Confirm and before Clear.
    std::filesystem::rename(path, kept);
    if (row.link) {
      std::filesystem::create_symlink(other, path);
    } else {
      std::filesystem::rename(other, path);
    }
    EXPECT_FALSE(read_only.Clear());
    EXPECT_TRUE(is_read_only(path)) << "the file under the name now was made writable";
    // The file asked about is not made writable under its new name either: a refused Clear changes
    // neither file.
    EXPECT_TRUE(is_read_only(kept));
  }
}

// Here the files are swapped after Clear, not before it. The destructor has to find the cleared
// file again although its name has changed, so going by the path alone would lock the wrong file.
TEST_F(PathExistence, AnAttributePutBackAfterAFailedWriteGoesToTheFileCleared) {
  const std::string path = folder_.file("put-back.jpg");
  const std::string kept = folder_.path("put-back-kept.jpg");
  ASSERT_TRUE(platform::SetFileAttributes(path, platform::FILE_ATTRIBUTE_READONLY));
  platform::test::ScopedScriptedPrompts prompts;
  prompts.expect_msgbox(path + " is Read-only, do you wish to overwrite?", platform::vbYes);
  {
    Read_Only_Overwrite read_only;
    ASSERT_TRUE(read_only.Confirm(path, "overwrite", true));
    ASSERT_TRUE(read_only.Clear());
    EXPECT_FALSE(is_read_only(path));
    // Another program moves the file away and puts a writable one under its name; the write
    // never comes.
    std::filesystem::rename(path, kept);
    // The name is free after the rename, so this makes a new, writable file.
    std::ofstream(path) << "another";
  }
  EXPECT_TRUE(is_read_only(kept)) << "the file cleared is read-only again";
  EXPECT_FALSE(is_read_only(path)) << "the file under the name now was left as it is";
}

// A read-only picture on a file system mounted read-only: its mode cannot change, and the
// person learns which file and why, not a bare "Permission denied".
TEST_F(PathExistence, AFileOnAReadOnlyFileSystemIsNamedWithTheReason) {
  const std::string inside = folder_.path("mounted");
  std::filesystem::create_directory(folder_.path("source"));
  std::filesystem::create_directory(inside);
  const std::string source = folder_.path("source") + "/p.jpg";
  std::ofstream(source) << "picture";
  // Set before the mount, since the mode cannot be changed through a read-only mount.
  ASSERT_TRUE(platform::SetFileAttributes(source, platform::FILE_ATTRIBUTE_READONLY));
  platform::testing::Bind_Mount mount(folder_.path("source"), inside, true);
  // Mounting needs rights that a test run may lack, so the test is then skipped and not failed.
  if (!mount.mounted()) GTEST_SKIP() << "this process may not mount";
  const std::string path = inside + "/p.jpg";
  platform::test::ScopedScriptedPrompts prompts;
  prompts.expect_msgbox(path + " is Read-only, do you wish to overwrite?", platform::vbYes);
  prompts.expect_msgbox(path + " could not be made writable: Read-only file system.",
                        platform::vbOK);
  Read_Only_Overwrite read_only;
  // Confirm only asks, so it succeeds even here; the file system's refusal first shows in Clear.
  ASSERT_TRUE(read_only.Confirm(path, "overwrite", true));
  EXPECT_FALSE(read_only.Clear());
  ASSERT_EQ(prompts.prompts().size(), 2u);
  EXPECT_EQ(prompts.prompts()[1].text, path + " could not be made writable: Read-only file system.");
}

// A folder is refused outright: the box has only an OK button, so no answer can lead to a write.
TEST_F(PathExistence, FolderIsNeverOverwritten) {
  const std::string path = folder_.path("sub");
  platform::test::ScopedScriptedPrompts prompts;
  prompts.expect_msgbox(path + " is a directory.", platform::vbOK);
  EXPECT_FALSE(Confirm_Read_Only_Overwrite(path, "overwrite", true));
  ASSERT_EQ(prompts.prompts().size(), 1u);
  EXPECT_EQ(prompts.prompts()[0].text, path + " is a directory.");
  EXPECT_EQ(prompts.prompts()[0].style, platform::vbOKOnly);
}

// True means only that no read-only attribute stands in the way. The empty path therefore passes
// here though Confirm_Overwrite refuses it, and a caller cannot use this result as a test that the
// path is valid.
TEST_F(PathExistence, WritableMissingOrUntestablePathsGoOnWithoutAQuestion) {
  struct Row {
    const char* name;
    std::string path;
  };
  const Row rows[] = {
      {"writable_file", folder_.path("a.jpg")},
      {"missing_file", folder_.path("new.jpg")},
      {"empty_path", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    platform::test::ScopedScriptedPrompts no_boxes;
    EXPECT_TRUE(Confirm_Read_Only_Overwrite(row.path, "overwrite", false));
  }
}

}  // namespace
}  // namespace korvo

/*
 * Drives saving and opening of albums, and reading, writing, renaming and deleting of custom
 * templates, against files in a temporary folder, with queued answers in place of the person at
 * the choosers and dialogs. A test fills the queues, calls the Album_Files object and then
 * compares the window state, the bytes on disk and what the fakes recorded. The chooser queues are
 * used up from the front, and an empty one throws, so an unexpected question ends the test.
 * Album_Files and the fixture's album operations work on the same state, so a template saved
 * through one is written by the other.
 */
#include "print/album_files.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <stdexcept>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/numbers.h"
#include "main_window/file_chooser/file_dialogs.h"
#include "main_window/testing/picture_folder.h"
#include "platform/core/testing/build_tree.h"
#include "platform/core/event_turns.h"
#include "platform/core/write_gate.h"
#include "print/album_file_format.h"
#include "print/tests/album_fixture.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using Keys = std::vector<std::int32_t>;

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string instead of an error, so a wrong path shows up as a failed comparison.
std::string Read_File(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary that closes at the end of the statement, so the text can be read back
// as soon as this returns. The folder must exist already, since a failed open goes unreported.
void Write_File(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string Fixture_Text(const std::string& name) {
  return Read_File(platform::test::source_path("print/tests/fixtures/" + name));
}

// The text searched for must not be empty: an empty one matches at every position and the loop
// would not end.
std::string Replace_All(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    // Stepping over the inserted text keeps it from being searched again. Without this, replacing
    // "a" by "aa" would go on for ever.
    at += to.size();
  }
  return text;
}

// Choosers answered from a script. Relative names are looked for as the program's chooser
// does (the folder found last, the list's own folder, the folder it records); a name not
// found takes the next locate answer: a folder (for a relative name) or a file the person
// points to, or none, after which the continue question is answered.
struct Fake_Choosers : Print_File_Choosers {
  struct Locate_Answer {
    std::string found;  // "" the person gives up
    bool go_on = true;  // the answer to "Do you wish to continue?"
  };
  // The arguments of one search as they arrived, so a test can check which folders were offered.
  struct Lookup {
    std::string list_folder, stored_folder, name;
  };
  // A nullopt entry stands for a cancelled chooser, which is different from an empty queue.
  std::deque<std::optional<std::string>> input, output;
  // A chooser that let a loop turn after its last judgement, as one that asked a question
  // after passing the gate would.
  bool turn_after_judging = false;
  std::deque<Locate_Answer> locate;
  // Lookups and captions pile up over all calls on this object, so a test that uses indexes counts
  // from its first call.
  std::vector<Lookup> lookups;
  std::vector<std::string> captions;

  bool Choose_Input_File(const std::string&, std::string_view extension,
                         const std::string& caption, std::string& result) override {
    return Answer(input, extension, caption, result);
  }
  // As the program's chooser, the answer passes the write gate before it is given.
  std::optional<Output_File> Choose_Output_File(const std::string&, std::string_view extension,
                                                const std::string& caption,
                                                Read_Only_Overwrite&) override {
    std::string result;
    if (!Answer(output, extension, caption, result)) return std::nullopt;
    // Created before the gate is passed and then moved into the Output_File, so the command
    // outlives this function together with the target it covers.
    auto command = std::make_unique<platform::Write_Gate::Command>();
    auto target = platform::Write_Gate::pass(result);
    // A target the gate refuses looks the same to the caller as a cancelled chooser.
    if (!target) return std::nullopt;
    if (turn_after_judging) platform::Note_Event_Turn();
    return Output_File(std::move(command), *target);
  }
  void Find_File_Or_Folder(const std::string& list_folder, const std::string& stored_folder,
                           std::string& last_found, std::string& name, bool& give_up) override {
    // Recorded before the name is rewritten below, so lookups hold the name as the album gave it.
    lookups.push_back({list_folder, stored_folder, name});
    const bool relative = name.starts_with("./");
    std::string rest = relative ? name.substr(2) : name;
    if (relative) {
      // The order matters when two folders hold a file of the same name: the folder located last
      // wins over the album's own folder, and that one over the recorded folder.
      for (const std::string& folder : {last_found, list_folder, stored_folder}) {
        if (Try_File_In_Folder(folder, rest)) {
          name = rest;
          return;
        }
      }
    } else if (fs::exists(name)) {
      return;
    }
    // Throwing here means that a test with no locate answers also proves that each name was found
    // without a question.
    if (locate.empty()) throw std::runtime_error("no answer to locate " + name);
    const Locate_Answer answer = locate.front();
    locate.pop_front();
    if (answer.found.empty()) {
      // The name stays as it was when the person gives up. The flag is written only on this
      // branch, so the caller has to set it beforehand.
      give_up = !answer.go_on;
    } else if (relative) {
      // Kept for the caller to pass in again, so that later names in the same folder need no
      // further question.
      last_found = answer.found;
      // Plain joining, so a scripted folder must end in a slash: "elsewhere/" and "./b.jpg" give
      // "elsewhere/b.jpg".
      name = answer.found + rest;
    } else {
      name = answer.found;
    }
  }

 private:
  bool Answer(std::deque<std::optional<std::string>>& script, std::string_view extension,
              const std::string& caption, std::string& result) {
    captions.push_back(caption + " *." + std::string(extension));
    if (script.empty()) throw std::runtime_error("no answer for " + caption);
    // Copied, because pop_front destroys the entry that front refers to.
    const std::optional<std::string> answer = script.front();
    script.pop_front();
    if (!answer) return false;
    result = *answer;
    return true;
  }
};

// Stands in for the two template dialogs. The arrays count from one: entry 0 is a filler and the
// rows are entries 1 to count, so each array needs at least count + 1 entries.
struct Fake_Dialogs : Print_Template_Dialogs {
  std::optional<std::vector<std::string>> new_names;  // nullopt: Cancel
  std::optional<std::vector<std::string>> kept_ids;   // nullopt: Cancel
  std::vector<std::string> shown_ids;

  void Custom_Template_Rename_Dialog(std::vector<std::string>& names,
                                     std::vector<std::string>& ids, std::int32_t& count) override {
    shown_ids.assign(ids.begin() + 1, ids.begin() + 1 + count);
    if (!new_names) return;
    // Writes the names in place and leaves ids and count alone. The script must not hold more
    // names than there are rows, as nothing checks the index.
    for (std::size_t k = 0; k < new_names->size(); ++k) names[k + 1] = (*new_names)[k];
  }
  void Custom_Template_Delete_Dialog(std::vector<std::string>& names,
                                     std::vector<std::string>& ids, std::int32_t& count) override {
    shown_ids.assign(ids.begin() + 1, ids.begin() + 1 + count);
    if (!kept_ids) return;
    // Rebuilds both arrays from the filler up, as a dialog that returns only the rows kept. The
    // names come back blank, so only the ids tell which templates stay.
    ids.assign(1, "");
    names.assign(1, "");
    for (const std::string& id : *kept_ids) {
      ids.push_back(id);
      names.push_back("");
    }
    count = static_cast<std::int32_t>(kept_ids->size());
  }
};

class AlbumFiles : public test::Album_Fixture {
 protected:
  AlbumFiles() {
    fs::create_directories(folder);
    // Points the settings folder into the temporary one, so the person's own templates file is not
    // touched. The body runs after the members are built, so the setting holds for calls made by
    // the tests, not for the construction of state and files.
    setenv("XDG_CONFIG_HOME", (folder + "config").c_str(), 1);
  }
  // Ends in a slash because the tests append file names to it directly.
  std::string folder = env().temp_dir() + "/album/";
  Fake_Choosers choosers;
  Fake_Dialogs dialogs;
  Album_Files files{state, controls, strip, program.form, choosers, dialogs};

  // Builds a page from a catalogue position that counts from one, so position 2 reads
  // Catalogue[1]. Slots beyond the given keys keep their default key; there must not be more keys
  // than cells.
  Album_Page Page_From(std::int32_t position, Keys keys) {
    const Page_Template& source = state.Catalogue[static_cast<std::size_t>(position - 1)];
    Album_Page page;
    page.Template_ID = source.ID;
    page.Template_Kind = source.Kind;
    page.Orientation = source.Orientation;
    page.Cells = source.Cells;
    page.Slots.resize(page.Cells.size());
    for (std::size_t s = 0; s < keys.size(); ++s) page.Slots[s].Picture_Key = keys[s];
    return page;
  }
  std::vector<Keys> Album_Keys() const {
    std::vector<Keys> pages;
    for (const Album_Page& page : album.Pages) pages.push_back(test::Slot_Keys(page));
    return pages;
  }
};

TEST_F(AlbumFiles, SavesAndOpensAnAlbumOfThePicturesHeld) {
  album.Pages = {Page_From(2, {program.Key(1), program.Key(2)}), Page_From(1, {program.Key(3)})};
  album.Page(1).Slots[1].Rotation = 90;
  album.Page(2).Slots[0].Gamma = 0.8f;
  choosers.output.push_back(folder + "saved.kva");
  ASSERT_TRUE(files.Write_Album_File());
  EXPECT_EQ(choosers.captions.back(), "Korvo - Save Album File *.kva");
  // The fixture holds marks for the two parts that vary, the picture folder and the program
  // version. All other bytes must match exactly.
  const std::string expected =
      Replace_All(Replace_All(Fixture_Text("test_pictures.kva"), "@FOLDER@", program.folder),
                  "@VERSION@", Return_Version_Text());
  EXPECT_EQ(Read_File(folder + "saved.kva"), expected);

  Keys holding = program.Keys();
  // The pictures are held before the album is opened again, so the count of 3 further down shows
  // that opening replaces the held keys; adding to them would give 6.
  operations.Append_Picture_Keys(holding, 3, 0);
  const std::vector<Keys> saved = Album_Keys();
  album.Pages.clear();
  choosers.input.push_back(folder + "saved.kva");
  ASSERT_TRUE(files.Read_Album_File(""));
  EXPECT_EQ(choosers.captions.back(), "Korvo - Open Album File *.kva");
  EXPECT_EQ(Album_Keys(), saved);
  EXPECT_EQ(album.Current_Page, 1);
  EXPECT_EQ(album.Page(1).Slots[1].Rotation, 90);
  EXPECT_EQ(album.Page(2).Slots[0].Gamma, 0.8f);
  EXPECT_EQ(state.Held_Picture_Keys, program.Keys());
  EXPECT_EQ(state.Held_Picture_Count, 3);
  EXPECT_TRUE(strip.buttons.empty()) << "the caller rebuilds the film strip";
  for (std::int32_t key : program.Keys()) {
    EXPECT_FALSE(program.form.Test_Picture_Key_Locked(key)) << "released; the caller locks";
  }
  // One lookup for each filled slot, two on the first page and one on the second. No locate answer
  // was queued, so all three were found without asking.
  ASSERT_EQ(choosers.lookups.size(), 3u);
  EXPECT_EQ(choosers.lookups[0].list_folder, folder);
  EXPECT_EQ(choosers.lookups[0].stored_folder, program.folder);
  EXPECT_EQ(choosers.lookups[0].name, "./camera.jpg");
}

TEST_F(AlbumFiles, OpensAnAlbumWrittenOnWindowsWithItsPicturesBesideIt) {
  testing::Write_Pictures(folder + "Café/", {{.name = "été.jpg"}});
  testing::Write_Pictures(folder, {{.name = "grey.jpg"}});
  Write_File(folder + "windows.kva", Fixture_Text("windows.kva"));
  choosers.locate.push_back({folder + "grey.jpg"});  // the drive-letter path is located
  ASSERT_TRUE(files.Read_Album_File(folder + "windows.kva"));
  ASSERT_EQ(album.Page_Count(), 1);
  const Album_Page& page = album.Page(1);
  EXPECT_EQ(page.Template_ID, "4L-2Cx2R");
  ASSERT_EQ(page.Slot_Count(), 4);
  EXPECT_EQ(program.form.Return_Picture_Path(page.Slots[0].Picture_Key),
            folder + "Café/été.jpg");
  EXPECT_EQ(page.Slots[0].Gamma, 0.8f);
  EXPECT_EQ(program.form.Return_Picture_Path(page.Slots[1].Picture_Key), folder + "grey.jpg");
  EXPECT_EQ(page.Slots[2].Picture_Key, Empty_Slot_Key);
  EXPECT_EQ(page.Slots[3].Picture_Key, page.Slots[1].Picture_Key);
  EXPECT_EQ(page.Slots[3].Rotation, 90);
  EXPECT_EQ(state.Held_Picture_Count, 3) << "a picture in two slots is held twice";
  // Four slots give three lookups because the empty one asks nothing. The third has the
  // drive-letter path and takes the only locate answer, so the second was found beside the album.
  // Both lead to the same grey.jpg, which is why slots 1 and 3 share a key.
  ASSERT_EQ(choosers.lookups.size(), 3u);
  EXPECT_EQ(choosers.lookups[0].stored_folder, "C:/Users/Ann/Fotos/");
  EXPECT_EQ(choosers.lookups[0].name, "./Café/été.jpg");
  EXPECT_EQ(choosers.lookups[2].name, "C:/Users/Ann/Fotos/grey.jpg");
  EXPECT_TRUE(choosers.locate.empty());
}

TEST_F(AlbumFiles, ThePersonDecidesWhetherReadingGoesOn) {
  testing::Write_Pictures(folder + "elsewhere/", {{.name = "b.jpg"}, {.name = "c.jpg"}});
  const std::string text = "<?xml version=\"1.0\"?>\r\n<kvAlbum folder='/gone/'>\r\n"
                           "<Page template='6L-3Cx2R' orient='landscape' layout='LRTB'>\r\n"
                           "<Picture file='./a.jpg'/>\r\n<Picture file='./b.jpg'/>\r\n"
                           "<Picture file='./c.jpg'/>\r\n</Page>\r\n"
                           "<Page template='1L'>\r\n<Picture file='./c.jpg'/>\r\n</Page>\r\n"
                           "</kvAlbum>\r\n";
  Write_File(folder + "moved.kva", text);
  struct Case {
    const char* what;
    std::vector<Fake_Choosers::Locate_Answer> answers;
    std::vector<std::int32_t> found;  // per slot of page 1: 1 found, 0 empty
    std::int32_t pages;
  };
  // In the first case a.jpg is given up and slot 0 stays empty, b.jpg is located in elsewhere/,
  // and c.jpg is then found there without a question on both pages. In the second case reading
  // stops at a.jpg, so page 1 keeps its six empty slots and page 2 is not added.
  const std::vector<Case> cases = {
      {"gives up on one, goes on and locates the next; the rest are found there",
       {{"", true}, {folder + "elsewhere/"}}, {0, 1, 1, 0, 0, 0}, 2},
      {"gives up and stops; the page read so far stays", {{"", false}}, {0, 0, 0, 0, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    choosers.locate.assign(c.answers.begin(), c.answers.end());
    // Opening counts as done even when the person stops it halfway.
    ASSERT_TRUE(files.Read_Album_File(folder + "moved.kva"));
    EXPECT_EQ(album.Page_Count(), c.pages);
    std::vector<std::int32_t> found;
    for (const Page_Slot& slot : album.Page(1).Slots) found.push_back(slot.Picture_Key > 0);
    EXPECT_EQ(found, c.found);
    EXPECT_TRUE(choosers.locate.empty());
  }
}

TEST_F(AlbumFiles, PipesAndFoldersAreNoPictures) {
  // Opening a pipe that has no writer blocks, so code that tried to read this one as a picture
  // would hang the test.
  ASSERT_EQ(mkfifo((folder + "pipe.jpg").c_str(), 0600), 0);
  fs::create_directories(folder + "folder.jpg");
  Write_File(folder + "odd.kva",
             "<?xml version=\"1.0\"?>\r\n<kvAlbum folder=''>\r\n<Page template='2P'>\r\n"
             "<Picture file='./pipe.jpg'/>\r\n<Picture file='./folder.jpg'/>\r\n</Page>\r\n"
             "</kvAlbum>\r\n");
  // With no locate answer queued, a name the chooser failed to find would throw. Both names
  // therefore pass the search and are turned down afterwards, leaving their slots empty.
  ASSERT_TRUE(files.Read_Album_File(folder + "odd.kva"));
  EXPECT_EQ(Album_Keys(), (std::vector<Keys>{{-1, -1}}));
  EXPECT_EQ(state.Held_Picture_Count, 0);

  // The album path itself must be a regular file too; nothing changes.
  script().expect_msgbox("Cannot read '" + folder + "pipe.jpg'", platform::vbOK);
  EXPECT_FALSE(files.Read_Album_File(folder + "pipe.jpg"));
  EXPECT_EQ(album.Page_Count(), 1);
  // Cancelling also returns false, but with no message box.
  choosers.input.push_back(std::nullopt);
  EXPECT_FALSE(files.Read_Album_File(""));
}

TEST_F(AlbumFiles, AFailedWriteLeavesTheOldFileWhole) {
  Write_File(folder + "old.kva", "the old album");
  album.Pages = {Page_From(1, {program.Key(1)})};
  // A file where the folder should be: nothing can be created there.
  choosers.output.push_back(folder + "old.kva/new.kva");
  script().expect_msgbox("Cannot write '" + folder + "old.kva/new.kva'", platform::vbOK);
  EXPECT_FALSE(files.Write_Album_File());
  EXPECT_EQ(Read_File(folder + "old.kva"), "the old album");
  choosers.output.push_back(std::nullopt);
  EXPECT_FALSE(files.Write_Album_File());
}

TEST_F(AlbumFiles, AnAlbumFileJudgedBeforeAQuestionIsNotWritten) {
  Write_File(folder + "old.kva", "the old album");
  album.Pages = {Page_From(1, {program.Key(1)})};
  choosers.output.push_back(folder + "old.kva");
  choosers.turn_after_judging = true;
  // The turn noted after the gate makes the judged target stale. The message then carries the
  // reason after the path, unlike that of a plain failed write.
  script().expect_msgbox("Cannot write '" + folder + "old.kva': " +
                             std::string(platform::kStaleTarget),
                         platform::vbOK);
  EXPECT_FALSE(files.Write_Album_File());
  EXPECT_EQ(Read_File(folder + "old.kva"), "the old album");
}

TEST_F(AlbumFiles, CustomTemplatesLastFromRunToRun) {
  const std::string program_folder = folder + "program/";
  fs::create_directories(program_folder);
  Write_File(program_folder + "Korvo.kvt", Fixture_Text("custom.kvt"));
  // No file in the settings folder yet: the program's copy is read, never written.
  const std::string stored = folder + "config/Brasko/Korvo.kvt";
  EXPECT_EQ(Custom_Template_File_Path(), stored);
  EXPECT_EQ(Custom_Template_Read_Path(program_folder), program_folder + "Korvo.kvt");
  state.Custom_Template_File_Path = Custom_Template_File_Path();
  ASSERT_TRUE(files.Read_Template_File(Custom_Template_Read_Path(program_folder)));
  // The 20 built-in templates and the three from the fixture.
  EXPECT_EQ(state.Catalogue.size(), 23u);
  // Position 7 is the four-cell template, which the cell count at the end of the second run
  // checks.
  album.Pages = {Page_From(7, {1, 2, 3, 4})};
  album.Current_Page = 1;
  ASSERT_TRUE(operations.Save_Page_As_Custom_Template(1));
  // Goes to the settings path, not to the file that was read. The test never makes config/Brasko,
  // so the code under test has to create it.
  files.Write_Custom_Templates_At_Unload();
  EXPECT_EQ(Read_File(program_folder + "Korvo.kvt"), Fixture_Text("custom.kvt"));
  Print_Window_State next_run(Custom_Template_File_Path());
  Album_Files next_files{next_run, controls, strip, program.form, choosers, dialogs};
  // Now that the settings folder has a file, it is preferred over the program's copy.
  EXPECT_EQ(Custom_Template_Read_Path(program_folder), stored);
  ASSERT_TRUE(next_files.Read_Template_File(stored));
  // The 20 built-ins, three from the fixture and the one saved in the first run, which comes last
  // at index 23.
  ASSERT_EQ(next_run.Catalogue.size(), 24u);
  EXPECT_EQ(next_run.Catalogue[23].Cell_Count(), 4);

  // Missing and empty files leave the built-ins and count as read whole.
  Print_Window_State fresh;
  Album_Files fresh_files{fresh, controls, strip, program.form, choosers, dialogs};
  EXPECT_FALSE(fresh_files.Read_Template_File(folder + "none.kvt"));
  Write_File(folder + "empty.kvt", "");
  EXPECT_FALSE(fresh_files.Read_Template_File(folder + "empty.kvt"));
  EXPECT_EQ(fresh.Catalogue.size(), 20u);
  EXPECT_TRUE(fresh.Custom_Templates_Read_Whole);
}

TEST_F(AlbumFiles, ATemplatesFileReadInPartIsLeftAsItIs) {
  const std::string path = folder + "config/Brasko/Korvo.kvt";
  fs::create_directories(folder + "config/Brasko");
  // The unknown element stands before the second custom template, so reading ends after the first:
  // 20 + 1 = 21. The call still returns true, since something was read.
  const std::string partial =
      Replace_All(Fixture_Text("custom.kvt"), "<Template id='Custom-20230316",
                  "<Unknown/>\r\n<Template id='Custom-20230316");
  Write_File(path, partial);
  state.Custom_Template_File_Path = path;
  ASSERT_TRUE(files.Read_Template_File(path));
  EXPECT_EQ(state.Catalogue.size(), 21u);
  files.Write_Custom_Templates_At_Unload();  // unchanged: nothing said
  EXPECT_EQ(Read_File(path), partial);
  album.Pages = {Page_From(1, {1})};
  // Only a change makes the unload step want to write. Writing now would lose the templates that
  // were not read, hence the message and the untouched file.
  ASSERT_TRUE(operations.Save_Page_As_Custom_Template(1));
  script().expect_msgbox("Custom templates were not saved: " + path +
                             " could not be read completely and was left unchanged.",
                         platform::vbOK);
  files.Write_Custom_Templates_At_Unload();
  files.Write_Custom_Templates_At_Unload();  // said once
  EXPECT_EQ(Read_File(path), partial);
}

TEST_F(AlbumFiles, RenamesAndDeletesCustomTemplatesThroughTheDialogs) {
  ASSERT_EQ(Read_Template_Text(Fixture_Text("custom.kvt"), state.Catalogue, {}),
            Template_Read_Result::Whole);
  const std::vector<std::string> ids = {"Custom-20230315-130405", "Custom-20230316-090000",
                                        "Custom-20230317-101010"};
  // Names of the custom templates only, which follow the 20 built-ins from index 20 on.
  auto names = [&] {
    std::vector<std::string> all;
    for (std::size_t i = 20; i < state.Catalogue.size(); ++i) {
      all.push_back(state.Catalogue[i].Name);
    }
    return all;
  };
  files.Rename_Custom_Templates();  // Cancel
  EXPECT_EQ(dialogs.shown_ids, ids);
  EXPECT_EQ(names(), (std::vector<std::string>{"", "", "Beach & <Sea> 'day'"}));
  EXPECT_FALSE(state.Custom_Templates_Changed);
  dialogs.new_names = std::vector<std::string>{"Two halves", "", "Beach"};
  files.Rename_Custom_Templates();
  EXPECT_EQ(names(), (std::vector<std::string>{"Two halves", "", "Beach"}));
  EXPECT_TRUE(state.Custom_Templates_Changed);

  // Cleared so that the cancelled delete can be seen to leave it alone.
  state.Custom_Templates_Changed = false;
  files.Delete_Custom_Templates();  // Cancel
  EXPECT_EQ(state.Catalogue.size(), 23u);
  EXPECT_FALSE(state.Custom_Templates_Changed);
  // Written with a small c while the catalogue has "Custom-", so ids are matched without regard to
  // case. The template kept retains its own spelling.
  dialogs.kept_ids = std::vector<std::string>{"custom-20230317-101010"};
  files.Delete_Custom_Templates();
  ASSERT_EQ(state.Catalogue.size(), 21u);
  EXPECT_EQ(state.Catalogue[20].ID, ids[2]);
  // An empty list is not a cancel: it keeps none, so the last custom template goes too.
  dialogs.kept_ids = std::vector<std::string>{};
  files.Delete_Custom_Templates();
  EXPECT_EQ(state.Catalogue.size(), 20u);
  EXPECT_TRUE(state.Custom_Templates_Changed);
  EXPECT_EQ(controls.calls.back(), "Update_Custom_Count_Entry");
  // Two renames and three deletes so far, so the entry is refreshed after cancelled dialogs as
  // well.
  EXPECT_EQ(std::count(controls.calls.begin(), controls.calls.end(), "Update_Custom_Count_Entry"),
            5);
  // With none left, the dialogs show no rows and nothing changes.
  files.Delete_Custom_Templates();
  EXPECT_TRUE(dialogs.shown_ids.empty());
  EXPECT_EQ(state.Catalogue.size(), 20u);
}

}  // namespace
}  // namespace korvo

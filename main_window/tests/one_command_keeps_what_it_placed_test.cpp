// What one copy or move has put in place it never destroys later in the same command: a
// picture and a symbolic link to it of the same name, or two pictures of one name from two
// folders, carried into one folder by the real commands (Move Selected, Copy Selected, the
// tree's drop and the drop with Shift) over the real shell. The later source is refused with
// the shell's reason and no question, whatever was answered before, while a hard link of a
// moved file that was there before the command is asked about as any file. A source or target
// that another program changes while its question is open is judged again in full after the
// answer, by those commands and by Copy/Rename and Rename Selected. Beside each case, in the
// same command, ordinary work goes on as before: a free target that was there before the
// command is replaced after Yes (or Yes to All), and a held one is refused with the locked
// message.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "main_window/testing/file_operations_fixture.h"
#include "platform/core/event_turns.h"
#include "platform/core/prompter.h"
#include "platform/forms/testing/test_support.h"

namespace korvo::one_command_test {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

constexpr std::int32_t Yes = 1, Yes_To_All = 2, No = 3;

enum class Command {
  Move_Selected,
  Copy_Selected,
  Drop,
  Drop_With_Shift,
  Copy_Rename,
  Rename_Selected
};
// The commands that carry pictures into a folder.
constexpr Command kCommands[] = {Command::Move_Selected, Command::Copy_Selected, Command::Drop,
                                 Command::Drop_With_Shift};
constexpr Command kEveryCommand[] = {Command::Move_Selected, Command::Copy_Selected,
                                     Command::Drop,          Command::Drop_With_Shift,
                                     Command::Copy_Rename,   Command::Rename_Selected};

const char* Name_Of(Command command) {
  switch (command) {
    case Command::Move_Selected: return "Move Selected";
    case Command::Copy_Selected: return "Copy Selected";
    case Command::Drop: return "the drop";
    case Command::Drop_With_Shift: return "the drop with Shift";
    case Command::Copy_Rename: return "Copy/Rename";
    case Command::Rename_Selected: break;
  }
  return "Rename Selected";
}

// The commands that take the source's name away, and tell the pictures they left behind.
bool Moves(Command command) {
  return command == Command::Move_Selected || command == Command::Drop_With_Shift;
}

// The overwrite questions answered in order, as the box answers them; while the question
// numbered meanwhile_at (from 1) is open, `meanwhile` runs: what another program does then.
class Questions_Box final : public File_Questions {
 public:
  std::vector<std::int32_t> answers;
  std::vector<std::string> asked;
  std::function<void()> meanwhile;
  std::size_t meanwhile_at = 1;
  std::int32_t Overwrite(std::string_view, std::string_view prompt) override {
    platform::Note_Event_Turn();  // the box's loop
    asked.emplace_back(prompt);
    if (meanwhile && asked.size() == meanwhile_at) std::exchange(meanwhile, nullptr)();
    if (asked.size() > answers.size()) {
      ADD_FAILURE() << "unexpected question: " << prompt;
      return 4;
    }
    return answers[asked.size() - 1];
  }
  std::int32_t Delete_Confirm(std::string_view, std::string_view prompt) override {
    ADD_FAILURE() << "unexpected question: " << prompt;
    return 4;
  }
};

// Every message box of a cell, recorded and answered as a person who goes on would: Yes to the
// offer of the list of failed moves (so the list is seen), OK to a message.
class Recorded_Boxes final : public platform::test::FormScript {
 public:
  int msg_box(std::string_view prompt, int style, std::string_view) override {
    platform::Note_Event_Turn();  // the box's loop
    shown.emplace_back(prompt);
    const int buttons = style & 7;
    return buttons == platform::vbYesNo || buttons == platform::vbYesNoCancel ? platform::vbYes
                                                                              : platform::vbOK;
  }
  std::vector<std::string> shown;
};

class OneCommand : public testing::File_Operations_Test {
 protected:
  // A fresh cell: its folders, an empty list, the questions to this cell's box.
  void Start_Cell() {
    cell = env().temp_dir() + "/cell" + std::to_string(++cells) + "/";
    into = cell + "target/";
    fs::create_directories(into);
    list.Picture_Records.resize(1);
    list.Picture_Count = 0;
    list.Selected_Count = 0;
    box = Questions_Box{};
    files.Set_Questions(&box);
    host.listed_failures.clear();
  }
  // A file of its own text at path, and a record of it; the record's index.
  std::int32_t Source(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    if (!text.empty()) write_file(path, text);
    return Add_Record(Return_Folder_Part(path), Return_File_Name_Part(path));
  }
  // Runs the command over the sources (their records selected, or their paths dropped) into
  // the cell's target folder; the boxes it shows are then those expected, in order (each
  // expected text a part of the box's).
  void Run(Command command, const std::vector<std::int32_t>& sources,
           const std::vector<std::string>& boxes) {
    const std::vector<std::string> shown_boxes = Shown(command, sources);
    bool as_expected = shown_boxes.size() == boxes.size();
    for (std::size_t k = 0; as_expected && k < boxes.size(); ++k) {
      as_expected = shown_boxes[k].find(boxes[k]) != std::string::npos;
    }
    EXPECT_TRUE(as_expected) << "shown:" << Listed(shown_boxes);
  }
  // Runs the command as Run does and answers the boxes it showed. Copy/Rename and Rename
  // Selected give each source the new name in new_names (copied into the cell's target folder,
  // renamed in its own).
  std::vector<std::string> Shown(Command command, const std::vector<std::int32_t>& sources,
                                 const std::vector<std::string>& new_names = {}) {
    Recorded_Boxes recorded;
    platform::Prompter* previous = platform::set_prompter(&recorded);
    Carry(command, sources, new_names);
    platform::set_prompter(previous);
    return recorded.shown;
  }
  static std::string Listed(const std::vector<std::string>& boxes) {
    std::string shown;
    for (const std::string& text : boxes) shown += "\n  [" + text + "]";
    return shown;
  }
  void Carry(Command command, const std::vector<std::int32_t>& sources,
             const std::vector<std::string>& new_names) {
    std::vector<std::string> paths;
    std::vector<std::int32_t> keys;
    list.Selected_Count = 0;
    for (std::int32_t index : sources) {
      paths.push_back(Record(index).Full_Path());
      keys.push_back(Record(index).Picture_Key);
      list.Set_Index_Selected(index, true);
    }
    switch (command) {
      case Command::Move_Selected: files.Move_Selected_To_Folder(into); break;
      case Command::Copy_Selected: files.Copy_Selected_To_Folder(into); break;
      case Command::Drop: files.Drop_Files_On_Folder(into, 0, paths); break;
      case Command::Drop_With_Shift: files.Drop_Files_On_Folder(into, 1, paths); break;
      case Command::Copy_Rename: files.Copy_Rename_Pictures(keys, new_names, into); break;
      case Command::Rename_Selected: files.Rename_Pictures(keys, new_names); break;
    }
  }
  // True when a file (not a link) with this text lies in the cell's folders or in the trash.
  bool Kept(const std::string& text) const {
    for (const std::string& root : {cell, env_data() + "/Trash/files"}) {
      std::error_code error;
      for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
        // A link to itself (what a lost picture may leave) is neither, and no error.
        std::error_code kind;
        if (entry.is_regular_file(kind) && !entry.is_symlink(kind) &&
            read_file(entry.path()) == text) {
          return true;
        }
      }
    }
    return false;
  }

  Questions_Box box;
  std::string cell, into;
  int cells = 0;
};

struct Pair_Row {
  const char* what;
  // Makes the second source, of the name a.jpg, beside the picture pics/a.jpg ("picture a");
  // returns its path and the text of the picture it is, when it is one of its own.
  std::function<std::string(const std::string& cell, std::string& own_picture)> make;
};

const Pair_Row kPairRows[] = {
    {"a picture and an absolute link to it of its name",
     [](const std::string& cell, std::string&) {
       fs::create_directories(cell + "album");
       fs::create_symlink(cell + "pics/a.jpg", cell + "album/a.jpg");
       return cell + "album/a.jpg";
     }},
    {"a picture and a relative link to it of its name",
     [](const std::string& cell, std::string&) {
       fs::create_directories(cell + "album");
       fs::create_symlink("../pics/a.jpg", cell + "album/a.jpg");
       return cell + "album/a.jpg";
     }},
    {"two pictures of one name",
     [](const std::string& cell, std::string& own_picture) {
       own_picture = "other a";
       write_file(cell + "other/a.jpg", own_picture);
       return cell + "other/a.jpg";
     }},
};

enum class Answers { Yes, Yes_To_All_Earlier, No };

// Each row, by each command, answered Yes, with Yes to All given earlier, and No. The command
// carries, in this order: pre.jpg, whose target is there before the command (the one question,
// answered as the column says); h.jpg, whose target a window holds; the picture a.jpg; the
// row's second a.jpg.
TEST_F(OneCommand, ALaterSourceOfTheSameNameNeverReplacesWhatTheCommandPutThere) {
  for (const Pair_Row& row : kPairRows) {
    for (const Command command : kCommands) {
      for (const Answers answers : {Answers::Yes, Answers::Yes_To_All_Earlier, Answers::No}) {
        SCOPED_TRACE(std::string(row.what) + ", " + Name_Of(command) + ", answered " +
                     (answers == Answers::Yes ? "Yes"
                      : answers == Answers::No ? "No"
                                               : "Yes to All earlier"));
        Start_Cell();
        write_file(into + "pre.jpg", "pre old");
        write_file(into + "h.jpg", "held");
        const std::int32_t held = Add_Record(into, "h.jpg");
        list.Picture_Records[held].Picture_Lock = Lock_Retouch;
        const std::int32_t pre = Source(cell + "pics/pre.jpg", "pre new");
        const std::int32_t h = Source(cell + "pics/h.jpg", "h new");
        const std::int32_t first = Source(cell + "pics/a.jpg", "picture a");
        std::string own_picture;
        const std::string second_path = row.make(cell, own_picture);
        const std::int32_t second = Source(second_path, "");
        box.answers = answers == Answers::Yes                  ? std::vector<std::int32_t>{Yes}
                      : answers == Answers::Yes_To_All_Earlier ? std::vector<std::int32_t>{Yes_To_All}
                                                               : std::vector<std::int32_t>{No};
        const bool moves = Moves(command);
        std::vector<std::string> failures;
        if (answers == Answers::No) failures.push_back(cell + "pics/pre.jpg");
        failures.push_back(cell + "pics/h.jpg");
        failures.push_back(second_path);
        std::vector<std::string> boxes = {
            std::string("Cannot ") + (moves ? "move" : "copy") + " 'a.jpg': " + into +
                "a.jpg was put there by this same command",
            "1 picture locked by another function."};
        if (moves) {
          boxes.push_back("Korvo was unable to move " + std::to_string(failures.size()) +
                          " of the selected pictures.");
        }

        Run(command, {pre, h, first, second}, boxes);

        EXPECT_EQ(box.asked.size(), 1u) << "only the target there before the command is asked";
        if (!box.asked.empty()) {
          EXPECT_NE(box.asked[0].find(into + "pre.jpg"), std::string::npos) << box.asked[0];
        }
        if (moves) {
          EXPECT_EQ(host.listed_failures, failures);
        }
        // Every picture is still in a folder (or the trash), the first one where it was put.
        EXPECT_EQ(read_file(into + "a.jpg"), "picture a");
        EXPECT_TRUE(Kept("picture a"));
        if (!own_picture.empty()) {
          EXPECT_EQ(read_file(second_path), own_picture);
        }
        EXPECT_TRUE(fs::exists(fs::symlink_status(second_path))) << "the refused source stays";
        EXPECT_EQ(Record(second).Full_Path(), second_path);
        // Ordinary work beside it, as before.
        EXPECT_EQ(read_file(into + "pre.jpg"), answers == Answers::No ? "pre old" : "pre new");
        EXPECT_EQ(read_file(into + "h.jpg"), "held");
        EXPECT_EQ(read_file(cell + "pics/h.jpg"), "h new");
        EXPECT_EQ(Record(held).Picture_Lock, Lock_Retouch);
      }
    }
  }
}

// While "overwrite target/r.jpg?" is open, another program moves a picture a window holds onto
// target/r.jpg: the answer Yes does not replace it, since the gate judges the target again, and
// the locked message says why.
TEST_F(OneCommand, TheTargetIsJudgedAgainAfterItsQuestion) {
  for (const Command command : kCommands) {
    SCOPED_TRACE(Name_Of(command));
    Start_Cell();
    write_file(into + "pre.jpg", "pre old");
    write_file(into + "r.jpg", "r old");
    const std::int32_t held = Source(cell + "held/k.jpg", "held k");
    list.Picture_Records[held].Picture_Lock = Lock_Retouch;
    const std::int32_t pre = Source(cell + "pics/pre.jpg", "pre new");
    const std::int32_t r = Source(cell + "pics/r.jpg", "r new");
    box.answers = {Yes, Yes};
    const std::string held_path = cell + "held/k.jpg";
    const std::string r_target = into + "r.jpg";
    box.meanwhile_at = 2;  // the question on r.jpg
    box.meanwhile = [&] { ASSERT_EQ(std::rename(held_path.c_str(), r_target.c_str()), 0); };
    std::vector<std::string> boxes = {"1 picture locked by another function."};
    if (Moves(command)) boxes.push_back("Korvo was unable to move 1 of the selected pictures.");

    Run(command, {pre, r}, boxes);

    EXPECT_EQ(box.asked.size(), 2u);
    EXPECT_EQ(read_file(r_target), "held k") << "the held picture is kept where it was moved";
    EXPECT_EQ(read_file(cell + "pics/r.jpg"), "r new");
    EXPECT_EQ(read_file(into + "pre.jpg"), "pre new") << "ordinary work goes on";
    if (Moves(command)) {
      EXPECT_EQ(host.listed_failures, std::vector<std::string>{cell + "pics/r.jpg"});
    }
  }
}

// A hard link of a file the command moves, there before the command under another name, is a
// file of the target folder like any other: moving the second picture onto it asks, and Yes
// replaces it. Only the entry the command itself made (its name, holding its file) is refused.
TEST_F(OneCommand, AHardLinkThereBeforeTheCommandIsAskedAbout) {
  for (const Command command : {Command::Move_Selected, Command::Drop_With_Shift}) {
    SCOPED_TRACE(Name_Of(command));
    Start_Cell();
    const std::int32_t a = Source(cell + "pics/a.jpg", "picture a");
    const std::int32_t b = Source(cell + "pics/b.jpg", "picture b");
    fs::create_hard_link(cell + "pics/a.jpg", into + "b.jpg");
    box.answers = {Yes};

    Run(command, {a, b}, {});

    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_NE(box.asked[0].find(into + "b.jpg"), std::string::npos) << box.asked[0];
    EXPECT_EQ(read_file(into + "a.jpg"), "picture a");
    EXPECT_EQ(read_file(into + "b.jpg"), "picture b");
    EXPECT_EQ(Record(a).Full_Path(), into + "a.jpg");
    EXPECT_EQ(Record(b).Full_Path(), into + "b.jpg");
  }
}

// What another program puts at the source's name while "overwrite <target> with <source>?" is
// open (the picture itself moved aside, as a tidying tool does): the source is judged again
// with its target after the answer, as if first seen then.
struct Meanwhile_Row {
  const char* what;
  // Puts the new entry at source; target is the file asked about, from_source the text that
  // reaches target from the source's folder.
  std::function<void(const std::string& cell, const std::string& source, const std::string& target,
                     const std::string& from_source)>
      make;
  // What Yes then does with the source: refused as the target's own file, or carried out.
  bool refused;
  // The entry at the source afterwards holds this picture's text (its own, or by a link).
  const char* picture;
};

const auto kPastTimes = std::chrono::system_clock::now() - std::chrono::hours(24 * 365 * 20);

const Meanwhile_Row kMeanwhileRows[] = {
    {"an absolute symbolic link to the target",
     [](const std::string&, const std::string& source, const std::string& target,
        const std::string&) { fs::create_symlink(target, source); },
     true, "target a"},
    {"a relative symbolic link to the target",
     [](const std::string&, const std::string& source, const std::string&,
        const std::string& from_source) { fs::create_symlink(from_source, source); },
     true, "target a"},
    {"a hard link of the target",
     [](const std::string&, const std::string& source, const std::string& target,
        const std::string&) { fs::create_hard_link(target, source); },
     false, "target a"},
    {"another picture",
     [](const std::string&, const std::string& source, const std::string&, const std::string&) {
       write_file(source, "other picture");
       fs::last_write_time(source, fs::file_time_type::clock::from_sys(kPastTimes));
     },
     false, "other picture"},
    {"a relative symbolic link to another picture",
     [](const std::string& cell, const std::string& source, const std::string&,
        const std::string&) {
       write_file(cell + "other/o.jpg", "other o");
       fs::create_symlink("../other/o.jpg", source);
     },
     false, "other o"},
};

// Each row, by each command, answered Yes, Yes to All and No. The command carries, in this
// order: a.jpg (the row's change happens during its question), pre.jpg, whose target is there
// before the command (asked unless Yes to All came first), and h.jpg, whose target a window
// holds. Folder commands write into to/target/ (another depth than pics/, so a relative link
// kept as text would reach elsewhere); Copy/Rename keeps the names; Rename Selected renames
// a.jpg, pre.jpg and h.jpg to b.jpg, pre2.jpg and hx.jpg beside them.
TEST_F(OneCommand, ASourceChangedWhileItsQuestionIsOpenIsJudgedAgain) {
  for (const Meanwhile_Row& row : kMeanwhileRows) {
    for (const Command command : kEveryCommand) {
      for (const std::int32_t answer : {Yes, Yes_To_All, No}) {
        SCOPED_TRACE(std::string("the source replaced by ") + row.what + ", " + Name_Of(command) +
                     ", answered " +
                     (answer == Yes  ? "Yes"
                      : answer == No ? "No"
                                     : "Yes to All"));
        Start_Cell();
        into = cell + "to/target/";
        fs::create_directories(into);
        const bool renames = command == Command::Rename_Selected;
        const bool copies = command == Command::Copy_Selected || command == Command::Drop ||
                            command == Command::Copy_Rename;
        const std::string pics = cell + "pics/";
        const std::string where = renames ? pics : into;
        const std::string target = where + (renames ? "b.jpg" : "a.jpg");
        const std::string pre_target = where + (renames ? "pre2.jpg" : "pre.jpg");
        const std::string held_target = where + (renames ? "hx.jpg" : "h.jpg");
        const std::string source = pics + "a.jpg";
        write_file(target, "target a");
        write_file(pre_target, "pre old");
        write_file(held_target, "held");
        const std::int32_t a = Source(source, "picture a");
        const std::int32_t pre = Source(pics + "pre.jpg", "pre new");
        const std::int32_t h = Source(pics + "h.jpg", "h new");
        const std::int32_t held = Add_Record(where, renames ? "hx.jpg" : "h.jpg");
        list.Picture_Records[held].Picture_Lock = Lock_Retouch;
        const std::vector<std::string> names =
            renames ? std::vector<std::string>{"b.jpg", "pre2.jpg", "hx.jpg"}
                    : std::vector<std::string>{"a.jpg", "pre.jpg", "h.jpg"};
        box.answers = answer == Yes_To_All ? std::vector<std::int32_t>{Yes_To_All}
                                           : std::vector<std::int32_t>{answer, answer};
        box.meanwhile = [&] {
          fs::create_directories(cell + "aside");
          ASSERT_EQ(std::rename(source.c_str(), (cell + "aside/a.jpg").c_str()), 0);
          row.make(cell, source, target, renames ? "b.jpg" : "../to/target/a.jpg");
        };

        const std::vector<std::string> shown = Shown(command, {a, pre, h}, names);

        const bool acted = answer != No && !row.refused;
        ASSERT_GE(box.asked.size(), 1u);
        EXPECT_NE(box.asked[0].find(target), std::string::npos) << box.asked[0];
        EXPECT_EQ(box.asked.size(), answer == Yes_To_All ? 1u : 2u);
        // Every picture's bytes are still in a folder or in the trash; the target's are gone
        // only where Yes let a copy or move replace it.
        EXPECT_TRUE(Kept("picture a"));
        EXPECT_TRUE(Kept(row.picture));
        if (!acted || renames) {
          EXPECT_TRUE(Kept("target a"));
        }
        if (row.refused && answer != No) {
          const std::string refusal = "The source and the destination are the same file";
          EXPECT_TRUE(std::any_of(
              shown.begin(), shown.end(),
              [&](const std::string& text) { return text.find(refusal) != std::string::npos; }))
              << "shown:" << Listed(shown);
        }
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [](const std::string& text) {
                                  return text.find("1 picture locked by another function.") !=
                                         std::string::npos;
                                }))
            << "shown:" << Listed(shown);
        // What the target holds: a file of its own text, as a copy of a file (with that file's
        // times) or a move or rename of one, or a link that still reaches the picture.
        EXPECT_EQ(read_file(target), acted ? row.picture : "target a");
        const bool link_moved =
            acted && !copies && std::string(row.what).find("link to another") != std::string::npos;
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(target)), link_moved);
        if (acted && copies && std::string(row.picture) == "other picture") {
          EXPECT_EQ(fs::last_write_time(target), fs::file_time_type::clock::from_sys(kPastTimes));
        }
        // The source's name is gone where a move or rename carried it out, and the record
        // names the target then.
        EXPECT_EQ(fs::exists(fs::symlink_status(source)), !acted || copies);
        EXPECT_EQ(Record(a).Full_Path(), acted ? target : source);
        if (Moves(command)) {
          const auto& failed = host.listed_failures;
          EXPECT_EQ(std::find(failed.begin(), failed.end(), source) != failed.end(), !acted);
        }
        // Ordinary work beside it, as before.
        EXPECT_EQ(read_file(pre_target), answer == No ? "pre old" : "pre new");
        if (renames) {
          EXPECT_TRUE(Kept("pre old")) << "the file a rename replaced is in the trash";
        }
        EXPECT_EQ(Record(pre).Full_Path(), answer == No ? pics + "pre.jpg" : pre_target);
        EXPECT_EQ(read_file(held_target), "held");
        EXPECT_EQ(read_file(pics + "h.jpg"), "h new");
        EXPECT_EQ(Record(h).Full_Path(), pics + "h.jpg");
        EXPECT_EQ(Record(held).Picture_Lock, Lock_Retouch);
      }
    }
  }
}

}  // namespace
}  // namespace korvo::one_command_test

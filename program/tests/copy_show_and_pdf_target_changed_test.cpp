// Copy Slide Show (each picture's copy, and the show's own file) and the PDF printer's file,
// through their real commands, while another program changes the target under an open
// question: the name made a link to the picture a window holds (absolute, relative) or to a
// free picture, the held picture or a free picture moved onto the name, or nothing changed. The
// question answered Yes, the name is judged again before anything is written: a held picture
// is refused with the locked message, a name that now holds another entry is asked about
// again (answered Yes for a link, which the write replaces, No for a picture), and every
// picture's bytes stay in a file. A target left as it was is written after its usual question
// only.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/windows/message_response_form.h"
#include "main_window/file_chooser/explorer_form.h"
#include "main_window/slides/slide_show.h"
#include "main_window/testing/change_during_box.h"
#include "platform/core/prompter.h"
#include "platform/forms/printer.h"
#include "platform/forms/testing/test_support.h"
#include "print/print_preview.h"
#include "program/tests/replaced_file_fixture.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using namespace testing;

class CommandTargetChanged : public ReplacedFileSaving {
 protected:
  // What another program does to the name while the question is open.
  enum class Change { Held_Link, Held_Relative_Link, Free_Link, Held_Moved, Free_Moved, None };
  struct Row {
    const char* what;
    Change change;
  };
  // The writes, each by its real command: where it writes (in the pictures' folder), the
  // question the change comes under and the one asked again when the name holds another entry.
  enum class Write { Copy, Show, Show_During_Copy, Pdf };
  struct Target {
    const char* what;
    Write write;
  };

  CommandTargetChanged() {
    platform::printer().apply(platform::PrinterSettings{std::string(platform::kPdfPrinterName),
                                                        platform::vbPRORPortrait,
                                                        platform::vbPRPSLetter, {}});
  }

  std::string B() { return Folder() + "b.tif"; }
  std::string C() { return Folder() + "c.tif"; }
  std::string Copy_Name() { return Folder() + "ss001-a.tif"; }
  std::string Show_Name() { return Folder() + "trip.kvs"; }
  std::string Pdf_Name() { return Folder() + "x.pdf"; }
  Print_Preview& Preview() {
    return dynamic_cast<Print_Preview&>(*commands_.Windows().Print_Preview);
  }

  void Make(Change change, const std::string& name) {
    if (change == Change::None) return;
    fs::create_directories(Folder() + "kept");
    fs::rename(name, Folder() + "kept/" + fs::path(name).filename().string());
    switch (change) {
      case Change::Held_Link: fs::create_symlink(B(), name); break;
      case Change::Held_Relative_Link: fs::create_symlink("b.tif", name); break;
      case Change::Free_Link: fs::create_symlink(C(), name); break;
      case Change::Held_Moved: fs::rename(B(), name); break;
      case Change::Free_Moved: fs::rename(C(), name); break;
      case Change::None: break;
    }
  }

  // The pictures back under their names and every file the cell made gone.
  void Restore(const std::string& b_bytes, const std::string& c_bytes) {
    for (const auto& [path, bytes] : {std::pair{B(), b_bytes}, std::pair{C(), c_bytes}}) {
      if (fs::exists(fs::symlink_status(path))) continue;
      bool found = false;
      for (const std::string& name : {Copy_Name(), Show_Name(), Pdf_Name()}) {
        if (!found && fs::is_regular_file(fs::symlink_status(name)) && File_Bytes(name) == bytes) {
          fs::rename(name, path);
          found = true;
        }
      }
      if (!found) std::ofstream(path, std::ios::binary) << bytes;
    }
    for (const std::string& name : {Copy_Name(), Show_Name(), Pdf_Name()}) fs::remove(name);
    fs::remove_all(Folder() + "kept");
  }

  void Run_Cell(const Target& target, const Row& row);

  Slide_Show shows_{commands_};
};

void CommandTargetChanged::Run_Cell(const Target& target, const Row& row) {
  SCOPED_TRACE(std::string(target.what) + ", " + row.what);
  const std::string a_bytes = File_Bytes(A());
  const std::string b_bytes = File_Bytes(B());
  const std::string c_bytes = File_Bytes(C());
  const bool held = row.change == Change::Held_Link || row.change == Change::Held_Relative_Link ||
                    row.change == Change::Held_Moved;
  const bool asked_again = row.change == Change::Free_Link || row.change == Change::Free_Moved;
  // A link is replaced by the write; a picture is kept.
  const int again = row.change == Change::Free_Link ? platform::vbYes : platform::vbNo;
  const bool written = !held && row.change != Change::Free_Moved;

  // The name the change comes at, there before the command (so it is asked about).
  std::string name;
  switch (target.write) {
    case Write::Copy: name = Copy_Name(); break;
    case Write::Show:
    case Write::Show_During_Copy: name = Show_Name(); break;
    case Write::Pdf: name = Pdf_Name(); break;
  }
  const std::string old_target = "the old target of " + std::string(target.what);
  std::ofstream(name, std::ios::binary) << old_target;
  if (target.write == Write::Show_During_Copy) {
    std::ofstream(Copy_Name(), std::ios::binary) << "an old copy";
  }

  // The cell's boxes, its own: one it did not expect fails it alone.
  platform::test::FormScript boxes;
  boxes.set_failure_handler([](const std::string& message) { ADD_FAILURE() << message; });
  platform::Prompter* const previous = platform::set_prompter(&boxes);
  const auto chooser = [&boxes] {
    boxes.on_modal<zanExplorer_Form>([](zanExplorer_Form& f) {
      f.Explorer_FileName_Text->set_Text("trip");
      f.OK_Command_Click();
    });
  };
  const auto copy_question = [this, &boxes](std::function<void()> meanwhile, bool yes) {
    boxes.on_modal<Message_Response_Form>([=, this](Message_Response_Form& f) {
      EXPECT_EQ(f.Message_Prompt_Label->Caption(),
                "Do you wish to overwrite " + Copy_Name() + "\r\n with " + A() + "?");
      if (meanwhile) meanwhile();
      platform::test::click(yes ? *f.Yes_Command : *f.No_Command);
    });
  };
  const std::function<void()> change = [this, &row, &name] { Make(row.change, name); };
  const std::string show_question = Show_Name() + " already exists";
  const std::string pdf_question = "x.pdf already exists";
  std::string during;  // the box the change comes under, when it is a message box
  switch (target.write) {
    case Write::Copy:
      chooser();
      copy_question(change, true);
      if (asked_again) copy_question(nullptr, again == platform::vbYes);
      break;
    case Write::Show:
      chooser();
      during = show_question;
      boxes.expect_msgbox(show_question, platform::vbYes);
      if (asked_again) boxes.expect_msgbox(show_question, again);
      break;
    case Write::Show_During_Copy:
      chooser();
      boxes.expect_msgbox(show_question, platform::vbYes);
      copy_question(change, true);
      if (asked_again) boxes.expect_msgbox(show_question, again);
      break;
    case Write::Pdf:
      during = pdf_question;
      boxes.answer_pdf_file(name);
      boxes.expect_msgbox(pdf_question, platform::vbYes);
      if (asked_again) boxes.expect_msgbox(pdf_question, again);
      // No asks for the file again: cancelled.
      if (asked_again && again == platform::vbNo) boxes.answer_pdf_file(std::nullopt);
      break;
  }
  if (held) boxes.expect_msgbox(Locked_Message, platform::vbOK);
  {
    Change_During_Box box(during, during.empty() ? std::function<void()>() : change, boxes);
    if (target.write == Write::Pdf) {
      Preview().Form().Menu_Entry("Print_Menu_Item", 702)->Click(702);
    } else {
      Select({1});
      Menu("Slides_Menu_Item", 204);
    }
  }
  platform::set_prompter(previous);
  EXPECT_EQ(boxes.unmet(), std::vector<std::string>{});

  // Every picture's bytes are still in a file.
  const std::multiset<std::string> now = Bytes_Under(Folder());
  EXPECT_GT(now.count(a_bytes), 0u) << "a.tif's bytes are in no file";
  EXPECT_GT(now.count(b_bytes), 0u) << "the held picture's bytes are in no file";
  EXPECT_GT(now.count(c_bytes), 0u) << "the free picture's bytes are in no file";
  if (row.change == Change::Held_Moved) {
    EXPECT_TRUE(File_Bytes(name) == b_bytes) << "the held picture was written over";
  }
  if (row.change == Change::Free_Moved) {
    EXPECT_TRUE(File_Bytes(name) == c_bytes) << "the free picture was written over";
  }
  // The write is made where nothing stands in its way, as a file of its own at the name.
  const bool entry_written = fs::is_regular_file(fs::symlink_status(name));
  switch (target.write) {
    case Write::Copy:
      EXPECT_EQ(entry_written && File_Bytes(name) == a_bytes, written);
      EXPECT_TRUE(File_Bytes(Show_Name()).find("ss001-a.tif") != std::string::npos || !written);
      break;
    case Write::Show:
    case Write::Show_During_Copy:
      EXPECT_EQ(entry_written && File_Bytes(name).rfind("VER,", 0) == 0, written);
      // The copies come after the show's first judgement: made when it let the show through.
      EXPECT_EQ(File_Bytes(Copy_Name()) == a_bytes,
                target.write == Write::Show_During_Copy || written);
      break;
    case Write::Pdf:
      EXPECT_EQ(entry_written && File_Bytes(name).rfind("%PDF", 0) == 0, written);
      EXPECT_EQ(boxes.pdf_files_written().size(), written ? 1u : 0u);
      EXPECT_EQ(boxes.pdf_files_proposed().size(),
                asked_again && again == platform::vbNo ? 2u : 1u);
      break;
  }
  Restore(b_bytes, c_bytes);
}

// Each change, during the question of each write; the held picture is b.tif, which Adjust holds,
// and the free one c.tif, which no window holds.
TEST_F(CommandTargetChanged, AChangeDuringTheQuestionOfACopiedShowOrAPdfIsJudgedBeforeWriting) {
  Write_Picture(C(), 48, 36, Image_Type_TIFF, "", "");
  Select({2});
  Menu("Adjust_Menu_Item", 105);
  ASSERT_TRUE(list().Test_Picture_Locked(2)) << "no window holds b.tif";
  const Row rows[] = {
      {"the name made a link to the picture a window holds", Change::Held_Link},
      {"the name made a relative link to the picture a window holds", Change::Held_Relative_Link},
      {"the name made a link to a free picture", Change::Free_Link},
      {"the held picture moved onto the name", Change::Held_Moved},
      {"a free picture moved onto the name", Change::Free_Moved},
      {"no change", Change::None},
  };
  const Target targets[] = {
      {"a copy of Copy Slide Show", Write::Copy},
      {"the show file of Copy Slide Show, during its question", Write::Show},
      {"the show file of Copy Slide Show, during a copy's question", Write::Show_During_Copy},
  };
  for (const Target& target : targets) {
    for (const Row& row : rows) Run_Cell(target, row);
  }
  // The print window prints a.tif, which it then holds too.
  Select({1});
  form().Toolbar_ButtonPressed(1, 0, 0, 18);
  ASSERT_TRUE(Preview().Form().Loaded());
  for (const Row& row : rows) Run_Cell({"the PDF file", Write::Pdf}, row);
  EXPECT_TRUE(Preview().Close_Window());
  EXPECT_TRUE(Adjust().Close_Window());
}

}  // namespace
}  // namespace korvo

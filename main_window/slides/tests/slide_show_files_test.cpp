// Slide-show files in the window the program starts, over real picture files, with the file
// chooser, the questions and the four-button question scripted: save, open and save again;
// files made elsewhere; a show that is no regular file; appending; pictures that cannot be found; the refusal while pictures
// are held; copying a show with its pictures; and a save that fails half-way.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/numbers.h"
#include "foundation/settings.h"
#include "foundation/windows/message_response_form.h"
#include "main_window/file_chooser/explorer_form.h"
#include "main_window/slides/tests/slides_fixture.h"
#include "main_window/testing/held_reaches.h"
#include "platform/forms/testing/test_support.h"

namespace korvo {
namespace {

namespace fs = std::filesystem;
using testing::SlidesTest;
using testing::Write_Picture;

// Binary mode keeps every CR LF as it is in the file. A file that cannot be opened gives "", so
// comparing two readings proves something only when at least one of the files is known to exist.
std::string Read_Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the text is complete on disk before the next line of a test runs. The folder must
// exist already.
void Write_Text(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The part of a picture record that a show file carries. Times are compared exactly, which works
// because the tests use values a float holds without rounding, such as 5 and 0.25.
struct Listed {
  std::string path;
  std::int32_t rotate;
  float seconds;
  friend bool operator==(const Listed&, const Listed&) = default;
};

class SlideShowFiles : public SlidesTest {
 protected:
  // Everything a test makes lies below root. The shows folder is made here because Write_Text does
  // not create folders.
  SlideShowFiles() {
    root = env().temp_dir() + "/work/";
    fs::create_directories(root + "shows");
  }
  // A small picture file (made once).
  std::string Picture(const std::string& relative) {
    // The same relative name gives the same full path each time, so a test may ask for a picture
    // again without changing its file.
    const std::string path = root + relative;
    if (!fs::exists(path)) {
      fs::create_directories(fs::path(path).parent_path());
      Write_Picture(path, 48, 32, Image_Type_JPEG, "", "");
    }
    return path;
  }
  // Picks the files into the list (replacing it).
  void Pick(const std::vector<std::string>& paths) {
    // The entries go to the list directly, so no chooser has to be scripted for them.
    std::vector<Pick_Entry> entries;
    for (const std::string& path : paths) entries.push_back({path, 40000, 1, 0, 0});
    form().List().Pick_Pictures(entries, false, false);
  }
  std::vector<Listed> List_Now() {
    std::vector<Listed> listed;
    const Picture_List& list = form().List();
    // Picture records count from 1: the first picture is at index 1 and the last at Picture_Count
    // itself.
    for (std::int32_t i = 1; i <= list.Picture_Count; ++i) {
      const Picture_Record& r = list.Picture_Records[static_cast<std::size_t>(i)];
      listed.push_back({r.Full_Path(), r.Picture_Rotate, r.Picture_Interval_In_Seconds});
    }
    return listed;
  }
  // The chooser answers with a typed name and OK, after checking its caption.
  void Choose(const std::string& caption, const std::string& typed) {
    // The handler is queued here and runs when the chooser opens, so this must come before the
    // command that opens it. By then the arguments are gone, hence the capture by value. A wrong
    // caption is reported, but the handler still presses OK and the chooser closes.
    script().on_modal<zanExplorer_Form>([=](zanExplorer_Form& f) {
      EXPECT_EQ(f.Caption(), caption);
      f.Explorer_FileName_Text->set_Text(typed);
      platform::test::click(*f.OK_Command);
    });
  }
  // Queued ahead like Choose. When the chooser is looking for a missing picture, cancelling it
  // leads to the question whether to continue, which the test has to script as well.
  void Cancel_Chooser(const std::string& caption) {
    script().on_modal<zanExplorer_Form>([=](zanExplorer_Form& f) {
      EXPECT_EQ(f.Caption(), caption);
      platform::test::click(*f.Cancel_Command);
    });
  }
  // A short name typed in the chooser is taken in the tree's folder: with shows set here,
  // "holiday" becomes root + "shows/holiday.kvs".
  void Use_Folder(const std::string& folder) {
    form().f_zanExplorer->set_Path(folder);
    form().List().Refresh_File_Grid(true);
  }

  // Ends in "/", so names are simply appended to it.
  std::string root;
};

TEST_F(SlideShowFiles, SaveOpenAndSaveAgainKeepPicturesRotationsTimesAndTheInterval) {
  Korvo_Form& form = Start_Program();
  const std::string beach = Picture("pics/Summer/beach.jpg");
  const std::string dawn = Picture("pics/Sun/dawn.jpg");
  const std::string pier = Picture("pics/Sun/Bob's pier.jpg");
  Pick({beach, dawn, pier});
  Picture_List& list = form.List();
  // Rotation and time are set straight in the records. Picture 2 keeps 0 for both, so its element
  // must come out with neither attribute.
  list.Picture_Records[1].Picture_Rotate = 90;
  list.Picture_Records[1].Picture_Interval_In_Seconds = 5.0f;
  list.Picture_Records[3].Picture_Rotate = 270;
  list.Picture_Records[3].Picture_Interval_In_Seconds = 0.25f;
  Program_Settings().Slide_Interval = 2.0f;
  Use_Folder(root + "shows");
  // Typed without an extension; the saved file's name below ends in ".kvs".
  Choose("Korvo - Save Slide Show", "holiday");
  korvo_commands.Menu_Click("Slides_Menu_Item", 201);

  const std::string saved = root + "shows/holiday.kvs";
  EXPECT_EQ(list.Slide_Show_File, saved);
  EXPECT_FALSE(list.Slide_Show_Modified);
  const std::string bytes = Read_Bytes(saved);
  // The folders pics/Summer/ and pics/Sun/ share the text up to "pics/Su", which is cut back to
  // the last "/" and gives "pics/". The apostrophe in Bob's pier must be written as an entity,
  // because the values stand in single quotes.
  EXPECT_EQ(bytes, "<?xml version=\"1.0\"?>\r\n"
                   "<kvSlideShow version='" + Return_Version_Text() + "' folder='" + root +
                       "pics/' time='2.00'>\r\n"
                       "<Slide file='./Summer/beach.jpg' rotate='90' time='5.00'/>\r\n"
                       "<Slide file='./Sun/dawn.jpg'/>\r\n"
                       "<Slide file='./Sun/Bob&apos;s pier.jpg' rotate='270' time='0.25'/>\r\n"
                       "</kvSlideShow>\r\n");
  // A second opinion from a parser that is not the program's own; the test needs xmllint on the
  // machine. The path is quoted for the shell.
  EXPECT_EQ(std::system(("xmllint --noout '" + saved + "'").c_str()), 0);

  // Opened through the menu, after the list and the interval changed.
  Pick({dawn});
  // Differs from the 2.00 in the file, so that the interval read back can be told from one left
  // alone.
  Program_Settings().Slide_Interval = 7.0f;
  Choose("Korvo - Open Slide Show", "holiday");
  korvo_commands.Menu_Click("Slides_Menu_Item", 101);
  const std::vector<Listed> want = {{beach, 90, 5.0f}, {dawn, 0, 0.0f}, {pier, 270, 0.25f}};
  EXPECT_EQ(List_Now(), want);
  EXPECT_FLOAT_EQ(Program_Settings().Slide_Interval, 2.0f);
  EXPECT_EQ(list.Slide_Show_File, saved);
  EXPECT_FALSE(list.Slide_Show_Modified);

  // Saved again under another name: the same file.
  Choose("Korvo - Save Slide Show", "again");
  korvo_commands.Menu_Click("Slides_Menu_Item", 201);
  // Equal bytes mean that the reading lost nothing the writer uses: order, folder, rotations,
  // times and the default interval.
  EXPECT_EQ(Read_Bytes(root + "shows/again.kvs"), bytes);

  // The selected pictures alone, in selection order.
  Select({3, 1});
  Choose("Korvo - Save Slide Show", "two");
  korvo_commands.Menu_Click("Slides_Menu_Item", 202);
  const std::string two = Read_Bytes(root + "shows/two.kvs");
  // Places in the text stand for the order of the slides: picture 3 was selected first, so its
  // name has to come before that of picture 1.
  EXPECT_LT(two.find("Bob&apos;s"), two.find("beach"));
  EXPECT_EQ(two.find("dawn"), std::string::npos);
}

TEST_F(SlideShowFiles, FilesMadeElsewhereReadAsTheirFormAllows) {
  Korvo_Form& form = Start_Program();
  const std::string beach = Picture("shows/Summer/beach.jpg");
  const std::string other = Picture("other/x.jpg");
  Picture_List& list = form.List();
  struct Case {
    const char* name;
    std::string text;
    std::vector<Listed> listed;  // the list afterwards
  };
  // The cases run in this order in one window: the second expects the list the first one left. In
  // the first, 450 modulo 360 is 90, and a time of 0 is no valid slide time, so the record keeps
  // 0. In the third, 45 is no multiple of 90 and gives 0, -2 is refused as a time, and "tim,0" is
  // refused as the interval, which therefore stays at the 3.00 of the first case.
  const Case cases[] = {
      {"written on Windows: found beside the show file",
       "<?xml version=\"1.0\"?>\r\n<kvSlideShow version='1.00.0000' folder='C:\\Pics\\' "
       "time='3.00'>\r\n<Slide file='.\\Summer\\beach.jpg' rotate='450' time='0'/>\r\n"
       "</kvSlideShow>\r\n",
       {{beach, 90, 0}}},
      {"a declaration with an encoding: nothing read, the list stays",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvSlideShow>\n<Slide file='" + other +
           "'/>\n</kvSlideShow>\n",
       {{beach, 90, 0}}},
      {"a lower-case line form with an out-of-range rotation and time",
       "ver,1;\r\ndir,'" + root + "other/';\r\npic,'./x.jpg',rot:45,tim:-2;\r\ntim,0;\r\n",
       {{other, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One file name serves all cases. Opening it again asks nothing, because each open leaves the
    // show unmodified.
    const std::string path = root + "shows/made.kvs";
    Write_Text(path, c.text);
    EXPECT_TRUE(shows.Open_Slide_Show_File(path, false));
    EXPECT_EQ(List_Now(), c.listed);
    EXPECT_EQ(list.Slide_Show_File, path) << "the file is the show's even when it gave nothing";
    EXPECT_FALSE(list.Slide_Show_Modified);
  }
  EXPECT_FLOAT_EQ(Program_Settings().Slide_Interval, 3.0f) << "0 and -2 left it as it was";

  // Appending marks the show modified, so the next open asks first.
  const std::string appended = root + "shows/more.kvs";
  // Neither VER nor DIR, and LF alone at the line's end: a full path needs no recorded folder, and
  // the line form does not insist on CR LF.
  Write_Text(appended, "PIC,'" + beach + "',ROT:180;\n");
  EXPECT_TRUE(shows.Open_Slide_Show_File(appended, true));
  // The appended picture follows the one already listed, which keeps its values.
  EXPECT_EQ(List_Now(), (std::vector<Listed>{{other, 0, 0}, {beach, 180, 0}}));
  EXPECT_EQ(list.Slide_Show_File, appended);
  EXPECT_TRUE(list.Slide_Show_Modified);
  script().expect_msgbox(appended + " modified, do you wish to abandon modifications?",
                         platform::vbNo);
  // After No the open returns false before anything is replaced: the two pictures stay.
  EXPECT_FALSE(shows.Open_Slide_Show_File(root + "shows/made.kvs", false));
  EXPECT_EQ(list.Picture_Count, 2);
  // Part of the message is enough for the script to match; the full text was checked above.
  script().expect_msgbox("modified, do you wish to abandon", platform::vbYes);
  EXPECT_TRUE(shows.Open_Slide_Show_File(root + "shows/made.kvs", false));
  // made.kvs still holds the text of the last case, so this is that case's list again.
  EXPECT_EQ(List_Now(), (std::vector<Listed>{{other, 0, 0}}));

  // A name that is no existing file ends the command without a message.
  EXPECT_FALSE(shows.Open_Slide_Show_File(root + "shows/none.kvs", false));
  // A folder is turned away just like a name that does not exist.
  EXPECT_FALSE(shows.Open_Slide_Show_File(root + "shows", false));
  list.Forget_Slide_Show_File();
}

TEST_F(SlideShowFiles, AShowThatIsNoRegularFileIsRefusedWithItsReasonAndChangesNothing) {
  Korvo_Form& form = Start_Program();
  Pick({Picture("pics/a.jpg")});
  // A FIFO nobody writes to: opening it for reading in the ordinary way would wait for ever.
  const std::string pipe = root + "shows/pipe.kvs";
  // Asserted, because without the pipe the rest would merely test a missing file. Mode 0600 lets
  // the test's own user open it, so the refusal is about the kind of file and not about
  // permission.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  Use_Folder(root + "shows");
  script().on_modal<zanExplorer_Form>([](zanExplorer_Form& f) {
    EXPECT_EQ(f.Caption(), "Korvo - Open Slide Show");
    f.Explorer_FileName_Text->set_Text("pipe.kvs");
    platform::test::click(*f.OK_Command);
  });
  script().expect_msgbox("Cannot read '" + pipe + "': Not a regular file.", platform::vbOK);
  // An empty name makes the command ask for one with the chooser scripted above.
  EXPECT_FALSE(shows.Open_Slide_Show_File("", false));
  EXPECT_EQ(script().prompts().back().title, "Korvo - Open Slide Show");
  EXPECT_EQ(List_Now(), (std::vector<Listed>{{root + "pics/a.jpg", 0, 0}}));
  // A refused file does not become the show's file, unlike one that was read but gave no pictures.
  EXPECT_EQ(form.List().Slide_Show_File, "");
}

TEST_F(SlideShowFiles, AMissingPictureThatIsNotFoundEndsTheReadingWithWhatWasFound) {
  Korvo_Form& form = Start_Program();
  const std::string a = Picture("pics/a.jpg");
  const std::string c = Picture("pics/c.jpg");
  const std::string path = root + "shows/lost.kvs";
  // The missing picture stands between two that exist, so the list shows whether the reading
  // stopped there or went on.
  Write_Text(path, "<?xml version=\"1.0\"?>\n<kvSlideShow>\n<Slide file='" + a +
                       "'/>\n<Slide file='" + root + "pics/gone.jpg'/>\n<Slide file='" + c +
                       "'/>\n</kvSlideShow>\n");
  Cancel_Chooser("Korvo - Find File: " + root + "pics/gone.jpg");
  // No gives up the reading: c.jpg is not reached, yet a.jpg stays and the open still counts as
  // done.
  script().expect_msgbox("Do you wish to continue?", platform::vbNo);
  EXPECT_TRUE(shows.Open_Slide_Show_File(path, false));
  EXPECT_EQ(List_Now(), (std::vector<Listed>{{a, 0, 0}}));

  // Going on skips the picture and reads the rest.
  Cancel_Chooser("Korvo - Find File: " + root + "pics/gone.jpg");
  // The chooser and the question are scripted a second time because each scripted answer serves
  // one window.
  script().expect_msgbox("Do you wish to continue?", platform::vbYes);
  EXPECT_TRUE(shows.Open_Slide_Show_File(path, false));
  EXPECT_EQ(List_Now(), (std::vector<Listed>{{a, 0, 0}, {c, 0, 0}}));
  form.List().Forget_Slide_Show_File();
}

TEST_F(SlideShowFiles, AReplacingOpenRefusesWhilePicturesAreHeldBeforeAskingAnything) {
  Korvo_Form& form = Start_Program();
  const std::string a = Picture("pics/a.jpg");
  const std::string c = Picture("pics/c.jpg");
  Pick({a});
  Picture_List& list = form.List();
  // The state of a modified show is set by hand; old.kvs itself is not written to disk.
  list.Slide_Show_File = root + "shows/old.kvs";
  list.Slide_Show_Modified = true;
  list.Picture_Records[1].Picture_Lock = 256;  // held by an editing window
  const std::string path = root + "shows/c.kvs";
  Write_Text(path, "PIC,'" + c + "';\n");
  // Only the in-use message: no question about the modified show, no chooser, no reading.
  script().expect_msgbox("Some or all of the pictures that would be discarded are in use.",
                         platform::vbOK);
  // The empty name would open the chooser, and the modified show would raise its question. Neither
  // is scripted, so the refusal has to come before both.
  EXPECT_FALSE(shows.Open_Slide_Show_File("", false));
  EXPECT_EQ(List_Now(), (std::vector<Listed>{{a, 0, 0}}));
  EXPECT_EQ(list.Slide_Show_File, root + "shows/old.kvs");
  // Appending drops nothing and goes ahead.
  EXPECT_TRUE(shows.Open_Slide_Show_File(path, true));
  EXPECT_EQ(List_Now(), (std::vector<Listed>{{a, 0, 0}, {c, 0, 0}}));
  EXPECT_EQ(list.Picture_Records[1].Picture_Lock, 256);
  // Released by hand, because no real window took the lock and none will give it back.
  list.Picture_Records[1].Picture_Lock = 0;
  list.Forget_Slide_Show_File();
}

TEST_F(SlideShowFiles, CopyAsksBeforeReplacingACopyAlreadyThere) {
  Korvo_Form& form = Start_Program();
  const std::string beach = Picture("pics/beach.jpg");
  // The apostrophe stays single in the name of the copy on disk and is doubled inside the quotes
  // of its PIC line.
  const std::string pier = Picture("pics/Bob's pier.jpg");
  const std::string dawn = Picture("pics/dawn.jpg");
  Pick({beach, pier, dawn});
  form.List().Picture_Records[1].Picture_Rotate = 90;
  Program_Settings().Slide_Interval = 2.0f;
  const std::string copies = root + "copies/";
  const std::string header =
      "VER," + Return_Version_Text() + ";\r\nDIR,'" + copies + "';\r\n";
  const std::string line1 = "PIC,'./ss001-beach.jpg',ROT:90;\r\n";
  const std::string line2 = "PIC,'./ss002-Bob''s pier.jpg';\r\n";
  const std::string line3 = "PIC,'./ss003-dawn.jpg';\r\n";
  const std::string tim = "TIM,2.00;\r\n";
  // The number of answers is also the number of questions expected: one window is scripted for
  // each.
  struct Case {
    const char* name;
    std::vector<const char*> answers;  // to the questions, in order
    std::string show;
    bool second_replaced, third_replaced;
  };
  // Numbers follow the place in the show, not the copies made: after No to the second picture the
  // third is still ss003. Cancel leaves out the remaining pictures, but the TIM line is written
  // all the same, so the file is a complete show of one slide.
  const Case cases[] = {
      {"Yes replaces the one", {"Yes", "Yes"}, header + line1 + line2 + line3 + tim, true, true},
      {"No skips that picture like a failed copy", {"No", "Yes"},
       header + line1 + line3 + tim, false, true},
      {"Yes to All asks no more", {"Yes to All"}, header + line1 + line2 + line3 + tim, true,
       true},
      {"Cancel stops and closes the file with what was written", {"Cancel"},
       header + line1 + tim, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case with an empty folder; copies and a trip.kvs left from the case before would
    // raise questions that are not scripted.
    fs::remove_all(copies);
    fs::create_directories(copies);
    // Only the second and third targets exist beforehand, so the first picture is copied without a
    // question in every case.
    Write_Text(copies + "ss002-Bob's pier.jpg", "older two");
    Write_Text(copies + "ss003-dawn.jpg", "older three");
    Use_Folder(copies);
    Choose("Korvo - Copy Slide Show As", "trip");
    // In the order of the questions: answer k belongs to target k, and its source is pier for the
    // first and dawn for the second.
    const std::vector<std::string> targets = {copies + "ss002-Bob's pier.jpg",
                                              copies + "ss003-dawn.jpg"};
    for (std::size_t k = 0; k < c.answers.size(); ++k) {
      const std::string answer = c.answers[k];
      const std::string target = targets[k];
      const std::string source = k == 0 ? pier : dawn;
      // Captured by value, since answer, target and source belong to one round of the loop and the
      // handler runs after it, during the menu click.
      script().on_modal<Message_Response_Form>([=](Message_Response_Form& f) {
        EXPECT_EQ(f.Caption(), "Korvo - Copy File Overwrite");
        EXPECT_EQ(f.Message_Prompt_Label->Caption(),
                  "Do you wish to overwrite " + target + "\r\n with " + source + "?");
        platform::CommandButton& button =
            answer == "Yes"          ? *f.Yes_Command
            : answer == "Yes to All" ? *f.Yes_To_All_Command
            : answer == "No"         ? *f.No_Command
                                     : *f.Yes_No_Cancel_Command;
        platform::test::click(button);
      });
    }
    korvo_commands.Menu_Click("Slides_Menu_Item", 203);
    EXPECT_EQ(Read_Bytes(copies + "trip.kvs"), c.show);
    EXPECT_EQ(Read_Bytes(copies + "ss001-beach.jpg"), Read_Bytes(beach));
    // A replaced target equals its source byte for byte; one that was kept still holds the short
    // text written above.
    EXPECT_EQ(Read_Bytes(targets[0]) == Read_Bytes(pier), c.second_replaced);
    EXPECT_EQ(Read_Bytes(targets[1]) == Read_Bytes(dawn), c.third_replaced);
    EXPECT_TRUE(form.List().Slide_Show_File.empty()) << "a copy changes neither";
  }
  // The copied show opens on the copies, the apostrophe and the rotation read back.
  EXPECT_TRUE(shows.Open_Slide_Show_File(copies + "trip.kvs", false));
  // trip.kvs is the one the last case left, where Cancel ended the copying after the first
  // picture. Changing the order of the cases changes what is expected here.
  EXPECT_EQ(List_Now(), (std::vector<Listed>{{copies + "ss001-beach.jpg", 90, 0}}));
  Write_Text(copies + "both.kvs", header + line1 + line2 + tim);
  // After Cancel this file still holds "older two", so a real picture is put in its place. Without
  // overwrite_existing the copy would fail, as the file is already there.
  fs::copy_file(pier, copies + "ss002-Bob's pier.jpg", fs::copy_options::overwrite_existing);
  EXPECT_TRUE(shows.Open_Slide_Show_File(copies + "both.kvs", false));
  // The doubled apostrophe of the PIC line comes back as a single one, which is what finds the
  // file.
  EXPECT_EQ(List_Now(), (std::vector<Listed>{{copies + "ss001-beach.jpg", 90, 0},
                                             {copies + "ss002-Bob's pier.jpg", 0, 0}}));
  form.List().Forget_Slide_Show_File();
}

// The copy of a slide show never lands on the file of a picture a window holds; the other
// copies are made, and a free file is replaced after its question as before.
TEST_F(SlideShowFiles, CopyNeverWritesOverAFileAWindowHolds) {
  Korvo_Form& form = Start_Program();
  const std::string beach = Picture("pics/beach.jpg");
  const std::string dawn = Picture("pics/dawn.jpg");
  const std::string copies = root + "copies/";
  // The very name the copy of picture 1 will get: "ss", position 001, "-" and beach.jpg. This
  // makes the copying run into it.
  const std::string victim = copies + "ss001-beach.jpg";
  fs::create_directories(copies);
  Write_Picture(victim, 20, 20, Image_Type_JPEG, "", "");
  const std::string older = Read_Bytes(victim);
  // The victim is in the list itself as picture 3, so its own copy is called
  // ss003-ss001-beach.jpg.
  Pick({beach, dawn, victim});
  ASSERT_EQ(form.List().Picture_Count, 3);
  form.List().Set_Form_Active(Active_Retouch, true);  // the holding window stays open
  Use_Folder(copies);
  // No bound in the loop head: the number of reaches is known only once they have been made in the
  // body, and the loop ends there. The victim is written back first, because a round in which it
  // was free has replaced it with beach.
  for (std::size_t k = 0;; ++k) {
    Write_Text(victim, older);
    // Removed so that the victim is the only target that already exists and no other overwrite
    // question comes up. In the first round there is nothing to remove, which fs::remove accepts.
    for (const char* made : {"ss002-dawn.jpg", "ss003-ss001-beach.jpg", "trip.kvs"}) {
      fs::remove(copies + made);
    }
    const std::vector<testing::Held_Reach> reaches =
        testing::Held_Reaches(victim, env().temp_dir() + "/reaches");
    if (k == reaches.size()) break;
    const testing::Held_Reach& reach = reaches[k];
    SCOPED_TRACE(reach.what);
    const bool held = reach.held;
    // Record 3 now names its file by the folder and name of this reach. The lock is set only for
    // the reaches that count as held; in the others the copy may replace the file.
    form.List().Picture_Records[3].Picture_Folder = reach.folder;
    form.List().Picture_Records[3].Picture_File_Name = reach.name;
    form.List().Picture_Records[3].Picture_Lock = held ? Lock_Retouch : 0;
    Choose("Korvo - Copy Slide Show As", "trip");
    // A held victim brings the locked message and no overwrite question; a free one brings the
    // question, answered with Yes.
    if (held) {
      script().expect_msgbox("1 picture locked by another function.", platform::vbOK);
    } else {
      script().on_modal<Message_Response_Form>(
          [](Message_Response_Form& f) { platform::test::click(*f.Yes_Command); });
    }
    korvo_commands.Menu_Click("Slides_Menu_Item", 203);
    // Held, the file keeps its old bytes; free, it has become a copy of beach.
    EXPECT_EQ(Read_Bytes(victim), held ? older : Read_Bytes(beach));
    EXPECT_EQ(Read_Bytes(copies + "ss002-dawn.jpg"), Read_Bytes(dawn)) << "the rest is copied";
    EXPECT_EQ(Read_Bytes(copies + "trip.kvs").find("'./ss001-beach.jpg'") == std::string::npos,
              held)
        << "a copy not made is not listed";
    // Checked in each round, so that a window that failed to appear is reported under its own
    // reach and its answer is not left over for the next.
    EXPECT_TRUE(script().unmet().empty());
  }
  form.List().Set_Form_Active(Active_Retouch, false);
}

TEST_F(SlideShowFiles, ASaveThatCannotBeWrittenLeavesTheOldFileWhole) {
  Korvo_Form& form = Start_Program();
  Pick({Picture("pics/a.jpg"), Picture("pics/c.jpg")});
  const std::string path = root + "shows/kept.kvs";
  // The line form, while Save writes XML, so even a partly written new file could not be mistaken
  // for the old one.
  const std::string old = "VER,1;\r\nPIC,'/old/one.jpg';\r\nTIM,2.00;\r\n";
  Write_Text(path, old);
  Picture_List& list = form.List();
  list.Slide_Show_File = path;  // the seed: saving over it asks nothing
  list.Slide_Show_Modified = true;
  Choose("Korvo - Save Slide Show", "kept.kvs");
  script().expect_msgbox("Cannot write '" + path + "': File too large.", platform::vbOK);
  // A full disk: writes past 40 bytes fail (with the signal ignored, as an error).
  struct rlimit saved_limit {};
  // The limit holds for the whole process, so the present value is kept to be put back after the
  // save.
  getrlimit(RLIMIT_FSIZE, &saved_limit);
  // Going past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write fail with EFBIG, the "File too large" of the expected message.
  const auto saved_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved_limit;
  // Only the soft limit is lowered; with the hard one untouched the process may raise it again.
  // The declaration line takes 23 bytes with its CR LF, so 40 is passed within the second line and
  // the save fails part of the way.
  small.rlim_cur = 40;
  setrlimit(RLIMIT_FSIZE, &small);
  // The result is kept and checked later: until the limit is back, the test's own output could hit
  // it too if it goes to a file.
  const bool saved = shows.Save_Slide_Show(false);
  // The limit goes back before the signal handler; the other way round, a write in between could
  // end the process.
  setrlimit(RLIMIT_FSIZE, &saved_limit);
  std::signal(SIGXFSZ, saved_handler);
  EXPECT_FALSE(saved);
  EXPECT_EQ(script().prompts().back().title, "Korvo Error Saving Slide Show");
  EXPECT_EQ(Read_Bytes(path), old);
  std::vector<std::string> left;
  // The whole folder is listed, so a leftover is caught whatever its name.
  for (const auto& entry : fs::directory_iterator(root + "shows")) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"kept.kvs"}) << "no temporary file stays";
  EXPECT_TRUE(list.Slide_Show_Modified) << "nothing changed";
  list.Forget_Slide_Show_File();
}

}  // namespace
}  // namespace korvo

/*
 * The tests drive the shared printer through its Print, PaintPicture, NewPage, EndDoc and KillDoc
 * calls and check what comes out. The result is read back in one of three ways: from PDF files by
 * way of command-line tools, from the log and documents of a RecordingPrinter, or from what a
 * scripted prompter was asked and told. A document starts with its first drawing, EndDoc finishes
 * it, and a PrintCommandScope gathers several documents that are written when the scope closes, so
 * checks on written files come after that point. The write-gate tests also install a keeper that
 * reports one file as held by a window. A fixture puts the printer, which outlives each test, back
 * to a known state.
 */
#include "platform/forms/printer.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/bitmap.h"
#include "platform/core/event_turns.h"
#include "platform/core/fonts.h"
#include "platform/core/picture.h"
#include "platform/core/testing/installed_keeper.h"
#include "platform/core/testing/std_regex.h"
#include "platform/core/write_gate.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/forms/testing/printing.h"
#include "platform/runtime/rt_error.h"

namespace platform {
namespace {

using test::FormsTest;
using test::RecordingPrinter;

// Runs a shell command and returns what it wrote to standard output. The exit status is not looked
// at, and a pipe that cannot be opened gives an empty string. The callers add 2>&1, so when a tool
// fails its message is in the text that the failed check prints.
std::string output_of(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buf{};
  // Output longer than the 4096-byte buffer arrives in several rounds; appending with the count n
  // keeps zero bytes and leaves out stale buffer contents after a short read.
  std::size_t n = 0;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  pclose(pipe);
  return out;
}

// A 4 x 2 picture in two flat colours.
std::shared_ptr<Picture> two_colour_picture() {
  BITMAPINFO info{};
  // The negative height makes the bitmap top-down, so the first four pixels are the top row. At 32
  // bits a row takes 4 x 4 = 16 bytes and needs no padding, which lets the loop below treat the
  // bits as one run of eight pixels.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 4, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits);
  auto* px = static_cast<std::uint32_t*>(bits);
  // A pixel is 0x00RRGGBB here: indexes 0 to 3 give a red top row, 4 to 7 a blue bottom row.
  for (int i = 0; i < 8; ++i) px[i] = i < 4 ? 0x00FF0000u : 0x000000FFu;
  PICTDESC desc;
  desc.picType = PICTYPE_BITMAP;
  desc.hbitmap = bmp;
  // The bitmap is not deleted here, because the true argument hands its ownership to the picture.
  return OleCreatePictureIndirect(desc, true);
}

// A keeper of held files for the write gate: a window holds the file at held; the refusals it
// is told are kept.
class Holding final : public Held_Files {
 public:
  explicit Holding(std::string held) : held_(std::move(held)) {}
  // The exemption is ignored, so the file counts as held whoever asks.
  std::vector<std::string> held_files(const Hold_Exemption&) const override { return {held_}; }
  void tell_refused(std::int32_t count) override { told.push_back(count); }
  // One entry for each call, so comparing with {1} checks both that the refusal was told a single
  // time and that it was for one file.
  std::vector<std::int32_t> told;

 private:
  std::string held_;
};

// Reads the file unchanged, following a link at the path. A file that cannot be opened gives an
// empty string, which no caller expects, so a missing picture fails the comparison too.
std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class PrinterTest : public FormsTest {
 protected:
  // Drops a document an earlier test may have left open before the settings change, then sets
  // device, orientation, paper and scale, since the printer object is shared between tests. The
  // folder is only named, not created: one test checks that it appears only once a print is
  // written in it.
  PrinterTest() {
    pdf_dir_ = env().temp_dir() + "/prints";
    setenv("KORVO_PDF_DIR", pdf_dir_.c_str(), 1);
    printer().KillDoc();
    printer().set_device(kPdfPrinterName);
    printer().apply(PrinterSettings{std::string(kPdfPrinterName), vbPRORPortrait, vbPRPSLetter, {}});
    printer().set_ScaleMode(vbTwips);
  }
  // An open document must go while the folder variable is still set, and the variable must not
  // reach tests outside this fixture.
  ~PrinterTest() override {
    printer().KillDoc();
    unsetenv("KORVO_PDF_DIR");
  }

  // One print command of two documents: a portrait page and a landscape page, each with text
  // and a picture.
  void print_two_documents() {
    const auto picture = two_colour_picture();
    // Lives until the function returns, so both EndDoc calls fall inside one command. Callers can
    // look for the PDF or the EndCommand line only after the return.
    PrintCommandScope command;
    Printer& p = printer();
    p.set_Orientation(vbPRORPortrait);
    p.set_CurrentX(1440);
    p.set_CurrentY(1440);
    p.Print("Portrait page text");
    p.PaintPicture(*picture, 1440, 2880, 2880, 1440);
    p.EndDoc();
    // Set between the documents, after the first EndDoc, so that each document has an orientation
    // of its own.
    p.set_Orientation(vbPRORLandscape);
    p.set_CurrentX(1440);
    p.set_CurrentY(1440);
    p.Print("Landscape page text");
    p.PaintPicture(*picture, 1440, 2880, 2880, 1440);
    p.EndDoc();
  }

  // Lists the PDF folder in name order, as directory order is unspecified. With the error_code
  // form a folder that does not exist gives an empty list instead of an exception; tests that
  // expect no print rely on that.
  std::vector<std::filesystem::path> pdfs() const {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(pdf_dir_, ec)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }

  std::string pdf_dir_;
};

TEST_F(PrinterTest, TwoDocumentsOfOneCommandAreOnePdfWithAPortraitAndALandscapePage) {
  print_two_documents();
  const auto files = pdfs();
  // Must stop the test when it fails, because files[0] is used from here on.
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(std::regex_match(files[0].filename().string(),
                               std::regex(R"(Korvo-\d{8}-\d{6}-001\.pdf)")))
      << files[0];

  // The page range makes pdfinfo print a size for each page. Letter paper is 8.5 x 11 inches, at
  // 72 points an inch 612 x 792, and the landscape page has the two swapped.
  const std::string info = output_of("pdfinfo -f 1 -l 2 '" + files[0].string() + "' 2>&1");
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex(R"(Page +1 size: +612 x 792 pts)"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex(R"(Page +2 size: +792 x 612 pts)"))) << info;

  const std::string page1 = output_of("pdftotext -f 1 -l 1 '" + files[0].string() + "' - 2>&1");
  const std::string page2 = output_of("pdftotext -f 2 -l 2 '" + files[0].string() + "' - 2>&1");
  EXPECT_NE(page1.find("Portrait page text"), std::string::npos) << page1;
  EXPECT_NE(page2.find("Landscape page text"), std::string::npos) << page2;

  // The pictures are there too, at their source size.
  const std::string images = output_of("pdfimages -list '" + files[0].string() + "' 2>&1");
  // The listing has two header lines and then one row for each image, hence 2 + 2 for one picture
  // on each of two pages.
  EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2 + 2) << images;
}

TEST_F(PrinterTest, ThePdfPrinterAsksForItsFileWhenADocumentStartsAndSaysWhichFileItWrote) {
  const std::string elsewhere = env().temp_dir() + "/chosen";
  std::filesystem::create_directories(elsewhere);
  const std::string chosen = elsewhere + "/album.pdf";
  const auto print_one = [](Printer& p, const char* text) {
    p.set_CurrentX(1440);
    p.Print(text);
    p.EndDoc();
  };
  struct Case {
    const char* name;
    // Answers in the order of the questions: a path chooses that file, nullopt is Cancel, and an
    // empty string takes the proposed name.
    std::vector<std::optional<std::string>> answers;
    std::function<void(Printer&)> print;
    std::size_t questions;
    std::vector<std::string> written;  // a name alone is in the proposed folder
  };
  const Case cases[] = {
      {"a command of two documents is asked for once and written where chosen",
       {chosen},
       [&](Printer& p) {
         // With the scope both documents share one question and its answer; without it, as in the
         // third case, each document brings its own.
         PrintCommandScope command;
         print_one(p, "first");
         print_one(p, "second");
       },
       1, {chosen}},
      {"Cancel prints nothing of the whole command",
       {std::nullopt},
       [&](Printer& p) {
         PrintCommandScope command;
         print_one(p, "first");
         print_one(p, "second");
       },
       1, {}},
      {"documents outside a command are asked for one by one",
       {std::nullopt, std::string()},
       [&](Printer& p) {
         // The first question gets the queued Cancel. The second finds nothing queued, so the
         // script's default accepts the proposal and only this document is written.
         print_one(p, "refused");
         print_one(p, "kept");
       },
       2, {"proposed"}},
      {"a killed document's answer is not kept for the next one",
       {chosen, std::nullopt},
       [&](Printer& p) {
         // Printing already uses up the chosen answer. If KillDoc left it in force, the next
         // document would go to that file without a question; the case expects a second question,
         // which is cancelled.
         p.Print("killed");
         p.KillDoc();
         print_one(p, "cancelled");
       },
       2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both places are cleared for each case, so the counts below see this case's files alone and
    // no question about replacing a file from an earlier case can come.
    std::filesystem::remove_all(pdf_dir_);
    std::filesystem::remove(chosen);
    test::FormScript script;
    for (const auto& answer : c.answers) {
      // An empty answer stands for taking the proposal: the script's own default.
      if (!answer || !answer->empty()) script.answer_pdf_file(answer);
    }
    // The script is a local of this loop round, so the previous prompter has to be back before it
    // goes out of scope. It is restored ahead of the ASSERT below, which may leave the function.
    Prompter* previous = set_prompter(&script);
    c.print(printer());
    set_prompter(previous);

    // Fatal because back() is called on this list further down; each case has at least one
    // question, so a passing check means it is not empty.
    ASSERT_EQ(script.pdf_files_proposed().size(), c.questions);
    for (const std::string& proposed : script.pdf_files_proposed()) {
      EXPECT_EQ(std::filesystem::path(proposed).parent_path(), pdf_dir_);
      EXPECT_TRUE(std::regex_match(std::filesystem::path(proposed).filename().string(),
                                   std::regex(R"(Korvo-\d{8}-\d{6}-\d{3}\.pdf)")))
          << proposed;
    }
    std::vector<std::string> expected;
    for (const std::string& file : c.written) {
      // The word proposed stands for the path of the last question, whose digits are not known
      // beforehand. In the third case that is the second document's proposal.
      expected.push_back(file == "proposed" ? script.pdf_files_proposed().back() : file);
    }
    EXPECT_EQ(script.pdf_files_written(), expected);
    // The chosen file lies outside the PDF folder, so pdfs() does not see it and it is added
    // separately. Comparing the total with the expected number catches stray files in the PDF
    // folder as well as missing ones.
    std::size_t files_seen = pdfs().size() + (std::filesystem::exists(chosen) ? 1 : 0);
    EXPECT_EQ(files_seen, expected.size());
    for (const std::string& file : expected) EXPECT_TRUE(std::filesystem::exists(file)) << file;
    // The PDF folder is made by a print written in it, not by the question that proposes it.
    const bool written_there = std::any_of(expected.begin(), expected.end(), [&](const auto& f) {
      return std::filesystem::path(f).parent_path() == pdf_dir_;
    });
    EXPECT_EQ(std::filesystem::exists(pdf_dir_), written_there);
    EXPECT_TRUE(script.failures().empty());
  }

  // The question comes when the document starts, before any page is done.
  test::FormScript script;
  Prompter* previous = set_prompter(&script);
  printer().Print("started");
  // Checked between Print and EndDoc: a printer that asked at EndDoc would still show no question
  // here.
  EXPECT_EQ(script.pdf_files_proposed().size(), 1u);
  printer().EndDoc();
  set_prompter(previous);
  ASSERT_EQ(script.pdf_files_written().size(), 1u);
  const std::string text = output_of("pdftotext '" + script.pdf_files_written()[0] + "' - 2>&1");
  EXPECT_NE(text.find("started"), std::string::npos) << text;
}

// The PDF file answered with any name of a file a window holds: the print is refused through
// the write gate (its keeper tells the locked message once) before any question about
// replacing it, and nothing is written, the held file keeping its bytes; a free name is
// written, an existing one only once the person agreed to replace it (No asks for the file
// again).
TEST_F(PrinterTest, ThePdfPrinterWritesNoFileAWindowHolds) {
  namespace fs = std::filesystem;
  const std::string pictures = env().temp_dir() + "/pictures";
  fs::create_directories(pictures);
  // The link points at the whole folder, so link/b.jpg and pictures/b.jpg are two paths to one
  // file. Resolving the path is enough to see it.
  fs::create_directory_symlink(pictures, env().temp_dir() + "/link");
  const std::string held = pictures + "/b.jpg";
  { std::ofstream(held) << "held picture"; }
  // A hard link is a second name of the same file with no link to resolve, so comparing even fully
  // resolved paths would miss it; the gate has to compare the files themselves.
  ASSERT_EQ(::link(held.c_str(), (env().temp_dir() + "/hard.jpg").c_str()), 0);
  const std::string old_print = pictures + "/old.pdf";
  // Zero marks a row without a replace question; it differs from both vbYes and vbNo.
  constexpr int no_question = 0;
  const struct {
    const char* what;
    std::string answer;
    bool refused;
    int replace;  // the answer to "replace it?", no_question when none may be asked
    bool written;
  } cases[] = {
      {"its own name", held, true, no_question, false},
      {"through a symbolic link of its folder", env().temp_dir() + "/link/b.jpg", true,
       no_question, false},
      {"through a path with ..", pictures + "/../pictures/b.jpg", true, no_question, false},
      {"a hard link of it", env().temp_dir() + "/hard.jpg", true, no_question, false},
      {"a free name beside it", pictures + "/print.pdf", false, no_question, true},
      {"an existing free file, replaced", old_print, false, vbYes, true},
      {"an existing free file, kept", old_print, false, vbNo, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed so that the free name is free in its row and no replace question can come there. The
    // old print is written anew for the same reason in reverse: its rows need an existing file
    // with known bytes.
    fs::remove(pictures + "/print.pdf");
    { std::ofstream(old_print) << "old print"; }
    Holding holding(held);
    test::FormScript script;
    script.answer_pdf_file(c.answer);
    if (c.replace != no_question) {
      // The message names the file without its folder, so only the last part of the answer goes in
      // the expected text.
      script.expect_msgbox(fs::path(c.answer).filename().string() +
                               " already exists.\r\nDo you want to replace it?",
                           c.replace);
    }
    // After No the question for the file comes again: cancelled here.
    if (c.replace == vbNo) script.answer_pdf_file(std::nullopt);
    {
      // The keeper is installed for the print alone. The object it refers to is declared outside
      // this block, so it outlives the installation and its record can be read afterwards.
      testing::Installed_Keeper installed(holding);
      Prompter* previous = set_prompter(&script);
      printer().Print("page");
      printer().EndDoc();
      set_prompter(previous);
    }

    std::ifstream in(held);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    // Asking for 16 characters, more than the 12 written, catches added bytes as well as changed
    // ones, while keeping a failure message short when a whole PDF is there.
    EXPECT_EQ(bytes.substr(0, 16), "held picture") << "a print replaced the held file";
    EXPECT_EQ(holding.told, c.refused ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{});
    EXPECT_EQ(script.pdf_files_written(),
              c.written ? std::vector<std::string>{c.answer} : std::vector<std::string>{});
    // A refusal ends the print after one question; only No to the replacement brings the file
    // question a second time.
    EXPECT_EQ(script.pdf_files_proposed().size(), c.replace == vbNo ? 2u : 1u);
    EXPECT_EQ(fs::exists(c.answer + ".part"), false);
    if (c.written) {
      EXPECT_NE(output_of("pdftotext '" + c.answer + "' - 2>&1").find("page"), std::string::npos);
    } else if (!c.refused) {
      // Of the rows that write nothing, the refused ones are covered by the check on the held
      // file, so this branch is the row answered with No.
      std::ifstream kept(c.answer);
      EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(kept), {}) == "old print")
          << "the existing file was replaced without the person's yes";
    }
    EXPECT_TRUE(script.unmet().empty());
    EXPECT_TRUE(script.failures().empty());
  }
}

// What another program does to the PDF's name between the question and the end of the print
// (the pages of a print command are written when it ends): the name is judged again in full
// as the file is written. A held picture there, by a link or moved there, is refused with the
// locked message and nothing is written; a name that holds another entry than the one the
// person agreed to replace is asked about again (Yes for a link, which the print replaces, No
// for a picture, which keeps it); every picture keeps its bytes; a name left as it was is
// written after its one question.
TEST_F(PrinterTest, ThePdfFileIsJudgedAgainWhenThePrintEndsAfterItsQuestion) {
  namespace fs = std::filesystem;
  const std::string pictures = env().temp_dir() + "/ended";
  fs::create_directories(pictures);
  const std::string held = pictures + "/b.jpg";
  const std::string free = pictures + "/c.jpg";
  const std::string name = pictures + "/x.pdf";
  enum class Change { Held_Link, Held_Relative_Link, Free_Link, Held_Moved, Free_Moved, None };
  const struct {
    const char* what;
    Change change;
  } rows[] = {
      {"the name made a link to the picture a window holds", Change::Held_Link},
      {"the name made a relative link to the picture a window holds", Change::Held_Relative_Link},
      {"the name made a link to a free picture", Change::Free_Link},
      {"the held picture moved onto the name", Change::Held_Moved},
      {"a free picture moved onto the name", Change::Free_Moved},
      {"no change", Change::None},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    { std::ofstream(held) << "held picture"; }
    { std::ofstream(free) << "free picture"; }
    { std::ofstream(name) << "old print"; }
    // Emptied for each row, because the old x.pdf of an earlier row may still be in it.
    fs::remove_all(pictures + "/aside");
    fs::create_directories(pictures + "/aside");
    // The rows fall into three groups: a held picture at the name is refused, a different but free
    // entry is asked about again, and an unchanged name is written. Yes for the link and No for
    // the moved picture then decide what is written.
    const bool refused = row.change == Change::Held_Link ||
                         row.change == Change::Held_Relative_Link ||
                         row.change == Change::Held_Moved;
    const bool again = row.change == Change::Free_Link || row.change == Change::Free_Moved;
    const bool written = row.change == Change::Free_Link || row.change == Change::None;
    Holding holding(held);
    test::FormScript script;
    script.answer_pdf_file(name);
    // x.pdf exists from the start, so each row, including the unchanged one, has this first
    // question when the print begins.
    script.expect_msgbox("x.pdf already exists.\r\nDo you want to replace it?", vbYes);
    if (again) {
      script.expect_msgbox("x.pdf already exists.\r\nDo you want to replace it?",
                           row.change == Change::Free_Link ? vbYes : vbNo);
    }
    {
      testing::Installed_Keeper installed(holding);
      Prompter* previous = set_prompter(&script);
      {
        // EndDoc leaves the pages waiting until this scope closes, which makes room for the change
        // between them. The scope closes before the prompter is restored, so a second question
        // still reaches the script.
        PrintCommandScope command;
        printer().Print("page");
        printer().EndDoc();
        EXPECT_EQ(script.pdf_files_proposed().size(), 1u) << "the question came";
        // Frees the name, which creating a link needs. Moving the old file instead of deleting it
        // also keeps it in existence, so the new entry cannot take over its identity on the disk.
        if (row.change != Change::None) fs::rename(name, pictures + "/aside/x.pdf");
        switch (row.change) {
          case Change::Held_Link: fs::create_symlink(held, name); break;
          // A relative link is resolved from the folder it stands in, so this one reaches b.jpg in
          // the same folder whatever the working directory is.
          case Change::Held_Relative_Link: fs::create_symlink("b.jpg", name); break;
          case Change::Free_Link: fs::create_symlink(free, name); break;
          // The keeper goes on reporting the old path, where no file is left now, yet the row
          // expects a refusal: the gate must know the picture at its new name.
          case Change::Held_Moved: fs::rename(held, name); break;
          case Change::Free_Moved: fs::rename(free, name); break;
          case Change::None: break;
        }
      }
      set_prompter(previous);
    }
    EXPECT_TRUE(script.unmet().empty());
    EXPECT_TRUE(script.failures().empty());
    EXPECT_EQ(holding.told, refused ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{});
    EXPECT_EQ(script.pdf_files_written(),
              written ? std::vector<std::string>{name} : std::vector<std::string>{});
    EXPECT_EQ(Write_Gate::Command::current(), 0u) << "the print's command is over";
    // Every picture's bytes are still in a file, the held one's and the free one's where they
    // were moved to; the print, where written, is a file of its own at the name.
    const std::string held_now = row.change == Change::Held_Moved ? name : held;
    const std::string free_now = row.change == Change::Free_Moved ? name : free;
    EXPECT_TRUE(bytes_of(held_now) == "held picture") << "the held picture was written over";
    EXPECT_TRUE(bytes_of(free_now) == "free picture") << "the free picture was written over";
    if (written) {
      // symlink_status does not follow links, so this fails if the print had gone through the link
      // and left it at the name. bytes_of alone could not tell the two apart.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name)));
      EXPECT_TRUE(bytes_of(name).rfind("%PDF", 0) == 0) << "no print at the name";
    }
    // A moved picture goes back first, otherwise the remove below would delete it.
    if (row.change == Change::Held_Moved) fs::rename(name, held);
    if (row.change == Change::Free_Moved) fs::rename(name, free);
    // After a refused link row the name is still a link to the held picture, and the next row's
    // "old print" would be written through it. Removing takes away the link, not the picture it
    // points to.
    fs::remove(name);
  }
}

// A link another program left at x.pdf.part, before the print, to a picture a window holds or
// to a free one: the print writes its pages into a file of its own and replaces the entry
// x.pdf, so the link and the picture it reaches are left as they were.
TEST_F(PrinterTest, ALinkAtThePdfsPartialNameIsNeitherWrittenThroughNorPutInPlace) {
  namespace fs = std::filesystem;
  const std::string pictures = env().temp_dir() + "/partial";
  fs::create_directories(pictures);
  const std::string held = pictures + "/b.jpg";
  const std::string free = pictures + "/c.jpg";
  const std::string name = pictures + "/x.pdf";
  // The same steps run with the link leading to the held picture and then to the free one; the
  // outcome must not depend on which it is, so no refusal is expected in either round.
  for (const auto& [what, reached] : {std::pair{"to the picture a window holds", held},
                                      std::pair{"to a free picture", free}}) {
    SCOPED_TRACE(what);
    { std::ofstream(held) << "held picture"; }
    { std::ofstream(free) << "free picture"; }
    // With no x.pdf there, no replace question comes, and the script needs just the one answer.
    // The old link has to go as well, because creating a link fails where an entry exists.
    fs::remove(name);
    fs::remove(name + ".part");
    fs::create_symlink(reached, name + ".part");
    Holding holding(held);
    test::FormScript script;
    script.answer_pdf_file(name);
    {
      testing::Installed_Keeper installed(holding);
      Prompter* previous = set_prompter(&script);
      printer().Print("page");
      printer().EndDoc();
      set_prompter(previous);
    }
    EXPECT_TRUE(script.unmet().empty());
    EXPECT_TRUE(script.failures().empty());
    EXPECT_EQ(script.pdf_files_written(), std::vector<std::string>{name});
    EXPECT_TRUE(bytes_of(held) == "held picture") << "the held picture was written over";
    EXPECT_TRUE(bytes_of(free) == "free picture") << "the free picture was written over";
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(name + ".part"))) << "the link stays";
    std::error_code ec;
    // Compares the link's own target text, which would show a link that had been deleted and made
    // again to another place.
    EXPECT_EQ(fs::read_symlink(name + ".part", ec), reached);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name))) << "the print is no file of its own";
    EXPECT_TRUE(bytes_of(name).rfind("%PDF", 0) == 0) << "no print at the name";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(pictures)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // Listing the whole folder also finds a temporary file left under some other name than
    // x.pdf.part.
    EXPECT_EQ(names, (std::vector<std::string>{"b.jpg", "c.jpg", "x.pdf", "x.pdf.part"}))
        << "no partial file is left";
  }
}

// The print's write-gate command, open from the question, ends however the print ends: a print
// cancelled at its question, a document killed outside a print command, a print written, and
// one whose file cannot be written (its folder gone meanwhile: error 482).
TEST_F(PrinterTest, ThePdfPrintersGateCommandEndsHoweverThePrintEnds) {
  namespace fs = std::filesystem;
  const std::string folder = env().temp_dir() + "/ends";
  fs::create_directories(folder);
  test::FormScript script;
  Prompter* previous = set_prompter(&script);
  script.answer_pdf_file(std::nullopt);
  printer().Print("cancelled");
  printer().EndDoc();
  EXPECT_EQ(Write_Gate::Command::current(), 0u) << "cancelled";
  // Each answer is queued just before its print, so a print that asked once too often would not
  // use up the next one's answer.
  script.answer_pdf_file(folder + "/killed.pdf");
  printer().Print("killed");
  // The command is open already between Print and EndDoc; without this check the zeros after each
  // print would also pass if no command had ever been opened.
  EXPECT_NE(Write_Gate::Command::current(), 0u) << "the question is judged inside the command";
  printer().KillDoc();
  EXPECT_EQ(Write_Gate::Command::current(), 0u) << "killed";
  script.answer_pdf_file(folder + "/written.pdf");
  printer().Print("written");
  printer().EndDoc();
  EXPECT_EQ(Write_Gate::Command::current(), 0u) << "written";
  EXPECT_TRUE(fs::exists(folder + "/written.pdf"));
  script.answer_pdf_file(folder + "/gone/failed.pdf");
  fs::create_directories(folder + "/gone");
  bool failed = false;
  try {
    // The scope sits inside the try because the write, and with it the error, comes when the scope
    // closes. By then remove_all has taken away the folder that existed when the question was
    // judged.
    PrintCommandScope command;
    printer().Print("failed");
    printer().EndDoc();
    fs::remove_all(folder + "/gone");
  } catch (const rt::RuntimeError& e) {
    failed = e.Number == 482;
  }
  EXPECT_TRUE(failed) << "the write failed with error 482";
  EXPECT_EQ(Write_Gate::Command::current(), 0u) << "failed";
  set_prompter(previous);
  EXPECT_TRUE(script.failures().empty());
}

// The writer itself refuses a name judged before the last event-loop turn: a print that asked
// something after judging its file would otherwise write on a name another program may have
// changed meanwhile. Judged just before, the same name is written.
TEST_F(PrinterTest, ThePdfWriterRefusesAFileJudgedBeforeALoopTurn) {
  namespace fs = std::filesystem;
  std::vector<PrintedDocument> docs;
  {
    RecordingPrinter recording;
    print_two_documents();
    // Copied out of the recorder, which is gone at the end of this block; the pages are then given
    // to the PDF writer directly, without any question.
    docs = recording.documents();
  }
  ASSERT_EQ(docs.size(), 2u);
  const std::string folder = env().temp_dir() + "/stale";
  fs::create_directories(folder);
  const std::string name = folder + "/x.pdf";
  { std::ofstream(name, std::ios::binary) << "another program's file"; }
  const std::optional<Write_Target> target = Write_Gate::pass(name);
  ASSERT_TRUE(target);
  // Counts as one turn of the event loop, which is enough to make the target above stale although
  // nothing on the disk has changed.
  Note_Event_Turn();
  std::string refusal;
  try {
    write_pdf_file(docs, *target);
  } catch (const std::runtime_error& e) {
    refusal = e.what();
  }
  // The text stays empty if nothing is thrown, so these two checks also fail when the writer
  // accepts the stale target.
  EXPECT_NE(refusal.find(std::string(kStaleTarget)), std::string::npos) << refusal;
  EXPECT_NE(refusal.find(name), std::string::npos) << refusal;
  std::ifstream kept(name, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "another program's file");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
      << "no partial file is left";

  // Passing the gate again after the turn gives a current target for the same name, and the writer
  // then replaces the existing content.
  const std::optional<Write_Target> fresh = Write_Gate::pass(name);
  ASSERT_TRUE(fresh);
  write_pdf_file(docs, *fresh);
  std::ifstream written(name, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}).substr(0, 5), "%PDF-");
}

TEST_F(PrinterTest, TheRecordingPrinterLogsTheSameCommands) {
  RecordingPrinter recording;
  print_two_documents();
  // While a recorder is active the pages go to it, so no PDF appears.
  EXPECT_TRUE(pdfs().empty());
  const std::vector<std::string>& lines = recording.lines();
  // Each document gives five lines (start, text, picture, end of page, end of document), and the
  // command adds one: 2 x 5 + 1 = 11.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "Document \"Korvo\" Korvo PDF orientation 1 paper 1");
  // 1440 twips from the printable area's corner is 600 device pixels.
  EXPECT_NE(lines[1].find("Text (600,600)"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("\"Portrait page text\""), std::string::npos) << lines[1];
  // At 600 pixels an inch, 1440 twips are 600 pixels and 2880 are 1200. The picture starts at
  // (600, 1200) and is 1200 x 600 in size, so its right and bottom edges are both at 1800; 4x2 is
  // the source size.
  EXPECT_EQ(lines[2].rfind("Picture (600,1200,1800,1800) 4x2", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3], "EndPage");
  EXPECT_EQ(lines[4], "EndDoc");
  EXPECT_EQ(lines[5], "Document \"Korvo\" Korvo PDF orientation 2 paper 1");
  EXPECT_NE(lines[6].find("\"Landscape page text\""), std::string::npos);
  EXPECT_EQ(lines[7].substr(0, 40), lines[2].substr(0, 40));  // the same picture, same place
  EXPECT_EQ(lines[8], "EndPage");
  EXPECT_EQ(lines[9], "EndDoc");
  EXPECT_EQ(lines[10], "EndCommand");
  ASSERT_EQ(recording.documents().size(), 2u);
  // Landscape letter paper in device pixels: 11 x 600 = 6600 wide and 8.5 x 600 = 5100 high.
  EXPECT_EQ(recording.documents()[1].geometry.paper.cx, 6600);
  EXPECT_EQ(recording.documents()[1].geometry.paper.cy, 5100);
}

TEST_F(PrinterTest, PagesStartOnlyWhenDrawn) {
  struct Case {
    const char* name;
    std::function<void(Printer&)> script;
    // One number for each document printed, so {2} is one document of two pages and {} is no
    // document at all. A NewPage with nothing drawn after it adds no page, and two in a row leave
    // no blank page between.
    std::vector<std::size_t> pages_per_document;
  };
  const Case cases[] = {
      {"new page then end document", [](Printer& p) { p.Print("one"); p.NewPage(); p.EndDoc(); }, {1}},
      {"two new pages, one drawn",
       [](Printer& p) { p.Print("one"); p.NewPage(); p.NewPage(); p.Print("two"); p.EndDoc(); }, {2}},
      {"blank text starts a document", [](Printer& p) { p.Print(" "); p.EndDoc(); }, {1}},
      {"end document without output", [](Printer& p) { p.EndDoc(); }, {}},
      {"hDC fetched but nothing drawn", [](Printer& p) { (void)p.hDC(); p.EndDoc(); }, {}},
      {"killed document", [](Printer& p) { p.Print("gone"); p.KillDoc(); p.EndDoc(); }, {}},
      {"drawing only on hDC", [](Printer& p) { TextOut(p.hDC(), 10, 10, "one"); p.EndDoc(); }, {1}},
      {"drawing on hDC after a new page",
       [](Printer& p) {
         p.Print("one");
         p.NewPage();
         // Drawing straight on the device context has to start the page as Print does, although no
         // printer method does the drawing.
         TextOut(p.hDC(), 10, 10, "two");
         p.EndDoc();
       },
       {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each case, so its documents are those of this case alone.
    RecordingPrinter recording;
    c.script(printer());
    std::vector<std::size_t> pages;
    for (const PrintedDocument& d : recording.documents()) pages.push_back(d.pages.size());
    EXPECT_EQ(pages, c.pages_per_document);
  }
}

TEST_F(PrinterTest, OrientationSetAfterFetchingTheDcStillShapesTheDocument) {
  RecordingPrinter recording;
  Printer& p = printer();
  // Fetching the handle does not start a document, which is why the orientation can still change
  // after it. The old handle must then report the new page size, since a caller may have kept it.
  HDC dc = p.hDC();
  p.set_Orientation(vbPRORLandscape);
  EXPECT_EQ(p.hDC(), dc);  // the handle stays
  // The 6600 pixels of landscape paper less 200 that cannot be printed on.
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 6400);
  p.Print("wide");
  p.EndDoc();
  ASSERT_EQ(recording.documents().size(), 1u);
  EXPECT_EQ(recording.documents()[0].settings.orientation, vbPRORLandscape);
  EXPECT_EQ(recording.documents()[0].geometry.paper.cx, 6600);
}

TEST_F(PrinterTest, PaperAndPrintableAreaFollowOrientationPaperAndScale) {
  struct Case {
    const char* name;
    int orientation;
    int paper;
    int scale;
    // Width and height are the whole paper in twips whatever the scale mode is; the scale sizes
    // are the printable area in the chosen unit. Letter width is 8.5 x 1440 = 12240, and the 200
    // unprintable pixels at 2.4 twips each take off 480, leaving 11760. For A4, 210 mm is 4961
    // whole pixels, less 200 is 4761, times 2.4 is 11426.4.
    std::int32_t width, height;
    float scale_width, scale_height;
  };
  const Case cases[] = {
      {"letter portrait, twips", vbPRORPortrait, vbPRPSLetter, vbTwips, 12240, 15840, 11760, 15360},
      {"letter landscape, twips", vbPRORLandscape, vbPRPSLetter, vbTwips, 15840, 12240, 15360, 11760},
      {"letter portrait, device pixels", vbPRORPortrait, vbPRPSLetter, vbPixels, 12240, 15840, 4900, 6400},
      {"letter portrait, inches", vbPRORPortrait, vbPRPSLetter, vbInches, 12240, 15840, 11760.0f / 1440, 15360.0f / 1440},
      {"A4 portrait, twips", vbPRORPortrait, vbPRPSA4, vbTwips, 11906, 16838, 11426.4f, 16358.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Printer& p = printer();
    // The printer keeps its settings between rows, so each row sets all three.
    p.set_Orientation(c.orientation);
    p.set_PaperSize(c.paper);
    p.set_ScaleMode(c.scale);
    EXPECT_EQ(p.Width(), c.width);
    EXPECT_EQ(p.Height(), c.height);
    EXPECT_FLOAT_EQ(p.ScaleWidth(), c.scale_width);
    EXPECT_FLOAT_EQ(p.ScaleHeight(), c.scale_height);
  }
  // Both units are given, so the conversion does not depend on the scale mode the last row left
  // behind.
  EXPECT_FLOAT_EQ(printer().ScaleX(1, vbInches, vbTwips), 1440);
  EXPECT_FLOAT_EQ(printer().ScaleY(1440, vbTwips, vbPixels), 600);
  EXPECT_THROW(printer().set_Orientation(3), rt::RuntimeError);
  EXPECT_THROW(printer().set_PaperSize(4242), rt::RuntimeError);
}

TEST_F(PrinterTest, TextOfSeveralLinesMeasuresTaller) {
  Printer& p = printer();
  p.set_FontName("Times New Roman");
  p.set_FontSize(12);
  const float one = p.TextHeight("IMG_0042");
  EXPECT_GT(one, 0);
  // The line break counts as a single one although it is two characters, and each line adds the
  // same height.
  EXPECT_FLOAT_EQ(p.TextHeight("IMG_0042\r\n{g=1.25}"), 2 * one);
  EXPECT_GT(p.TextWidth("IMG_0042 wide"), p.TextWidth("IMG_0042"));
  // The width is that of the widest line, not the sum: the short second line changes nothing.
  EXPECT_FLOAT_EQ(p.TextWidth("IMG_0042\r\nx"), p.TextWidth("IMG_0042"));
  const auto& fonts = font_families();
  ASSERT_GT(p.FontCount(), 0);
  EXPECT_EQ(p.Fonts(0), fonts[0]);
  // Indexes start at 0, so the count itself is the first one out of range.
  EXPECT_THROW(p.Fonts(p.FontCount()), rt::RuntimeError);
}

TEST_F(PrinterTest, PrinterFailuresRaise482) {
  // Runs a call that must raise error 482. Returning normally is reported as a failure, and an
  // exception of another type leaves the helper and fails the test.
  auto expect_482 = [](const std::function<void()>& fn) {
    try {
      fn();
      ADD_FAILURE() << "no error";
    } catch (const rt::RuntimeError& e) {
      EXPECT_EQ(e.Number, 482);
    }
  };
  {
    SCOPED_TRACE("a backend that fails");
    RecordingPrinter recording;
    recording.fail_next_document();
    printer().Print("x");
    // The print itself goes through; the failure shows when the document ends. It must also close
    // the document, or the next block would go on drawing in it.
    expect_482([] { printer().EndDoc(); });
    EXPECT_FALSE(printer().document_open());
  }
  {
    SCOPED_TRACE("a PDF folder that cannot be made");
    // A plain file stands where a parent folder would be needed, so making the folder below it
    // fails even for a user with full rights.
    const std::string blocker = env().temp_dir() + "/not-a-folder";
    std::ofstream(blocker) << "x";
    setenv("KORVO_PDF_DIR", (blocker + "/prints").c_str(), 1);
    printer().Print("x");
    expect_482([] { printer().EndDoc(); });
  }
  {
    SCOPED_TRACE("an unknown printer");
    expect_482([] { printer().set_device("No Such Printer"); });
    // A refused device name leaves the printer chosen before in place.
    EXPECT_EQ(printer().DeviceName(), kPdfPrinterName);
  }
}

TEST_F(PrinterTest, ThePdfPrinterIsAlwaysFirstAndTheDefault) {
  const std::vector<std::string> names = Printers();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names[0], kPdfPrinterName);
  EXPECT_EQ(std::count(names.begin(), names.end(), std::string(kPdfPrinterName)), 1);
  // Device names match without regard to case, and the printer keeps its own spelling.
  printer().set_device("korvo pdf");
  EXPECT_EQ(printer().DeviceName(), kPdfPrinterName);
}

TEST_F(PrinterTest, ListedPrintersStartWithTheirOwnDefaults) {
  RecordingPrinter recording;
  const PrinterSettings laser{"Studio Laser", vbPRORLandscape, vbPRPSA4, {}};
  recording.add_printer(laser);
  const std::vector<std::string> names = Printers();
  EXPECT_EQ(names.front(), kPdfPrinterName);
  EXPECT_EQ(names.back(), "Studio Laser");

  const PrinterSettings pdf{std::string(kPdfPrinterName), vbPRORPortrait, vbPRPSLetter, {}};
  struct Case {
    const char* name;
    std::optional<PrinterSettings> defaults;
  } const cases[] = {
      {"Korvo PDF", pdf},
      {"KORVO pdf", pdf},
      {"Studio Laser", laser},
      {"studio LASER", laser},
      {"Studio", std::nullopt},
      {"", std::nullopt},
      {"No Such Printer", std::nullopt},
  };
  // Names match in full, ignoring case: part of a name such as "Studio" finds nothing, and neither
  // does an empty or unknown one. No match gives nullopt, not the defaults of the PDF printer.
  for (const Case& c : cases) EXPECT_EQ(printer_defaults(c.name), c.defaults) << c.name;

  // The recorded printer is a printer like the others: it can be chosen and prints.
  printer().set_device("studio laser");
  EXPECT_EQ(printer().DeviceName(), "Studio Laser");
  printer().Print("On the laser");
  printer().EndDoc();
  ASSERT_EQ(recording.documents().size(), 1u);
  EXPECT_EQ(recording.documents()[0].settings.device_name, "Studio Laser");
}

TEST_F(PrinterTest, ApplyingSettingsOfTheSamePrinterKeepsTheOpenDocument) {
  RecordingPrinter recording;
  printer().Print("Page one");
  printer().NewPage();
  PrinterSettings same = printer().settings();
  // Differs from the current name in case alone, so it must count as the same printer. If it
  // counted as a change of device, the open document would not go on to its second page.
  same.device_name = "KORVO PDF";
  printer().apply(same);  // as before each page of a preview
  printer().Print("Page two");
  printer().EndDoc();
  ASSERT_EQ(recording.documents().size(), 1u);
  EXPECT_EQ(recording.documents()[0].pages.size(), 2u);
}

TEST_F(PrinterTest, ARecordedPrinterGoesAwayWithItsRecording) {
  {
    RecordingPrinter recording;
    recording.add_printer(PrinterSettings{"Studio Laser", vbPRORLandscape, vbPRPSA4, {}});
    // The chosen printer disappears with the recorder, so the selection must fall back to one that
    // still exists.
    printer().set_device("Studio Laser");
  }
  EXPECT_FALSE(printer_defaults("Studio Laser"));
  EXPECT_EQ(printer().DeviceName(), kPdfPrinterName);
}

TEST_F(PrinterTest, PrintSetupGoesThroughTheScript) {
  test::PrintSetupScript script;
  // Reports what the script did not expect as a failure of this test.
  script.set_failure_handler([](const std::string& m) { ADD_FAILURE() << m; });
  Prompter* previous = set_prompter(&script);
  PrinterSettings landscape_a4{std::string(kPdfPrinterName), vbPRORLandscape, vbPRPSA4, {}};
  // The first dialog is accepted with these settings, the second is cancelled.
  script.expect_print_setup(landscape_a4).expect_print_setup(std::nullopt);

  PrinterSettings settings = printer().settings();
  EXPECT_TRUE(PrinterSetupDialog(settings));
  EXPECT_EQ(settings, landscape_a4);
  PrinterSettings kept = settings;
  EXPECT_FALSE(PrinterSetupDialog(settings));  // cancelled
  EXPECT_EQ(settings, kept);
  ASSERT_EQ(script.shown().size(), 2u);
  // The script keeps the settings each dialog was opened with: portrait from the fixture, not the
  // landscape it answered.
  EXPECT_EQ(script.shown()[0].orientation, vbPRORPortrait);
  EXPECT_EQ(script.listed_printers().front(), kPdfPrinterName);
  EXPECT_TRUE(script.unmet().empty());

  // The dialog changes only the settings object passed to it; the printer takes them over here.
  printer().apply(settings);
  EXPECT_EQ(printer().Orientation(), vbPRORLandscape);
  EXPECT_EQ(printer().PaperSize(), vbPRPSA4);
  set_prompter(previous);
}

}  // namespace
}  // namespace platform

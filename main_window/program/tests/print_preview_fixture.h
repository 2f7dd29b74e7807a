// The print window as the program registers it, over the real main window showing a generated
// folder of three pictures (a.jpg, b.jpg 48 x 64, c.jpg), with the PDF printer chosen.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/commands/korvo_commands.h"
#include "main_window/program/program_windows.h"
#include "main_window/saving/saving_commands.h"
#include "main_window/slides/slide_show.h"
#include "main_window/testing/picture_folder.h"
#include "main_window/tests/korvo_start.h"
#include "platform/forms/printer.h"
#include "print/print_preview.h"

namespace korvo {

namespace fs = std::filesystem;

// Tests share this set-up through the base class's form() and program_. commands_ is declared
// ahead of the objects that take it, so it is also destroyed after them.
class PrintPreviewCommands : public testing::KorvoTest {
 protected:
  PrintPreviewCommands() {
    folder_ = (fs::path(env().temp_dir()) / "printed").string() + "/";
    testing::Write_Pictures(folder_, {{.name = "a.jpg"}, {.name = "b.jpg", .width = 48, .height = 64},
                                      {.name = "c.jpg"}});
    program_ = std::make_unique<Korvo_Program>();
    // An EXPECT, because the fatal ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(program_->Start("", &commands_)) << program_->Error();
    saving_ = std::make_unique<Saving_Commands>(commands_, form());
    windows_ = std::make_unique<Program_Windows>(commands_, form().Interface());
    Pick_Folder(folder_);
    platform::printer().apply(platform::PrinterSettings{std::string(platform::kPdfPrinterName),
                                                        platform::vbPRORPortrait,
                                                        platform::vbPRPSLetter, {}});
  }
  ~PrintPreviewCommands() override {
    // Taking the windows down first closes over live commands and a live main window. The main
    // window is then told to forget commands_, which is destroyed before the inherited program_.
    windows_.reset();
    saving_.reset();
    if (program_ && program_->Main_Window() != nullptr) {
      program_->Main_Window()->Set_Commands(nullptr);
      program_->Main_Window()->Set_Describe_Dialog(nullptr);
    }
  }
  Picture_List& list() { return form().List(); }
  // The cast is to a reference, so a registered window of another type throws std::bad_cast
  // instead of giving null.
  Print_Preview& window() { return dynamic_cast<Print_Preview&>(*commands_.Windows().Print_Preview); }
  bool Locked(std::int32_t index) {
    return (list().Picture_Records[static_cast<std::size_t>(index)].Picture_Lock &
            static_cast<std::int32_t>(0xFFFF8000u)) != 0;
  }

  // What pdfinfo tells of each file in the folder, one entry a file.
  static std::vector<std::string> Pdf_Infos(const std::string& folder) {
    // The folder must exist, or the iterator throws. Its order is unspecified, so a caller should
    // not tie an entry to a particular file.
    std::vector<std::string> infos;
    for (const auto& entry : fs::directory_iterator(folder)) {
      std::string info;
      if (FILE* pipe = popen(("pdfinfo '" + entry.path().string() + "'").c_str(), "r")) {
        // Lines longer than 255 characters arrive in pieces and are joined again by the appending.
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) info += buffer;
        pclose(pipe);
      }
      // Added even when pdfinfo printed nothing, so the size of the result is the number of
      // entries in the folder.
      infos.push_back(info);
    }
    return infos;
  }

  std::string folder_;
  Korvo_Commands commands_;
  Slide_Show shows_{commands_};
  std::unique_ptr<Saving_Commands> saving_;
  std::unique_ptr<Program_Windows> windows_;
};

}  // namespace korvo

// The print window as the program registers it, over the real main window showing a generated
// folder of three pictures (a.jpg, b.jpg 48 x 64, c.jpg), with the PDF printer chosen.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main_window/commands/korvo_commands.h"
#include "platform/forms/printer.h"
#include "print/print_preview.h"
#include "program/tests/registered_windows_fixture.h"

namespace korvo {

namespace fs = std::filesystem;

class PrintPreviewCommands : public testing::Registered_Windows_Test {
 protected:
  PrintPreviewCommands()
      : Registered_Windows_Test("printed", {{.name = "a.jpg"},
                                            {.name = "b.jpg", .width = 48, .height = 64},
                                            {.name = "c.jpg"}}) {
    platform::printer().apply(platform::PrinterSettings{std::string(platform::kPdfPrinterName),
                                                        platform::vbPRORPortrait,
                                                        platform::vbPRPSLetter, {}});
  }
  Print_Preview& window() { return dynamic_cast<Print_Preview&>(*commands_.Windows().Print_Preview); }
  bool Locked(std::int32_t index) {
    return (list().Picture_Records[static_cast<std::size_t>(index)].Picture_Lock &
            static_cast<std::int32_t>(0xFFFF8000u)) != 0;
  }

  // What pdfinfo tells of each file in the folder, one entry a file.
  static std::vector<std::string> Pdf_Infos(const std::string& folder) {
    std::vector<std::string> infos;
    for (const auto& entry : fs::directory_iterator(folder)) {
      std::string info;
      if (FILE* pipe = popen(("pdfinfo '" + entry.path().string() + "'").c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) info += buffer;
        pclose(pipe);
      }
      infos.push_back(info);
    }
    return infos;
  }
};

}  // namespace korvo

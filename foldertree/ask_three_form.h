// Dialog 203 (no caption): three lines of text and three buttons whose captions the caller
// gives. Only the buttons close it; a second opening while one is open answers -1 at once.
#pragma once

#include <string_view>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace ferngate {

class Ask_Three_Form : public platform::Form {
 public:
  Ask_Three_Form() : platform::Form("Ask_Three_Form") {}

  platform::ControlArray<platform::Label> Line_Label;           // 203, 204, 205
  platform::ControlArray<platform::CommandButton> Answer_Button;  // 206, 207, 208

  int answer = -1;

  void create_controls() override;
  void Form_QueryUnload(bool& Cancel, int UnloadMode) override;
};

// The index (0 to 2) of the button pressed, or -1 when the dialog could not open.
int Ask_Three(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view caption1,
              std::string_view caption2, std::string_view caption3);

}  // namespace ferngate

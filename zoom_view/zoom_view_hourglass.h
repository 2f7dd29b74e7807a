// The hourglass pointer over every window while a long step of the Zoom View window runs.
#pragma once

#include "platform/forms/application.h"

namespace korvo {

class Hourglass {
 public:
  Hourglass() { platform::Screen::set_MousePointer(11); }
  ~Hourglass() { platform::Screen::set_MousePointer(0); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace korvo

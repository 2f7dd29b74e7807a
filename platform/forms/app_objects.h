// The runtime's App and Screen objects, DoEvents and posting work to the UI thread: what the
// forms layer's own files ask of the running application. They include this header, not
// application.h, whose Application object sets the process up and so stands above them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/colors.h"
#include "platform/core/picture.h"
#include "platform/gdi/gdi_types.h"

namespace platform {

// Handles every pending event, posted paints and due timers included. Returns the number of
// loaded forms, as the runtime's DoEvents does.
int DoEvents();

// Runs fn on the UI thread between messages; callable from any thread.
void post_to_ui(std::function<void()> fn);

// The runtime's App object.
struct App {
  static std::string Title();
  static void set_Title(std::string title);
  // The folder of the running executable, without a trailing "/".
  static std::string Path();
  static std::string EXEName();
  // The arguments after the program name, joined with blanks.
  static std::string Command();
  static int Major();
  static int Minor();
  static int Revision();
  // Arguments as the program received them (set by Application, or by tests).
  static void set_arguments(std::vector<std::string> args_after_program);
};

// The runtime's Screen object. Twips follow the screen's logical resolution: 1440 per inch,
// rounded to whole twips per pixel.
struct Screen {
  static int TwipsPerPixelX();
  static int TwipsPerPixelY();
  // The screen's size in twips.
  static float Width();
  static float Height();
  // The area free of panels, in pixels.
  static RECT work_area();
  // The logical resolution in use: the screen's, unless set_dpi chose another (0 restores
  // the screen's).
  static int dpi();
  static void set_dpi(int dpi);

  // A non-zero MousePointer overrides the pointer of every window and control; 99 takes
  // MouseIcon.
  static int MousePointer();
  static void set_MousePointer(int pointer);
  static std::shared_ptr<Picture> MouseIcon();
  static void set_MouseIcon(std::shared_ptr<Picture> icon);
};

}  // namespace platform

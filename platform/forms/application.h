// The application object and its message loop. One QApplication per process runs the Fusion
// style with the fixed system colours and Liberation Sans 8, at one device pixel per layer
// pixel. Making it installs the layer's services (resource decoding, the clipboard's bitmap
// reader, wheel scrolling, the real prompter), so it stands above every other file of the
// layer; the runtime's App and Screen objects and DoEvents, which those files use, are in
// app_objects.h, which this header brings along for the program.
#pragma once

#include <memory>

#include "platform/forms/app_objects.h"

class QApplication;

namespace platform {

class Application {
 public:
  // Creates the QApplication (unless one exists) with the layer's style, palette and font,
  // and installs the real prompter. argv must outlive the object.
  Application(int& argc, char** argv);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The message loop; returns when no form is loaded any more (at once when none is).
  int run();

  // The one application, or null before it is made.
  static Application* instance();

 private:
  std::unique_ptr<QApplication> owned_;
};

}  // namespace platform

// What an editing window's test needs of the program, in a few lines: a folder of generated
// pictures picked into a real picture list, the main window's real public interface over that
// list (the Korvo_Form_Interface the windows are given, so a window that calls it in a way the
// main window refuses fails its test), and a recording writer behind the interface's saves.
// The list's host records the window procedures the list calls (recording_host.h); prompts
// are scripted by the test's environment (platform/forms/testing/forms_gtest.h).
//
//   class AdjustWindow : public platform::test::FormsTest {
//     korvo::testing::Window_Test_Host program{env().temp_dir()};
//   };
//   ... window.Adjust_Dialog(1, program.Keys()); ... program.writer.calls ...
//
// The pictures are picked on the calling thread, in the order given, each with the file date
// Test_File_Date; none is selected.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "main_window/picture_interface.h"
#include "main_window/picture_list.h"
#include "main_window/testing/picture_folder.h"
#include "main_window/testing/recording_host.h"
#include "main_window/testing/recording_picture_writer.h"

namespace korvo::testing {

// The file date every picked picture gets (noon of 15 March 2023).
inline constexpr double Test_File_Date = 45000.5;

// camera.jpg 160 x 120 "Beach" with a ConOpt item and a camera block; tower.tif 90 x 160
// "Tower" with a Crop item; grey.jpg 64 x 48, 8 bits, no description or script.
std::vector<Test_Picture> Standard_Test_Pictures();

class Window_Test_Host {
 public:
  // Writes the pictures into parent/pictures/ and picks them; throws std::runtime_error when a
  // picture cannot be written or the pick fails.
  explicit Window_Test_Host(const std::string& parent,
                            const std::vector<Test_Picture>& pictures = Standard_Test_Pictures());
  Window_Test_Host(const Window_Test_Host&) = delete;
  Window_Test_Host& operator=(const Window_Test_Host&) = delete;

  std::string folder;               // ends with "/"
  std::vector<std::string> paths;   // of the pictures, in the order given
  Recording_Host host;
  Picture_List list;
  Picture_Interface form;
  Recording_Picture_Writer writer;  // registered with form

  // The key of the picture at index 1 .. count of the list.
  std::int32_t Key(std::int32_t index) const;
  // Every picture's key, in list order.
  std::vector<std::int32_t> Keys() const;
  // Makes exactly these indexes selected, in this order.
  void Select(std::initializer_list<std::int32_t> indexes);
  // Lets every working bitmap nothing pins leave the list's cache and keeps its budget at
  // `few` bitmaps of the first picture's size: what is shown next is read again from the files.
  void Keep_Few_Working_Bitmaps(std::int32_t few);
};

}  // namespace korvo::testing

/*
 * Builds the fixture in one pass: the constructor writes picture files, picks them into a real
 * list and attaches the recording writer to the form. Tests then address pictures by one-based
 * index, which Key turns into the list's key. Select and Keep_Few_Working_Bitmaps change the state
 * of that same list.
 */
#include "main_window/testing/window_test_host.h"

#include <stdexcept>

namespace korvo::testing {

std::vector<Test_Picture> Standard_Test_Pictures() {
  return {{.name = "camera.jpg", .width = 160, .height = 120, .description = "Beach",
           .script = "ConOpt(0.005,0.005,LUM)", .camera_block = true},
          {.name = "tower.tif", .width = 90, .height = 160, .type = Image_Type_TIFF,
           .description = "Tower", .script = "Crop(1,2,3,4)"},
          {.name = "grey.jpg", .bytes_per_pixel = 1}};
}

// Members initialise in declaration order, so folder must precede paths, and host and list must
// precede form. Parents "/t" and "/t/" both give "/t/pictures/".
Window_Test_Host::Window_Test_Host(const std::string& parent,
                                   const std::vector<Test_Picture>& pictures)
    : folder(parent + (parent.empty() || parent.back() != '/' ? "/" : "") + "pictures/"),
      paths(Write_Pictures(folder, pictures)),
      list(host),
      form(list, host) {
  // Picked on this thread, so the test decides every step.
  list.Pick_Threads = 0;
  std::vector<Pick_Entry> entries;
  for (const std::string& path : paths) entries.push_back(Pick_Entry{path, Test_File_Date, 7, 0, 0});
  // The count is compared too, so a pick that reports success but leaves a picture out still fails
  // here.
  if (!list.Pick_Pictures(entries, false, false) ||
      list.Picture_Count != static_cast<std::int32_t>(paths.size())) {
    throw std::runtime_error("the generated pictures could not all be picked in " + folder);
  }
  form.Set_Picture_Writer(&writer);
  // Drops what the pick itself logged, so a test sees just its own calls.
  host.log.clear();
}

std::int32_t Window_Test_Host::Key(std::int32_t index) const {
  if (index < 1 || index > list.Picture_Count) throw std::out_of_range("no picture at that index");
  return list.Picture_Records[static_cast<std::size_t>(index)].Picture_Key;
}

std::vector<std::int32_t> Window_Test_Host::Keys() const {
  std::vector<std::int32_t> keys;
  for (std::int32_t i = 1; i <= list.Picture_Count; ++i) keys.push_back(Key(i));
  return keys;
}

void Window_Test_Host::Select(std::initializer_list<std::int32_t> indexes) {
  list.Selected_Count = 0;
  for (std::int32_t i : indexes) list.Set_Index_Selected(i, true);
}

void Window_Test_Host::Keep_Few_Working_Bitmaps(std::int32_t few) {
  // Measured before the budget drops to 0; the temporary pin ends with this statement, so it does
  // not keep the bitmap cached. The list must not be empty.
  const std::int64_t one = Working_Bitmap_Bytes(list.Pin_Working_Bitmap(1).get());
  list.Working_Bitmaps.Set_Budget(0);
  list.Working_Bitmaps.Set_Budget(few * one);
}

}  // namespace korvo::testing

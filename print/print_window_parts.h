// What the album operations call outside the model, as small interfaces named after the
// members they call: the print window's readers and display routines, its film strip, and the
// shape selection of its preview. The window implements them with its real controls; tests
// implement them with fakes that record the calls. Every member is called on the window thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "picture_ops/pinned_bitmap.h"
#include "platform/core/handles.h"
#include "main_window/file_chooser/output_file.h"
#include "platform/core/write_gate.h"

namespace korvo {

class Read_Only_Overwrite;


class Print_Window_Controls {
 public:
  virtual ~Print_Window_Controls() = default;

  // ---- Readers ----
  // The catalogue position of the template chosen in the template list; -1 when none is.
  virtual std::int32_t Return_Selected_Template() = 0;
  // The pressed layout order button (1 .. 6); 0 when none is.
  virtual std::int32_t Return_Layout_Order_Setting() = 0;
  // The pressed optimize button: 90, 270, or 0 when none is.
  virtual std::int32_t Return_Optimize_Rotation_Setting() = 0;
  // True unless the "current page only" button is down.
  virtual bool Test_Apply_To_All() = 0;
  // 1 picture layout, 2 template layout, 0 when no button is down.
  virtual std::int32_t Return_Edit_Mode() = 0;
  // True while the "Gamma Series..." menu entry carries its check mark.
  virtual bool Gamma_Series_Checked() = 0;

  // ---- Display ----
  // Shows the current page in the page label, after going to page 1 when asked.
  virtual void Update_Page_Label(bool go_to_first_page) = 0;
  // Presses the Orient button of the code (2 landscape, 1 for any other code).
  virtual void Show_Orientation(std::int32_t orientation) = 0;
  // Places the preview and the film strip for the current page.
  virtual void Place_Preview_Controls() = 0;
  virtual void Set_Layout_Order_Panel_Visible(bool visible) = 0;
  // The tooltip of the button that prints all or the marked pages.
  virtual void Set_Print_Pages_Tooltip(std::string_view tooltip) = 0;
  // Adds or removes the "Custom" entry of the picture-count list as custom templates exist.
  virtual void Update_Custom_Count_Entry() = 0;
};

// The film strip: one button per held picture, its id the picture's key.
class Print_Film_Strip {
 public:
  virtual ~Print_Film_Strip() = default;
  // Adds an enabled button in the up state at position index (from 1; appended when index is
  // not among the buttons). The picture stays the caller's; null shows none.
  virtual void Add_Button(std::int32_t id, std::string_view tooltip, const Pinned_Bitmap& picture,
                          std::int32_t index) = 0;
  // ids: every button's id in panel order; returns their count (ids left as they were when 0).
  virtual std::int32_t Get_ID_List(std::vector<std::int32_t>& ids) = 0;
  virtual void set_AutoPaint(bool on) = 0;
  virtual void Clear_Buttons() = 0;
};

// The shape drawn in the preview while the cells of a page are edited.
class Print_Shape_Selection {
 public:
  virtual ~Print_Shape_Selection() = default;
  // The id the print window gave the shape (the cell it stands for); 0 for a new shape.
  virtual std::int32_t SelectionID() = 0;
  virtual void set_SelectionID(std::int32_t id) = 0;
  // The shape's bounding box in surface units, right and bottom included.
  virtual void GetSelectionBoundingBox(float& left, float& top, float& right, float& bottom) = 0;
  virtual void ClearSelection(bool suppress_events) = 0;
};

// The file choosers and the locating of moved pictures, as the program's chooser offers them.
class Print_File_Choosers {
 public:
  virtual ~Print_File_Choosers() = default;
  // With an empty name the person picks an existing file of the extension; true only when the
  // result names an existing file.
  virtual bool Choose_Input_File(const std::string& name, std::string_view extension,
                                 const std::string& caption, std::string& result) = 0;
  // The person picks a file to write, seeded with name, and confirms overwriting; the file the
  // write gate let through, judged again after the questions and holding the gate's command
  // until the caller has written it, nothing when cancelled or refused. A read-only file's
  // attribute the person agreed to lose stays on until the caller clears it through read_only
  // for the write.
  virtual std::optional<Output_File> Choose_Output_File(
      const std::string& name, std::string_view extension, const std::string& caption,
      Read_Only_Overwrite& read_only) = 0;
  // Resolves a picture path of a list file ("./" paths in last_found_folder, list_folder,
  // stored_folder), asking the person to locate what is not found; give_up when the person
  // chose to stop reading.
  virtual void Find_File_Or_Folder(const std::string& list_folder,
                                   const std::string& stored_folder,
                                   std::string& last_found_folder, std::string& name,
                                   bool& give_up) = 0;
};

// The list dialogs of the custom templates. Names and ids are items 1 .. count (element 0
// unused); both hand the rows back through their arguments on "OK" only.
class Print_Template_Dialogs {
 public:
  virtual ~Print_Template_Dialogs() = default;
  virtual void Custom_Template_Rename_Dialog(std::vector<std::string>& names,
                                             std::vector<std::string>& ids,
                                             std::int32_t& count) = 0;
  virtual void Custom_Template_Delete_Dialog(std::vector<std::string>& names,
                                             std::vector<std::string>& ids,
                                             std::int32_t& count) = 0;
};

}  // namespace korvo

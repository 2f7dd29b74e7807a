// "Save Selected As...": every selected picture written in one pass with the choices made once
// in the save-options dialog: over its own file, as an automatic copy ("-kv", or "-rs" when
// the scripts are run into the pixels) or as a copy named per picture in the file chooser; in
// its own type, JPEG or TIFF, at a chosen quality or with its own file's tables; its script
// left out, stored, or run into the pixels; its recorded rotation and flips written or not.
// A progress message with Cancel counts the pictures; Cancel stops after the current one.
//
// Every write goes through Write_Picture_File_Safely (or, for a JPEG written in its own type
// and tables, unturned and without its scripts run, Write_Picture_Texts_Safely, which keeps
// its compressed picture as it is): a failed write over a picture's own file
// leaves that file whole and the person is told; a failed copy is skipped silently. A target
// that is the file of a picture a window holds (the picture's own file included) is never
// written: that window would write over it; once the loop ends "<n> picture(s) locked by
// another function." tells how many were left so (a chosen name is refused at once). Only a
// write that replaced the record's own file changes the record: its script is then no longer
// modified (or, with the scripts left out of a picture that has items, marked modified, since
// the file no longer holds them), its rotation and flips are cleared with its Crop margins and
// Text items turned to match, and after the scripts were run into the pixels its items are
// emptied and its working bitmap read anew, so that no later output applies them twice.
//
// Over the originals the one question "This will overwrite ..." is asked before the loop; what
// each original's name reached then is noted (in the command whose gate judges every write), and
// each write is judged again when its turn comes (Judged_Write_Onto): a held picture another
// program put under the name meanwhile is refused with the locked message, and a name that
// reaches something else than when the question was asked is asked about again by what it
// reaches now; No leaves that picture alone.
//
// The loop lets window messages through between pictures with the list's loop guard raised,
// so nothing that changes the list or its files runs meanwhile. Runs on the window's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "main_window/korvo_form_interface.h"
#include "main_window/main_window_host.h"
#include "main_window/picture_list.h"
#include "platform/core/judged_write.h"

namespace korvo {

class zanExplorer_Form;

// The choices of the save-options dialog (codes of controls/dialogs/save_options_form.h).
struct Save_Selected_Choices {
  std::int32_t Script_Option = 1;
  bool Save_Rotations_Flips = true;
  std::int32_t Save_Option = 1;
  std::int32_t Picture_Type = 0;
  std::int32_t JPEG_Quality = -2;
};

// The progress message with Cancel the loops show; Update answers true once Cancel was pressed.
class Loop_Progress {
 public:
  virtual ~Loop_Progress() = default;
  virtual void Open(std::string_view caption, std::string_view text) = 0;
  virtual bool Update(std::string_view caption, std::string_view text) = 0;
  virtual void Close() = 0;
};

// The file a save over the original of record writes with the choices: its own, or beside it
// with another extension when the choices write another type.
std::string Original_Target(const Picture_Record& record, const Save_Selected_Choices& choices);

// The keys of the selected pictures in selection order (0 for a place naming no picture): the
// loops follow the selection as it stood when they began.
std::vector<std::int32_t> Selected_Picture_Keys(const Picture_List& list);

// The program's progress message (Message_Response_Form).
Loop_Progress& Program_Progress();

class Save_Selected_As_Command {
 public:
  using Chooser_Source = std::function<zanExplorer_Form&()>;
  // Asks for the choices; false when the person cancelled.
  using Choices_Source = std::function<bool(Save_Selected_Choices&)>;
  Save_Selected_As_Command(Picture_List& list, Main_Window_Host& host,
                           Korvo_Form_Interface& pictures, Chooser_Source chooser,
                           Loop_Progress& progress);
  // The save-options dialog by default.
  void Set_Choices_Source(Choices_Source source) { choices_ = std::move(source); }

  // Runs the command; the number of files written.
  std::int32_t Save_Selected_As();

 private:
  // Held: not written, the target being the file of a picture a window holds.
  enum class Step { Written, Skipped, Held, Stop };
  struct Written_File {
    std::string path;
    std::int32_t type = 0, width = 0, height = 0;
  };
  std::int32_t Save_Loop(const Save_Selected_Choices& choices);
  Step Save_One(std::int32_t key, const Save_Selected_Choices& choices);
  // Brings the record up to date after its own file was replaced by a picture of width x
  // height; its working bitmap is read again after the loop.
  void After_Own_File_Written(std::int32_t index, const Save_Selected_Choices& choices,
                              std::int32_t width, std::int32_t height, std::int32_t type);

  Picture_List& list_;
  Main_Window_Host& host_;
  Korvo_Form_Interface& pictures_;
  Chooser_Source chooser_;
  Loop_Progress& progress_;
  Choices_Source choices_;
  std::vector<Written_File> own_files_written_;
  // Over the originals: what each picture's target reached when the question was asked, by key.
  std::map<std::int32_t, platform::Name_Reach> asked_;
};

}  // namespace korvo

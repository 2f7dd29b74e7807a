#include "main_window/saving/save_selected_as.h"

#include <optional>
#include <utility>
#include <vector>

#include "controls/dialogs/save_options_form.h"
#include "foundation/paths.h"
#include "foundation/snapshot_names.h"
#include "foundation/windows/message_response_form.h"
#include "main_window/file_chooser/file_dialogs.h"
#include "main_window/saving/judged_target.h"
#include "main_window/saving/picture_saver.h"
#include "main_window/saving/safe_picture_write.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/script_items.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/prompts.h"

namespace korvo {

namespace {

class Message_Progress final : public Loop_Progress {
 public:
  void Open(std::string_view caption, std::string_view text) override {
    Message_Response_Form::instance().Operation_Progress_Cancel_Dialog(caption, text);
  }
  bool Update(std::string_view caption, std::string_view text) override {
    return Message_Response_Form::instance().Operation_Progress_Cancel_Dialog_Update(
               caption, text) == 4;
  }
  void Close() override { Message_Response_Form::instance().Unload(); }
};

bool Ask_Save_Options(Save_Selected_Choices& c) {
  return Save_Options_Form::instance().Save_Options_Dialog(
      c.Script_Option, c.Save_Rotations_Flips, c.Save_Option, c.Picture_Type, c.JPEG_Quality);
}

// path with suffix before its extension, and the extension of new_type in place of its own
// where given.
std::string Written_Path(const std::string& path, const std::string& suffix,
                         std::optional<std::int32_t> new_type) {
  const std::string ext = new_type ? Save_File_Extension(*new_type) : Return_File_Extension(path);
  return Return_Name_Without_Extension(path) + suffix + (ext.empty() ? "" : "." + ext);
}

}  // namespace

std::string Original_Target(const Picture_Record& record, const Save_Selected_Choices& choices) {
  const std::int32_t type =
      choices.Picture_Type == Original_File_Type ? record.Image_Type : choices.Picture_Type;
  return Written_Path(record.Full_Path(), "",
                      type != record.Image_Type ? std::optional(type) : std::nullopt);
}

std::vector<std::int32_t> Selected_Picture_Keys(const Picture_List& list) {
  std::vector<std::int32_t> keys;
  for (std::int32_t i = 1; i <= list.Selected_Count; ++i) {
    const std::int32_t index = list.Selected_Indexes[i];
    keys.push_back(index >= 1 && index <= list.Picture_Count
                       ? list.Picture_Records[index].Picture_Key
                       : 0);
  }
  return keys;
}

Loop_Progress& Program_Progress() {
  static Message_Progress progress;
  return progress;
}

Save_Selected_As_Command::Save_Selected_As_Command(Picture_List& list, Main_Window_Host& host,
                                                   Korvo_Form_Interface& pictures,
                                                   Chooser_Source chooser,
                                                   Loop_Progress& progress)
    : list_(list),
      host_(host),
      pictures_(pictures),
      chooser_(std::move(chooser)),
      progress_(progress),
      choices_(Ask_Save_Options) {}

std::int32_t Save_Selected_As_Command::Save_Selected_As() {
  if (list_.Selected_Count < 1 || list_.Loop_Running()) return 0;
  Save_Selected_Choices choices;
  if (!choices_(choices)) return 0;
  std::int32_t written = 0;
  {
    // The originals are judged before the question that asks about them all, in the command
    // their writes are judged again in: it knows the held pictures as they were then, wherever
    // another program moves one while the question is open.
    platform::Write_Gate::Command command;
    asked_.clear();
    if (choices.Save_Option == Save_To_Original) {
      for (const std::int32_t key : Selected_Picture_Keys(list_)) {
        const std::int32_t index = list_.Picture_Key_To_Index(key);
        if (index < 1) continue;
        const std::string path = Original_Target(list_.Picture_Records[index], choices);
        (void)platform::Write_Gate::held(path);
        asked_.emplace(key, platform::Reach_Of(path));
      }
      if (platform::MsgBox(Overwrite_Original_Question,
                           platform::vbYesNoCancel + platform::vbDefaultButton2,
                           "Korvo") != platform::vbYes) {
        return 0;
      }
    }
    Picture_List::Loop_Guard guard(list_);
    written = Save_Loop(choices);
    asked_.clear();
  }
  // The records of replaced files read them again once the list may change.
  for (const Written_File& file : own_files_written_) {
    Refresh_Written_Picture(list_, file.path, file.width, file.height, file.type,
                            Item_Types_One);
  }
  own_files_written_.clear();
  list_.Refresh_File_Grid(false);
  return written;
}

std::int32_t Save_Selected_As_Command::Save_Loop(const Save_Selected_Choices& choices) {
  const std::vector<std::int32_t> keys = Selected_Picture_Keys(list_);
  host_.Let_Messages_Through();
  const std::string caption = "Korvo - Save Selected As";
  const std::string of = " of " + std::to_string(keys.size());
  progress_.Open(caption, "Saving 0" + of);
  std::int32_t written = 0;
  // The pictures refused because a window holds their target are told once, at the end.
  platform::Write_Gate::Command command;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (progress_.Update(caption, "Saving " + std::to_string(i + 1) + of)) break;
    const Step step = Save_One(keys[i], choices);
    if (step == Step::Written) ++written;
    if (step == Step::Stop) break;
    host_.Let_Messages_Through();
  }
  progress_.Close();
  return written;
}

Save_Selected_As_Command::Step Save_Selected_As_Command::Save_One(
    std::int32_t key, const Save_Selected_Choices& choices) {
  const std::int32_t index = list_.Picture_Key_To_Index(key);
  if (index < 1) return Step::Skipped;
  // A copy: the chooser below lets messages through.
  const Picture_Record record = list_.Picture_Records[index];
  const std::string own = record.Full_Path();
  std::int32_t type = choices.Picture_Type;
  std::int32_t quality = choices.JPEG_Quality;
  std::string path = own;
  std::string suffix;
  // The prompted copy's name, as the gate let it through in the chooser.
  std::optional<platform::Write_Target> chosen;
  if (choices.Save_Option == Save_As_Auto_Copy) {
    suffix = "-kv";
  } else if (choices.Save_Option == Save_As_Prompted_Copy) {
    std::string options;
    bool cancelled = false;
    chosen = Choose_Picture_File(chooser_(), "Korvo - Save Picture As", Return_Folder_Part(own),
                                 Return_File_Name_Part(Suffixed_File_Name(own, "")),
                                 type == Original_File_Type ? record.Image_Type : type, options,
                                 &cancelled);
    if (chosen) {
      Parse_Save_File_Options(chosen->path(), options, type, quality);
      path = chosen->path();
    } else {
      path.clear();
      if (cancelled && platform::MsgBox("Do you wish to continue?", platform::vbYesNoCancel,
                                        "Korvo") != platform::vbYes) {
        return Step::Stop;
      }
    }
  }
  if (path.empty()) return Step::Skipped;
  if (type == Original_File_Type) type = record.Image_Type;
  const std::int32_t rot = choices.Save_Rotations_Flips ? record.Picture_Rotate : 0;
  const std::int32_t flip = choices.Save_Rotations_Flips ? record.Picture_Flip : 0;

  // Pixels written as the file holds them, in its own type and tables: only the texts change,
  // and a JPEG keeps its compressed picture.
  const bool own_pixels = type == Image_Type_JPEG && record.Image_Type == Image_Type_JPEG &&
                          quality == -2 && choices.Script_Option != Run_Scripts_And_Save &&
                          rot == 0 && flip == 0;
  platform::HBITMAP bitmap = nullptr;
  std::string script;
  if (own_pixels) {
    // Nothing to read: the file is copied as it is.
  } else if (choices.Script_Option == Run_Scripts_And_Save) {
    bitmap = pictures_.Return_Picture_Adjusted(key, 0, 1);
    if (choices.Save_Option == Save_As_Auto_Copy) suffix = "-rs";
  } else if (choices.Save_Rotations_Flips) {
    bitmap = list_.Load_Picture_Bitmap(own, record.Image_Type, 1, rot, flip);
  } else {
    bitmap = Load_Bitmap(own, record.Image_Type, 1, 0);
  }
  if (choices.Script_Option == Save_With_Scripts) {
    std::int32_t count = 0;
    const Script_Item_List* applied = list_.Applied_Script_Items(record, count);
    if (applied != nullptr && count > 0) {
      Script_Item_List items = *applied;
      // Written turned or flipped pixels need items that describe them: Crop margins as
      // well as Text.
      if (record.Script_Item_Count >= 1) Turn_Script_Items(record, rot, flip, items, count);
      script = Join_Script_Items(items, count);
    }
  }

  path = Written_Path(path, suffix,
                      type != record.Image_Type && choices.Save_Option != Save_As_Prompted_Copy
                          ? std::optional(type)
                          : std::nullopt);
  // An original is judged again against what its name reached when the person was asked: one
  // another program changed since is asked about by what it reaches now.
  const auto asked = asked_.find(key);
  const auto target = chosen && chosen->path() == path ? chosen
                      : asked != asked_.end()
                          ? Judged_Write_Onto(path, {}, nullptr, asked->second)
                          : platform::Write_Gate::pass(path);
  if (!target) {
    Delete_Bitmap(bitmap);
    return Step::Held;
  }

  bool written = false;
  if (bitmap != nullptr || own_pixels) {
    Picture_File_Contents contents;
    contents.Image_Type = type;
    contents.Description = record.Picture_Description;
    contents.Script = script;
    contents.Camera_Source = own;
    contents.Horz_Resolution = record.Picture_Horz_Resolution;
    contents.Vert_Resolution = record.Picture_Vert_Resolution;
    contents.Quality = quality;
    // Over the original the person learns of a failure; copies fail silently.
    const bool tell = choices.Save_Option == Save_To_Original;
    written = own_pixels ? Write_Picture_Texts_Safely(own, *target, contents, false, tell)
                         : Write_Picture_File_Safely(bitmap, *target, contents, false, tell);
    // A write with another type lands beside the original, whose record stays as it was.
    if (written && choices.Save_Option == Save_To_Original && Same_Path(path, own)) {
      std::int32_t width = record.Picture_Horz_Pixels, height = record.Picture_Vert_Pixels;
      if (bitmap != nullptr) Get_Bitmap_Dimensions(bitmap, width, height);
      After_Own_File_Written(index, choices, width, height, type);
    }
  }
  Delete_Bitmap(bitmap);
  return written ? Step::Written : Step::Skipped;
}

void Save_Selected_As_Command::After_Own_File_Written(std::int32_t index,
                                                      const Save_Selected_Choices& choices,
                                                      std::int32_t width, std::int32_t height,
                                                      std::int32_t type) {
  Picture_Record& record = list_.Picture_Records[index];
  switch (choices.Script_Option) {
    case Run_Scripts_And_Save:
      // The pixels hold the script now; applying it again would double it.
      record.Script_Items.assign(1, Script_Item{});
      record.Script_Item_Count = 0;
      record.Scripts_Modified = false;
      break;
    case Save_With_Scripts:
      record.Scripts_Modified = false;
      break;
    default:
      // The file no longer holds the items: they are unsaved work again.
      if (record.Script_Item_Count >= 1) record.Scripts_Modified = true;
      break;
  }
  if (choices.Script_Option == Run_Scripts_And_Save || choices.Save_Rotations_Flips) {
    Script_Item_List items = record.Script_Items;
    std::int32_t count = record.Script_Item_Count;
    Turn_Script_Items(record, record.Picture_Rotate, record.Picture_Flip, items, count);
    record.Script_Items = std::move(items);
    record.Script_Item_Count = count;
    record.Picture_Rotate = 0;
    record.Picture_Flip = 0;
  }
  own_files_written_.push_back(Written_File{record.Full_Path(), type, width, height});
}

}  // namespace korvo

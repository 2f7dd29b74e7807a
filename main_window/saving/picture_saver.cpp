#include "main_window/saving/picture_saver.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "foundation/paths.h"
#include "foundation/read_only_overwrite.h"
#include "foundation/snapshot_names.h"
#include "foundation/system_wrappers.h"
#include "main_window/file_chooser/explorer_form.h"
#include "main_window/file_chooser/file_dialogs.h"
#include "main_window/korvo_form_interface.h"
#include "main_window/saving/safe_picture_write.h"
#include "picture_ops/dib_access.h"
#include "picture_ops/wrappers.h"
#include "platform/core/file_content.h"
#include "platform/core/file_identity.h"
#include "platform/core/files.h"
#include "platform/core/prompter.h"
#include "rich_text/object/picture_text.h"

namespace korvo {

bool Same_Path(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  return a == b || fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
}

namespace {

// The size in kilobytes of a rewritten file (its date is kept).
void Record_File_Size(Picture_Record& record) {
  if (auto data = platform::GetFileAttributesEx(record.Full_Path())) {
    record.Picture_File_Size = File_Size_In_KB(static_cast<std::int64_t>(data->size));
  }
}

// The window's own write made a new file under the record's name: the window holds that one
// now, with the bytes written learnt, so that another program's change of its mode, links or
// times alone is no replacement of the picture. A read of the whole new file made since (the
// list's read of the written picture) taught them; only a file no such read took is read back.
void Note_Written_File(Picture_List& list, std::int32_t index) {
  if (!list.Test_Picture_Locked(index)) return;
  platform::Learned_Content_Of(list.Picture_Records[index].Full_Path());
  list.Note_Held_File(index);
}

}  // namespace

std::string Replaced_Original_Question(const std::string& path, const std::string& reached) {
  if (!reached.empty()) {
    return path + " is no longer the picture that was opened: another program has made the name "
                  "a link to " +
           reached + ".\r\nDo you wish to replace " + reached + " with the edited picture?";
  }
  return path +
         " is no longer the picture that was opened: another program has renamed or replaced "
         "the file, and the name may now hold another picture.\r\nDo you wish to replace it "
         "with the edited picture?";
}

std::string Suffixed_File_Name(const std::string& path, const std::string& suffix) {
  const std::string extension = Return_File_Extension(path);
  return Return_Folder_Part(path) + Return_Base_Name(path) + "-" + suffix +
         (extension.empty() ? "" : "." + extension);
}

void Refresh_Written_Picture(Picture_List& list, const std::string& path,
                             platform::HBITMAP written, std::int32_t image_type,
                             std::span<const std::int32_t> clear_script_items) {
  std::int32_t width = 0, height = 0, bytes = 0;
  Get_DIB_Format(written, width, height, bytes);
  Refresh_Written_Picture(list, path, width, height, image_type, clear_script_items);
}

void Refresh_Written_Picture(Picture_List& list, const std::string& path, std::int32_t width,
                             std::int32_t height, std::int32_t image_type,
                             std::span<const std::int32_t> clear_script_items) {
  bool found = false;
  for (std::int32_t i = 1; i <= list.Picture_Count; ++i) {
    Picture_Record& record = list.Picture_Records[i];
    if (!Same_Path(record.Full_Path(), path)) continue;
    found = true;
    record.Image_Type = image_type;
    list.Reload_Picture(i, width != record.Picture_Horz_Pixels ||
                               height != record.Picture_Vert_Pixels);
    Remove_Script_Item_Types(record.Script_Items, record.Script_Item_Count, clear_script_items);
  }
  if (!found) list.Append_Picture_File(path);
  list.Refresh_File_Rows({path});
}

void Turn_Script_Items(const Picture_Record& record, std::int32_t turn, std::int32_t flip,
                       Script_Item_List& items, std::int32_t& count) {
  turn = Normalize_Rotation(turn);
  if (turn % 90 != 0) turn = 0;
  flip &= 3;
  if (turn == 0 && flip == 0) return;
  if (turn != 0) {
    Rotate_Script_Text_Items(record.Picture_Horz_Pixels, record.Picture_Vert_Pixels, 0, turn,
                             items, count);
  }
  const std::int32_t limit =
      std::min<std::int32_t>(count, static_cast<std::int32_t>(items.size()) - 1);
  for (std::int32_t i = 1; i <= limit; ++i) {
    if (items[i].Type != Script_Item_Crop) continue;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (!Parse_Crop_Item(items[i].Text, left, top, right, bottom)) continue;
    Rotate_Crop_Margins(left, top, right, bottom, turn);
    // The flip mirrors the turned picture, so the margins of its turned sides exchange.
    if ((flip & 1) != 0) std::swap(left, right);
    if ((flip & 2) != 0) std::swap(top, bottom);
    items[i].Text = Build_Crop_Item(left, top, right, bottom);
  }
}

Picture_Saver::Picture_Saver(Picture_List& list, Main_Window_Host& host, Chooser_Source chooser)
    : list_(list), host_(host), chooser_(std::move(chooser)) {}

bool Picture_Saver::Refuse_During_Loop() const {
  if (!list_.Loop_Running()) return false;
  platform::MsgBox(Save_While_Loop_Message, platform::vbExclamation, "Korvo");
  return true;
}

bool Picture_Saver::Confirm_Own_File(std::int32_t index) {
  if (!list_.Held_File_Replaced(index)) return true;
  const std::string path = list_.Picture_Records[index].Full_Path();
  const platform::Name_Reach asked = platform::Reach_Of(path);
  // A link's Yes writes the file it reaches: that file is the one asked about.
  const std::string reached = asked.is_link() ? platform::Real_Path(path).value_or("") : "";
  if (platform::MsgBox(Replaced_Original_Question(path, reached),
                       platform::vbYesNo + platform::vbExclamation + platform::vbDefaultButton2,
                       "Korvo") != platform::vbYes) {
    return false;
  }
  // The Yes holds for the file asked about: one changed while the question was open is judged
  // again against what the window opened, not taken as its own.
  if (platform::Reach_Of(path) == asked) list_.Note_Held_File(index);
  return true;
}

bool Picture_Saver::Confirm_Changed_Own_File(std::int32_t index,
                                             const platform::Name_Reach& reach) {
  if (list_.Held_File_Replaced(index)) return Confirm_Own_File(index);
  const Picture_Record& record = list_.Picture_Records[index];
  // Still the file its window opened, as it was: the usual questions follow.
  if (list_.Test_Picture_Locked(index) && record.Held_File &&
      record.Held_File_Path == record.Full_Path()) {
    return true;
  }
  // Nothing tells a file no window holds from another: what the name reaches now is asked about.
  return Confirm_Overwrite_Of(record.Full_Path(), reach, true);
}

bool Picture_Saver::Save_Picture(std::int32_t save_as_method, std::int32_t key,
                                 platform::HBITMAP bitmap, const std::string& suffix,
                                 std::span<const std::int32_t> clear_script_items) {
  if (Refuse_During_Loop()) return false;
  const std::int32_t index = list_.Picture_Key_To_Index(key);
  if (index < 1) return false;
  std::string path = list_.Picture_Records[index].Full_Path();
  std::string options;
  // One command from before the save's first question to its write (judged_write.h): it notes
  // the held pictures as it opens, so a picture another window holds that another program
  // moves onto the name while a question is open is still known by its file, and refused.
  platform::Write_Gate::Command command;
  switch (save_as_method) {
    case 2: {
      // The snapshot would keep a copy of whatever the name reaches now.
      if (!Confirm_Own_File(index)) return false;
      // The shell tells the person why a copy failed.
      const std::string snapshot = Snapshot_File_Name(path);
      const auto target = platform::Write_Gate::pass(snapshot);
      if (target && Copy_Files(path, *target)) {
        list_.Refresh_File_Rows({snapshot});
      } else {
        path.clear();
      }
      break;
    }
    case 3:
      // Where the name reaches another file now, that question is the one asked: its Yes is
      // the Yes to overwriting.
      if (list_.Held_File_Replaced(index)
              ? !Confirm_Own_File(index)
              : platform::MsgBox(Overwrite_Original_Question,
                                 platform::vbYesNoCancel + platform::vbDefaultButton2,
                                 "Korvo") != platform::vbYes) {
        path.clear();
      }
      break;
    case 4:
      return Save_To(index, bitmap, Suffixed_File_Name(path, suffix), true, options,
                     clear_script_items, true);
    case 5: {
      const auto name = Choose_Picture_Name(chooser_(), "Korvo - Save As", Return_Folder_Part(path),
                                            Return_File_Name_Part(Suffixed_File_Name(path, "")),
                                            list_.Picture_Records[index].Image_Type, options);
      if (!name) return false;
      return Save_To(index, bitmap, *name, true, options, clear_script_items, true);
    }
    default:
      break;
  }
  if (path.empty()) return false;
  const std::string target = save_as_method == 2 || save_as_method == 3 ? std::string() : path;
  return Save_Adjusted_Picture(key, bitmap, target, options, clear_script_items, true);
}

bool Picture_Saver::Over_Source(std::int32_t index, const std::string& target) const {
  const std::string source = list_.Picture_Records[index].Full_Path();
  return target.empty() || Same_Path(target, source) ||
         platform::Same_File(target, source);
}

bool Picture_Saver::Save_Adjusted_Picture(std::int32_t key, platform::HBITMAP bitmap,
                                          const std::string& file_name,
                                          const std::string& qualifier,
                                          std::span<const std::int32_t> clear_script_items,
                                          bool show_error) {
  if (Refuse_During_Loop()) return false;
  const std::int32_t index = list_.Picture_Key_To_Index(key);
  if (index < 1) return false;
  // Open before the first judgement and until the write, as Save_Picture's own.
  platform::Write_Gate::Command command;
  return Save_To(index, bitmap, file_name, false, qualifier, clear_script_items, show_error);
}

std::optional<Picture_Saver::Save_Judgement> Picture_Saver::Judge_Save(std::int32_t index,
                                                                      const std::string& name,
                                                                      Save_Kind kind) {
  // A target naming the picture's own file is a save over it, with its times, camera block
  // and turned items, whichever way it was named; it is written by the record's own name, so
  // a link or a linked folder it was chosen through stays what it was.
  const bool over_source = Over_Source(index, name);
  const std::string path = over_source ? list_.Picture_Records[index].Full_Path() : name;
  // A save over the picture's own file leaves out its own window's holds, a rewrite the
  // record's own hold; another window's hold of the file, or any other target held, is refused.
  const platform::Hold_Exemption exempt =
      !over_source                ? platform::Hold_Exemption{}
      : kind == Save_Kind::Rewrite ? Exempt_Record(index)
                                   : list_.Exempt_Own_Holds(index);
  auto target = platform::Write_Gate::pass(path, exempt);
  if (!target) return std::nullopt;
  return Save_Judgement{*target, over_source, platform::Reach_Of(path)};
}

std::optional<Picture_Saver::Save_Judgement> Picture_Saver::Judged_Save(
    std::int32_t index, const std::string& name, Save_Kind kind, Read_Only_Overwrite& read_only) {
  const bool named = kind == Save_Kind::Named;
  bool again = false;
  const auto ask = [&](const Save_Judgement& judged) {
    const bool asked_before = std::exchange(again, true);
    if (asked_before && named && judged.over_source) {
      // The name reaches the picture's own file only since it was asked about (a link or a
      // hard link made meanwhile): the question of a save over it, or the replaced-file
      // question below where the file is no longer the one the window opened.
      if (!list_.Held_File_Replaced(index) &&
          platform::MsgBox(Overwrite_Original_Question,
                           platform::vbYesNoCancel + platform::vbDefaultButton2,
                           "Korvo") != platform::vbYes) {
        return false;
      }
    } else if (named && !Confirm_Overwrite_Of(name, platform::Reach_Of(name), asked_before)) {
      return false;
    }
    if (judged.over_source) {
      // Where the name reaches another file than the window opened, that question is asked;
      // a rewrite asks it only of a change made while its own question was open.
      if (asked_before ? !Confirm_Changed_Own_File(index, judged.reach)
                       : kind != Save_Kind::Rewrite && !Confirm_Own_File(index)) {
        return false;
      }
    }
    return read_only.Confirm(judged.target.path(), "overwrite", true);
  };
  const auto same = [](const Save_Judgement& asked, const Save_Judgement& now) {
    return asked.over_source == now.over_source && asked.target.path() == now.target.path() &&
           asked.reach == now.reach;
  };
  return platform::Judged_After_Questions([&] { return Judge_Save(index, name, kind); }, ask,
                                          same);
}

bool Picture_Saver::Save_To(std::int32_t index, platform::HBITMAP bitmap, const std::string& name,
                            bool named, const std::string& qualifier,
                            std::span<const std::int32_t> clear_script_items, bool show_error) {
  Read_Only_Overwrite read_only;
  const auto judged =
      Judged_Save(index, name, named ? Save_Kind::Named : Save_Kind::Unnamed, read_only);
  if (!judged || bitmap == nullptr) return false;
  return Write_Adjusted(index, bitmap, judged->target, judged->over_source, read_only, qualifier,
                        clear_script_items, show_error);
}

bool Picture_Saver::Write_Adjusted(std::int32_t index, platform::HBITMAP bitmap,
                                   const platform::Write_Target& written, bool over_source,
                                   Read_Only_Overwrite& read_only, const std::string& qualifier,
                                   std::span<const std::int32_t> clear_script_items,
                                   bool show_error) {
  const std::string source = list_.Picture_Records[index].Full_Path();
  const std::string& target = written.path();
  const Picture_Record& record = list_.Picture_Records[index];
  Script_Item_List items = record.Script_Items;
  std::int32_t count = record.Script_Item_Count;
  Remove_Script_Item_Types(items, count, clear_script_items);
  // The bitmap shows the recorded turn and flips; the written items must describe it.
  if (over_source) {
    Turn_Script_Items(record, record.Picture_Rotate, record.Picture_Flip, items, count);
  }
  Picture_File_Contents contents;
  contents.Image_Type = record.Image_Type;
  contents.Quality = -2;
  Parse_Save_File_Options(target, qualifier, contents.Image_Type, contents.Quality);
  contents.Description = record.Picture_Description;
  contents.Script = Join_Script_Items(items, count);
  // A copy carries the camera block of the picture it was made from.
  contents.Camera_Source = source;
  contents.Horz_Resolution = record.Picture_Horz_Resolution;
  contents.Vert_Resolution = record.Picture_Vert_Resolution;
  if (!read_only.Clear() ||
      !Write_Picture_File_Safely(bitmap, written, contents, over_source, show_error)) {
    return false;
  }
  read_only.Keep();

  if (over_source) {
    Picture_Record& saved = list_.Picture_Records[index];
    saved.Script_Items = std::move(items);
    saved.Script_Item_Count = count;
    saved.Picture_Rotate = 0;
    saved.Picture_Flip = 0;
  }
  Refresh_Written_Picture(list_, target, bitmap, contents.Image_Type, clear_script_items);
  // The write made a new file under the name: the window holds that one now, its bytes learnt
  // by the refresh's read of the new file.
  if (over_source) Note_Written_File(list_, index);
  return true;
}

bool Picture_Saver::Rewrite_File(const platform::Write_Target& target, std::int32_t image_type,
                                 std::int32_t rotate, std::int32_t flip,
                                 const Picture_File_Contents& contents) {
  const std::string& path = target.path();
  // Only the texts change: a JPEG keeps its compressed picture as it is.
  if (rotate == 0 && flip == 0 && image_type == Image_Type_JPEG) {
    return Write_Picture_Texts_Safely(path, target, contents, true, true);
  }
  std::string failure;
  platform::HBITMAP bitmap =
      rotate != 0 || flip != 0
          ? list_.Load_Picture_Bitmap(path, image_type, 1, rotate, flip, &failure)
          : Load_Bitmap(path, image_type, 1, 0, &failure);
  if (bitmap == nullptr) {
    // The file to rewrite is gone or no longer readable: that is why the save fails.
    platform::MsgBox(Save_Error_Message(path, failure), platform::vbExclamation, "Korvo");
    return false;
  }
  const bool written = Write_Picture_File_Safely(bitmap, target, contents, true, true);
  Delete_Bitmap(bitmap);
  return written;
}

bool Picture_Saver::Rewrite_Picture_File(std::int32_t index, bool with_rotation) {
  if (index < 1 || index > list_.Picture_Count) return false;
  const std::string path = list_.Picture_Records[index].Full_Path();
  // The same file held through another record: that window would write over what is written
  // here. The record's own hold is the one whose items and rotation are written. The command
  // knows the held files as they were before the question, wherever another program moves one
  // while it is open.
  platform::Write_Gate::Command command;
  Read_Only_Overwrite read_only;
  const auto judged = Judged_Save(index, "", Save_Kind::Rewrite, read_only);
  if (!judged) return false;
  // A window holding the record goes on with the rewritten file, unless the name reached
  // another file than the one the window opened already.
  const bool window_file = !list_.Held_File_Replaced(index);
  const Picture_Record& record = list_.Picture_Records[index];
  const std::int32_t rotate = with_rotation ? record.Picture_Rotate : 0;
  const std::int32_t flip = with_rotation ? record.Picture_Flip : 0;
  // A turned copy is written; the record takes it only once the file holds it. Without the
  // rotation the pixels stay as they are, and so do the items.
  Script_Item_List items = record.Script_Items;
  std::int32_t count = record.Script_Item_Count;
  Turn_Script_Items(record, rotate, flip, items, count);
  Picture_File_Contents contents;
  contents.Image_Type = record.Image_Type;
  contents.Description = record.Picture_Description;
  contents.Script = Join_Script_Items(items, count);
  contents.Camera_Source = path;
  contents.Horz_Resolution = record.Picture_Horz_Resolution;
  contents.Vert_Resolution = record.Picture_Vert_Resolution;
  contents.Quality = -2;
  if (!read_only.Clear() ||
      !Rewrite_File(judged->target, record.Image_Type, rotate, flip, contents)) {
    return false;
  }
  read_only.Keep();

  Picture_Record& saved = list_.Picture_Records[index];
  if (with_rotation) {
    saved.Script_Items = std::move(items);
    saved.Script_Item_Count = count;
    saved.Picture_Rotate = 0;
    saved.Picture_Flip = 0;
    // A quarter turn exchanged the file's width and height.
    Get_File_Size_In_Pixels(path, saved.Image_Type, saved.Picture_Horz_Pixels,
                            saved.Picture_Vert_Pixels, saved.Picture_Pixel_Depth,
                            saved.Picture_Horz_Resolution, saved.Picture_Vert_Resolution);
    if (host_.Current_Picture_Index() == index) {
      host_.Set_Current_Picture(index);
      host_.Draw_Blowup();
    }
  }
  saved.Scripts_Modified = false;
  if (window_file) Note_Written_File(list_, index);
  Record_File_Size(saved);
  list_.Refresh_File_Rows({path});
  return true;
}

}  // namespace korvo

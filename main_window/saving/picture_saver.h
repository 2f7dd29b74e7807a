// Saving the pictures of the list into files: an editing window's bitmap saved by one of its
// four modes (Save_Picture) and written with the list brought up to date
// (Save_Adjusted_Picture), and a picture written back into its own file with its rotation,
// flips, description and script (Rewrite_Picture_File). Every write goes through
// Write_Picture_File_Safely, or, for a JPEG whose pixels stay as they are (a description or
// a script alone), Write_Picture_Texts_Safely, so whatever fails the picture's file stays
// whole under its own name and the person is told.
//
// Every target passes the write gate (platform/core/write_gate.h): no save writes onto the
// file of another picture that a window holds (the snapshot of mode 2, the copies of modes 4
// and 5, a named target), by whatever name: that window would write its own picture over it.
// Such a save is refused with "1 picture locked by another function." and answers false; a
// save over the picture's own file is the saving window's own.
//
// A save over the picture's own file checks first that the picture's name still reaches the
// file its window opened, as it was (Picture_List::Held_File_Replaced). When another program
// renamed that file away and put another under the name, replaced it, or wrote other bytes
// into it in place, the person is asked (Replaced_Original_Question, No the default; a name
// made a symbolic link is asked about by the file it reaches, which a Yes writes) instead of
// mode 3's question, and before mode 2's snapshot: anything but Yes writes nothing, leaving
// the files as they are. A file under the name that holds the very bytes opened (written back
// in place or through a temporary file) is the picture opened: only the usual question is
// asked. A name that reaches nothing any more is
// written anew, as before: no picture is replaced. The file written becomes the one the window
// holds.
//
// Every save, and every rewrite of a picture's own file (Rewrite_Picture_File), runs the
// sequence of every write that asks first (platform/core/judged_write.h):
// its target is judged (the gate, whether the name reaches the picture's own file, the
// replaced-file check, what the name and a link there reach), then asked about, and judged
// again in full after its questions. A target another program changed while a question was
// open is asked about again by what it reaches now (the question of a save over the picture
// where that is the window's own file, the overwrite question of the file a link there reaches,
// the replaced-file question over the picture's own name), or refused with the locked message
// where a window holds it; nothing is written on the answer given before the change. Each save
// runs inside one Write_Gate::Command from before its first question (the chooser of mode 5
// included) to its write, which knows the held pictures as they were then: a picture another
// window holds that another program moves onto the name while a question is open is refused
// with the locked message, and nothing is written.
//
// After a save over the picture's own file the window holds the file written, its bytes learnt,
// so another program's change of only its mode, links or times asks nothing more.
//
// A save over the picture's own file (modes 2 and 3, or any target that names that file)
// keeps the file's times and its camera block, makes the Text items and Crop margins of the
// written script fit the recorded rotation and flips (Turn_Script_Items), and only after the
// write gives the record those items and rotation and flips 0. A copy takes its camera block from
// the picture's own file and leaves the picture's record as it was.
//
// While a pick or another loop that lets window messages through runs, the two saves write
// nothing: the person is told and they answer false (the loop holds indexes into the list
// that a reload or an append would move). Every member runs on the window's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "main_window/file_chooser/file_dialogs.h"
#include "main_window/main_window_host.h"
#include "main_window/picture_list.h"
#include "main_window/picture_writer.h"
#include "main_window/saving/safe_picture_write.h"
#include "platform/core/judged_write.h"
#include "picture_ops/script_items.h"
#include "platform/core/handles.h"

namespace korvo {

class zanExplorer_Form;
class Read_Only_Overwrite;

// What the person is told when a save arrives while a pick or save loop runs.
inline constexpr const char* Save_While_Loop_Message =
    "A picture pick or save is still running. Save again when it has finished.";
// The question of mode 3.
inline constexpr const char* Overwrite_Original_Question =
    "This will overwrite (modify) your original(s), are you sure?";
// The question of a save over the picture's own file at path when the name reaches another
// file than the one its window opened, or that file with other bytes. A name made a symbolic
// link is asked about by the file it reaches (reached, its whole path), which a Yes writes.
std::string Replaced_Original_Question(const std::string& path, const std::string& reached = "");

// The record's items made to fit the picture turned by turn degrees (counter-clockwise; 90,
// 180 or 270 turn, anything else does not), then flipped by flip (bit 1 left to right, bit 2
// upside down), as Load_Picture_Bitmap writes it: every Text item's objects and every Crop
// item's margins turn, for a picture of the record's unturned size, and a flip exchanges the
// Crop margins of its sides (text is never mirrored, so Text items stay). The record is not
// changed.
void Turn_Script_Items(const Picture_Record& record, std::int32_t turn, std::int32_t flip,
                       Script_Item_List& items, std::int32_t& count);

// base "-" suffix "." extension in the folder of path ("img_0012.jpg" with "usm" gives
// "img_0012-usm.jpg", with "" the proposed name "img_0012-.jpg"); no "." without extension.
std::string Suffixed_File_Name(const std::string& path, const std::string& suffix);

// After a file was written: every record of that path takes the written type, reads its
// working bitmap again (its reduction chosen anew when the written bitmap's size differs from
// the record's) and drops the item types of clear_script_items ({0}: none); when no record
// names the path, the file is appended to the list as a new picture. A row of the file grid
// that lists the file shows its new size and date.
void Refresh_Written_Picture(Picture_List& list, const std::string& path,
                             platform::HBITMAP written, std::int32_t image_type,
                             std::span<const std::int32_t> clear_script_items);
// The same with the written picture's size given.
void Refresh_Written_Picture(Picture_List& list, const std::string& path, std::int32_t width,
                             std::int32_t height, std::int32_t image_type,
                             std::span<const std::int32_t> clear_script_items);

// Paths compare exactly, as the file system does; "a/./b.jpg" still names "a/b.jpg".
bool Same_Path(const std::string& a, const std::string& b);

class Picture_Saver final : public Picture_Writer {
 public:
  using Chooser_Source = std::function<zanExplorer_Form&()>;
  Picture_Saver(Picture_List& list, Main_Window_Host& host, Chooser_Source chooser);

  bool Save_Picture(std::int32_t save_as_method, std::int32_t key, platform::HBITMAP bitmap,
                    const std::string& suffix,
                    std::span<const std::int32_t> clear_script_items) override;
  bool Save_Adjusted_Picture(std::int32_t key, platform::HBITMAP bitmap,
                             const std::string& file_name, const std::string& qualifier,
                             std::span<const std::int32_t> clear_script_items,
                             bool show_error) override;
  // Writes the picture at full size (read from its file, turned and flipped as recorded when
  // with_rotation) with its description and script; a JPEG that is neither turned nor
  // flipped keeps its compressed picture byte for byte, only its texts are new. A read-only file is
  // offered for overwriting first; declined, nothing is written. On success the script is no longer
  // modified, and with rotation the record takes the turned Text and Crop items (Crop margins
  // flipped too), rotation and flips 0 and the file's new size; the file grid's row of the file
  // shows its new size. Without rotation the items are written as the record holds them, in the
  // orientation of the file's pixels. A failure (told to the person) changes nothing. A file
  // that a window holds through another record of it is not written (the locked message).
  // It runs the sequence of Save_To inside a Write_Gate::Command of its own: a name another
  // program changed while the read-only question was open is judged again, a held file found
  // there refused with the locked message, and another file it reaches now asked about by
  // what it is (the replaced-file question where a window holds the picture, else the
  // overwrite question of the file the name, or a link there, reaches); No writes nothing.
  bool Rewrite_Picture_File(std::int32_t index, bool with_rotation) override;

 private:
  bool Refuse_During_Loop() const;
  // True when a save over the picture's own file at index may write: its name reaches the
  // file its window opened, or nothing, or the person answered Yes to writing over the file
  // that is there now (which the window then holds, unless it changed while the question was
  // open).
  bool Confirm_Own_File(std::int32_t index);
  // Asked after the name of the picture's own file at index came to reach something else
  // (reach) while a question was open: the replaced-file question where its window's file is
  // no longer under the name; nothing where it still is, as opened; and where no window holds
  // the picture, the overwrite question of what the name reaches now (Confirm_Overwrite_Of).
  // True when the save may go on to its usual questions.
  bool Confirm_Changed_Own_File(std::int32_t index, const platform::Name_Reach& reach);
  // Whether target names the picture's own file at index (a save over it), by any name.
  bool Over_Source(std::int32_t index, const std::string& target) const;
  // What a save's target is judged to be: the gate's pass of the name written (the record's own
  // name for a save over the picture's own file), whether it is that file, and what the name
  // written reaches.
  struct Save_Judgement {
    platform::Write_Target target;
    bool over_source = false;
    platform::Name_Reach reach;
  };
  // The kinds of save the sequence below judges: a save the person did not name a target for
  // (an editing window's save over its picture, or onto a name it makes), a save onto a name
  // the person named (modes 4 and 5: an existing file there is asked about), and the main
  // window's rewrite of a picture's own file (Rewrite_Picture_File: the record's own hold is
  // the one exempt, and only the read-only question is asked first).
  enum class Save_Kind { Unnamed, Named, Rewrite };
  // The judgement of a save of the picture at index onto name ("": its own file); nothing when
  // the gate refused it (and told the person).
  std::optional<Save_Judgement> Judge_Save(std::int32_t index, const std::string& name,
                                           Save_Kind kind);
  // The sequence of every write that asks first (platform/core/judged_write.h) for a save of
  // the picture at index onto name ("": its own file), as Save_To describes it; read_only
  // holds the person's answer about a read-only file. The judgement to write on, made after
  // the last question with nothing let through since, or nothing (refused or declined).
  std::optional<Save_Judgement> Judged_Save(std::int32_t index, const std::string& name,
                                            Save_Kind kind, Read_Only_Overwrite& read_only);
  // The save of the picture at index onto name ("": its own file), by the sequence of every
  // write that asks first (platform/core/judged_write.h): judged, then asked what it needs (a
  // named target the overwrite question; a save over the picture's own file the replaced-file
  // question where that applies; a read-only file the read-only question), then judged again
  // after the questions. A target changed while a question was open is asked about again by what
  // it reaches now: the question of a save over the picture where the name now reaches the
  // picture's own file, the overwrite question of the file a link there now reaches, or the
  // replaced-file question; a held file is refused with the locked message. named: the person
  // named the target (modes 4 and 5), so an existing file there is asked about.
  bool Save_To(std::int32_t index, platform::HBITMAP bitmap, const std::string& name, bool named,
               const std::string& qualifier, std::span<const std::int32_t> clear_script_items,
               bool show_error);
  // Writes the bitmap onto the target judged, read_only holding the person's answer about a
  // read-only file.
  bool Write_Adjusted(std::int32_t index, platform::HBITMAP bitmap,
                      const platform::Write_Target& target, bool over_source,
                      Read_Only_Overwrite& read_only, const std::string& qualifier,
                      std::span<const std::int32_t> clear_script_items, bool show_error);
  // Writes the picture's file with the contents, its pixels turned and flipped; a JPEG
  // neither turned nor flipped keeps its compressed picture (Write_Picture_Texts_Safely).
  // A failure is told to the person.
  bool Rewrite_File(const platform::Write_Target& target, std::int32_t image_type,
                    std::int32_t rotate, std::int32_t flip, const Picture_File_Contents& contents);

  Picture_List& list_;
  Main_Window_Host& host_;
  Chooser_Source chooser_;
};

}  // namespace korvo

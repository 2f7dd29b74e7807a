// The main window's picture list apart from its controls: the records and their keys, picking
// files into the list (replacing or appending) with progress, Stop and a failure list,
// discarding and reloading, the checks every command collects its pictures through, the
// ordered selection, script storage and the prepared scripts, window activity bits and
// picture locks, and the unsaved-work questions. It reaches the window only through
// Main_Window_Host.
//
// The working bitmaps live in a cache within a memory budget (Working_Bitmaps), by picture
// key: whatever shows one pins it through Pin_Working_Bitmap or Pin_Shown_Working_Bitmap, and
// one that left the cache is read again from its file when it is next shown.
//
// Indexes are positions 1 .. Picture_Count (the thumbnail order) and change when pictures
// leave or move; keys never change. Every member is called on the window's thread.
//
// A pick lets window messages through once per completed row of thumbnails, and shows its
// thumbnails and progress at most once per frame interval (Paced_Updates): the first picture
// at once, then each showing with every picture read since the last, and the last state as
// soon as the pick ends or stops. While it runs (Loop_Running), every entry that would change
// the list or its files refuses and does nothing: a second pick, an append, a discard, a
// reload. Stop (Request_Pick_Stop), painting and the read-only members keep working. Callers
// of later windows (commands, keys, drags, drops) ask List_Change_Allowed first.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "main_window/main_window_host.h"
#include "main_window/picture_file_reading.h"
#include "main_window/picture_index.h"
#include "main_window/picture_record.h"
#include "main_window/working_bitmap_cache.h"
#include "main_window/working_bitmap_reader.h"
#include "picture_ops/exif.h"
#include "picture_ops/pinned_bitmap.h"
#include "platform/core/file_content.h"
#include "platform/core/processors.h"
#include "platform/core/write_gate.h"

namespace korvo {

// Kilobytes of a file length as the list records them: (length + 512) / 1024 brought to the
// nearest whole number, halves to even (1024 bytes give 2).
std::int32_t File_Size_In_KB(std::int64_t length);

// Removes from items 1 .. count every item whose type is in types and closes the gaps; the
// list keeps its length, freed places become type 0 with empty text. Types {0} removes
// nothing.
void Remove_Script_Item_Types(Script_Item_List& items, std::int32_t& count,
                              std::span<const std::int32_t> types);

struct Prepared_Script {
  std::string Name;
  Script_Item_List Script_Items;
  std::int32_t Script_Item_Count = 0;
};

// Reads a working bitmap again as a pick of its file would: a file whose date or size differs
// from the request's (when the request knows them) is read with its reduction chosen anew and
// its new size, date and pixel facts in the result; an unchanged file is read at the
// request's reduction, turn and flips, the pixels the record held; a file that cannot be read
// gives no bitmap and the reason in words. Safe on any thread.
Working_Bitmap_Result Read_Working_Bitmap_Again(const Working_Bitmap_Request& request);

// The exemptions the list understands as the write gate's keeper (platform::Hold_Exemption):
// - the record at index alone: its own window writes its picture (a rotation, a script, a
//   named copy that is its own file), while a hold through another record of the file refuses;
inline platform::Hold_Exemption Exempt_Record(std::int32_t index) { return {index, 0}; }
// - the holds of the windows that hold the record at index, through any record: a window's
//   save over its own picture (Picture_List::Exempt_Own_Holds), while a hold of the file by
//   another window still refuses.

class Picture_List {
 public:
  explicit Picture_List(Main_Window_Host& host);
  ~Picture_List();
  Picture_List(const Picture_List&) = delete;
  Picture_List& operator=(const Picture_List&) = delete;

  // ---- State ----
  std::vector<Picture_Record> Picture_Records;  // element 0 unused; 1 .. Picture_Count
  std::int32_t Picture_Count = 0;
  std::int32_t Next_Picture_Key = 1;
  std::vector<std::int32_t> Selected_Indexes;  // element 0 unused; grows by 10
  std::int32_t Selected_Count = 0;
  Script_Item_List Copied_Script_Items;
  std::int32_t Copied_Script_Item_Count = 0;
  std::vector<Prepared_Script> Prepared_Scripts;  // element 0 unused
  std::int32_t Prepared_Script_Count = 0;
  std::int32_t Prepared_Script_Index = 0;
  std::int32_t Active_Form_Bits = 0;
  bool Pick_In_Progress = false;
  bool Pick_Stop_Requested = false;
  std::int32_t Tooltip_Index = 0;
  // Drag state.
  float Mouse_Down_X = -2147483648.0f;
  float Mouse_Down_Y = -2147483648.0f;
  std::int32_t Mouse_Down_Button = 0;
  std::int32_t Drag_Source = 0;
  // Slide-show file state.
  std::string Slide_Show_File;
  bool Slide_Show_Modified = false;
  // Worker threads that decode ahead during a pick (one per processor the process may run on);
  // 0 reads each file on the window's thread when its turn comes.
  int Pick_Threads = platform::Usable_Processors();
  // The working bitmaps by picture key (see above); its budget is settable.
  Working_Bitmap_Cache Working_Bitmaps;
  // Runs a step on the window's thread between messages, from any thread: how the bitmaps read
  // again reach the list. Tests may run the steps themselves.
  std::function<void(std::function<void()>)> Post_To_Window;

  // ---- The guard of loops that let messages through ----
  // Counts a loop that lets window messages through (or waits for an answer), for as long as
  // it runs.
  class Loop_Guard {
   public:
    explicit Loop_Guard(Picture_List& list) : list_(list) { ++list_.loop_depth_; }
    ~Loop_Guard() { --list_.loop_depth_; }
    Loop_Guard(const Loop_Guard&) = delete;
    Loop_Guard& operator=(const Loop_Guard&) = delete;

   private:
    Picture_List& list_;
  };
  bool Loop_Running() const { return loop_depth_ > 0; }
  bool List_Change_Allowed() const { return !Loop_Running(); }
  // The Stop button of a running pick.
  void Request_Pick_Stop() { Pick_Stop_Requested = true; }

  // ---- Records and picking ----
  // -1 when no record has the key.
  std::int32_t Picture_Key_To_Index(std::int32_t key) const;
  // The first position from `first` on of a record of the file at path; 0 when none.
  std::int32_t Find_Index_By_Path(const std::string& path, std::int32_t first) const;
  // Whoever moves, removes, replaces or renames records in place says so, for the lookups
  // above and for the write gate, whose open command then reads the held files again (a held
  // record carried to a new name stays held under it); picks that append need not.
  void Records_Changed() {
    index_.Invalidate();
    platform::held_files_changed();
  }
  // The same when only these records changed: the gate hears of it only when one of them is
  // held, so a command that carries free pictures resolves the held files once.
  void Records_Changed(const std::vector<std::int32_t>& changed);
  // The records below this name follow it to its new name: called after the program moved or
  // renamed any entry (a picture, a folder, a symbolic link of a folder) from old_path to
  // new_path, by every command that does (Move Selected, the drops and the tree's drags with
  // Shift, the renames of pictures and folders, a snapshot's restore), after the tree's copy of
  // a folder, whose copy the records then name, and after Copy/Rename's copy of a picture, which
  // its record then names. The records of the very name old_path, and, when new_path reaches a
  // folder and names_below is set, those of the names below it (old_path, a "/" and more), name
  // the same place under new_path: the names the write gate let go with the entry
  // (platform::Carried_Along), compared as text, letter case included, final "/" aside. A
  // window holding one goes on with its file under the new name (Follow_Held_File). names_below
  // unset: the very name alone (a copy of a picture, which its records then name). named, when
  // given, lists the records that named old_path (a command over many paths finds them all at
  // once, before it starts); otherwise the list is walked for them. source_stamp: the stamp of
  // the entry at old_path as the shell judged it just before it acted, when it was a regular
  // file (platform::shell::Move gives it), for the records of that very name. True when
  // new_path reaches a folder and the names below it were followed.
  bool Follow_Moved_Entry(const std::string& old_path, const std::string& new_path,
                          bool names_below = true,
                          const std::vector<std::int32_t>* named = nullptr,
                          const std::optional<platform::File_Stamp>& source_stamp = std::nullopt);
  void Pick_Selected_Files(bool append, bool select_added);
  bool Pick_Pictures(const std::vector<Pick_Entry>& entries, bool append, bool select_added);
  void Discard_All_Pictures();
  // The picture turned and flipped; null on failure, with the reason in failure when given.
  platform::HBITMAP Load_Picture_Bitmap(const std::string& path, std::int32_t image_type,
                                        std::int32_t scale_divisor, std::int32_t rotate,
                                        std::int32_t flip, std::string* failure = nullptr);
  void Reload_Picture(std::int32_t index, bool recompute_divisor);
  // Gives the picture at index a turned or flipped working bitmap (null: read anew at its
  // reduction, rotation and flips when it is next shown), then redraws its cell and, when it
  // is the current picture, the enlarged view.
  void Replace_Working_Bitmap(std::int32_t index, platform::HBITMAP bitmap);
  void Append_Picture_File(const std::string& path);

  // ---- Working bitmaps ----
  // The working bitmap of the picture at index, pinned while the handle lives; one that left
  // the cache is read again now (on this thread). A null handle for an index outside the list
  // or a file that can no longer be read: that reason is then shown as a pick shows its
  // failures, once the window's thread is free.
  Pinned_Bitmap Pin_Working_Bitmap(std::int32_t index);
  // The same for showing it in the thumbnails: one that left the cache is asked of the reading
  // threads instead and the handle is null; when it arrives the cell is drawn again. A file
  // found unreadable is not asked again until the picture is reloaded.
  Pinned_Bitmap Pin_Shown_Working_Bitmap(std::int32_t index);
  // Drops the reads asked for pictures no worker has started (no longer shown).
  void Forget_Waiting_Reads();
  // The reads asked and not yet arrived.
  std::size_t Reads_Outstanding() const;
  std::int32_t Return_Selected_Indexes(std::vector<std::int32_t>& indexes, std::int32_t& count,
                                       std::int32_t minimum, bool all_if_fewer) const;
  static bool Test_Picture_Lock_Free(std::int32_t lock_word, std::int32_t lock_mode);
  // The lock bits that make a picture not free for a function of that lock mode (0: the
  // editing windows' holds; 1: any hold).
  static std::int32_t Locks_Not_Free(std::int32_t lock_mode);
  std::int32_t Return_Usable_Picture_Keys(std::vector<std::int32_t>& keys, std::int32_t& count,
                                          std::int32_t minimum, std::int32_t all_if_fewer,
                                          std::int32_t lock_mode, bool allow_any_depth);
  bool Any_Picture_Locked() const;
  // "<n> picture(s) locked by another function." (exclamation icon), nothing for 0: what a
  // command tells of the pictures it left alone because a window holds them. The write gate
  // tells its refusals with it too: the list is the gate's keeper while it
  // lives, so no write replaces, renames onto, moves onto or copies onto the file of a
  // picture a window holds.
  static void Show_Locked_Message(std::int32_t locked);
  // The files of the records with a lock bit set, as the gate's keeper gives them (exempt as
  // Exempt_Record and Exempt_Own_Holds say; the default exempts none).
  std::vector<std::string> Held_File_Paths(const platform::Hold_Exemption& exempt) const;
  // The holds of the windows that hold the record at index, through any record: what a save
  // over that record's own file leaves out. None for an index outside the list.
  platform::Hold_Exemption Exempt_Own_Holds(std::int32_t index) const;
  // True when a window among holders (lock bits) holds the file the record at index names,
  // through this record or any other record that reaches the file by any name: a hold is on a
  // file. The write gate answers (Write_Gate::held); within a Write_Gate::Command the held
  // files are listed once for every picture asked about.
  bool File_Held(std::int32_t index, std::int32_t holders) const;
  // Tells the user that pictures an editing window holds cannot leave the list.
  static void Show_In_Use_Message();
  void Forget_Slide_Show_File();

  // ---- Unsaved work ----
  bool Scripts_Keep_Modifications(bool all);
  bool Descriptions_Keep_Modifications(bool all);
  // The same questions counting only the records at these indexes.
  bool Scripts_Keep_Modifications(std::span<const std::int32_t> indexes);
  bool Descriptions_Keep_Modifications(std::span<const std::int32_t> indexes);

  // ---- Selection ----
  std::int32_t Return_Selected_Position(std::int32_t index) const;
  bool Set_Index_Selected(std::int32_t index, bool select);
  void Clear_Selection();

  // ---- Scripts, descriptions, drag state ----
  void Describe_Selected_Pictures();
  void Reset_Drag_State();
  void Empty_Picture_Script(std::int32_t index);
  void Clear_Picture_Scripts(bool all);
  std::int32_t Add_Script_Item(std::int32_t index);
  void Build_Prepared_Scripts();
  void Copy_Selected_Script();
  std::int32_t Paste_Script(std::int32_t prepared_index, bool all);
  void Refresh_File_Grid(bool force);
  // After files were written: the file grid's rows listing them show their new size and date,
  // and a file written into the listed folder that the grid does not list yet (a new file)
  // has the folder listed again, with its status line. Every save, copy and snapshot that
  // writes a file tells the grid so through here.
  void Refresh_File_Rows(const std::vector<std::string>& paths);
  // The folder tree and the file grid after the program moved or renamed the folder (or a link
  // of one) old_path to new_path, or the tree copied it there: the tree is read again from the
  // deepest folder holding both places. When it showed old_path or a folder below it, it shows
  // that folder at its place below new_path; else, when else_new_path is set, new_path itself;
  // else it is left alone. The grid then lists the folder the tree shows, as for a folder the
  // person chose there, so that every name listed reaches its file.
  void Show_Moved_Folder(const std::string& old_path, const std::string& new_path,
                         bool else_new_path);
  // The items an output of the record applies: its own, else the chosen prepared script's;
  // null (count 0) when there are none.
  const Script_Item_List* Applied_Script_Items(const Picture_Record& record,
                                               std::int32_t& count) const;

  // ---- Activity bits and locks ----
  void Set_Form_Active(std::int32_t form_active, bool new_form_active);
  // A record gaining its first lock bit takes the file its name reaches then as the one its
  // window opened (Note_Held_File); one left without lock bits forgets it.
  void Set_Form_Enabled_Pictures_Locked(bool new_enabled, bool new_locked,
                                        std::span<const std::int32_t> picture_key_list,
                                        std::int32_t picture_lock);
  // The file the name of the record at index reaches now, and that name, become the ones its
  // holding windows have open: when a hold begins, after this program's own write over the
  // held file (which makes a new file), and where it points the record at a copy
  // (Copy/Rename) so that the check below goes on under the new name. Noted are the file, its
  // size and its change time (platform::File_Stamp), and its content when the process knows
  // it (platform::Known_Content). Nothing is read. Nothing for a record no window holds or an
  // index outside the list.
  void Note_Held_File(std::int32_t index);
  // The same where this program renamed, moved or copied the held file (or a link of it, or a
  // folder it lies in) to the record's new name, when the file was as noted just before: its
  // stamp then (before_move, the shell's judgement of the very file moved, renamed or copied;
  // nothing where the act left the file itself alone, a link of it or a folder above it moved,
  // whose stamp now is the one it had) equals the stamp noted. The very file noted, at the size
  // noted, keeps the content noted (a rename moves the change time, not the bytes). Otherwise
  // (another program wrote to it since it was noted, or the file is a copy whose source was not
  // judged) the hold keeps the stamp and content it noted, under the new name, so that a save
  // there compares the size and the bytes and asks before writing over others. Reads nothing.
  void Follow_Held_File(std::int32_t index,
                        const std::optional<platform::File_Stamp>& before_move);
  // True when the record at index is held, still has the name noted, and that name now
  // reaches an existing file other than the one noted or the one noted written to since (its
  // size or change time moved), holding other bytes than noted or bytes never learnt: another
  // program renamed or moved that file away and put another under the name, replaced it, or
  // rewrote it in place. False when the name reaches the file noted unchanged, or nothing (a
  // deleted file: writing there replaces no picture), or a file of the very size and bytes
  // noted (the picture written back in place or through a temporary file), when nothing was
  // noted, and when the program has pointed the record at another name since without noting
  // it (a move of the file: the record names what the program put there). Reads the file under
  // the name only when it changed and has the size noted.
  bool Held_File_Replaced(std::int32_t index) const;
  bool Test_Picture_Locked(std::int32_t picture_index) const;
  bool Test_Picture_Key_Locked(std::int32_t picture_key) const;

 private:
  void Clear_Record(Picture_Record& record, bool clear_lock);
  // The content noted of the record's held file, else the one the process learnt under the
  // stamp noted since (the window read the file whole after its hold began); nothing when
  // neither is known.
  static std::optional<platform::File_Content> Held_File_Content(const Picture_Record& record);
  Working_Bitmap_Request Request_Of(const Picture_Record& record);
  // A bitmap read again, on the window's thread: kept for its record when the record still
  // asks for it; shown is whether the read was asked for showing a cell.
  void Take_Read_Again(Working_Bitmap_Result& result, bool shown);
  // The pick's question about files it could not read, over failures ("path: reason").
  void Show_Read_Failures(const std::vector<std::string>& failures);
  // Shows the failures of reads again gathered so far, later on the window's thread.
  void Post_Read_Failures();
  void Fill_Record(Picture_Record& record, Picked_Picture& picked);
  std::vector<std::int32_t> Chosen_Indexes(bool all) const;
  bool Keep_Modifications(std::span<const std::int32_t> chosen, bool Picture_Record::*flag,
                          const char* what, const char* hint);

  Main_Window_Host& host_;
  int loop_depth_ = 0;
  // The lookups' maps, brought up to date by the lookups themselves.
  mutable Picture_Index index_;
  // Why the files of pictures found unreadable when read again could not be read, by key.
  std::unordered_map<std::int32_t, std::string> unreadable_;
  std::vector<std::string> read_failures_;  // not yet shown
  bool read_failures_posted_ = false;
  // Whether posted steps may still reach this list: expires with it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // The write gate's keeper for the list's life (picture_list_held.cpp): Held_File_Paths, and the
  // locked message for a refusal. It removes itself when the list ends, whichever lists are
  // still installed.
  class Keeper final : public platform::Held_Files {
   public:
    explicit Keeper(const Picture_List& list);
    ~Keeper() override;
    Keeper(const Keeper&) = delete;
    Keeper& operator=(const Keeper&) = delete;
    std::vector<std::string> held_files(const platform::Hold_Exemption& exempt) const override;
    void tell_refused(std::int32_t count) override;

   private:
    const Picture_List& list_;
  };
  Keeper keeper_{*this};
  // Last, so that it stops before the rest goes.
  std::unique_ptr<Working_Bitmap_Reader> reads_;
};

}  // namespace korvo

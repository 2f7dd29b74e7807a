// The files behind the pictures of the list: moved to the trash, copied or moved into a folder,
// copied or renamed under new names, given their own slide times, or only removed from the
// list (discard). The records follow their files: after a copy, move or rename every record
// that named the file names the new one, and a recycled file's records leave the list.
//
// Two kinds of callers:
// - the commands on the selected pictures (toolbar, File and Rename menus, the popup menu and
//   the Delete key), which hand over the selected pictures' paths in selection order;
// - drops of files on the folder tree (on a folder: copied, moved with Shift; on the Trash row:
//   recycled), which hand over the dropped paths and never touch the selection. Files that no
//   record names are handled all the same.
//
// Contract of the loops over paths (Recycle_Paths, Copy_Paths_To_Folder, Move_Paths_To_Folder
// and the two Drop_ entries):
// - Paths are full native paths and compare exactly (two names differing in letter case are two
//   files). A path given twice is handled once. A target folder may be given with or without
//   its final "/".
// - Nothing is deleted outright: the trash never deletes instead, and copy and move write a
//   complete file beside the target before it replaces anything (a move deletes its source only
//   after the full copy). A file that fails keeps its name and its records; the shell tells the
//   user why. An existing target is replaced only after the user's Yes or Yes to All.
// - A target that the write gate refuses (platform/core/write_gate.h: the file of a picture a
//   window holds, by whatever name) is never written, whatever the answers: that source is
//   skipped without a question, counted among the failures, and once the run ends "<n>
//   picture(s) locked by another function." tells how many. The same holds for
//   Copy_Rename_Pictures and Rename_Pictures.
// - What a run has copied or moved into place (that name, holding that file) is never replaced
//   later in the same run: a later source of the same name (a picture and a symbolic link to it,
//   two pictures of one name from two folders) is refused with the shell's reason ("... was put
//   there by this same command ..."), without a question, and counted among the failures. Yes
//   to All covers only files that were there before the run; a hard link of a moved file that
//   was there before is asked about as any. The same holds for Copy_Rename_Pictures.
// - One sequence for every copy, move and rename (Ready_To_Write, over the sequence of every
//   write that asks first, platform/core/judged_write.h, which the saves run too): the gate and
//   the shell judge source and target before anything is asked; with no question the shell
//   then carries out the plan it judged (platform/core/shell.h, May_Copy_Or_Move), so a file is
//   judged once. After a question (or any box or event loop) the source and the target are
//   judged again in full, by the gate and the shell, before anything is written: another
//   program may have changed either while the question was open. A target whose entry another
//   program replaced meanwhile (a picture moved onto the name, a link made there) is asked
//   about again.
// - After every move or rename the records below the moved name follow it
//   (Picture_List::Follow_Moved_Entry): a picture's, and those of the pictures in a folder, or
//   reached through a symbolic link of a folder, moved. The folder tree and the file grid
//   follow a moved folder they show, or one their folder lies in (Show_Moved_Folder). A source
//   that went along with a folder moved earlier in the same run is no failure. A window
//   holding a picture moved goes on with it as the file it opened only when the file was as
//   its hold noted just before the move (the shell's own judgement of the source gives its
//   stamp then): a file another program wrote to meanwhile keeps the hold's note, so the
//   window's save asks before writing over its bytes.
// - While a loop that lets window messages through runs (a pick), every entry here refuses and
//   returns 0; while these loops wait for an answer they hold the same guard, so a drop or a
//   command arriving meanwhile changes nothing.
// - Each returns the number of files it copied, moved or recycled. None lists the file grid
//   again except the Drop_ entries and the *_Current_Folder / Delete commands.
//
// Every member is called on the window's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/paths.h"  // Is_Single_File_Name
#include "main_window/main_window_host.h"
#include "main_window/picture_list.h"

namespace korvo {

// The questions the file operations ask beyond message boxes: the per-file overwrite question
// (1 Yes, 2 Yes to All, 3 No, 4 Cancel) and the delete confirmation (5 Delete, 6 Show File
// List, 4 Cancel). The default asks through the program's message dialog, whose loop turns
// (event_turns.h); a stand-in that answers without one notes the turn it would have made.
class File_Questions {
 public:
  virtual ~File_Questions() = default;
  virtual std::int32_t Overwrite(std::string_view caption, std::string_view prompt) = 0;
  virtual std::int32_t Delete_Confirm(std::string_view caption, std::string_view prompt) = 0;
};

class File_Operations {
 public:
  File_Operations(Picture_List& list, Main_Window_Host& host);
  File_Operations(const File_Operations&) = delete;
  File_Operations& operator=(const File_Operations&) = delete;

  // Null restores the program's message dialog.
  void Set_Questions(File_Questions* questions);

  // ---- Loops over source paths ----
  // Asks about unsaved scripts and descriptions of the records of these paths, then "Moving
  // <n> pictures to the recycle bin." with Delete / Show File List / Cancel (the list shows the
  // paths), then moves each file to the trash. The records of a recycled file leave the list,
  // except those an editing window holds (they stay, and stay selected). With
  // skip_locked_files, a path that a held record names is not recycled (the drops: a picture
  // an editing window holds is never recycled from under it).
  std::int32_t Recycle_Paths(const std::vector<std::string>& paths, bool skip_locked_files);
  // Copies (moves) each file into the folder, asking before replacing an existing file
  // ("Korvo - Copy File Overwrite" / "Korvo - Move File Overwrite", Yes to All for the rest of
  // the run, Cancel ends the run). A file already in that folder is left alone. The records of
  // a copied or moved file then name it in the target folder, and those of the pictures in a
  // folder moved follow it, as a folder moved in the tree or renamed does (a held picture by
  // its name below the folder goes along with its window). A move that leaves files behind
  // (No, or a failure) ends with "Korvo was unable to move <n> of the selected pictures." and
  // the offer of their list, which stays open beside the window.
  std::int32_t Copy_Paths_To_Folder(const std::vector<std::string>& paths,
                                    const std::string& target_folder);
  std::int32_t Move_Paths_To_Folder(const std::vector<std::string>& paths,
                                    const std::string& target_folder);

  // ---- The folder tree's drops (the explorer's DragDrop and DragDropRecycle) ----
  // Files dropped on a folder: moved when bit 1 of shift is set (Shift), else copied; then the
  // file grid is listed again.
  void Drop_Files_On_Folder(const std::string& folder, std::int32_t shift,
                            const std::vector<std::string>& files);
  // Files dropped on the Trash row: Recycle_Paths(files, true), then the grid is listed again.
  void Drop_Files_On_Trash(const std::vector<std::string>& files);

  // ---- Commands on the selected pictures ----
  void Delete_Selected_Pictures();
  // The selected pictures' files (without those an editing window holds) to the trash.
  void Recycle_Selected_Pictures();
  void Discard_Selected_Pictures();
  // Copy and move as Copy_Paths_To_Folder; pictures already in the folder are left alone and
  // "Nothing copied: the selected pictures are already in <folder>." (or "<n> of the selected
  // pictures not copied: already in <folder>.", "moved" for a move) says so afterwards.
  void Copy_Selected_To_Current_Folder();
  void Copy_Selected_To_Folder(const std::string& target_folder);
  void Move_Selected_To_Current_Folder();
  void Move_Selected_To_Folder(const std::string& target_folder);

  // ---- Renaming and slide times (the dialogs' answers applied) ----
  // Copies each key's file into the folder under its new name (empty: its own name); the
  // record then names the copy. Names that are not one path component are refused with a
  // message naming the picture, and nothing is copied for them.
  void Copy_Rename_Pictures(const std::vector<std::int32_t>& keys,
                            const std::vector<std::string>& new_names,
                            const std::string& target_folder);
  // Renames each key's file in its folder (empty name: left alone) by the shell's rename, which
  // asks what a move asks (a file a window holds by another name is refused with the locked
  // message) and replaces nothing by itself: replacing an existing file, after the question,
  // sends that file to the trash first, so nothing is lost. A new spelling of a name (letter
  // case, where it makes no difference) that fails and cannot step back leaves the picture
  // under a temporary name: the shell's message names it, and the records follow it there.
  void Rename_Pictures(const std::vector<std::int32_t>& keys,
                       const std::vector<std::string>& new_names);
  // Gives each key that still names a picture its slide time (0 = the default time).
  void Set_Picture_Slide_Times(const std::vector<std::int32_t>& keys,
                               const std::vector<float>& times);

  // ---- One file made ready to write ----
  // What the overwrite question decided: Go (Yes, or Yes to All), Skip (No) or Stop (Cancel,
  // or the box closed).
  enum class Overwrite_Choice { Go, Skip, Stop };
  enum class File_Act { Copy, Move, Rename };
  // One copy, move or rename of source onto destination made ready, by this class's loops and
  // by any other command that copies a picture (the slide show's copy): the write gate and the
  // shell judge it (a refusal is told, and it is skipped), the overwrite question ("Do you wish
  // to overwrite <destination> with <source>?" under caption) is asked when a file is there to
  // replace (unless yes_to_all, which Yes to All sets; for a rename, another entry than the
  // source's own), and after an answer the target passes the gate again and the act judges
  // source and target in full again (the question's loop turned: event_turns.h); another entry
  // put at the destination meanwhile (a picture moved there, a link made there) is asked about
  // again, since the act would replace it. Go with gated
  // set to the target to write (and replacing, when given, telling whether an entry is there to
  // replace), Skip or Stop. A held file is recognised under a name another program moved it to
  // only inside a Write_Gate::Command that was open before the first judgement; the caller
  // writes with no event loop between this and the write. also_ask, when given, is a question
  // of the caller's own (a rename's read-only question over its source) asked after the
  // overwrite question as part of the same sequence, so the target is judged again after it
  // too; false from it is Skip.
  Overwrite_Choice Ready_To_Write(const char* caption, File_Act act, const std::string& source,
                                  const std::string& destination, bool& yes_to_all,
                                  std::optional<platform::Write_Target>& gated,
                                  bool* replacing = nullptr,
                                  const std::function<bool()>& also_ask = {});

  // ---- Removal ----
  // Sets the view's top row so that the first visible picture that stays keeps its place as
  // far as the rows allow (before Remove_Marked_Pictures).
  void Keep_Top_Row_After_Removal();
  // Compacts the list: records whose lock word carries the removal mark (2) leave, the others
  // keep their order, keys and bitmaps; the selection follows the moved records.
  void Remove_Marked_Pictures();

 private:
  class Default_Questions;
  File_Questions& Questions();
  // The overwrite question for an existing file about to be replaced by source: Go (Yes, or
  // Yes to All, which sets yes_to_all), Skip (No) or Stop (Cancel, or the box closed).
  Overwrite_Choice Ask_Overwrite(const char* caption, const std::string& existing,
                                 const std::string& source, bool& yes_to_all);
  std::vector<std::string> Selected_Paths(bool skip_locked) const;
  // The confirmation for the shown paths, then the usable ones to the trash.
  std::int32_t Recycle(const std::vector<std::string>& shown,
                       const std::vector<std::string>& usable);
  // in_place, when given, counts the paths left alone because they already lie in target.
  std::int32_t Copy_Or_Move(const std::vector<std::string>& paths, const std::string& target,
                            bool move, std::int32_t* in_place = nullptr);
  // The selected pictures' files copied (moved) into the folder; those already there are
  // left alone, and a message says how many and why.
  void Selected_To_Folder(const std::string& target_folder, bool move);
  bool Unsaved_Work_Kept(const std::vector<std::string>& paths);
  void Remove_And_Redisplay();
  void Mark_Show_Modified();

  Picture_List& list_;
  Main_Window_Host& host_;
  File_Questions* questions_ = nullptr;
};

}  // namespace korvo

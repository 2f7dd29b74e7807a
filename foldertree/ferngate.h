// Ferngate's public header: the folder-tree control ZAN_DirTree as hosts see it. A host
// includes this header without linking the library: it makes the control with
// platform::CreateObject(kZAN_DirTree_Clsid, parent) (or the class id its ProgID names),
// asks it for IZAN_DirTree with platform::query<ferngate::IZAN_DirTree>, and connects an
// IZAN_DirTreeEvents sink with Advise.
//
// Texts are UTF-8; a null text reads as empty. Truth values that cross this interface are
// 16-bit: True -1, False 0. Calls come on the user-interface thread only; a host may call
// into any tree from inside an event.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ferngate {

// Identity.
inline constexpr const char* kZAN_DirTree_Clsid = "{4C9E2B71-58D3-4A0F-9E6B-1D27C8A5F302}";
inline constexpr const char* kZAN_DirTree_ProgId = "Ferngate.ZAN_DirTree.1";
inline constexpr const char* kZAN_DirTree_Version_Independent_ProgId = "Ferngate.ZAN_DirTree";
inline constexpr const char* kZAN_DirTree_Description = "ZAN_DirTree Class";
inline constexpr const char* kZAN_DirTree_Version = "1.0";

using VARIANT_BOOL = std::int16_t;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// The members' dispatch ids, in interface order.
enum ZAN_DirTree_Dispid : int {
  DISPID_SetToDirectory = 1,
  DISPID_RescanDirectory = 2,
  DISPID_SelectedDirectory = 3,
  DISPID_SelectedDirectoriesChild = 4,
  DISPID_DirectoryAddedOrRemoved = 5,
  DISPID_SetSetupString = 6,
  DISPID_GetSetupString = 7,
  DISPID_SetSearchString = 8,
  DISPID_GetKeysStateAtLastEvent = 9,
  DISPID_DroppedFiles = 10,
};
enum ZAN_DirTree_Event_Dispid : int {
  DISPID_DirectoryCommand = 1,
  DISPID_DirectoryDropped = 2,
  DISPID_MouseButtonUp = 3,
};

// The commands and alerts a tree reports with DirectoryCommand.
enum Directory_Command_Enum : int {
  Null_Dir_Command_e = 0,              // never raised
  Select_Dir_Command_e = 1,            // a folder became the selected one
  Drop_On_Dir_Command_e = 2,           // files dropped on a folder (DroppedFiles names them)
  Drop_On_Recycle_Bin_Command_e = 3,   // files dropped on the Trash (DroppedFiles names them)
  New_Dir_Command_e = 4,               // the menu's "New Folder"
  Rename_Dir_Command_e = 5,            // "Rename Folder"
  Delete_Dir_Command_e = 6,            // "Delete Folder"
  Folder_List_Dir_Command_e = 7,       // "Folder List"
  Dir_Added_Alert_e = 8,               // a volume was mounted
  Dir_Removed_Alert_e = 9,             // a volume was unmounted
};

// The buttons MouseButtonUp reports.
enum Mouse_Button_Enum : int {
  Null_Button_e = 0,    // the release of a left press that dragged a folder: no click
  Left_Button_e = 1,
  Middle_Button_e = 2,  // never raised
  Right_Button_e = 3,
};

// A host's sink of the tree's events; each event goes to every connected sink in the order
// they were connected, with the key state sampled just before (GetKeysStateAtLastEvent).
class IZAN_DirTreeEvents {
 public:
  virtual ~IZAN_DirTreeEvents() = default;
  virtual void DirectoryCommand(std::int32_t Command_ID, const std::string& Directory_Path) = 0;
  // A folder dragged onto another.
  virtual void DirectoryDropped(const std::string& Source_Directory_Path, const std::string& Target_Directory_Path,
                                VARIANT_BOOL Target_Is_Recycle_Bin) = 0;
  virtual void MouseButtonUp(std::int32_t Button_ID, const std::string& Directory_Path) = 0;
};

// The control. Before its window exists the methods answer -1, "" and False and change
// nothing.
class IZAN_DirTree {
 public:
  virtual ~IZAN_DirTree() = default;

  // Finds the folder, reading folders on the way, opens the way to it and selects it; no
  // event. 0 found, -1 not.
  virtual std::int32_t SetToDirectory(const char* Directory_Path) = 0;
  // Reads the folder's subfolders again; "" rebuilds the whole tree, keeping the selection.
  // No event. 0, or -1 when the folder is not in the tree or cannot be read.
  virtual std::int32_t RescanDirectory(const char* Directory_Path) = 0;
  // The selected folder's path; "" without a selection or for a folder without a path.
  virtual std::string SelectedDirectory() = 0;
  // The Child_Index-th (from 0) subfolder of the selected folder: its name and path, True;
  // False and empty texts when there is none.
  virtual VARIANT_BOOL SelectedDirectoriesChild(std::int32_t Child_Index, std::string& Child_Display_Name,
                                                std::string& Child_Path) = 0;
  // Directory_Added exactly True (-1): a volume arrived at the path (read, and selected as
  // the new-media options say); any other value: the folder leaves the tree. No alert.
  virtual void DirectoryAddedOrRemoved(const char* Directory_Path, VARIANT_BOOL Directory_Added) = 0;
  // The options and aliases every tree shares, as the setup string keeps them.
  virtual void SetSetupString(const char* Setup_String) = 0;
  virtual std::string GetSetupString() = 0;
  // The file patterns of Find Matches, separated by ";".
  virtual void SetSearchString(const char* Search_String) = 0;
  // Shift, Ctrl and Alt as they were when the last event was raised; all False before any.
  virtual void GetKeysStateAtLastEvent(VARIANT_BOOL& Shift_Key_Depressed, VARIANT_BOOL& Ctrl_Key_Depressed,
                                       VARIANT_BOOL& Alt_Key_Depressed) = 0;
  // The paths of the files dropped on the tree, while DirectoryCommand reports their drop
  // (commands 2 and 3); empty at any other time.
  virtual std::vector<std::string> DroppedFiles() = 0;

  // A cookie above 0 (0 for a null sink); Unadvise answers false for a cookie not connected.
  virtual std::uint32_t Advise(IZAN_DirTreeEvents* sink) = 0;
  virtual bool Unadvise(std::uint32_t cookie) = 0;
};

}  // namespace ferngate

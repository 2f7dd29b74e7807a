// ZAN_DirTree, the folder-tree control object: a platform component with its own raw
// window, the IZAN_DirTree interface its hosts call, and the connection point of their
// event sinks. Every call and every window message pushes the tree's context (and its window
// as the device) for its duration, so a host may call into any tree from inside an event.
// The first tree window of the library loads the shared popup menu, accepts dropped files
// and registers for change notices; later ones put the menu in its multiple-trees state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foldertree/ferngate.h"
#include "foldertree/instance_context.h"
#include "platform/forms/components.h"
#include "platform/forms/raw_window.h"

namespace ferngate {

class ZAN_DirTree final : public platform::Component,
                          public IZAN_DirTree,
                          public platform::RawWindow,
                          private Context_Owner {
 public:
  ZAN_DirTree();
  // Destroys the window first (WM_DESTROY), while the tree is still whole.
  ~ZAN_DirTree() override;
  ZAN_DirTree(const ZAN_DirTree&) = delete;
  ZAN_DirTree& operator=(const ZAN_DirTree&) = delete;

  platform::HWND hWnd() const override { return RawWindow::hWnd(); }

  std::int32_t SetToDirectory(const char* Directory_Path) override;
  std::int32_t RescanDirectory(const char* Directory_Path) override;
  std::string SelectedDirectory() override;
  VARIANT_BOOL SelectedDirectoriesChild(std::int32_t Child_Index, std::string& Child_Display_Name,
                                        std::string& Child_Path) override;
  void DirectoryAddedOrRemoved(const char* Directory_Path, VARIANT_BOOL Directory_Added) override;
  void SetSetupString(const char* Setup_String) override;
  std::string GetSetupString() override;
  void SetSearchString(const char* Search_String) override;
  void GetKeysStateAtLastEvent(VARIANT_BOOL& Shift_Key_Depressed, VARIANT_BOOL& Ctrl_Key_Depressed,
                               VARIANT_BOOL& Alt_Key_Depressed) override;
  std::vector<std::string> DroppedFiles() override;
  std::uint32_t Advise(IZAN_DirTreeEvents* sink) override;
  bool Unadvise(std::uint32_t cookie) override;

  platform::LRESULT WndProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;

  // The engine behind the tree (for tests that look at its rows).
  Instance_Context& Context() { return *context_; }

 private:
  class Entry;

  void Directory_Command(int command_id, const std::string& path) override;
  void Directory_Dropped(const std::string& source, const std::string& target, bool recycle_bin) override;
  void Mouse_Button_Up(int button, const std::string& path);
  void on_create(const platform::CREATESTRUCT* create);
  void on_destroy();
  void on_right_button(int x, int y);
  void on_drop(platform::WPARAM drop);
  bool alive() const { return window_alive_; }

  std::unique_ptr<Instance_Context> context_;
  platform::ConnectionPoint<IZAN_DirTreeEvents> sinks_;
  std::vector<std::string> dropped_files_;
  bool window_alive_ = false;
};

// A new tree with its window inside parent, at the given size; null when the window cannot
// be made.
platform::Component* Create_ZAN_DirTree(platform::HWND parent, int width = 200, int height = 300);
// How many tree objects live (the library may be unloaded at 0).
int Live_ZAN_DirTrees();

class ZAN_DirTree_Factory final : public platform::IClassFactory {
 public:
  platform::Component* CreateInstance(platform::HWND parent) override;
};

}  // namespace ferngate

/*
 * Connects a host to the tree engine: calls and window messages go in, events come out to the
 * host's sinks. Calls that work on the tree return early without a live window and otherwise hold
 * an Entry, which makes this tree's context current while the engine runs. Events return through
 * the owner's overrides, which sample the modifier keys before firing. The shared menu, file
 * dropping and change notices follow the library's window count, which on_create raises and
 * on_destroy lowers.
 */
#include "foldertree/zan_dirtree.h"

#include <atomic>

#include "foldertree/change_notices.h"
#include "foldertree/folder_model.h"
#include "foldertree/library_state.h"
#include "foldertree/message_translation.h"
#include "foldertree/tree_drag.h"
#include "foldertree/tree_handler.h"
#include "foldertree/tree_menu.h"
#include "foldertree/tree_setup.h"
#include "platform/forms/control.h"
#include "platform/forms/input.h"
#include "platform/forms/menu.h"

namespace ferngate {

using namespace platform;

namespace {

// Counts objects, not windows; the library state's window_count follows WM_CREATE and WM_DESTROY
// instead.
std::atomic<int> live_trees{0};

// A std::string must not be built from a null pointer, so null from the host becomes an empty
// string.
std::string text(const char* s) { return s ? std::string(s) : std::string(); }

// VARIANT_TRUE is -1, not 1, so a bool cannot simply be cast.
VARIANT_BOOL variant_bool(bool b) { return b ? VARIANT_TRUE : VARIANT_FALSE; }

// Shift, Ctrl and Alt as they are now, kept for GetKeysStateAtLastEvent.
void sample_keys() {
  Library_State& s = Library();
  // The high bit says that the key is down at this moment; the mask drops the other bits.
  s.Event_Shift_Down = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
  s.Event_Ctrl_Down = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
  s.Event_Alt_Down = (GetAsyncKeyState(VK_MENU) & 0x8000) != 0;
}

}  // namespace

// One entry into the tree: its context on the library's stack with this object as the owner
// that raises its events, and its window as the device (none for a paint, which brings its
// own), each popped on the way out.
class ZAN_DirTree::Entry {
 public:
  // Members are built in declaration order and destroyed in reverse: the context is entered before
  // the device and left after it. The owner is set while scope_ is being initialised, so it is in
  // place before the context is pushed.
  Entry(ZAN_DirTree& tree, bool with_window)
      : scope_(set_owner(tree)), device_(tree.context_->devices, with_window ? tree.hWnd() : nullptr, nullptr) {}

 private:
  static Instance_Context& set_owner(ZAN_DirTree& tree) {
    tree.context_->owner = &tree;
    return *tree.context_;
  }
  Context_Scope scope_;
  Device_Scope device_;
};

ZAN_DirTree::ZAN_DirTree() : context_(std::make_unique<Instance_Context>()) { ++live_trees; }

ZAN_DirTree::~ZAN_DirTree() {
  // WM_DESTROY is handled before DestroyWindow returns and needs context_, so this belongs in the
  // destructor's body, before the members go.
  if (created()) DestroyWindow(hWnd());
  --live_trees;
}

std::int32_t ZAN_DirTree::SetToDirectory(const char* Directory_Path) {
  // -1 stands for a tree without a live window; otherwise the engine's own status is returned.
  if (!alive()) return -1;
  Entry entry(*this, true);
  return Set_To_Folder(*context_, text(Directory_Path), true, true, false).status;
}

std::int32_t ZAN_DirTree::RescanDirectory(const char* Directory_Path) {
  if (!alive()) return -1;
  Entry entry(*this, true);
  return Rescan_Folder(*context_, text(Directory_Path), false, false);
}

std::string ZAN_DirTree::SelectedDirectory() {
  if (!alive()) return {};
  Entry entry(*this, true);
  return Selected_Path(*context_);
}

VARIANT_BOOL ZAN_DirTree::SelectedDirectoriesChild(std::int32_t Child_Index, std::string& Child_Display_Name,
                                                   std::string& Child_Path) {
  // Cleared before the first return, so that a false result comes with empty strings and not with
  // what the caller's variables held before.
  Child_Display_Name.clear();
  Child_Path.clear();
  if (!alive()) return VARIANT_FALSE;
  Entry entry(*this, true);
  const Child_Result child = Selected_Child(*context_, Child_Index);
  if (!child.exists) return VARIANT_FALSE;
  Child_Display_Name = child.name;
  Child_Path = child.path;
  return VARIANT_TRUE;
}

void ZAN_DirTree::DirectoryAddedOrRemoved(const char* Directory_Path, VARIANT_BOOL Directory_Added) {
  if (!alive()) return;
  Entry entry(*this, true);
  // Only True itself means a volume arrived; 1 or any other value is a removal.
  if (Directory_Added == VARIANT_TRUE) {
    Rescan_Folder(*context_, text(Directory_Path), false, true);
  } else {
    Remove_Folder(*context_, text(Directory_Path), false);
  }
}

void ZAN_DirTree::SetSetupString(const char* Setup_String) {
  if (!alive()) return;
  Entry entry(*this, true);
  Read_Setup_String(text(Setup_String));
}

std::string ZAN_DirTree::GetSetupString() {
  if (!alive()) return {};
  Entry entry(*this, true);
  return Write_Setup_String();
}

void ZAN_DirTree::SetSearchString(const char* Search_String) {
  if (!alive()) return;
  Entry entry(*this, true);
  Set_Search_String(text(Search_String));
}

void ZAN_DirTree::GetKeysStateAtLastEvent(VARIANT_BOOL& Shift_Key_Depressed, VARIANT_BOOL& Ctrl_Key_Depressed,
                                          VARIANT_BOOL& Alt_Key_Depressed) {
  const Library_State& s = Library();
  // The key states are shared by the trees, so the last event of any of them is what gets
  // reported. Without a live window all three come out false.
  const bool known = alive();
  Shift_Key_Depressed = variant_bool(known && s.Event_Shift_Down);
  Ctrl_Key_Depressed = variant_bool(known && s.Event_Ctrl_Down);
  Alt_Key_Depressed = variant_bool(known && s.Event_Alt_Down);
}

// Returns a copy, which the host can keep after on_drop has emptied the list.
std::vector<std::string> ZAN_DirTree::DroppedFiles() { return dropped_files_; }

std::uint32_t ZAN_DirTree::Advise(IZAN_DirTreeEvents* sink) { return sinks_.Advise(sink); }

bool ZAN_DirTree::Unadvise(std::uint32_t cookie) { return sinks_.Unadvise(cookie); }

void ZAN_DirTree::Directory_Command(int command_id, const std::string& path) {
  // Sampling comes before firing, so a sink that calls GetKeysStateAtLastEvent inside its event
  // sees the keys of that same event.
  sample_keys();
  sinks_.fire([&](IZAN_DirTreeEvents& sink) { sink.DirectoryCommand(command_id, path); });
}

void ZAN_DirTree::Directory_Dropped(const std::string& source, const std::string& target, bool recycle_bin) {
  sample_keys();
  const VARIANT_BOOL bin = variant_bool(recycle_bin);
  sinks_.fire([&](IZAN_DirTreeEvents& sink) { sink.DirectoryDropped(source, target, bin); });
}

void ZAN_DirTree::Mouse_Button_Up(int button, const std::string& path) {
  sample_keys();
  sinks_.fire([&](IZAN_DirTreeEvents& sink) { sink.MouseButtonUp(button, path); });
}

LRESULT ZAN_DirTree::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Messages are not held back by alive(), since WM_CREATE arrives before on_create has set the
  // flag.
  Entry entry(*this, msg != WM_PAINT);
  Instance_Context& c = *context_;
  // These macros keep the sign, so a point left of or above the window comes out negative. The
  // values mean something only for messages that carry a position in lParam.
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  switch (msg) {
    case WM_CREATE: on_create(reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
    case WM_DESTROY: on_destroy(); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A new press: whatever an earlier one dragged (its release taken elsewhere) is forgotten.
      Take_Press_Dragged();
      Translate_Message(c, hWnd(), msg, wParam, lParam);
      return 0;
    case WM_LBUTTONUP: {
      // The engine sees the release first; only then is the drag flag taken and the path looked
      // up, so both reflect what the release did.
      Translate_Message(c, hWnd(), msg, wParam, lParam);
      // The release that ends a drag is no click: it reports no button, so that a host acting
      // on a click (a Shift-click) does not act on it.
      const int button = Take_Press_Dragged() ? Null_Button_e : Left_Button_e;
      Mouse_Button_Up(button, Path_At(c, x, y));
      return 0;
    }
    case WM_RBUTTONDOWN: on_right_button(x, y); return 0;
    // The menu shown at the press takes the release, and the press reported it.
    case WM_RBUTTONUP: return 0;
    case WM_DROPFILES: on_drop(wParam); return 0;
    case WM_CHANGE_NOTICE: Deliver_Change_Notices(c); return 0;
    default: Translate_Message(c, hWnd(), msg, wParam, lParam); return 0;
  }
}

void ZAN_DirTree::on_create(const CREATESTRUCT* create) {
  Instance_Context& c = *context_;
  c.events.Reset_Event_Record();
  // The handler goes in before Send_Size, so that the first size finds one to receive it.
  c.events.Install_Handler(Make_Tree_Handler(c));
  if (create) c.events.Send_Size(create->cx, create->cy);
  Library_State& s = Library();
  // The count does not include this window yet, so 0 means the first one. A second window finds 1
  // and switches the menu to its multiple-trees state.
  if (s.window_count == 0) {
    Load_Tree_Menu();
    DragAcceptFiles(hWnd(), true);
    Register_Change_Notices(hWnd());
  } else {
    Set_Multiple_Trees(true);
  }
  ++s.window_count;
  // From here on the host's calls reach the engine.
  window_alive_ = true;
  // A new window is painted whole once it shows.
  InvalidateRect(hWnd(), nullptr, false);
}

void ZAN_DirTree::on_destroy() {
  // Cleared first, so a host call that arrives during the teardown gets the answer for a tree
  // without a window.
  window_alive_ = false;
  Library_State& s = Library();
  // Lowered before the tests: going from 2 to 1 ends the multiple-trees state, going from 1 to 0
  // releases what the windows shared.
  --s.window_count;
  if (s.window_count == 1) Set_Multiple_Trees(false);
  if (s.window_count == 0) {
    DragAcceptFiles(hWnd(), false);
    Deregister_Change_Notices();
    Destroy_Tree_Menu();
  }
  context_->events.Remove_All_Handlers();
}

void ZAN_DirTree::on_right_button(int x, int y) {
  Instance_Context& c = *context_;
  // The press goes to the engine before the menu opens and a matching release after it closes.
  // That release is made here because WndProc ignores WM_RBUTTONUP.
  c.events.Send_Right_Button(true, false, x, y);
  POINT screen{x, y};
  // The mouse message gives client coordinates, while TrackPopupMenu wants screen coordinates.
  ClientToScreen(hWnd(), &screen);
  // TPM_RETURNCMD makes the call return the chosen id instead of sending WM_COMMAND; 0 means that
  // nothing was chosen.
  const int id = TrackPopupMenu(Tree_Popup_Menu(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, hWnd(),
                                nullptr);
  if (id != 0) c.events.Send_Menu_Command(id);
  c.events.Send_Right_Button(false, false, x, y);
  // The path is looked up after the command has run, so it names what lies under the press point
  // by then.
  Mouse_Button_Up(Right_Button_e, Path_At(c, x, y));
}

void ZAN_DirTree::on_drop(WPARAM wParam) {
  auto drop = reinterpret_cast<HDROP>(wParam);
  POINT at{0, 0};
  DragQueryPoint(drop, &at);
  std::vector<std::string> files;
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  const UINT count = DragQueryFile(drop, 0xFFFFFFFFu, nullptr);
  for (UINT i = 0; i < count; ++i) {
    std::string file;
    DragQueryFile(drop, i, &file);
    files.push_back(std::move(file));
  }
  // This frees the memory behind drop, so the point and all the names have to be copied out before
  // it.
  DragFinish(drop);
  Instance_Context& c = *context_;
  const int command = Is_Recycle_Bin_At_Point(c, at.x, at.y) ? Drop_On_Recycle_Bin_Command_e : Drop_On_Dir_Command_e;
  const std::string path = Path_At(c, at.x, at.y);
  // The host learns which files through DroppedFiles while it handles the command, and
  // only then.
  struct Forget {
    std::vector<std::string>& files;
    ~Forget() { files.clear(); }
  } forget{dropped_files_};
  // The guard is already bound to dropped_files_, so the list is emptied even if raising the
  // command throws.
  dropped_files_ = std::move(files);
  c.Raise_Directory_Command(command, path);
}

Component* Create_ZAN_DirTree(HWND parent, int width, int height) {
  // Exceptions end here as null, so a caller has only one kind of failure to handle.
  try {
    auto tree = std::make_unique<ZAN_DirTree>();
    // On failure the unique_ptr deletes the tree, which also takes it out of the live count; on
    // success ownership passes to the caller.
    if (!tree->Create(parent, RECT{0, 0, width, height})) return nullptr;
    return tree.release();
  } catch (...) {
    return nullptr;
  }
}

int Live_ZAN_DirTrees() { return live_trees.load(); }

Component* ZAN_DirTree_Factory::CreateInstance(HWND parent) { return Create_ZAN_DirTree(parent); }

}  // namespace ferngate

// Menus. A form's menus are item arrays by Index (101, 102 ...), with separators (caption
// "-"), submenus, check marks, greyed and hidden items, and items loaded at run time. One
// Click handler per array receives the Index. Form::PopupMenu shows any top-level menu,
// hidden ones too, and returns after the chosen item's Click has run.
//
// An item's Click may unload its form or rebuild the menu bar while Qt is still inside the
// drop-down that delivered the click: a menu's Qt objects are therefore released to be deleted
// once control is back in the event loop, never deleted at once.
//
// The window-handle menus (CreatePopupMenu, AppendMenu ... TrackPopupMenu) serve code that
// builds its menus by command id; TrackPopupMenu with TPM_RETURNCMD returns the chosen id or 0.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>
#include <QPointer>

#include "platform/core/handles.h"
#include "platform/forms/event.h"
#include "platform/forms/prompts.h"
#include "platform/gdi/gdi_types.h"

class QAction;
class QMenu;
class QWidget;

namespace platform {

// The window whose menu bar shows the menus (a form): told when the bar has to be built anew.
class MenuHost {
 public:
  virtual void menus_changed() = 0;

 protected:
  ~MenuHost() = default;
};

class Menu {
 public:
  Menu(MenuHost& host, Menu* parent, std::string name, std::string caption, int index);
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  const std::string& Name() const { return name_; }
  int Index() const { return index_; }
  Menu* Parent() const { return parent_; }

  const std::string& Caption() const { return caption_; }
  void set_Caption(std::string caption);
  bool Checked() const { return checked_; }
  void set_Checked(bool v);
  bool Enabled() const { return enabled_; }
  void set_Enabled(bool v);
  bool Visible() const { return visible_; }
  void set_Visible(bool v);
  bool separator() const { return caption_ == "-"; }

  // Items of this menu, in display order.
  Menu& add(std::string name, std::string caption, int index = -1);
  const std::vector<std::unique_ptr<Menu>>& items() const { return items_; }
  // The item of an array, or null.
  Menu* item(std::string_view name, int index) const;
  // Loads a new element of an array at run time, after the array's last element, with the
  // caption given (the runtime copies the first element's; callers set it next anyway).
  Menu& Load(std::string_view name, int index, std::string caption = {});
  // Removes an element loaded at run time (its object goes once control is back in the event
  // loop, as it may be running its own Click).
  void Unload(std::string_view name, int index);

  // Raised with the item's Index when the item is chosen.
  Event<int> Click;
  // Connects fn(Index) to Click of every item of an array, present and future.
  void on_items(std::string name, std::function<void(int)> fn);

  // For the menu bar.
  QAction* action() const;
  QMenu* submenu() const;
  void build_qt(QWidget* parent_widget);
  PopupItem popup_item() const;

 private:
  void apply();
  void connect_item(Menu& item);
  // Cuts the Qt action and drop-down off this menu and has them deleted later.
  void release_qt();

  MenuHost* host_;
  Menu* parent_;
  std::string name_;
  std::string caption_;
  int index_;
  bool checked_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  std::vector<std::unique_ptr<Menu>> items_;
  std::vector<std::pair<std::string, std::function<void(int)>>> item_handlers_;
  QPointer<QAction> action_;
  QPointer<QMenu> submenu_;
  QMetaObject::Connection triggered_;
};

// Window-handle menus.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_DEFAULT = 0x1000;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RETURNCMD = 0x0100;
inline constexpr DWORD kMenuItemNotFound = 0xFFFFFFFFu;

HMENU CreateMenu();
HMENU CreatePopupMenu();
bool DestroyMenu(HMENU menu);  // destroys its submenus too
// uIDNewItem is the command id, or the submenu's handle value with MF_POPUP.
bool AppendMenu(HMENU menu, UINT uFlags, std::uintptr_t uIDNewItem, std::string_view text);
bool DeleteMenu(HMENU menu, UINT uPosition, UINT uFlags);  // destroys a submenu removed
// Previous state (MF_CHECKED / MF_GRAYED bits), or kMenuItemNotFound.
DWORD CheckMenuItem(HMENU menu, UINT uIDCheckItem, UINT uCheck);
DWORD EnableMenuItem(HMENU menu, UINT uIDEnableItem, UINT uEnable);
int GetMenuItemCount(HMENU menu);  // -1 for a bad handle
UINT GetMenuItemID(HMENU menu, int nPos);  // 0xFFFFFFFF for submenus and bad positions
HMENU GetSubMenu(HMENU menu, int nPos);
UINT GetMenuState(HMENU menu, UINT uId, UINT uFlags);
// Shows the menu at (x, y) in screen pixels. With TPM_RETURNCMD returns the chosen command id
// or 0; without it, non-zero when an item was chosen.
int TrackPopupMenu(HMENU menu, UINT uFlags, int x, int y, int nReserved, HWND hwnd,
                   const RECT* prcRect);

}  // namespace platform

/*
 * Implements two separate kinds of menu. A Menu is a tree that owns its items and mirrors them in
 * Qt: setters store a value and apply() copies it to the QAction, while a click travels from the
 * QAction to Click with the item's index. The window-handle menus are plain entry lists registered
 * behind an HMENU, with submenus referred to by handle. Both can be turned into a tree of
 * PopupItem values for display.
 */
#include "platform/forms/menu.h"

#include <algorithm>

#include <QAction>
#include <QMenu>

#include "platform/forms/detail.h"
#include "platform/runtime/rt_error.h"

namespace platform {

using forms_detail::qstr;

// Makes no Qt objects; until build_qt runs, the setters change only the stored values. The host is
// kept by address and must outlive the menu.
Menu::Menu(MenuHost& host, Menu* parent, std::string name, std::string caption, int index)
    : host_(&host), parent_(parent), name_(std::move(name)), caption_(std::move(caption)),
      index_(index) {}

Menu::~Menu() {
  // Qt deletes actions and submenus with their parents (the pointers then read null); a menu
  // removed on its own takes its Qt objects with it.
  items_.clear();
  release_qt();
}

void Menu::release_qt() {
  // The connected lambda holds this menu's address, and the action lives on until the event loop
  // deletes it, so the connection has to go first.
  QObject::disconnect(triggered_);
  if (submenu_) submenu_->deleteLater();
  if (action_) action_->deleteLater();
  // Cleared by hand because the objects still exist for now: the guarded pointers would stay set
  // and apply() would write to an action about to go.
  submenu_ = nullptr;
  action_ = nullptr;
}

// Null before build_qt, and again once Qt has deleted the action along with its parent.
QAction* Menu::action() const { return action_.data(); }
QMenu* Menu::submenu() const { return submenu_.data(); }

void Menu::set_Caption(std::string caption) {
  caption_ = std::move(caption);
  apply();
}
void Menu::set_Checked(bool v) {
  checked_ = v;
  apply();
}
void Menu::set_Enabled(bool v) {
  enabled_ = v;
  apply();
}
void Menu::set_Visible(bool v) {
  // Compared before visible_ is overwritten. Only a top-level menu that really changes makes the
  // host rebuild its bar, and the host is told last, when the new state is in place.
  const bool bar_changes = parent_ == nullptr && v != visible_;
  visible_ = v;
  apply();
  if (bar_changes) host_->menus_changed();
}

Menu& Menu::add(std::string name, std::string caption, int index) {
  items_.push_back(
      std::make_unique<Menu>(*host_, this, std::move(name), std::move(caption), index));
  // The reference survives later additions, since the vector holds pointers and growing it doesn't
  // move the Menu objects.
  Menu& item = *items_.back();
  connect_item(item);
  if (submenu_) {
    item.build_qt(submenu_.data());
    submenu_->addAction(item.action());
  }
  return item;
}

Menu* Menu::item(std::string_view name, int index) const {
  for (const auto& m : items_) {
    if (m->name_ == name && m->index_ == index) return m.get();
  }
  return nullptr;
}

// Throws 360 if the element exists already and 340 if the array has no element to follow. With
// items a 101, a 102, b, loading a 103 finds a 102 searching backwards and inserts in front of b.
Menu& Menu::Load(std::string_view name, int index, std::string caption) {
  if (item(name, index)) throw rt::RuntimeError(360);
  auto last = std::find_if(items_.rbegin(), items_.rend(),
                           [&](const auto& m) { return m->name_ == name; });
  if (last == items_.rend()) throw rt::RuntimeError(340);
  const auto at = last.base();  // just after the array's last element
  auto fresh = std::make_unique<Menu>(*host_, this, std::string(name), std::move(caption), index);
  Menu& item = *fresh;
  const auto pos = items_.insert(at, std::move(fresh));
  connect_item(item);
  if (submenu_) {
    item.build_qt(submenu_.data());
    // The following item's action marks the place, keeping the drop-down in the order of items_;
    // with null, Qt appends.
    QAction* before = std::next(pos) != items_.end() ? (*std::next(pos))->action() : nullptr;
    submenu_->insertAction(before, item.action());
  }
  return item;
}

void Menu::Unload(std::string_view name, int index) {
  auto it = std::find_if(items_.begin(), items_.end(),
                         [&](const auto& m) { return m->name_ == name && m->index_ == index; });
  if (it == items_.end()) throw rt::RuntimeError(340);
  // Taken out of the list before the erase, which would otherwise destroy it at once. From here
  // item() no longer finds it, though the object still lives.
  std::unique_ptr<Menu> gone = std::move(*it);
  items_.erase(it);
  forms_detail::destroy_later(std::move(gone));
}

void Menu::on_items(std::string name, std::function<void(int)> fn) {
  for (const auto& m : items_) {
    if (m->name_ == name) m->Click.connect(fn);
  }
  // Kept for items added later, which connect_item hooks up. The moves must stay after the loop,
  // which still needs both name and function.
  item_handlers_.emplace_back(std::move(name), std::move(fn));
}

void Menu::connect_item(Menu& item) {
  for (const auto& [name, fn] : item_handlers_) {
    if (item.name_ == name) item.Click.connect(fn);
  }
}

// Can be called again: the old objects are released first. Each item is built before its action is
// added, as action() is null until then.
void Menu::build_qt(QWidget* parent_widget) {
  release_qt();
  action_ = new QAction(parent_widget);
  // A top-level menu gets a drop-down even when empty, so items added later have somewhere to go.
  // Only an item without a drop-down raises Click from Qt.
  if (!items_.empty() || parent_ == nullptr) {
    submenu_ = new QMenu(parent_widget);
    for (const auto& item : items_) {
      item->build_qt(submenu_.data());
      submenu_->addAction(item->action());
    }
    action_->setMenu(submenu_.data());
  } else {
    triggered_ = QObject::connect(action_, &QAction::triggered, [this] { Click.raise(index_); });
  }
  apply();
}

void Menu::apply() {
  if (!action_) return;
  action_->setSeparator(separator());
  // Some styles draw a separator's text as a section title, so the "-" caption stays out.
  action_->setText(separator() ? QString() : qstr(caption_));
  // An unmarked item isn't checkable, so choosing it doesn't make Qt set a mark by itself;
  // checked_ changes only through set_Checked.
  action_->setCheckable(checked_);
  action_->setChecked(checked_);
  action_->setEnabled(enabled_);
  action_->setVisible(visible_);
}

// Copies the tree as it is now. Hidden children are left out, but the menu's own visibility isn't
// tested, which lets a hidden top-level menu be shown. The key carries this menu's address, since
// an index may occur in more than one array.
PopupItem Menu::popup_item() const {
  PopupItem item;
  item.id = index_;
  item.caption = caption_;
  item.separator = separator();
  item.enabled = enabled_;
  item.checked = checked_;
  item.key = this;
  for (const auto& m : items_) {
    if (m->visible_) item.children.push_back(m->popup_item());
  }
  return item;
}

// ---------------------------------------------------------------------------------------
// Window-handle menus

namespace {

// Either id or submenu is filled, depending on MF_POPUP in flags; the other keeps its zero value.
struct MenuEntry {
  UINT flags = 0;
  std::uintptr_t id = 0;
  std::string text;
  HMENU submenu = nullptr;
};

class MenuObject final : public Object {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Menu;
  ObjectKind kind() const override { return kKind; }
  std::vector<MenuEntry> entries;
};

std::shared_ptr<MenuObject> menu_object(HMENU menu) { return find_object<MenuObject>(menu); }

// The entry an item reference names: a position, or the first command id found depth first
// (with the menu holding it).
MenuEntry* find_entry(HMENU menu, UINT item, UINT flags, int depth = 0) {
  auto m = menu_object(menu);
  // AppendMenu accepts any existing menu, even one that contains this one, so the depth limit is
  // what ends the search in a loop.
  if (!m || depth > 32) return nullptr;
  if (flags & MF_BYPOSITION) {
    // A position counts in this menu only. The pointer leads into the entries vector and is good
    // only until the menu is changed or destroyed.
    return item < m->entries.size() ? &m->entries[item] : nullptr;
  }
  // This level's commands come before any submenu's: if id 5 is both in a submenu and further down
  // this menu, the one here is found.
  for (MenuEntry& e : m->entries) {
    if (!(e.flags & MF_POPUP) && e.id == item) return &e;
  }
  for (MenuEntry& e : m->entries) {
    if (e.flags & MF_POPUP) {
      if (MenuEntry* found = find_entry(e.submenu, item, flags, depth + 1)) return found;
    }
  }
  return nullptr;
}

MenuEntry make_entry(UINT flags, std::uintptr_t id, std::string_view text) {
  MenuEntry e;
  e.flags = flags;
  e.text = std::string(text);
  if (flags & MF_POPUP) {
    // The id stays 0, so a submenu's handle value is never taken for a command id.
    e.submenu = handle_from_value<HMENU>(id);
  } else {
    e.id = id;
  }
  return e;
}

void destroy_tree(HMENU menu, int depth) {
  auto m = menu_object(menu);
  if (!m || depth > 32) return;
  // Submenus go before the menu itself, whose entries hold the only handles used to reach them. A
  // submenu already gone is passed over.
  for (const MenuEntry& e : m->entries) {
    if (e.flags & MF_POPUP) destroy_tree(e.submenu, depth + 1);
  }
  remove_object(menu);
}

// An unknown handle gives an empty list, so a submenu destroyed on its own shows no children.
// Either MF_GRAYED or MF_DISABLED makes an item disabled.
std::vector<PopupItem> popup_items(HMENU menu, int depth) {
  std::vector<PopupItem> items;
  auto m = menu_object(menu);
  if (!m || depth > 32) return items;
  for (const MenuEntry& e : m->entries) {
    PopupItem item;
    item.id = static_cast<int>(e.id);
    item.caption = e.text;
    item.separator = (e.flags & MF_SEPARATOR) != 0;
    item.enabled = !(e.flags & (MF_GRAYED | MF_DISABLED));
    item.checked = (e.flags & MF_CHECKED) != 0;
    item.is_default = (e.flags & MF_DEFAULT) != 0;
    if (e.flags & MF_POPUP) item.children = popup_items(e.submenu, depth + 1);
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

HMENU CreateMenu() { return add_object<HMENU>(std::make_shared<MenuObject>()); }
HMENU CreatePopupMenu() { return CreateMenu(); }

bool DestroyMenu(HMENU menu) {
  if (!menu_object(menu)) return false;
  destroy_tree(menu, 0);
  return true;
}

bool AppendMenu(HMENU menu, UINT flags, std::uintptr_t id, std::string_view text) {
  auto m = menu_object(menu);
  if (!m) return false;
  // Refused before anything is added, so a submenu exists at the moment it is attached.
  if ((flags & MF_POPUP) && !menu_object(handle_from_value<HMENU>(id))) return false;
  m->entries.push_back(make_entry(flags, id, text));
  return true;
}

namespace {
// Searches this menu first and then, by command only, the submenus. A submenu entry never matches
// a command, so it can only be removed by position.
bool remove_entry(HMENU menu, UINT position, UINT flags, bool destroy) {
  auto m = menu_object(menu);
  if (!m) return false;
  for (std::size_t i = 0; i < m->entries.size(); ++i) {
    const MenuEntry& e = m->entries[i];
    const bool match = (flags & MF_BYPOSITION) ? i == position
                                               : (!(e.flags & MF_POPUP) && e.id == position);
    if (!match) continue;
    // Must come before the erase, as e refers to the element being erased.
    if (destroy && (e.flags & MF_POPUP)) destroy_tree(e.submenu, 1);
    m->entries.erase(m->entries.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  if (!(flags & MF_BYPOSITION)) {
    for (const MenuEntry& e : m->entries) {
      if ((e.flags & MF_POPUP) && remove_entry(e.submenu, position, flags, destroy)) return true;
    }
  }
  return false;
}
}  // namespace

bool DeleteMenu(HMENU menu, UINT position, UINT flags) {
  return remove_entry(menu, position, flags, true);
}

// The check argument says both how to find the item and what to set. With 0x0408 (MF_BYPOSITION
// and MF_CHECKED) on an entry with flags 0x0001, the flags become 0x0009 and the result is 0.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  MenuEntry* e = find_entry(menu, item, check);
  if (!e) return kMenuItemNotFound;
  const DWORD previous = e->flags & MF_CHECKED;
  e->flags = (e->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

DWORD EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  MenuEntry* e = find_entry(menu, item, enable);
  if (!e) return kMenuItemNotFound;
  const DWORD previous = e->flags & (MF_GRAYED | MF_DISABLED);
  // Both bits are replaced together, so MF_ENABLED, which is 0, clears them.
  e->flags = (e->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return previous;
}

int GetMenuItemCount(HMENU menu) {
  auto m = menu_object(menu);
  return m ? static_cast<int>(m->entries.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int pos) {
  auto m = menu_object(menu);
  // The sign is tested before the cast, which would turn a negative position into a huge one.
  if (!m || pos < 0 || static_cast<std::size_t>(pos) >= m->entries.size()) return 0xFFFFFFFFu;
  const MenuEntry& e = m->entries[static_cast<std::size_t>(pos)];
  return (e.flags & MF_POPUP) ? 0xFFFFFFFFu : static_cast<UINT>(e.id);
}

HMENU GetSubMenu(HMENU menu, int pos) {
  auto m = menu_object(menu);
  if (!m || pos < 0 || static_cast<std::size_t>(pos) >= m->entries.size()) return nullptr;
  const MenuEntry& e = m->entries[static_cast<std::size_t>(pos)];
  return (e.flags & MF_POPUP) ? e.submenu : nullptr;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
  MenuEntry* e = find_entry(menu, id, flags);
  if (!e) return 0xFFFFFFFFu;
  // Limited to these state bits, so a found item can't be mistaken for the 0xFFFFFFFF of a missing
  // one.
  return e->flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP);
}

// Shows a copy of the entries and waits for the prompter's answer. The choice is only returned,
// not sent to the window, whose handle is unused. With TPM_RETURNCMD, a command with id 0 reads
// the same as no choice.
int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND, const RECT*) {
  if (!menu_object(menu)) return 0;
  PopupRequest request;
  request.items = popup_items(menu, 0);
  request.screen_position = POINT{x, y};
  const PopupItem* chosen = forms_prompter().popup(request);
  if (!chosen) return 0;
  return (flags & TPM_RETURNCMD) ? chosen->id : 1;
}

}  // namespace platform

/*
 * Hosts the folder tree component in a picture box and passes the picture list's requests on to
 * the tree and the grid. The constructor creates the component, queries its tree interface and
 * then keeps its window fitted to the box through the Resize event.
 */
#include "main_window/explorer_link.h"

#include "platform/forms/raw_window.h"

namespace korvo {

Dir_Tree_Box::Dir_Tree_Box(platform::PictureBox& box) : box_(box) {
  try {
    object_ = platform::CreateObject(ferngate::kZAN_DirTree_Clsid, box_.hWnd());
    tree_ = platform::query<ferngate::IZAN_DirTree>(object_);
    if (!tree_) error_ = "The folder tree control does not offer its interface.";
  } catch (const platform::ComponentError& error) {
    error_ = error.what();
  }
  if (!tree_) {
    // A component without the interface is let go, so object_ and tree_ are either both set or
    // both null.
    object_.reset();
    return;
  }
  box_.Resize.connect([this] { Fit(); });
  Fit();
}

Dir_Tree_Box::~Dir_Tree_Box() {
  tree_.reset();
  object_.reset();
}

platform::HWND Dir_Tree_Box::Tree_Window() const {
  return object_ ? object_->hWnd() : nullptr;
}

void Dir_Tree_Box::Fit() {
  if (!object_ || object_->hWnd() == nullptr) return;
  // Adding 0.5 before the cast rounds to the nearest pixel, so 199.6 becomes 200.
  const int width = static_cast<int>(box_.width_to_px(box_.ScaleWidth()) + 0.5);
  const int height = static_cast<int>(box_.height_to_px(box_.ScaleHeight()) + 0.5);
  platform::MoveWindow(object_->hWnd(), 0, 0, width > 0 ? width : 0, height > 0 ? height : 0,
                       true);
}

void Explorer_Link::SetSetupString(const std::string& aliases) {
  if (tree_ != nullptr) tree_->SetSetupString(aliases.c_str());
}

std::string Explorer_Link::GetSetupString() {
  return tree_ != nullptr ? tree_->GetSetupString() : std::string();
}

void Explorer_Link::SetSearchString(const std::string& pattern) {
  if (tree_ != nullptr) tree_->SetSearchString(pattern.c_str());
}

std::int32_t Explorer_Link::SelectionReturn(std::int32_t k) {
  // Selections count from 1; k = 0 or one past the count gives -1 without asking the grid.
  if (k < 1 || k > grid_.SelectedRowsCount()) return -1;
  return grid_.SelectionReturn(k);
}

}  // namespace korvo

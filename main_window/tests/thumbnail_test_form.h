// A test form that holds the thumbnail view as the main window will: the picture box
// Thumbnail_Picture with the scroll bar Thumbnail_VScroll at its right, a picture list, and a
// recording host whose view procedures go to the view.
#pragma once

#include <functional>
#include <memory>

#include "main_window/picture_list.h"
#include "main_window/testing/recording_host.h"
#include "main_window/thumbnail_mouse.h"
#include "main_window/thumbnail_view.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace korvo::testing {

// Connects a picture list to a real thumbnail view without the main window. The list is built on
// the host, and the host passes view calls on to the Thumbnail_View while the rest stays with
// Recording_Host. The form owns all the parts and joins them in create_controls, so the view, the
// mouse handler and the popup exist only once that has run.
class Thumbnail_Host : public Recording_Host {
 public:
  // Not owned; the form sets it in create_controls. The forwarding methods below use it unchecked,
  // so none of them may be called earlier.
  Thumbnail_View* view = nullptr;
  std::int32_t Thumbnails_Per_Row() override { return view->Layout().Thumbnails_Per_Row; }
  std::int32_t Thumbnail_Rows_Visible() override { return view->Layout().Thumbnail_Rows_Visible; }
  void Set_Thumbnail_Top_Row(std::int32_t row) override { view->Set_Thumbnail_Top_Row(row); }
  void Draw_Thumbnail(std::int32_t i) override { view->Draw_Thumbnail(i); }
  void Draw_Thumbnails(std::int32_t first, std::int32_t last) override {
    view->Draw_Thumbnails(first, last);
  }
  void Draw_Thumbnail_Frame(std::int32_t i, bool s) override { view->Draw_Thumbnail_Frame(i, s); }
  void Refresh_Thumbnails() override { view->Refresh_Thumbnails(); }
  void Set_Thumbnail_Scroll_Bar() override { view->Set_Thumbnail_Scroll_Bar(); }
  void Reset_Thumbnail_Scroll_Bar() override { view->Reset_Thumbnail_Scroll_Bar(); }
  void Show_Thumbnail_View(bool s) override { view->Show_Thumbnail_View(s); }
  void Clear_Thumbnail_Box(std::uint32_t c) override { view->Clear_Box(c); }
  std::function<void(float, float)> popup;
  // The base version runs first, so the call reaches Recording_Host even when no popup handler is
  // set. Calling an empty std::function would throw, hence the test.
  void Show_Thumbnail_Popup(float x, float y) override {
    Recording_Host::Show_Thumbnail_Popup(x, y);
    if (popup) popup(x, y);
  }
};

class Thumbnail_Test_Form : public platform::Form {
 public:
  Thumbnail_Test_Form() : platform::Form("Thumbnail_Test_Form"), list(host) {}
  platform::Ctl<platform::PictureBox> Thumbnail_Picture;
  platform::Ctl<platform::VScrollBar> Thumbnail_VScroll;
  // Must stay declared before list, whose constructor receives it: members are built in
  // declaration order and destroyed in reverse, so mouse and view go before the list and the host.
  Thumbnail_Host host;
  Picture_List list;
  std::unique_ptr<Thumbnail_View> view;
  std::unique_ptr<Thumbnail_Mouse> mouse;
  platform::Menu* ThumbnailPopup_Menu = nullptr;

  // Box size in pixels; the bar is 17 pixels wide at its right.
  int box_width = 560, box_height = 290;

  void create_controls() override {
    set_Caption("Thumbnails");
    set_ScaleMode(platform::vbPixels);
    // The form itself is placed in twips, 15 to a pixel: (560 + 17 + 40) * 15 = 9255 wide. The
    // controls below are placed in pixels, because of the scale mode just set.
    Move(0, 0, (box_width + 17 + 40) * 15, (box_height + 60) * 15);
    Thumbnail_Picture = add<platform::PictureBox>(*this, "Thumbnail_Picture");
    Thumbnail_Picture->set_BorderStyle(0);
    Thumbnail_Picture->Move(0, 0, box_width, box_height);
    Thumbnail_VScroll = add<platform::VScrollBar>(*this, "Thumbnail_VScroll");
    Thumbnail_VScroll->Move(box_width, 0, 17, box_height);
    // The order counts from here on: the view needs both controls, the host needs the view, and
    // the mouse handler is given all of them.
    view = std::make_unique<Thumbnail_View>(*Thumbnail_Picture, *Thumbnail_VScroll, list);
    host.view = view.get();
    mouse = std::make_unique<Thumbnail_Mouse>(*Thumbnail_Picture, *view, list, host);
    ThumbnailPopup_Menu = &add_menu("ThumbnailPopup_Menu", "Thumbnail");
    ThumbnailPopup_Menu->set_Visible(false);  // shown only as a popup
    ThumbnailPopup_Menu->add("ThumbnailPopup_Item", "Discard", 1);
    ThumbnailPopup_Menu->add("ThumbnailPopup_Item", "Delete", 2);
    host.popup = [this](float x, float y) {
      Popup_Centred_On_Point(*this, *ThumbnailPopup_Menu, *Thumbnail_Picture, x, y);
    };
  }

  // Keeps the bar against the right edge of the box and as high as the box. The form's size and
  // the fields box_width and box_height stay as they were.
  void Resize_Box(int width, int height) {
    Thumbnail_Picture->Move(0, 0, width, height);
    Thumbnail_VScroll->Move(width, 0, 17, height);
  }
};

}  // namespace korvo::testing

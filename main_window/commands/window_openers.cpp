// Opening the editing windows, the print preview, the background colour and the quick
// histogram on the pictures the selection check returns.
#include <cmath>

#include "controls/dialogs/color_pick_form.h"
#include "foundation/numbers.h"
#include "main_window/commands/korvo_commands.h"
#include "picture_ops/wrappers.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/forms/prompts.h"

namespace korvo {

namespace {

// Each window has its own power of two, so one integer can record several open windows at once. An
// Active_Form_Bits of 10 is 2 + 8, Adjust and Retouch together, and testing it with Wand_Bit gives
// 0.
constexpr std::int32_t Adjust_Bit = 2;
constexpr std::int32_t Print_Preview_Bit = 4;
constexpr std::int32_t Retouch_Bit = 8;
constexpr std::int32_t Wand_Bit = 16;
constexpr std::int32_t Zoom_View_Bit = 32;

void Show_Exclamation(const std::string& text) {
  platform::MsgBox(text, platform::vbOKOnly + platform::vbExclamation);
}

}  // namespace

// Turns the list's selection check into a plain zero-based vector of keys. An empty result means
// there is nothing to work on, and callers test for that before they use the keys.
Picture_Keys Korvo_Commands::Usable_Keys(std::int32_t minimum, std::int32_t all_if_fewer,
                                         std::int32_t lock_mode, bool allow_any_depth) {
  std::vector<std::int32_t> keys;
  std::int32_t count = 0;
  form_->List().Return_Usable_Picture_Keys(keys, count, minimum, all_if_fewer, lock_mode,
                                           allow_any_depth);
  // Element 0 is unused.
  if (count <= 0 || keys.size() < 2) return {};
  // The smaller of the two lengths keeps the end iterator inside the vector when count and the
  // vector disagree: with 4 elements and a count of 5, the three keys at 1 to 3 are copied. The
  // count is already known to be positive here, so its conversion to an unsigned size cannot wrap.
  return Picture_Keys(keys.begin() + 1,
                      keys.begin() + 1 + std::min<std::size_t>(keys.size() - 1, count));
}

// Shared path of the commands that need pictures and refuse a second window. The selection is
// checked before the active bit, so without usable pictures the command ends with no refusal
// message. The entry runs before this method returns, which is why callers can pass lambdas that
// capture their locals by reference.
void Korvo_Commands::Open_Window(std::int32_t bit, const char* refusal,
                                 std::int32_t all_if_fewer, std::int32_t lock_mode,
                                 bool allow_any_depth, bool refresh,
                                 const std::function<void(const Picture_Keys&)>& entry) {
  const Picture_Keys keys = Usable_Keys(1, all_if_fewer, lock_mode, allow_any_depth);
  if (keys.empty()) return;
  if ((form_->List().Active_Form_Bits & bit) != 0) {
    Show_Exclamation(refusal);
    return;
  }
  entry(keys);
  // Runs only after the entry has returned, so the redraw comes after whatever the entry did to
  // the pictures.
  if (refresh) form_->Refresh_Thumbnails();
}

// A null pointer in windows_ means the window is not available. That is tested before the
// selection, so the user gets the not-implemented answer whatever is selected. Adjust, Wand and
// the zoom view commands follow the same order.
void Korvo_Commands::Open_Retouch(std::int32_t tool) {
  Retouch_Window* window = windows_.Retouch;
  if (window == nullptr) return Feature_Not_Implemented();
  Open_Window(Retouch_Bit, "Retouch already active.", 0, 1, true, true,
              [&](const Picture_Keys& keys) { window->Retouch_Dialog(tool, keys); });
}

void Korvo_Commands::Open_Adjust(std::int32_t function) {
  Adjust_Window* window = windows_.Adjust;
  if (window == nullptr) return Feature_Not_Implemented();
  Open_Window(Adjust_Bit, "Adjust already active.", 0, 1, true, true,
              [&](const Picture_Keys& keys) { window->Adjust_Dialog(function, keys); });
}

void Korvo_Commands::Open_Wand(std::int32_t effect) {
  Wand_Window* window = windows_.Wand;
  if (window == nullptr) return Feature_Not_Implemented();
  Open_Window(Wand_Bit, "Wand already active.", 0, 1, true, true,
              [&](const Picture_Keys& keys) { window->Wand_Dialog(effect, keys); });
}

// Takes the dialog as a pointer to member, so the commands below share one null test, one active
// bit and one refusal message and differ only in the entry and the selection rules they pass.
void Korvo_Commands::Open_Zoom_View_Function(Zoom_View_Entry entry, std::int32_t all_if_fewer,
                                             std::int32_t lock_mode, bool allow_any_depth,
                                             bool refresh) {
  Zoom_View_Window* window = windows_.Zoom_View;
  if (window == nullptr) return Feature_Not_Implemented();
  Open_Window(Zoom_View_Bit, Zoom_View_Active_Message, all_if_fewer, lock_mode, allow_any_depth,
              refresh, [&](const Picture_Keys& keys) { (window->*entry)(keys); });
}

void Korvo_Commands::Open_Text() {
  Open_Zoom_View_Function(&Zoom_View_Window::Text_Dialog, 0, 1, true, true);
}

void Korvo_Commands::Open_Rotate_Arbitrarily() {
  Open_Zoom_View_Function(&Zoom_View_Window::Picture_Rotate_Dialog, 0, 1, true, true);
}

void Korvo_Commands::Open_Perspective_Correct() {
  Open_Zoom_View_Function(&Zoom_View_Window::Picture_Perspective_Correct_Dialog, 0, 1, true, true);
}

void Korvo_Commands::Open_Color_Correct() {
  // Colour correction works on colour pictures only.
  Open_Zoom_View_Function(&Zoom_View_Window::Picture_Color_Correct_Dialog, 0, 1, false, true);
}

// Zooming and analysis take every picture when none is selected, and only pictures another
// editing window holds are left out.
void Korvo_Commands::Open_Analysis() {
  Open_Zoom_View_Function(&Zoom_View_Window::Picture_Analysis_Dialog, 1, 0, true, false);
}

void Korvo_Commands::Open_Zoom_View() {
  Open_Zoom_View_Function(&Zoom_View_Window::Zoom_View_Dialog, 1, 0, true, false);
}

// Does not go through Open_Window because neither an empty selection nor an active window ends the
// command. The two conditions give four outcomes: preview the keys, add them to the open window,
// open the album dialog, or just report that the window is active.
void Korvo_Commands::Open_Print_Preview() {
  Print_Preview_Window* window = windows_.Print_Preview;
  if (window == nullptr) return Feature_Not_Implemented();
  const Picture_Keys keys = Usable_Keys(1, 1, 0, true);
  const bool active = (form_->List().Active_Form_Bits & Print_Preview_Bit) != 0;
  if (!keys.empty() && !active) {
    window->Preview_Print_Dialog(keys);
  } else if (!keys.empty()) {
    window->Append_Picture_Keys(keys, 0);
    Show_Exclamation(
        "Print/Preview already active.\r\nSelected pictures have been added to filmstrip.");
    // Comes after the message box, which takes the focus itself while it is open.
    window->Set_Focus();
  } else if (!active) {
    window->Print_Album_Dialog("");
  } else {
    Show_Exclamation("Print/Preview already active.");
  }
}

// With no usable picture the colour comes from the general colour dialog; otherwise it is picked
// in the zoom view window, which must not be active already. Both paths end by handing the form's
// background colour to the bitmap code.
void Korvo_Commands::Pick_Background_Color() {
  Picture_Interface& colour = form_->Public();
  const Picture_Keys keys = Usable_Keys(1, 0, 0, true);
  if (keys.empty()) {
    std::int32_t object_colour = 0;
    if (Color_Pick_Form::instance().Color_Pick_Dialog(colour.Background_Red,
                                                      colour.Background_Green,
                                                      colour.Background_Blue, object_colour)) {
      Set_Bitmaps_Background_Color(colour.Background_Red, colour.Background_Green,
                                   colour.Background_Blue);
    }
    return;
  }
  Zoom_View_Window* window = windows_.Zoom_View;
  if (window == nullptr) return Feature_Not_Implemented();
  if ((form_->List().Active_Form_Bits & Zoom_View_Bit) != 0) {
    Show_Exclamation(Zoom_View_Active_Message);
    return;
  }
  window->Picture_Color_Pick_Dialog(keys);
  // No result is tested on this path. The colour variable is a reference to the form's own fields,
  // so they are read again here, after the dialog call.
  Set_Bitmaps_Background_Color(colour.Background_Red, colour.Background_Green,
                               colour.Background_Blue);
}

// Created on first use and then kept, so later histograms reuse the same window.
Quick_Histogram_Form& Korvo_Commands::Histogram_Window() {
  if (!histogram_) histogram_ = platform::New<Quick_Histogram_Form>();
  return *histogram_;
}

// Quick_Histogram uses form_ at once, so a call without a form has to stop here. The result is
// dropped.
void Korvo_Commands::Show_Quick_Histogram(std::int32_t index, float x, float y) {
  if (form_ != nullptr) Quick_Histogram(index, x, y);
}

// Picture numbers start at 1, so 0 and anything above Picture_Count return false, as does a
// picture without a bitmap. The x and y arguments are twips in the main window's client area.
bool Korvo_Commands::Quick_Histogram(std::int32_t index, float x, float y) {
  Picture_List& list = form_->List();
  if (index < 1 || index > list.Picture_Count) return false;
  const Picture_Record& record = list.Picture_Records[index];
  platform::HBITMAP bitmap = nullptr;
  bool loaded = false;
  // The form's current bitmap is reused when it belongs to this picture, which saves a load. It
  // stays the form's property, so loaded remains false.
  if (index == form_->Current_Picture && form_->Current_Picture_Bitmap != nullptr) {
    bitmap = form_->Current_Picture_Bitmap;
  } else {
    bitmap = list.Load_Picture_Bitmap(record.Full_Path(), record.Image_Type, 1,
                                      record.Picture_Rotate, record.Picture_Flip);
    loaded = true;
  }
  if (bitmap == nullptr) return false;
  // The point in the window's client area, then on the screen, in twips.
  const float tppx = static_cast<float>(platform::Screen::TwipsPerPixelX());
  const float tppy = static_cast<float>(platform::Screen::TwipsPerPixelY());
  // ClientToScreen works in whole pixels, so the twips are divided and rounded first and
  // multiplied back afterwards. At 15 twips per pixel, an x of 1510 becomes pixel 101, and a
  // screen x of 301 becomes 4515 twips.
  platform::POINT point{static_cast<std::int32_t>(std::lrint(x / tppx)),
                        static_cast<std::int32_t>(std::lrint(y / tppy))};
  platform::ClientToScreen(form_->hWnd(), &point);
  Quick_Histogram_Form& window = Histogram_Window();
  window.SetImage(bitmap, 7);
  window.SetCaption(record.Picture_File_Name);
  float left = static_cast<float>(point.x) * tppx;
  float top = static_cast<float>(point.y) * tppy;
  // Kept inside a box of the main window's inner size measured from the screen origin.
  if (left + window.Width() > form_->ScaleWidth()) left = form_->ScaleWidth() - window.Width();
  // Must follow the right-edge test, which can go negative: a window 7000 wide in a box of 6000
  // gets -1000 there and 0 here, so its left edge stays on the screen. The top is handled the same
  // way.
  if (left < 0) left = 0;
  if (top + window.Height() > form_->ScaleHeight()) top = form_->ScaleHeight() - window.Height();
  if (top < 0) top = 0;
  window.Move(left, top);
  if (window.Visible()) {
    window.HistogramRefresh();
  } else {
    window.Show();
  }
  window.ZOrder(0);
  // Deletes only what this call loaded, and only after the window has been refreshed or shown.
  // Deleting the form's current bitmap would leave the form with a dead handle.
  if (loaded) Delete_Bitmap(bitmap);
  return true;
}

}  // namespace korvo

// zanZoom: creation, appearance and stored properties, the control's window events and
// destruction.
#include "edit_view/zan_zoom.h"

#include <cmath>
#include <string>

#include "platform/forms/dragdrop.h"

namespace korvo {

namespace rt = platform::rt;

// Sets up and tears down the view control, and keeps its appearance and stored properties. The
// constructor only relays the frame's drag events and the bars' changes; the working state
// (timers, placeholder picture, selection, menu) is made in UserControl_Initialize.
// UserControl_InitProperties or UserControl_ReadProperties then supplies the appearance, which
// Apply_Appearance passes to the frame and the current picture. UserControl_Terminate undoes the
// links between bars, selection, timer and pictures in a fixed order, and the destructor runs it
// if nobody has.
zanZoom::zanZoom(platform::Container& parent, std::string name, int index)
    : UserControl(parent, std::move(name), index) {
  Control::OLEStartDrag.connect([this](platform::DataObject& Data, int& AllowedEffects) {
    zanZoom_Interface::OLEStartDrag.raise(Data, AllowedEffects);
  });
  Control::OLEGiveFeedback.connect([this](int& Effect, bool& DefaultCursors) {
    zanZoom_Interface::OLEGiveFeedback.raise(Effect, DefaultCursors);
  });
  Control::OLECompleteDrag.connect(
      [this](int& Effect) { zanZoom_Interface::OLECompleteDrag.raise(Effect); });
  Control::OLESetData.connect([this](platform::DataObject& Data, int& DataFormat) {
    // The interface event carries a 16-bit format, so a local stands in for the int and is copied
    // back, letting a handler's change reach the frame.
    std::int16_t format = static_cast<std::int16_t>(DataFormat);
    zanZoom_Interface::OLESetData.raise(Data, format);
    DataFormat = format;
  });
  Control::OLEDragOver.connect([this](platform::DataObject& Data, int& Effect, int Button,
                                      int Shift, float X, float Y, int State) {
    // Tested with the raw control coordinates, before the conversion to image points. A drag
    // beside the picture raises nothing and leaves Effect as it came.
    if (!zanZoomView_Picture || !zanZoomView_Picture->MouseOver(X, Y)) return;
    std::int16_t button = static_cast<std::int16_t>(Button);
    std::int16_t shift = static_cast<std::int16_t>(Shift);
    std::int16_t state = static_cast<std::int16_t>(State);
    float image_x = Pointer_Image_X(*zanZoomView_Picture, X);
    float image_y = Pointer_Image_Y(*zanZoomView_Picture, Y);
    zanZoom_Interface::OLEDragOver.raise(Data, Effect, button, shift, image_x, image_y, state);
  });
  Control::OLEDragDrop.connect([this](platform::DataObject& Data, int& Effect, int Button,
                                      int Shift, float X, float Y) {
    if (!zanZoomView_Picture || !zanZoomView_Picture->MouseOver(X, Y)) return;
    std::int16_t button = static_cast<std::int16_t>(Button);
    std::int16_t shift = static_cast<std::int16_t>(Shift);
    float image_x = Pointer_Image_X(*zanZoomView_Picture, X);
    float image_y = Pointer_Image_Y(*zanZoomView_Picture, Y);
    zanZoom_Interface::OLEDragDrop.raise(Data, Effect, button, shift, image_x, image_y);
  });
  zanZoomView_HScroll.Change.connect([this] { Scroll_Bar_Changed(true); });
  zanZoomView_VScroll.Change.connect([this] { Scroll_Bar_Changed(false); });
}

zanZoom::~zanZoom() {
  // The runtime terminates a user control before destroying it; a view made and destroyed
  // without its owner still lets go of its pictures in the same order.
  if (!Terminated_) UserControl_Terminate();
  // Destroyed here and not in UserControl_Terminate: the popup menu is attached to no window that
  // would destroy it.
  if (TextMenu) platform::DestroyMenu(TextMenu);
}

// The order matters: the bars need the window handle and the shared timer, and the selection needs
// the placeholder picture to be current already.
void zanZoom::UserControl_Initialize() {
  ZoomViewOwnsHandles_ = true;
  MaskFeathering_ = 3;
  CursorColor_ = 0xFFFFFF;
  set_ScaleMode(platform::vbPixels);
  // Manual mode makes the control receive the drag-over and drop events that the constructor
  // relays.
  set_OLEDropMode(platform::vbOLEDropManual);
  // The zoom steps were filled when the ladder was made with the control.
  for (zanScrollBar* bar : {&zanZoomView_HScroll, &zanZoomView_VScroll}) {
    bar->SetAutoPaint(false);
    bar->set_Enabled(false);
    bar->set_Visible(false);
    bar->set_hWnd(hWnd());
    // Both bars and the selection's auto-scroll share this one timer, so UserControl_Terminate has
    // to take it away from all three.
    bar->set_ScrollTimer(&zanZoomView_Timer);
  }
  zanZoomView_Timer.set_Interval(0);
  Blink_Timer.set_Interval(0);
  Cursor_Timer.set_Interval(0);
  Cursor_Timer.set_Enabled(false);
  Cursor_Timer.Tick.connect([this] { Cursor_Timer_Tick(); });
  // 100 ms gives about ten ticks a second. The timer runs from here until UserControl_Terminate.
  Marching_Ants_Timer_.set_Interval(100);
  Marching_Ants_Timer_.set_Enabled(true);
  Marching_Ants_Timer_.Tick.connect([this] { Marching_Ants_Tick(); });

  // A picture with id 0 and no bitmap, so that members needing a current picture find one before
  // the host sets any. It is held only as the current picture and never enters the list.
  auto placeholder = std::make_shared<zanPicture>();
  placeholder->set_PictureID(0);
  placeholder->SetAutoPaint(false);
  placeholder->set_Visible(true);
  placeholder->set_ImageHandle(Image_Layer_ID, nullptr);
  placeholder->set_ZoomRatio(1.0f);
  placeholder->set_hWnd(hWnd());
  Attach_Current(std::move(placeholder));
  Picture_Count_ = 0;
  // One empty slot with a count of 0: the number of slots and the number of pictures are separate
  // values.
  Pictures.assign(1, nullptr);

  Bind_Selection(std::make_shared<zanGeometricSelection>());
  Selection_->set_AllowRotation(true);
  // The selection gets a plain pointer, which keeps nothing alive; it must be cleared before the
  // picture goes.
  Selection_->set_SelectionPicture(zanZoomView_Picture.get());
  Selection_->set_SelectionShape(Shape_None);
  Selection_->set_AutoPaint(true);
  Selection_->set_AllowAutoScroll(true);
  Selection_->set_AutoScrollTimer(&zanZoomView_Timer);

  Last_Shift = 0;
  Forget_Fit_Ratio();
  AutoPaint_ = true;
  Build_Text_Menu();
}

void zanZoom::Build_Text_Menu() {
  // The menu runs on the window system's menus: the user-control frame has none of its own.
  // The shortcuts are shown in the menu's shortcut column only; the text objects' own key
  // table acts on the keys.
  TextMenu = platform::CreatePopupMenu();
  for (const Text_Menu_Item& item : Text_Menu_Items) {
    // Made a std::string so that the characters are compared, not the pointers.
    if (std::string(item.Caption) == "-") {
      platform::AppendMenu(TextMenu, platform::MF_SEPARATOR, static_cast<std::uintptr_t>(item.Index), "");
    } else {
      std::string caption = item.Caption;
      // The tab starts the shortcut column: "&Undo" with "Ctrl+Z" becomes "&Undo\tCtrl+Z". An
      // entry with an empty shortcut, such as "Delete Text Object", gets no tab.
      if (*item.Shortcut) caption += std::string("\t") + item.Shortcut;
      platform::AppendMenu(TextMenu, platform::MF_STRING, static_cast<std::uintptr_t>(item.Index), caption);
    }
  }
}

void zanZoom::UserControl_InitProperties() {
  // Turns off what UserControl_Initialize turned on, so UserControl_Paint draws nothing until
  // AutoPaint is set again. UserControl_ReadProperties leaves the flag alone.
  AutoPaint_ = false;
  BackColor_ = Zoom_Default_BackColor;
  BackStyle_ = Zoom_Default_BackStyle;
  BorderStyle_ = Zoom_Default_BorderStyle;
  Apply_Appearance();
  ZoomViewMode_ = 0;
}

// The fallback serves twice: for a name the bag lacks, and for a stored value that is not a Long.
static std::int32_t Read_Long(platform::PropertyBag& bag, const char* name, std::int32_t fallback) {
  const rt::Variant v = bag.ReadProperty(name, rt::Variant(rt::Long{fallback}));
  const rt::Long* value = v.get_if<rt::Long>();
  return value ? *value : fallback;
}

void zanZoom::UserControl_ReadProperties(platform::PropertyBag& PropBag) {
  BackColor_ = Read_Long(PropBag, "BackColor", Zoom_Default_BackColor);
  BackStyle_ = Read_Long(PropBag, "BackStyle", Zoom_Default_BackStyle);
  BorderStyle_ = Read_Long(PropBag, "BorderStyle", Zoom_Default_BorderStyle);
  Apply_Appearance();
}

// Names and defaults must match those in UserControl_ReadProperties: a value equal to its default
// may be left out of the bag, and reading then supplies the default.
void zanZoom::UserControl_WriteProperties(platform::PropertyBag& PropBag) {
  PropBag.WriteProperty("BackColor", rt::Long{BackColor_}, rt::Long{Zoom_Default_BackColor});
  PropBag.WriteProperty("BackStyle", rt::Long{BackStyle_}, rt::Long{Zoom_Default_BackStyle});
  PropBag.WriteProperty("BorderStyle", rt::Long{BorderStyle_},
                        rt::Long{Zoom_Default_BorderStyle});
}

// Unlike the setters it does not call PropertyChanged, so loading the properties does not report
// them as changed.
void zanZoom::Apply_Appearance() {
  // The frame has no transparent mode: BackStyle is kept and persisted, and only decides
  // whether Refresh fills the corner between the bars.
  UserControl::set_BorderStyle(static_cast<std::int16_t>(BorderStyle_));
  // The default 0x8000000F is held as the negative number -2147483633; the cast gives the frame
  // the same bits as a colour.
  UserControl::set_BackColor(static_cast<platform::OLE_COLOR>(BackColor_));
  if (zanZoomView_Picture) zanZoomView_Picture->set_BackColor(BackColor_);
}

void zanZoom::set_BackColor(std::int32_t New_BackColor) {
  BackColor_ = New_BackColor;
  UserControl::set_BackColor(static_cast<platform::OLE_COLOR>(BackColor_));
  if (zanZoomView_Picture) zanZoomView_Picture->set_BackColor(BackColor_);
  PropertyChanged("BackColor");
}

void zanZoom::set_BackStyle(std::int32_t New_BackStyle) {
  BackStyle_ = New_BackStyle;
  PropertyChanged("BackStyle");
}

void zanZoom::set_BorderStyle(std::int32_t New_BorderStyle) {
  BorderStyle_ = New_BorderStyle;
  UserControl::set_BorderStyle(static_cast<std::int16_t>(BorderStyle_));
  PropertyChanged("BorderStyle");
}

// Turning it off also silences the bars and the picture; turning it on repaints at once.
// SetAutoPaint instead hands either value to all of them and does not call Refresh itself.
void zanZoom::set_AutoPaint(bool New_AutoPaint) {
  AutoPaint_ = New_AutoPaint;
  if (!New_AutoPaint) {
    zanZoomView_HScroll.set_AutoPaint(false);
    zanZoomView_VScroll.set_AutoPaint(false);
    if (zanZoomView_Picture) zanZoomView_Picture->set_AutoPaint(false);
  } else {
    Refresh();
  }
}

void zanZoom::SetAutoPaint(bool New_AutoPaint) {
  AutoPaint_ = New_AutoPaint;
  zanZoomView_HScroll.SetAutoPaint(New_AutoPaint);
  zanZoomView_VScroll.SetAutoPaint(New_AutoPaint);
  if (zanZoomView_Picture) zanZoomView_Picture->SetAutoPaint(New_AutoPaint);
}

void zanZoom::set_ShowOriginal(bool New_ShowOriginal) {
  if (New_ShowOriginal == ShowOriginal_) return;
  ShowOriginal_ = New_ShowOriginal;
  SetMouseIcon(Last_Shift);
  // The mask preview was not kept up while the original was shown: the selection or the
  // effect may have changed meanwhile.
  if (!New_ShowOriginal) Update_Mask_Preview(false);
  Refresh_If_AutoPaint();
}

// The qualifier picks the frame's member; an unqualified call would call this function again.
void zanZoom::OLEDrag() { Control::OLEDrag(); }

void zanZoom::UserControl_Resize() { Remember_Fit_For_Control(); }

void zanZoom::UserControl_Paint() {
  if (AutoPaint_) Refresh();
}

void zanZoom::UserControl_Click() {
  // A click event brings no position, so the last stored mouse position, in control coordinates,
  // decides whether it hit the picture.
  if (zanZoomView_Picture && zanZoomView_Picture->MouseOver(Last_Mouse_X, Last_Mouse_Y))
    ClickImage.raise();
}

void zanZoom::UserControl_Terminate() {
  if (Terminated_) return;
  // Set before the work, so a second call, from the destructor or from within the teardown,
  // returns at once.
  Terminated_ = true;
  // The bars first, then the selection and the current picture, then the list.
  zanZoomView_HScroll.set_ScrollTimer(nullptr);
  zanZoomView_HScroll.set_hWnd(nullptr);
  zanZoomView_VScroll.set_ScrollTimer(nullptr);
  zanZoomView_VScroll.set_hWnd(nullptr);
  if (Selection_) {
    Selection_->set_AutoScrollTimer(nullptr);
    // Cleared while the picture still lives, since Attach_Current(nullptr) below may drop its last
    // owner.
    Selection_->set_SelectionPicture(nullptr);
  }
  Bind_Selection(nullptr);
  Attach_Current(nullptr);
  Release_All_Pictures();
  Marching_Ants_Timer_.set_Enabled(false);
}

std::int32_t zanZoom::Control_Width() const { return client_width(); }
std::int32_t zanZoom::Control_Height() const { return client_height(); }

}  // namespace korvo

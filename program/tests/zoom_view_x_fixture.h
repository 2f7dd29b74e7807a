// For the Zoom View window's real-X tests: the program on a real X server with its windows
// registered (Register_Windows after Open_Three), the Zoom View window it opens, real clicks
// on a control's middle and on a pixel of the picture the view shows; and the window closed as
// a test ends, its unsaved work abandoned (Close_Abandoning_Work).
#pragma once

#include "edit_view/zan_zoom.h"
#include "main_window/commands/testing/korvo_on_x.h"
#include "platform/xtest/xdriver_gtest.h"
#include "program/tests/registered_windows_fixture.h"
#include "zoom_view/testing/zoom_view_fixture.h"
#include "zoom_view/zoom_view_form.h"

namespace korvo::testing {

class Zoom_View_On_X : public With_Registered_Windows<Korvo_On_X> {
 protected:
  ~Zoom_View_On_X() override {
    if (windows_) Close_Abandoning_Work(Zoom(), script());
  }
  ZoomView_Form& Zoom() { return dynamic_cast<ZoomView_Form&>(*commands_.Windows().Zoom_View); }
  bool Shown(ZoomView_Form& window) {
    return window.Loaded() && window.Visible() &&
           platform::xtest::XDriver::wait_placed(window.window_widget(), 0);
  }
  void Click(platform::Control& control) {
    QWidget* widget = control.widget();
    x_.click(widget, {widget->width() / 2, widget->height() / 2});
  }
  // The view's surface point of a picture pixel, from the view's own mapping.
  QPoint Surface_Point(std::int32_t image_x, std::int32_t image_y) {
    zanZoom& view = *Zoom().Zoom_View_zanZoom;
    const float x0 = view.ImageX(0), x1 = view.ImageX(100);
    const float y0 = view.ImageY(0), y1 = view.ImageY(100);
    return {static_cast<int>((static_cast<float>(image_x) + 0.5f - x0) * 100 / (x1 - x0)),
            static_cast<int>((static_cast<float>(image_y) + 0.5f - y0) * 100 / (y1 - y0))};
  }
  void Click_Picture(std::int32_t x, std::int32_t y) {
    x_.click(Zoom().Zoom_View_zanZoom->surface(), Surface_Point(x, y));
  }
};

}  // namespace korvo::testing

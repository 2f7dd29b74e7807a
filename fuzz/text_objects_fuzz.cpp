// Feeds arbitrary text, as the Text item of a picture file brings it, to the editing view's
// AddTextObjectsFromXML on an offscreen view under the text action: every Paragraph element
// becomes a text object of the shown picture (the object's reader clamps what it reads), the
// objects are saved again and read back, then deleted. Nothing may raise, hang or leave an
// object of the picture behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "edit_view/zan_zoom.h"
#include "picture_ops/wrappers.h"
#include "platform/core/bitmap.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"

namespace {

class Fuzz_Host : public platform::Form {
 public:
  Fuzz_Host() : Form("Fuzz_Host") {}
  platform::Ctl<korvo::zanZoom> Zoom_View;
  void create_controls() override {
    set_ScaleMode(platform::vbPixels);
    Zoom_View = platform::add_user_control<korvo::zanZoom>(*this, *this, "Zoom_View",
                                                           platform::PropertyBag{});
    Zoom_View->Move(0, 0, 120, 90);
  }
};

// A view showing a 64 x 48 white picture under the text action, made once.
korvo::zanZoom& View() {
  static korvo::zanZoom* view = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "korvo-text-objects-fuzz";
    static char* argv[] = {name, nullptr};
    new platform::Application(argc, argv);
    auto* host = new Fuzz_Host;
    host->Load();
    korvo::zanZoom* v = host->Zoom_View.get();
    platform::BITMAPINFO info{};
    info.bmiHeader =
        platform::BITMAPINFOHEADER{40, 64, -48, 1, 24, platform::BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const platform::HBITMAP bitmap = korvo::Count_New_Bitmap(
        platform::CreateDIBSection(nullptr, &info, platform::DIB_RGB_COLORS, &bits));
    if (bitmap) std::memset(bits, 255, 64 * 3 * 48);
    v->set_ZoomViewAction(14);
    v->Set_Picture(1, bitmap);
    v->Switch_To_Picture(1);
    return v;
  }();
  return *view;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Long texts only make the layout slow; the scan is linear.
  if (size > 16384) return 0;
  korvo::zanZoom& view = View();
  const std::string xml(reinterpret_cast<const char*>(data), size);
  view.AddTextObjectsFromXML(xml);
  const std::string saved = view.GetTextObjectsAsXML();
  if (!saved.empty() && saved.rfind("<Paragraph", 0) != 0) __builtin_trap();
  view.DeleteAllCurrentRichEdits();
  view.AddTextObjectsFromXML(saved);
  view.DeleteAllCurrentRichEdits();
  if (view.Text_Object_Count() != 0 || !view.GetTextObjectsAsXML().empty()) __builtin_trap();
  return 0;
}

// The preview page drawn by the real editing view of a real window: a two-page album (a
// portrait page of four pictures with captions and a header, a landscape one with a turned
// footer) renders on each repaint, and a real click on the view turns the page and repaints
// it. Screenshots of both pages go to the screenshot folder for a person to look at.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <QImage>

#include "edit_view/zan_zoom.h"
#include "main_window/testing/window_test_host.h"
#include "platform/forms/form.h"
#include "platform/forms/printer.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/xtest/xdriver_gtest.h"
#include "main_window/korvo_form_interface.h"
#include "print/preview_render.h"
#include "print/testing/page_fakes.h"

namespace korvo {
namespace {

using platform::xtest::eventually;
using platform::xtest::XDriver;

// Side of the square view in pixels; the window size and the click point are worked out from it.
constexpr int View_Side = 560;

// What the page is drawn from, but the view, which the window makes.
struct Page_Readers {
  // These are references, so the objects behind them have to outlive the window, which reads them
  // again at each repaint.
  Print_Window_State& state;
  Album& album;
  Preview_Page_Options& options;
  Korvo_Form_Interface& main_window;
  platform::Printer& printer;
  Page_Metrics& metrics;
};

// A window with nothing but the view. Loading it connects the view's two events and then calls
// Fit_Sheet, whose refresh leads to the callback that draws the page. A click changes the current
// page and goes through Fit_Sheet again, so both pages take the same path.
class Preview_Window : public platform::Form {
 public:
  explicit Preview_Window(Page_Readers readers) : Form("Preview_Window"), sources_(readers) {}
  platform::Ctl<zanZoom> Preview_View;
  // Goes up at each repaint, which lets the test wait for a new drawing instead of guessing a
  // delay.
  int renders = 0;
  static constexpr std::int32_t Background = 0x505046;

  void create_controls() override {
    set_Caption("Album page");
    set_ScaleMode(platform::vbPixels);
    Preview_View = platform::add_user_control<zanZoom>(*this, *this, "Preview_View", {});
    Preview_View->Move(0, 0, View_Side, View_Side);
  }
  void Form_Load() override {
    // The window is placed in twips, 15 to a pixel at 96 dots per inch, although its contents are
    // measured in pixels: 570 pixels wide becomes 8550. The extra 10 and 40 pixels leave room
    // around the view.
    Move(0, 0, (View_Side + 10) * 15, (View_Side + 40) * 15);
    zanZoom& view = *Preview_View;
    view.set_BackColor(static_cast<std::int32_t>(platform::RGB(70, 70, 80)));
    view.set_ZoomViewAction(3);
    view.set_ZoomViewTool(1);
    view.RefreshCallback.connect([this](platform::HDC hdc) {
      ++renders;
      // The album is passed by reference and looked at afresh here, so changing Current_Page is
      // enough to have another page drawn.
      Render_Preview_Page(hdc, {sources_.state, sources_.album, sources_.options, *Preview_View,
                                sources_.main_window, sources_.printer, sources_.metrics,
                                Background});
    });
    // A click shows the other page.
    view.MouseUpImage.connect([this](std::int16_t&, std::int16_t&, std::int32_t&, std::int32_t&) {
      Album& album = sources_.album;
      // Page numbers start at 1, and this switches between 1 and 2 only; the album must hold both
      // pages.
      album.Current_Page = album.Current_Page == 1 ? 2 : 1;
      Fit_Sheet();
    });
    Fit_Sheet();
  }
  void Fit_Sheet() {
    zanZoom& view = *Preview_View;
    const Album& album = sources_.album;
    // This comes first because the metrics are built on the same printer: the sheet's width and
    // height are asked for after the printer has been turned to suit the page.
    sources_.printer.set_Orientation(album.Page(album.Current_Page).Orientation);
    // Automatic painting is off while the surface and zoom change, so the page is drawn by the one
    // Refresh at the end and not in a half-changed state.
    view.SetAutoPaint(false);
    view.SetDrawingSurface(sources_.metrics.Width(), sources_.metrics.Height(), 1.0f,
                           Background);
    view.ZoomToFit();
    view.SetAutoPaint(true);
    view.Refresh();
  }

 private:
  Page_Readers sources_;
};

class PreviewPageOnX : public platform::test::FormsTest {
 protected:
  PreviewPageOnX() {
    printer.apply(platform::PrinterSettings{std::string(platform::kPdfPrinterName),
                                            platform::vbPRORPortrait, platform::vbPRPSLetter,
                                            {}});
    printer.set_ScaleMode(platform::vbTwips);
    state.Preview_Ready = true;
    state.File_Data_Formula_Index = 1;
    // Pages are reached by number from 1 but slots by index from 0, so Slots[3] below is the
    // fourth picture of page 1.
    album.Pages.push_back(test::Grid_Page(2, 2, program.Keys()));
    album.Page(1).Slots[3].Gamma = 0.6f;
    album.Page(1).Optimize_Rotation = 90;
    album.Pages.push_back(test::Grid_Page(1, 1, {program.Key(1)}, platform::vbPRORLandscape));
    album.Current_Page = 1;
    options.caption_position = 4;
    options.header_position = 3;
    options.binding_side = 1;
    options.texts = {"Summer holiday", "", "", "", "Page 1 of 2", ""};
  }
  ~PreviewPageOnX() override {
    // The window exists only once the test has got as far as making it. Unloading happens here,
    // while the album, options and printer it refers to are still alive.
    if (window) window->Unload();
  }
  // The share of the screenshot's pixels that are the sheet's white.
  static double White_Share(const std::string& path) {
    const QImage image(QString::fromStdString(path));
    // An unreadable screenshot counts as no white at all, which fails the test's lower limits
    // instead of passing unnoticed.
    if (image.isNull()) return 0;
    long white = 0;
    for (int y = 0; y < image.height(); ++y) {
      // Only fully opaque pure white counts; a pixel even slightly tinted adds 0.
      for (int x = 0; x < image.width(); ++x) white += image.pixel(x, y) == 0xFFFFFFFFu;
    }
    return static_cast<double>(white) / (static_cast<double>(image.width()) * image.height());
  }

  // Members are built in the order they are declared, so the printer reference has to come before
  // the metrics that take it.
  platform::Printer& printer = platform::printer();
  test::Listed_Fonts metrics{printer};
  testing::Window_Test_Host program{
      env().temp_dir(),
      {{.name = "wide.jpg", .width = 320, .height = 240},
       {.name = "tall.jpg", .width = 180, .height = 320},
       {.name = "square.jpg", .width = 200, .height = 200},
       {.name = "wide2.jpg", .width = 300, .height = 200}}};
  Print_Window_State state;
  Album album;
  test::Fake_Page_Options options;
  // Declared after the objects it refers to, and therefore destroyed before them. It starts empty
  // because the window is made inside the test.
  std::optional<Preview_Window> window;
  XDriver x;
};

TEST_F(PreviewPageOnX, TheRealViewDrawsThePageAndARealClickTurnsIt) {
  KORVO_REQUIRE_X();
  window.emplace(Page_Readers{state, album, options, program.form, printer, metrics});
  window->Show();
  // The window must be on top, since the click below is a real one at a place on the screen.
  ASSERT_TRUE(x.bring_to_front(window->window_widget()));
  zanZoom& view = *window->Preview_View;
  // Painting is driven by window events and may come after Show returns, so the test waits for it.
  ASSERT_TRUE(eventually("the page drawn", [&] { return window->renders > 0; }));
  EXPECT_GT(album.Page(1).Area_Width, 0) << "the page's area written back";
  const std::string portrait = XDriver::screenshot("print_preview_page_portrait",
                                                   window->window_widget());
  EXPECT_GT(White_Share(portrait), 0.15) << "the white sheet shows";

  // Taken before the click, so that the wait below cannot be satisfied by an earlier repaint.
  const int before = window->renders;
  x.click(view.surface(), QPoint(View_Side / 2, View_Side / 2));
  // Both conditions are needed: the handler changes the page number before the repaint, so the
  // number alone would not prove that page 2 had been drawn.
  ASSERT_TRUE(eventually("the other page drawn after the click",
                         [&] { return album.Current_Page == 2 && window->renders > before; }));
  // The orientation reached the printer through Fit_Sheet, which took it from page 2.
  EXPECT_EQ(printer.Orientation(), platform::vbPRORLandscape);
  const std::string landscape = XDriver::screenshot("print_preview_page_landscape",
                                                    window->window_widget());
  EXPECT_GT(White_Share(landscape), 0.10);
}

}  // namespace
}  // namespace korvo

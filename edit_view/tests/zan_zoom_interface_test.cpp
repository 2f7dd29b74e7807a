// The editing view seen by its hosts: a host written only against zanZoom_Interface runs on the
// recording fake and on the real view; the fake's events hand by-reference answers back; drags
// reach the host only over the picture, with image coordinates; the stored properties.
#include <gtest/gtest.h>

#include "edit_view/testing/fake_zoom.h"
#include "edit_view/tests/zoom_host.h"
#include "platform/forms/clipboard.h"
#include "platform/forms/controls.h"
#include "platform/forms/dragdrop.h"

namespace korvo::test {
namespace {

// A host as the editing windows are written: it knows the interface and nothing else.
class Little_Host {
 public:
  // Both handlers answer by writing to reference arguments. The first sets only the id and the
  // top, leaving the other edges as the caller had them. The second keeps a pointer to this host,
  // so the host has to live as long as the view may raise presses.
  explicit Little_Host(zanZoom_Interface& view) : view_(view) {
    view_.QueryStartNewSelection.connect(
        [](std::int32_t, std::int32_t, std::int32_t& id, float&, float& top, float&, float&) {
          id = 77;
          top = 5;
        });
    view_.MouseDownImage.connect([this](std::int16_t& button, std::int16_t&, std::int32_t& x,
                                        std::int32_t&) {
      presses_at_x.push_back(x);
      button = 0;  // taken
    });
  }
  // The pattern every editing window uses to show a picture.
  void Open(std::int32_t id, int width, int height) {
    // A true answer means the view already holds the picture, so neither the bitmap nor the zoom
    // is touched. Otherwise the picture is handed over first and the switch repeated, since
    // fitting applies to the picture being shown.
    if (view_.Switch_To_Picture(id)) return;
    view_.Set_Picture(id, Make_Pattern_Bitmap(width, height));
    view_.Switch_To_Picture(id);
    view_.ZoomToFit();
  }
  std::vector<std::int32_t> presses_at_x;

 private:
  // Held by reference and not owned; the caller keeps the view alive.
  zanZoom_Interface& view_;
};

TEST(ZanZoomInterface, AHostRunsOnTheFakeAndItsEventsHandAnswersBack) {
  Fake_Zoom fake;
  Little_Host host(fake);
  host.Open(3, 40, 30);
  std::vector<std::string> members;
  for (const Fake_Call& call : fake.Calls()) members.push_back(call.Member);
  // All four calls appear because the fake answers false to the first switch until told otherwise.
  EXPECT_EQ(members, (std::vector<std::string>{"Switch_To_Picture", "Set_Picture",
                                               "Switch_To_Picture", "ZoomToFit"}));
  EXPECT_EQ(fake.Last_Arguments("Switch_To_Picture"), (std::vector<std::string>{"3"}));

  // With the answer set to true, Open has to stop after its first call; clearing the record lets
  // the count of 1 stand for this second Open alone.
  fake.Answer("Switch_To_Picture", true);
  fake.Clear_Calls();
  host.Open(3, 40, 30);
  EXPECT_EQ(fake.Calls().size(), 1u);
  EXPECT_EQ(fake.PictureID(), 3);

  std::int32_t id = 0;
  float left = 0, top = 0, right = 0, bottom = 0;
  // The locals are passed by reference, so what the host's handler wrote can be read from them
  // after the event returns.
  fake.QueryStartNewSelection.raise(1, 2, id, left, top, right, bottom);
  EXPECT_EQ(id, 77);
  EXPECT_EQ(top, 5.0f);
  std::int16_t button = 1, shift = 0;
  std::int32_t x = 12, y = 4;
  fake.MouseDownImage.raise(button, shift, x, y);
  EXPECT_EQ(button, 0);
  EXPECT_EQ(host.presses_at_x, (std::vector<std::int32_t>{12}));
}

TEST(ZanZoomInterface, TheFakeReadsBackWhatWasWrittenAndStartsAsTheViewDoes) {
  Fake_Zoom fake;
  zanZoom_Interface& view = fake;
  EXPECT_TRUE(view.AutoPaint());
  // The constant is above the largest signed 32-bit number, so it is cast to the negative value
  // that BackColor returns.
  EXPECT_EQ(view.BackColor(), static_cast<std::int32_t>(0x8000000Fu));
  EXPECT_EQ(view.MaskFeathering(), 3);
  view.set_ZoomViewAction(7);
  view.set_FontName("Serif");
  view.DrawLine(nullptr, 1, 2, 3, 4, 255);  // the optional values as a late caller leaves them
  EXPECT_EQ(view.ZoomViewAction(), 7);
  EXPECT_EQ(view.FontName(), "Serif");
  // The call gave six arguments, and the record holds eight: the closing 1 and 13 are the defaults
  // filled in through the interface. The null first argument is recorded as 0.
  EXPECT_EQ(fake.Last_Arguments("DrawLine"),
            (std::vector<std::string>{"0", "1", "2", "3", "4", "255", "1", "13"}));
  // The plain member name sets the return value; a name with a dot sets one by-reference argument
  // of that member.
  fake.Answer("GetSelection", true);
  fake.Answer("GetSelection.Mask", std::vector<std::uint8_t>{1, 0, 1});
  fake.Answer("GetSelection.Mask_Width", std::int32_t{3});
  std::vector<std::uint8_t> mask;
  // Starting at 1 shows that the 3 read back was written by the fake.
  std::int32_t width = 1, height = 1;
  EXPECT_TRUE(view.GetSelection(mask, width, height));
  EXPECT_EQ(mask.size(), 3u);
  EXPECT_EQ(width, 3);
}

class ZanZoomHost : public Zoom_Test {};

TEST_F(ZanZoomHost, TheSameHostRunsOnTheRealView) {
  Little_Host little(*view);
  little.Open(3, 400, 300);
  EXPECT_EQ(view->PictureID(), 3);
  // The 400 x 300 picture fits the 200 x 150 view at exactly one half.
  EXPECT_FLOAT_EQ(view->ZoomRatio(), 0.5f);
  // The smaller size must be ignored; a width of 10 would mean that the held picture had been
  // replaced.
  little.Open(3, 10, 10);  // held already: only switched to
  EXPECT_EQ(view->BitmapWidth(), 400);
}

// At ratio 1 the picture is larger than the view, so both scroll bars show. The second click falls
// on the corner where they meet, and the count must stay at 1.
TEST_F(ZanZoomHost, ClicksOverThePictureRaiseClickImage) {
  Show(1, 1000, 800);
  view->set_ZoomRatio(1);
  view->Refresh();
  int clicks = 0;
  view->ClickImage.connect([&] { ++clicks; });
  platform::test::click(*view, QPoint(50, 50));
  EXPECT_EQ(clicks, 1);
  platform::test::click(*view, QPoint(View_Width - 8, View_Height - 8));  // the corner
  EXPECT_EQ(clicks, 1);
}

class Drag_Host : public platform::Form {
 public:
  Drag_Host() : Form("Drag_Host") {}
  platform::Ctl<zanZoom> Zoom_View;
  platform::Ctl<platform::PictureBox> Other;
  // The scale is set to pixels before the controls are placed, so their positions agree with the
  // pixel points used in the drags. The second control starts 10 pixels below the view, so the two
  // never overlap.
  void create_controls() override {
    set_ScaleMode(platform::vbPixels);
    Move(0, 0, 9000, 6000);
    Zoom_View = platform::add_user_control<zanZoom>(*this, *this, "Zoom_View", {});
    Zoom_View->Move(0, 0, View_Width, View_Height);
    Other = add<platform::PictureBox>(*this, "Other");
    Other->set_ScaleMode(platform::vbPixels);
    Other->Move(0, View_Height + 10, 100, 100);
  }
};

class ZanZoomDrag : public platform::test::FormsTest {
 protected:
  // The view pointer is fetched only after the form is loaded. Painting is switched on explicitly
  // because a newly placed view has it off. At ratio 2 the picture is far larger than the view,
  // which brings up the bars the drop test aims at.
  ZanZoomDrag() {
    form.Load();
    view = form.Zoom_View.get();
    view->set_AutoPaint(true);
    view->Set_Picture(1, Make_Pattern_Bitmap(1000, 800));
    view->Switch_To_Picture(1);
    view->set_ZoomRatio(2);
    view->set_ZoomCenterX(500);
    view->set_ZoomCenterY(400);
    view->Refresh();
    form.Other->set_OLEDropMode(platform::vbOLEDropManual);
    // The box acts as the source of the drop test: it offers a text and allows only copying.
    form.Other->OLEStartDrag.connect([](platform::DataObject& data, int& allowed) {
      data.SetData(std::string("text"), platform::vbCFText);
      allowed = platform::vbDropEffectCopy;
    });
  }
  ~ZanZoomDrag() override { form.Unload(); }
  Drag_Host form;
  zanZoom* view = nullptr;
};

TEST_F(ZanZoomDrag, ADropReachesTheHostOnlyOverThePictureWithItsImagePoint) {
  std::vector<std::pair<float, float>> drops;
  int overs = 0;
  // The qualified name picks the event meant for hosts; the control underneath has an event of the
  // same name, used further down.
  view->zanZoom_Interface::OLEDragOver.connect(
      [&](platform::DataObject&, std::int32_t& effect, std::int16_t&, std::int16_t&, float&,
          float&, std::int16_t&) {
        ++overs;
        effect = platform::vbDropEffectCopy;
      });
  view->zanZoom_Interface::OLEDragDrop.connect(
      [&](platform::DataObject&, std::int32_t&, std::int16_t&, std::int16_t&, float& x,
          float& y) { drops.emplace_back(x, y); });
  // The view's window takes every drop, so the drops beside the picture do reach the view.
  int window_drops = 0;
  // Going through the base class reaches the window's own events, which are raised wherever in the
  // view the drag is.
  platform::Control& window = *view;
  window.OLEDragOver.connect([](platform::DataObject&, int& effect, int, int, float, float, int) {
    effect = platform::vbDropEffectCopy;
  });
  window.OLEDragDrop.connect(
      [&](platform::DataObject&, int&, int, int, float, float) { ++window_drops; });
  // A drop stands at the centre of the control pixel it is on.
  const float expected_x = view->ImageX(40.5f), expected_y = view->ImageY(30.5f);
  // The expected point is worked out before the drag, with half a pixel added to 40 and 30 for the
  // pixel's centre.
  platform::test::drag(*form.Other, {QPoint(40, 30)}, *view);
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_FLOAT_EQ(drops[0].first, expected_x);
  EXPECT_FLOAT_EQ(drops[0].second, expected_y);
  // Guards the test itself: if image and control coordinates were equal here, the checks above
  // could not tell them apart.
  EXPECT_NE(expected_x, 40.0f);  // image coordinates, not the control's
  drops.clear();
  overs = 0;
  // Beside the picture: on the bars and the corner between them.
  for (QPoint beside : {QPoint(100, View_Height - 8), QPoint(View_Width - 8, 60),
                        QPoint(View_Width - 8, View_Height - 8)}) {
    platform::test::drag(*form.Other, {beside}, *view);
  }
  EXPECT_TRUE(drops.empty());
  EXPECT_EQ(overs, 0);
  // One drop over the picture and three beside it make 4, as this count is not reset. It proves
  // that the three silent drops did arrive at the view.
  EXPECT_EQ(window_drops, 4);
}

TEST_F(ZanZoomDrag, TheHostAnswersTheDragsItStartsFromTheView) {
  // Both start at -1, a value no handler assigns, so an event that was never raised is told apart
  // from one that reported no effect.
  int allowed_seen = -1, completed = -1;
  view->zanZoom_Interface::OLEStartDrag.connect([&](platform::DataObject& data, std::int32_t& allowed) {
    data.SetData(std::string("picture"), platform::vbCFText);
    allowed = platform::vbDropEffectCopy;
    allowed_seen = allowed;
  });
  view->zanZoom_Interface::OLEGiveFeedback.connect([&](std::int32_t&, bool& default_cursors) {
    default_cursors = false;  // the host draws its own pointer
  });
  view->zanZoom_Interface::OLECompleteDrag.connect([&](std::int32_t& effect) { completed = effect; });
  std::optional<int> pointer_during_drag;
  form.Other->OLEDragOver.connect([&](platform::DataObject&, int& effect, int, int, float, float, int) {
    effect = platform::vbDropEffectCopy;
    pointer_during_drag = platform::drag_pointer();
  });
  // Two points are needed: the pointer is read while the box handles a drag over, and only the
  // second of these comes after a feedback event.
  platform::test::drag(*view, {QPoint(10, 10), QPoint(20, 20)}, *form.Other);
  EXPECT_EQ(allowed_seen, platform::vbDropEffectCopy);
  EXPECT_TRUE(pointer_during_drag.has_value());  // the second over follows the first feedback
  EXPECT_EQ(completed, platform::vbDropEffectCopy);
}

// Only properties that differ from their defaults are written, so a missing entry has to be read
// as the default. The test has no fixture and therefore sets up the platform environment itself.
TEST(ZanZoomProperties, AnEmptyBagGivesTheDefaultsAndAWrittenBagReadsBack) {
  platform::test::Environment env;
  {
    Zoom_Host host;
    host.Load();
    zanZoom& view = *host.Zoom_View;
    EXPECT_EQ(view.BackColor(), static_cast<std::int32_t>(0x8000000Fu));
    EXPECT_EQ(view.BackStyle(), 1);
    EXPECT_EQ(view.BorderStyle(), 0);
    EXPECT_FALSE(view.AutoPaint());  // a first placement does not paint by itself
    EXPECT_TRUE(view.save_properties().empty());
    view.set_BackColor(0x123456);
    view.set_BorderStyle(1);
    // The names are listed in the order in which the properties were set here.
    EXPECT_EQ(view.changed_properties(), (std::vector<std::string>{"BackColor", "BorderStyle"}));
    const platform::PropertyBag bag = view.save_properties();
    EXPECT_TRUE(bag.contains("BackColor"));
    EXPECT_TRUE(bag.contains("BorderStyle"));
    EXPECT_FALSE(bag.contains("BackStyle"));  // at its default
    host.Unload();

    // A second host is built from the saved bag alone, so the values it shows can only have come
    // from there.
    Zoom_Host again(bag);
    again.Load();
    EXPECT_EQ(again.Zoom_View->BackColor(), 0x123456);
    EXPECT_EQ(again.Zoom_View->BorderStyle(), 1);
    EXPECT_EQ(again.Zoom_View->BackStyle(), 1);
    EXPECT_EQ(again.Zoom_View->UserControl::BorderStyle(), 1);  // passed to the window
    again.Unload();
  }
  {
    // A bag holding just one entry sets that property to 0, while the colour, absent from it,
    // still gets its default.
    Zoom_Host host(platform::PropertyBag{{"BackStyle", platform::rt::Variant(platform::rt::Long{0})}});
    host.Load();
    EXPECT_EQ(host.Zoom_View->BackStyle(), 0);
    EXPECT_EQ(host.Zoom_View->BackColor(), static_cast<std::int32_t>(0x8000000Fu));
    host.Unload();
  }
}

}  // namespace
}  // namespace korvo::test

/*
 * Drives real Form windows through their life and checks what comes out: the order of events,
 * sizes and positions, modal shows, drawing and repaints. A recording form appends each event to a
 * string and runs optional hooks inside Paint and Resize, so a test can act in the middle of an
 * event and then compare the whole log. Paint is raised later from the message loop, so tests run
 * process_events before they look at it or draw outside it. Drawing is checked by reading pixels
 * of the backing image, and event filters on the surface tell when that image reaches the screen.
 */
#include "platform/forms/form.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "platform/core/bitmap.h"
#include "platform/core/picture.h"
#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/menu.h"
#include "platform/forms/testing/forms_gtest.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/objects.h"
#include "platform/runtime/rt_error.h"

namespace platform {
namespace {

using test::FormsTest;

// A form that writes down the events it gets.
class RecordingForm : public Form {
 public:
  explicit RecordingForm(std::string name = "Recording_Form") : Form(std::move(name)) {}
  std::string log;
  // Copied into cancel by Form_QueryUnload. A test that sets it must clear it again before it can
  // unload the form.
  bool refuse_close = false;
  int kept_state = 0;
  // Form_Paint raises this on entry and lowers it on exit, while deepest_paint keeps the highest
  // value reached. A peak of 1 means that no Paint ran inside another.
  int paint_depth = 0;
  int deepest_paint = 0;
  // Runs inside Form_Paint after the event is logged; when empty, it is skipped.
  std::function<void()> on_paint;
  std::function<void()> on_resize;

  // Each handler appends its name and one space, so an expected log ends with a space too.
  void Form_Initialize() override { log += "Initialize "; }
  void Form_Load() override { log += "Load "; }
  void Form_Resize() override {
    // Logged before the hook runs, so the event is on record even when the hook throws.
    log += "Resize ";
    if (on_resize) on_resize();
  }
  void Form_Activate() override { log += "Activate "; }
  void Form_Paint() override {
    log += "Paint ";
    ++paint_depth;
    deepest_paint = std::max(deepest_paint, paint_depth);
    if (on_paint) on_paint();
    --paint_depth;
  }
  void Form_QueryUnload(bool& cancel, int mode) override {
    // The mode tells who asked: 1 when code calls Unload, 0 when the window's close box does.
    log += "QueryUnload(" + std::to_string(mode) + ") ";
    cancel = refuse_close;
  }
  void Form_Unload(bool&) override { log += "Unload "; }
  void Form_Terminate() override { log += "Terminate "; }
};

class FormTest : public FormsTest {};

TEST_F(FormTest, ShowRaisesLoadResizeActivateThenPaintFromTheLoop) {
  RecordingForm form;
  form.Show();
  // The first four events come from within Show itself; Paint is missing until the loop runs.
  EXPECT_EQ(form.log, "Initialize Load Resize Activate ");
  test::process_events();
  EXPECT_EQ(form.log, "Initialize Load Resize Activate Paint ");
}

TEST_F(FormTest, TheTitleShowsTheCaptionAsItIs) {
  // Captions name files and folders; Qt would take "[*]" for a modified document's mark.
  const char* captions[] = {"Korvo - a[*].jpg", "Korvo - [*][*] & [*]", "Korvo - R&D"};
  for (const char* caption : captions) {
    SCOPED_TRACE(caption);
    RecordingForm form;
    form.set_Caption(caption);
    form.Show();
    // Read from the QWindow, which holds the title after Qt has handled its placeholder; the
    // widget's own windowTitle would give back the text as it was set.
    EXPECT_EQ(form.window_widget()->windowHandle()->title().toStdString(), caption);
    // The second change comes while the window is up, so the title of a live window is checked as
    // well as the one it opens with.
    form.set_Caption(std::string(caption) + " [*]");
    EXPECT_EQ(form.window_widget()->windowHandle()->title().toStdString(),
              std::string(caption) + " [*]");
    form.Unload();
  }
}

TEST_F(FormTest, TheObjectOutlivesUnloadAndInitializesOnce) {
  auto form = New<RecordingForm>();
  // Initialize belongs to making the object and comes before any Load.
  EXPECT_EQ(form->log, "Initialize ");
  form->Load();
  form->kept_state = 42;
  EXPECT_TRUE(form->Unload());
  EXPECT_FALSE(form->Loaded());
  form->Load();
  EXPECT_EQ(form->kept_state, 42);
  // The second Load adds only "Load ": the object was never destroyed, so Initialize is not
  // repeated and kept_state is still 42.
  EXPECT_EQ(form->log, "Initialize Load QueryUnload(1) Unload Load ");
}

TEST_F(FormTest, AnUnloadCancelledByQueryUnloadKeepsTheFormLoaded) {
  struct Case {
    const char* name;
    bool from_close_box;
    const char* query;
  };
  for (const Case& c : {Case{"code", false, "QueryUnload(1) "},
                        Case{"close box", true, "QueryUnload(0) "}}) {
    SCOPED_TRACE(c.name);
    RecordingForm form;
    form.Show();
    form.refuse_close = true;
    // Drops the events of Show, so that the log holds only what the refused attempt raised.
    form.log.clear();
    if (c.from_close_box) {
      // QWidget::close returns false when the window does not accept the close.
      EXPECT_FALSE(form.window_widget()->close());
    } else {
      EXPECT_FALSE(form.Unload());
    }
    EXPECT_TRUE(form.Loaded());
    // The query stands alone in the log: after a refusal Form_Unload is not raised.
    EXPECT_EQ(form.log, c.query);
    form.refuse_close = false;
    EXPECT_TRUE(form.Unload());
  }
}

TEST_F(FormTest, FormsListsLoadedFormsInLoadOrder) {
  RecordingForm a("A"), b("B"), c("C");
  // Loaded in an order that is neither that of construction nor of the alphabet, so only a list
  // kept by loading gives B, A, C.
  b.Load();
  a.Load();
  c.Load();
  std::vector<std::string> names;
  for (Form* f : Forms()) names.push_back(f->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"B", "A", "C"}));
  a.Unload();
  names.clear();
  for (Form* f : Forms()) names.push_back(f->Name());
  // Unloading takes A out and leaves the others in their order.
  EXPECT_EQ(names, (std::vector<std::string>{"B", "C"}));
}

// The outer size is 320 x 240 pixels in each case. A sizable frame takes 8 across and 26 down, a
// menu bar 18 more down (214 - 196), the fixed frames 6 and 24, and no border takes nothing.
TEST_F(FormTest, OuterSizeIsTheClientPlusFixedFrameMetrics) {
  struct Case {
    const char* name;
    int border_style;
    bool menu;
    int client_width;
    int client_height;
  };
  const Case cases[] = {
      {"sizable", vbSizable, false, 312, 214},
      {"sizable with a menu bar", vbSizable, true, 312, 196},
      {"fixed dialog", vbFixedDialog, false, 314, 216},
      {"fixed single", vbFixedSingle, false, 314, 216},
      {"no border", vbBSNone, false, 320, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingForm form;
    form.set_BorderStyle(c.border_style);
    form.Load();
    if (c.menu) form.add_menu("File_Menu", "&File");
    // Move takes the outer size in twips, 15 to a pixel. The menu is added before it, so the
    // client height measured below already leaves room for the bar.
    form.Move(0, 0, 320 * 15, 240 * 15);
    EXPECT_EQ(form.Width(), 4800);
    EXPECT_EQ(form.Height(), 3600);
    EXPECT_EQ(form.client_width(), c.client_width);
    EXPECT_EQ(form.client_height(), c.client_height);
    // A form measures in twips unless told otherwise: 312 client pixels give 4680.
    EXPECT_EQ(form.ScaleWidth(), c.client_width * 15.0f);
    EXPECT_EQ(form.ScaleHeight(), c.client_height * 15.0f);
  }
}

TEST_F(FormTest, PositionsAreWholePixelsRoundedHalfToEven) {
  RecordingForm form;
  form.Load();
  // Two ties in a row tell the rounding rule apart: 22.5 goes down to 22 and 23.5 up to 24, where
  // rounding halves up would give 23 and 24.
  form.set_Left(22.5f * 15);
  EXPECT_EQ(form.Left(), 22 * 15);
  form.set_Left(23.5f * 15);
  EXPECT_EQ(form.Left(), 24 * 15);
  form.set_Top(7.4f * 15);
  EXPECT_EQ(form.Top(), 7 * 15);
}

TEST_F(FormTest, AFormPlacedBeforeItIsShownStaysThereWhenShownAndReshown) {
  for (const int border_style : {vbSizable, vbFixedDialog, vbBSNone}) {
    SCOPED_TRACE(border_style);
    RecordingForm form;
    form.set_BorderStyle(border_style);
    form.Load();
    // Placed after Load but before Show, so the position has to be carried over to the window when
    // it opens.
    form.Move(1500, 1200, 6000, 1650);
    form.Show();
    test::process_events();
    EXPECT_EQ(form.Left(), 1500);
    EXPECT_EQ(form.Top(), 1200);
    // Both this and the border style change the window's flags while it is shown, which is where a
    // window manager could otherwise place it afresh.
    form.set_topmost(true);
    form.set_BorderStyle(vbSizable);
    test::process_events();
    EXPECT_EQ(form.Left(), 1500) << "the window made anew for its new flags stays in place";
    EXPECT_EQ(form.Top(), 1200);
    // The position has to outlive Unload, as the form's other state does.
    form.Unload();
    form.Show();
    EXPECT_EQ(form.Left(), 1500) << "a reloaded form opens where it was";
    form.Unload();
  }
}

TEST_F(FormTest, AResizeHandlerThatEnlargesItsOwnFormEndsEnlarged) {
  RecordingForm form;
  form.Show();
  int resizes = 0;
  // Set after Show, so the count starts with the Move below.
  form.on_resize = [&] {
    ++resizes;
    // A fatal assertion in a lambda returns from the lambda only. That also skips the sizing
    // below, so a Resize that never settles ends here instead of recursing on.
    ASSERT_LT(resizes, 10) << "Resize does not settle";
    // Keep a minimum size, as every window with a design size does.
    if (form.Width() < 6000) form.set_Width(6000);
    if (form.Height() < 4500) form.set_Height(4500);
  };
  // Both sides are below the minimum, so the handler sets the width and then the height, and each
  // change can raise a Resize of its own.
  form.Move(0, 0, 3000, 3000);
  EXPECT_EQ(form.Width(), 6000);
  EXPECT_EQ(form.Height(), 4500);
  // 6000 twips are 400 pixels, less the 8 of a sizable frame; the client area must follow the
  // enlarged size, not the 3000 first asked for.
  EXPECT_EQ(form.client_width(), 400 - 8);
  EXPECT_LE(resizes, 4);
}

TEST_F(FormTest, AModalShowReturnsOnlyAfterTheFormHides) {
  RecordingForm owner("Owner"), dialog("Dialog");
  owner.Show();
  // Swaps the scripted prompter for the one that runs a real modal loop. The previous one is
  // returned and must be put back before the test ends.
  Prompter* scripted = set_prompter(&qt_prompter());
  std::vector<std::string> steps;
  // Queued before the modal Show, because nothing after that call runs until the dialog hides. The
  // timer fires inside the modal loop, and its Hide is what ends the loop.
  QTimer::singleShot(0, [&] {
    steps.push_back(owner.window_widget()->isEnabled() ? "owner enabled" : "owner disabled");
    steps.push_back(dialog.shown_modal() ? "inside the modal show" : "not modal");
    dialog.Hide();
  });
  dialog.Show(vbModal);
  steps.push_back("Show returned");
  set_prompter(scripted);
  // "Show returned" coming last proves that Show waited for the timer's Hide.
  EXPECT_EQ(steps, (std::vector<std::string>{"owner disabled", "inside the modal show",
                                             "Show returned"}));
  EXPECT_TRUE(owner.window_widget()->isEnabled());
  // Hiding ends the modal show but does not unload the form.
  EXPECT_TRUE(dialog.Loaded());
}

TEST_F(FormTest, AModalFormIsDrivenByTheScript) {
  RecordingForm dialog("Rename_Describe_Form");
  // Registered by the form's type, before Show. The handler gets the dialog itself, so what it
  // sets can be read once Show has returned.
  script().on_modal<RecordingForm>([](RecordingForm& f) {
    f.kept_state = 7;
    f.Hide();
  });
  dialog.Show(vbModal);
  EXPECT_EQ(dialog.kept_state, 7);
  EXPECT_FALSE(dialog.Visible());
}

TEST_F(FormTest, AnUnscriptedModalFormFailsWithItsNameAndDoesNotHang) {
  std::vector<std::string> failures;
  // Collects the script's complaint so that the test can read its text.
  script().set_failure_handler([&](const std::string& m) { failures.push_back(m); });
  RecordingForm dialog("Color_Pick_Form");
  dialog.set_Caption("Pick a colour");
  dialog.Show(vbModal);
  // Fatal, because the next lines read failures[0].
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("Color_Pick_Form"), std::string::npos) << failures[0];
  EXPECT_NE(failures[0].find("Pick a colour"), std::string::npos) << failures[0];
  EXPECT_FALSE(dialog.Visible());
}

TEST_F(FormTest, GetDCDrawsIntoTheBackingImageOutsidePaint) {
  RecordingForm form;
  form.set_BackColor(RGB(255, 255, 255));
  form.Show();
  // Lets the pending Paint run first, so that the drawing below falls outside any Paint.
  test::process_events();
  HDC dc = GetDC(form.hWnd());
  ASSERT_NE(dc, nullptr);
  // Right and bottom are left out: the rectangle fills x 10 to 13 and y 10 to 12. Hence (13, 12)
  // is red and (14, 12) still white.
  const RECT r{10, 10, 14, 13};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &r, red);
  DeleteObject(red);
  EXPECT_EQ(ReleaseDC(form.hWnd(), dc), 1);
  EXPECT_EQ(test::backing_pixel(form, 10, 10), RGB(255, 0, 0));
  EXPECT_EQ(test::backing_pixel(form, 13, 12), RGB(255, 0, 0));
  EXPECT_EQ(test::backing_pixel(form, 14, 12), RGB(255, 255, 255));
  // The same edge is checked in a grab of the window, to show that the backing image reaches the
  // screen.
  const QImage shown = test::grab(form);
  EXPECT_EQ(shown.pixel(13, 12), qRgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(14, 13), qRgb(255, 255, 255));
}

TEST_F(FormTest, PaintIsNeverReenteredAndInvalidationDuringItWaits) {
  RecordingForm form;
  form.Show();
  test::process_events();
  int paints = 0;
  form.on_paint = [&] {
    // Only the first Paint asks for more; asking each time would keep the form painting without
    // end.
    if (++paints == 1) {
      form.invalidate();
      form.Refresh();
      // Runs the loop inside Paint, where the invalidation just made could start a nested one.
      DoEvents();
    }
  };
  form.log.clear();
  form.Refresh();
  test::process_events();
  EXPECT_EQ(form.deepest_paint, 1);
  // The requests made during the first Paint merge into one more, raised after it has returned.
  EXPECT_EQ(paints, 2);
}

TEST_F(FormTest, APaintHandlerMayOpenAMessageBox) {
  RecordingForm form;
  form.on_paint = [] { MsgBox("Caption formula error", vbExclamation); };
  // Must be set before the loop runs, since the box opens from within Paint and the script answers
  // it with OK.
  script().expect_msgbox("Caption formula error", vbOK);
  form.Show();
  test::process_events();
  EXPECT_NE(form.log.find("Paint"), std::string::npos);
}

TEST_F(FormTest, ResizingKeepsTheOverlapAndFillsNewAreaWithTheBackColor) {
  RecordingForm form;
  // Without a frame the client area equals the outer size, so the pixel counts below are exact.
  form.set_BorderStyle(vbBSNone);
  form.Load();
  form.Move(0, 0, 20 * 15, 20 * 15);
  form.set_BackColor(RGB(0, 0, 255));
  form.PSet(5 * 15, 5 * 15, RGB(255, 0, 0));
  form.set_container_back_color(RGB(0, 0, 255));  // Cls: the dot goes
  form.PSet(5 * 15, 5 * 15, RGB(255, 0, 0));
  form.Move(0, 0, 30 * 15, 30 * 15);
  // The dot was drawn before the form grew and nothing redraws it, so it can only have been kept.
  EXPECT_EQ(test::backing_pixel(form, 5, 5), RGB(255, 0, 0));
  // Pixel 25 lies outside the old 20 x 20 area.
  EXPECT_EQ(test::backing_pixel(form, 25, 25), RGB(0, 0, 255));
}

TEST_F(FormTest, DrawingMethodsCoverTheirPixels) {
  RecordingForm form;
  form.set_BorderStyle(vbBSNone);
  form.Load();
  form.Move(0, 0, 16 * 15, 8 * 15);
  form.set_ScaleMode(vbPixels);
  form.set_BackColor(RGB(255, 255, 255));
  form.set_ForeColor(RGB(0, 0, 0));
  // Reads one row of the backing image as text: '#' for black, '.' for anything else.
  auto row = [&](int y) {
    std::string s;
    for (int x = 0; x < 16; ++x) s += test::backing_pixel(form, x, y) == RGB(0, 0, 0) ? '#' : '.';
    return s;
  };
  form.Line(1, 0, 5, 0);  // the end point is left out
  form.Line(7, 1, 10, 3, std::nullopt, Container::kBox);  // both corners included
  // Corners (12, 1) and (13, 2) are both included, so this fills 2 x 2 pixels.
  form.Line(12, 1, 13, 2, std::nullopt, Container::kBoxFill);
  form.PSet(15, 7);
  EXPECT_EQ(row(0), ".####...........");
  EXPECT_EQ(row(1), ".......####.##..");
  EXPECT_EQ(row(2), ".......#..#.##..");
  EXPECT_EQ(row(3), ".......####.....");
  EXPECT_EQ(row(7), "...............#");
  // PSet leaves the current position at its point; Cls below puts it back to 0 as well as clearing
  // the image.
  EXPECT_EQ(form.CurrentX(), 15);
  form.Cls();
  EXPECT_EQ(row(0), "................");
  EXPECT_EQ(form.CurrentX(), 0);
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // False lets the event go on to the widget, which still paints as usual.
    return false;
  }
};

// A shown form measured in pixels, for the tests of what reaches the screen when.
void Show_Pixel_Form(RecordingForm& form) {
  form.Load();
  form.Move(0, 0, 200 * 15, 120 * 15);
  form.set_ScaleMode(vbPixels);
  form.Show();
  // Uses up the paints that Show left waiting, so that a filter installed afterwards sees only
  // those of the test.
  test::process_events();
}

TEST_F(FormTest, DrawingInABatchIsShownOnceWhenTheBatchEnds) {
  RecordingForm form;
  Show_Pixel_Form(form);
  PaintCounter counter;
  form.surface()->installEventFilter(&counter);
  form.Line(1, 1, 50, 1, RGB(0, 0, 0));
  form.Line(1, 3, 50, 3, RGB(0, 0, 0));
  EXPECT_EQ(counter.paints, 2);  // each call shows at once
  {
    // Batches nest: the end of the inner one shows nothing, and the end of the outer one brings a
    // single repaint for everything drawn in both.
    Container::ShowBatch outer(form);
    {
      Container::ShowBatch inner(form);
      for (int y = 5; y < 40; y += 2) form.Line(1, static_cast<float>(y), 50, static_cast<float>(y), RGB(0, 0, 0));
      form.PSet(60, 60, RGB(0, 0, 0));
    }
    EXPECT_EQ(counter.paints, 2);
    // The batch holds back only the screen. The line at y = 21 is already in the backing image.
    EXPECT_EQ(test::backing_pixel(form, 10, 21), RGB(0, 0, 0));  // drawn already, shown later
  }
  EXPECT_EQ(counter.paints, 3);
  form.surface()->removeEventFilter(&counter);
  form.Unload();
}

// Each repaint that reaches the surface, with what the backing image held at a point then.
class PaintWatcher : public QObject {
 public:
  // Watches from construction to destruction. The container is held by reference and must outlive
  // the watcher.
  PaintWatcher(Container& container, QPoint at) : container_(container), at_(at) {
    container_.surface()->installEventFilter(this);
  }
  ~PaintWatcher() override { container_.surface()->removeEventFilter(this); }
  std::vector<std::pair<QRect, COLORREF>> paints;
  // A filter runs before the widget handles the event, so the pixel read here is what this repaint
  // is about to show.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      paints.emplace_back(static_cast<QPaintEvent*>(event)->rect(),
                          test::backing_pixel(container_, at_.x(), at_.y()));
    }
    return false;
  }

 private:
  Container& container_;
  QPoint at_;
};

TEST_F(FormTest, RefreshShowsWhatPaintDrewInOneRepaintOfTheWholeSurface) {
  RecordingForm form;
  Show_Pixel_Form(form);
  COLORREF color = RGB(255, 0, 0);
  // Captures color by reference, so the one handler draws whichever colour the loop below has set.
  form.on_paint = [&] {
    const RECT r{10, 10, 20, 20};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(form.hDC(), &r, brush);
    DeleteObject(brush);
  };
  for (COLORREF next : {RGB(255, 0, 0), RGB(0, 0, 255)}) {
    color = next;
    // Made anew in each pass, so each starts with an empty list.
    PaintWatcher watcher(form, QPoint(12, 12));
    form.Refresh();  // no message loop runs: the repaint happens inside Refresh
    ASSERT_EQ(watcher.paints.size(), 1u);
    EXPECT_EQ(watcher.paints[0].first, form.surface()->rect());
    // The colour changes between passes. A repaint that came before Paint in the second pass would
    // still find the red of the first.
    EXPECT_EQ(watcher.paints[0].second, next) << "shown before Paint had drawn";
  }
  // The handler refers to the local color, so it is dropped once the drawing is done.
  form.on_paint = nullptr;
  form.Unload();
}

TEST_F(FormTest, TextHeightCountsLinesAndTextWidthTakesTheWidestLine) {
  RecordingForm form;
  form.Load();
  const float one = form.TextHeight("Ag");
  EXPECT_GT(one, 0);
  // "\r\n" counts as one break, so the text has two lines.
  EXPECT_EQ(form.TextHeight("Page 1\r\nof 5"), 2 * one);
  EXPECT_EQ(form.TextWidth("ab\r\nabcd"), form.TextWidth("abcd"));
  // Twips are whole pixels at 15 twips each.
  EXPECT_EQ(static_cast<int>(form.TextWidth("Korvo")) % 15, 0);
}

TEST_F(FormTest, ScaleConversionsFollowTheScreenResolution) {
  struct Case {
    const char* name;
    int dpi;
    int twips_per_pixel;
  };
  for (const Case& c : {Case{"96 dpi", 96, 15}, Case{"120 dpi", 120, 12},
                        Case{"144 dpi", 144, 10}}) {
    SCOPED_TRACE(c.name);
    // Set before the form is made. An inch is 1440 twips, so 96 dpi gives 1440 / 96 = 15 twips a
    // pixel, 120 gives 12 and 144 gives 10.
    Screen::set_dpi(c.dpi);
    RecordingForm form;
    form.Load();
    EXPECT_EQ(Screen::TwipsPerPixelX(), c.twips_per_pixel);
    EXPECT_EQ(form.ScaleX(1, vbPixels, vbTwips), c.twips_per_pixel);
    EXPECT_EQ(form.ScaleY(1440, vbTwips, vbInches), 1.0f);
    EXPECT_FLOAT_EQ(form.ScaleX(5, vbInches, vbPixels), 5.0f * c.dpi);
  }
  // The resolution is shared by the whole program, and other tests count on 15 twips a pixel.
  Screen::set_dpi(96);
}

TEST_F(FormTest, AUserScaleMapsTheClientArea) {
  RecordingForm form;
  form.set_BorderStyle(vbBSNone);
  form.Load();
  form.Move(0, 0, 200 * 15, 100 * 15);
  // The 200 pixels now span -1 to 1, so 0 falls at (0 + 1) / 2 * 200 = 100.
  form.set_ScaleLeft(-1);
  form.set_ScaleTop(0);
  form.set_ScaleWidth(2);
  form.set_ScaleHeight(1);
  EXPECT_EQ(form.ScaleMode(), vbUser);
  EXPECT_DOUBLE_EQ(form.x_to_px(0), 100);
  EXPECT_DOUBLE_EQ(form.y_to_px(0.5), 50);
  // ScaleX converts a length, not a position: 100 * 2 / 200 = 1, with ScaleLeft playing no part.
  EXPECT_FLOAT_EQ(form.ScaleX(100, vbPixels, vbUser), 1.0f);
}

TEST_F(FormTest, ErrorsEscapingAFormEventAreShownAndTheProgramGoesOn) {
  struct Case {
    const char* name;
    std::function<void()> fail;
    const char* text;
  };
  const Case cases[] = {
      {"runtime error", [] { throw rt::RuntimeError(53); }, "File not found"},
      {"out of memory", [] { throw std::bad_alloc(); }, "Out of memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingForm form;
    // The error is thrown from Resize, in the middle of Show.
    form.on_resize = c.fail;
    script().expect_msgbox(c.text, vbOK);
    form.Show();
    EXPECT_TRUE(form.Visible());
    // Activate follows Resize within Show, so finding it proves that Show went on after the error.
    EXPECT_NE(form.log.find("Activate"), std::string::npos);
  }
}

TEST_F(FormTest, MaximizingTakesTheWorkAreaAndRestoringGivesTheSizeBack) {
  RecordingForm form;
  form.Show();
  form.Move(300, 300, 4800, 3600);
  form.log.clear();
  form.set_WindowState(vbMaximized);
  const RECT work = Screen::work_area();
  EXPECT_EQ(form.Width(), (work.right - work.left) * 15.0f);
  // Maximizing changes position and size together but raises one Resize.
  EXPECT_EQ(form.log, "Resize ");
  EXPECT_THROW(form.set_Width(3000), rt::RuntimeError) << "no sizing while maximized";
  form.set_WindowState(vbNormal);
  EXPECT_EQ(form.Width(), 4800);
  EXPECT_EQ(form.Left(), 300);
}

TEST_F(FormTest, DialogUnitsFollowTheDialogFontsMetrics) {
  const SIZE base = dialog_base_units();
  // Liberation Sans at an 11-pixel em: letters 6 pixels wide on average, and a cell of
  // 11 * (1854 + 434) / 2048 = 12.3, so 12 pixels high.
  EXPECT_EQ(base.cx, 6);
  EXPECT_EQ(base.cy, 12);
  const RECT r = dialog_units_to_pixels(RECT{7, 7, 50, 14});
  EXPECT_EQ(r.left, 11);    // 7 * 6 / 4 = 10.5, away from zero
  EXPECT_EQ(r.top, 11);     // 7 * 12 / 8 = 10.5
  // Across, a unit is a quarter of the base width: 50 * 6 / 4 = 75. Down, it is an eighth of the
  // height: 14 * 12 / 8 = 21.
  EXPECT_EQ(r.right, 75);
  EXPECT_EQ(r.bottom, 21);
}

TEST_F(FormTest, PrintWritesAtTheCurrentPositionAndMovesToTheNextLine) {
  RecordingForm form;
  form.set_BorderStyle(vbBSNone);
  form.Load();
  form.Move(0, 0, 200 * 15, 60 * 15);
  form.set_ScaleMode(vbPixels);
  form.set_BackColor(RGB(255, 255, 255));
  form.set_ForeColor(RGB(0, 0, 0));
  form.set_CurrentX(10);
  form.set_CurrentY(5);
  const float line = form.TextHeight("Page");
  // The second argument keeps the position at the end of the text; without it, as in the next
  // Print, the position goes to x 0 one line down.
  form.Print("Page 2", true);
  EXPECT_EQ(form.CurrentY(), 5);
  EXPECT_EQ(form.CurrentX(), 10 + form.TextWidth("Page 2"));
  form.Print(" of 5");
  EXPECT_EQ(form.CurrentX(), 0);
  EXPECT_EQ(form.CurrentY(), 5 + line);
  // Tells whether any pixel in the area is not white. The upper bounds are left out.
  auto ink_in = [&](int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (test::backing_pixel(form, x, y) != RGB(255, 255, 255)) return true;
    return false;
  };
  EXPECT_TRUE(ink_in(10, 60, 5, 5 + static_cast<int>(line)));
  EXPECT_FALSE(ink_in(0, 10, 0, 60)) << "nothing left of CurrentX";
  // Descenders may reach a pixel past the cell; the second text stayed on the first line.
  EXPECT_FALSE(ink_in(0, 200, 5 + static_cast<int>(line) + 2, 60)) << "nothing on line two";
}

class PictureHost : public Form {
 public:
  PictureHost() : Form("Thumbnail_Form") {}
  Ctl<PictureBox> Thumbnail_Picture;
  int paints = 0;
  void create_controls() override {
    Thumbnail_Picture = add<PictureBox>(*this, "Thumbnail_Picture");
    Thumbnail_Picture->set_BorderStyle(0);
    Thumbnail_Picture->Move(0, 0, 40 * 15, 30 * 15);
    // Counts the box's own Paint events, not repaints of its widget.
    Thumbnail_Picture->Paint.connect([this] { ++paints; });
  }
};

TEST_F(FormTest, PaintPictureStretchesARowByRowCopyIntoTheBox) {
  PictureHost form;
  form.Load();
  PictureBox& box = *form.Thumbnail_Picture;
  box.set_ScaleMode(vbPixels);
  // A 2 x 1 picture: red, then blue.
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, 2, 1, 1, 24, BI_RGB, 0, 1, 1, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits);
  auto* px = static_cast<std::uint8_t*>(bits);
  // Each pixel takes three bytes, so byte 2 is the red of the first and byte 3 the blue of the
  // second.
  px[2] = 255;  // red (B, G, R)
  px[3] = 255;  // blue
  PICTDESC desc;
  desc.picType = PICTYPE_BITMAP;
  desc.hbitmap = bitmap;
  // With true the picture owns the bitmap, so the test does not delete it.
  auto picture = OleCreatePictureIndirect(desc, true);
  // The box covers x 4 to 11 and y 2 to 4. Each source pixel becomes 4 wide: red from 4 to 7, blue
  // from 8 to 11.
  box.PaintPicture(*picture, 4, 2, 8, 3);
  EXPECT_EQ(test::backing_pixel(box, 4, 2), RGB(255, 0, 0));
  EXPECT_EQ(test::backing_pixel(box, 7, 4), RGB(255, 0, 0));
  EXPECT_EQ(test::backing_pixel(box, 8, 2), RGB(0, 0, 255));
  EXPECT_EQ(test::backing_pixel(box, 11, 4), RGB(0, 0, 255));
  EXPECT_NE(test::backing_pixel(box, 12, 4), RGB(0, 0, 255));
  EXPECT_NE(test::backing_pixel(box, 8, 5), RGB(0, 0, 255));
}

// A 4 x 1 bitmap picture of red, green, blue and white, and a 2 x 2 icon picture whose
// top-right pixel is transparent and the others black, red and green.
std::shared_ptr<Picture> Four_Colour_Row() {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, 4, 1, 1, 24, BI_RGB, 0, 1, 1, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits);
  const std::uint8_t bgr[12] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255};
  // DIB rows are padded to a multiple of four bytes; 12 already is one, so the row can be copied
  // whole.
  std::copy(bgr, bgr + 12, static_cast<std::uint8_t*>(bits));
  PICTDESC desc;
  desc.picType = PICTYPE_BITMAP;
  desc.hbitmap = bitmap;
  return OleCreatePictureIndirect(desc, true);
}

std::shared_ptr<Picture> Icon_With_A_Hole() {
  gdi::IconImage image;
  image.width = 2;
  image.height = 2;
  // Rows run from the top, so the 1 marks the pixel at x 1, y 0 as transparent.
  image.and_mask = {0, 1, 0, 0};
  image.color = {0x000000u, 0, 0xFF0000u, 0x00FF00u};
  PICTDESC desc;
  desc.picType = PICTYPE_ICON;
  desc.hicon = gdi::make_icon(image);
  return OleCreatePictureIndirect(desc, true);
}

TEST_F(FormTest, PaintPictureCopiesAPartOfABitmapOrOfAnIconKeepingItsMask) {
  PictureHost form;
  form.Load();
  PictureBox& box = *form.Thumbnail_Picture;
  box.set_ScaleMode(vbPixels);
  box.set_BackColor(RGB(0, 0, 128));
  const COLORREF back = RGB(0, 0, 128);
  // The middle two colours, each stretched to two pixels.
  box.PaintPicture(*Four_Colour_Row(), 1, 1, 4, 1, 1, 0, 2, 1);
  // The copy covers x 1 to 4, so pixels 0 and 5 on either side must keep the back colour.
  EXPECT_EQ(test::backing_pixel(box, 0, 1), back);
  EXPECT_EQ(test::backing_pixel(box, 1, 1), RGB(0, 255, 0));
  EXPECT_EQ(test::backing_pixel(box, 2, 1), RGB(0, 255, 0));
  EXPECT_EQ(test::backing_pixel(box, 3, 1), RGB(0, 0, 255));
  EXPECT_EQ(test::backing_pixel(box, 4, 1), RGB(0, 0, 255));
  EXPECT_EQ(test::backing_pixel(box, 5, 1), back);
  // A part reaching past the picture's right edge copies only what the picture holds.
  box.PaintPicture(*Four_Colour_Row(), 1, 3, 3, 1, 2, 0, 3, 1);
  EXPECT_EQ(test::backing_pixel(box, 1, 3), RGB(0, 0, 255));
  EXPECT_EQ(test::backing_pixel(box, 2, 3), RGB(255, 255, 255));
  // Three columns were asked for from source x 2, but only 2 and 3 exist. The scale stays one to
  // one and the third column is left alone.
  EXPECT_EQ(test::backing_pixel(box, 3, 3), back);

  // The whole icon at its own size: the hole shows the back colour.
  box.PaintPicture(*Icon_With_A_Hole(), 10, 10);
  EXPECT_EQ(test::backing_pixel(box, 10, 10), RGB(0, 0, 0));
  EXPECT_EQ(test::backing_pixel(box, 11, 10), back);
  EXPECT_EQ(test::backing_pixel(box, 10, 11), RGB(255, 0, 0));
  EXPECT_EQ(test::backing_pixel(box, 11, 11), RGB(0, 255, 0));
  // Its right column doubled: the hole covers two pixels, green two below it.
  box.PaintPicture(*Icon_With_A_Hole(), 20, 20, 2, 2, 1, 0, 1, 2);
  EXPECT_EQ(test::backing_pixel(box, 20, 20), back);
  EXPECT_EQ(test::backing_pixel(box, 21, 20), back);
  EXPECT_EQ(test::backing_pixel(box, 20, 21), RGB(0, 255, 0));
  EXPECT_EQ(test::backing_pixel(box, 21, 21), RGB(0, 255, 0));
  EXPECT_EQ(test::backing_pixel(box, 22, 21), back);
}

TEST_F(FormTest, OnlyInvalidationRaisesPaintAndAutoRedrawBoxesGetNone) {
  PictureHost form;
  form.Show();
  test::process_events();
  EXPECT_EQ(form.paints, 1) << "shown";
  // Repaints the widget from the image it has, without invalidating the box, so no Paint is
  // raised.
  form.Thumbnail_Picture->widget()->repaint();  // exposure
  test::process_events();
  EXPECT_EQ(form.paints, 1);
  HWND box = form.Thumbnail_Picture->hWnd();
  const RECT part{0, 0, 5, 5};
  InvalidateRect(box, &part, false);
  // A null rectangle validates the whole box and so takes back the pending invalidation.
  ValidateRect(box, nullptr);
  test::process_events();
  EXPECT_EQ(form.paints, 1) << "validated before the loop ran";
  InvalidateRect(box, &part, false);
  UpdateWindow(box);
  EXPECT_EQ(form.paints, 2) << "UpdateWindow paints at once";
  form.Thumbnail_Picture->set_AutoRedraw(true);
  form.Thumbnail_Picture->Refresh();
  InvalidateRect(box, nullptr, true);
  test::process_events();
  // With AutoRedraw on, neither Refresh nor the invalidation raises Paint.
  EXPECT_EQ(form.paints, 2);
}

}  // namespace
}  // namespace platform

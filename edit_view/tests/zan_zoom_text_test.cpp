// The editing view's text objects under the text action: objects made by a click or a dragged
// frame, typed into, made current by clicking, the right-click "Text" menu, the font
// properties and their re-entry guard, the objects saved as and read back from Paragraph
// elements, committed into the picture, and what switching, turning and releasing pictures do
// to them. The view is 200 x 150 showing a 160 x 120 pattern picture at ratio 1, so the picture
// sits inside a border (control point = image point + (20, 15)).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "edit_view/tests/zoom_host.h"
#include "platform/core/bitmap.h"
#include "platform/forms/clipboard.h"
#include "platform/forms/input.h"
#include "rich_text/rtf_writer.h"

namespace korvo::test {
namespace {

constexpr int Picture_Width = 160;
constexpr int Picture_Height = 120;
constexpr int Right = 2;

// The pixel bytes of a bitmap, row by row; empty without one.
std::vector<std::uint8_t> Bitmap_Bytes(platform::HBITMAP handle) {
  const std::shared_ptr<platform::Bitmap> bitmap = platform::find_object<platform::Bitmap>(handle);
  if (!bitmap) return {};
  return {bitmap->bits(), bitmap->bits() + bitmap->size_bytes()};
}

// The edited object's turning lines run through its anchor across the whole picture: a click
// on either line is a click on the object, so the tests place each object off the lines of
// the one made before it.
class ZanZoomText : public Zoom_Test {
 protected:
  ZanZoomText() {
    Show(1, Picture_Width, Picture_Height);
    view->set_ZoomRatio(1);
    view->set_ZoomViewAction(14);
    // As the text tool does, the host gives a new object its font when asked.
    view->RequestFontPropertiesUpdate.connect([this] {
      Note("Request");
      view->set_FontName("Liberation Sans");
      view->set_FontSize(20);
    });
    view->FontPropertiesChanged.connect([this] { Note("Font"); });
    view->TextChanged.connect([this] { Note("Text"); });
  }

  void Note(const std::string& what) {
    if (log_.empty() || log_.back() != what) log_.push_back(what);
  }
  bool Noted(const std::string& what) const {
    return std::find(log_.begin(), log_.end(), what) != log_.end();
  }

  QPoint At(float x, float y) const {
    return {static_cast<int>(view->ControlX(x)), static_cast<int>(view->ControlY(y))};
  }
  void Press(float x, float y, int button = 1) {
    platform::test::mouse(*view, QEvent::MouseButtonPress, At(x, y), button);
  }
  void Move(float x, float y, int button = 1) {
    platform::test::mouse(*view, QEvent::MouseMove, At(x, y), button);
  }
  void Release(float x, float y, int button = 1) {
    platform::test::mouse(*view, QEvent::MouseButtonRelease, At(x, y), button);
  }
  void Click(float x, float y, int button = 1) {
    Press(x, y, button);
    Release(x, y, button);
  }
  void Drag(float x1, float y1, float x2, float y2) {
    Press(x1, y1);
    Move((x1 + x2) / 2, (y1 + y2) / 2);
    Move(x2, y2);
    Release(x2, y2);
  }
  // A click on empty picture at the point and the text typed into the new object; its id.
  std::int32_t Type_At(float x, float y, const std::string& text) {
    Click(x, y);
    platform::test::type(*view, text);
    return Edited().ParagraphID();
  }
  zanRichEdit& Edited() {
    zanRichEdit* edited = view->zanZoomView_RichEdit();
    if (!edited) throw std::logic_error("no text object is being edited");
    return *edited;
  }
  static std::string Text_Of(const zanRichEdit& object) {
    return Runs_Plain_Text(object.State().Runs);
  }
  zanRichEdit& Object(std::int32_t id) {
    zanRichEdit* object = view->Text_Object_Entry(view->Find_Text_Object_Index(id));
    if (!object) throw std::logic_error("no text object has the id");
    return *object;
  }
  // A point over the middle of the first line of an object anchored at its top left.
  static std::pair<float, float> Inside(const zanRichEdit& object) {
    const Paragraph_Attributes& a = object.State().Attributes;
    return {a.orgx + 6, a.orgy + static_cast<float>(a.height) / 2};
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (std::int32_t i = 1; i <= view->Text_Object_Count(); ++i)
      out.push_back(view->Text_Object_Entry(i) ? Text_Of(*view->Text_Object_Entry(i)) : "(empty)");
    return out;
  }

  std::vector<std::string> log_;
};

TEST_F(ZanZoomText, AClickMakesAnObjectThatGrowsWithItsTextAndAsksForTheFont) {
  Click(30, 40);
  ASSERT_EQ(view->Text_Object_Count(), 1);
  zanRichEdit& object = Edited();
  EXPECT_EQ(object.ParagraphID(), 1);
  EXPECT_TRUE(object.AlterWidth());
  EXPECT_TRUE(object.HasFocus());
  EXPECT_EQ(object.Picture().get(), view->Current_Picture());
  EXPECT_EQ(object.State().Attributes.orgx, 30);
  EXPECT_EQ(object.State().Attributes.orgy, 40);
  EXPECT_EQ(object.State().Attributes.orgpx, 0);
  EXPECT_TRUE(Noted("Request"));
  // The host's font reached the object, and passing it raised no style report back.
  EXPECT_EQ(view->FontName(), "Liberation Sans");
  EXPECT_NEAR(view->FontSize(), 20, 0.01);
  EXPECT_FALSE(Noted("Font"));
  EXPECT_FALSE(object.UndoPossible());

  platform::test::type(*view, "Hello world");
  EXPECT_EQ(Text_Of(object), "Hello world");
  EXPECT_TRUE(Noted("Text"));
  EXPECT_TRUE(view->TextUndoPossible());
  // The paragraph is as wide as its one line: nothing wrapped.
  EXPECT_EQ(object.State().Lines.size(), 1u);
}

// The paragraph lies in the frame drawn: anchored at the corner the drag started from, on the
// frame's right (origin position 1) when dragged from right to left, at its bottom when
// dragged upwards.
TEST_F(ZanZoomText, AFrameSetsTheAnchorFromTheDirectionItWasDraggedIn) {
  struct Case {
    const char* name;
    float x1, y1, x2, y2;
    float orgx, orgy, orgpx, orgpy;
    std::int32_t width;  // a click's grows from nothing with its text
    bool alter_width;
  };
  const Case cases[] = {
      {"left to right, down", 20, 20, 120, 60, 20, 20, 0, 0, 100, false},
      {"right to left, down", 120, 20, 20, 60, 120, 20, 1, 0, 100, false},
      {"left to right, up", 20, 60, 120, 20, 20, 60, 0, 1, 100, false},
      {"right to left, up", 120, 60, 20, 20, 120, 60, 1, 1, 100, false},
      {"three wide, right to left: a click", 23, 20, 20, 60, 23, 20, 0, 0, 0, true},
      {"four wide, right to left", 24, 20, 20, 60, 24, 20, 1, 0, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->DeleteAllCurrentRichEdits();
    Drag(c.x1, c.y1, c.x2, c.y2);
    zanRichEdit& object = Edited();
    const Paragraph_Attributes& a = object.State().Attributes;
    EXPECT_EQ(a.orgx, c.orgx);
    EXPECT_EQ(a.orgy, c.orgy);
    EXPECT_EQ(a.orgpx, c.orgpx);
    EXPECT_EQ(a.orgpy, c.orgpy);
    EXPECT_EQ(object.ParagraphWidth(), c.width);
    EXPECT_EQ(object.AlterWidth(), c.alter_width);
    EXPECT_FALSE(view->Text_Frame_Outline.Active);
    // The frame's far corner lands where the drag ended.
    if (!c.alter_width) {
      EXPECT_EQ(a.orgx + (c.orgpx == 1 ? -1.0f : 1.0f) * static_cast<float>(a.width), c.x2);
    }
  }
}

TEST_F(ZanZoomText, ClickingAnotherObjectEditsItAndDropsTheEmptyOneLeft) {
  const std::int32_t first = Type_At(20, 20, "First");
  Click(40, 90);  // a second object, left empty
  const std::int32_t second = Edited().ParagraphID();
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(view->Text_Object_Count(), 2);
  EXPECT_FALSE(Object(first).HasFocus());

  log_.clear();
  const auto [x, y] = Inside(Object(first));
  EXPECT_EQ(view->Find_Text_Object_At(x, y), first);
  Click(x, y);
  EXPECT_EQ(Edited().ParagraphID(), first);
  EXPECT_TRUE(Edited().HasFocus());
  EXPECT_EQ(view->Find_Text_Object_Index(second), -1);
  EXPECT_EQ(Texts(), std::vector<std::string>{"First"});
  // Made current by a click, the object reports its style to the host.
  EXPECT_TRUE(Noted("Font"));
  EXPECT_FALSE(Noted("Request"));

  // A click on the edited object's text places its caret; no object is made.
  Click(x, y);
  EXPECT_EQ(view->Text_Object_Count(), 1);
  EXPECT_EQ(Edited().ParagraphID(), first);
  // A double click repeats the press, on the same object.
  platform::test::double_click(*view, At(x, y));
  EXPECT_EQ(view->Text_Object_Count(), 1);
  EXPECT_EQ(Edited().ParagraphID(), first);
  EXPECT_FALSE(view->Text_Frame_Outline.Active);
}

TEST_F(ZanZoomText, ObjectsTravelAsParagraphElementsOfTheirPictureOnly) {
  Type_At(20, 20, "One");
  Type_At(50, 60, "Two & <three>");
  Click(100, 100);  // an empty object: left out
  view->Set_Picture(2, Make_Pattern_Bitmap(Picture_Width, Picture_Height));
  view->Switch_To_Picture(2);
  Type_At(30, 30, "Other picture");
  const std::int32_t largest = Edited().ParagraphID();
  view->Switch_To_Picture(1);

  const std::string xml = view->GetTextObjectsAsXML();
  EXPECT_EQ(xml.rfind("<Paragraph ", 0), 0u);
  EXPECT_NE(xml.find("One"), std::string::npos);
  EXPECT_EQ(xml.find("Other picture"), std::string::npos);

  const auto spelled = [&](const std::string& open, const std::string& close) {
    std::string out = xml;
    for (std::size_t at = 0; (at = out.find("<Paragraph", at)) != std::string::npos;)
      out.replace(at, 10, open), at += open.size();
    for (std::size_t at = 0; (at = out.find("</Paragraph>", at)) != std::string::npos;)
      out.replace(at, 12, close), at += close.size();
    return out;
  };
  const std::string spellings[] = {xml, spelled("<PARAGRAPH", "</paragraph>")};
  for (const std::string& stored : spellings) {
    SCOPED_TRACE(stored.substr(0, 12));
    view->DeleteAllCurrentRichEdits();
    EXPECT_EQ(view->GetTextObjectsAsXML(), "");
    const std::int32_t before = view->Text_Object_Count();
    view->AddTextObjectsFromXML(stored);
    ASSERT_EQ(view->Text_Object_Count(), before + 2);
    const zanRichEdit& one = *view->Text_Object_Entry(before + 1);
    const zanRichEdit& two = *view->Text_Object_Entry(before + 2);
    EXPECT_EQ(Text_Of(one), "One");
    EXPECT_EQ(Text_Of(two), "Two & <three>");
    EXPECT_GT(one.ParagraphID(), largest);
    EXPECT_EQ(two.ParagraphID(), one.ParagraphID() + 1);
    EXPECT_FALSE(one.UndoPossible());
    EXPECT_EQ(view->zanZoomView_RichEdit(), nullptr);
    EXPECT_EQ(view->GetTextObjectsAsXML(), xml);
  }

  // Text around, between and after the elements is passed over; a last element without its
  // end, or an end in the text's last character, ends the scan.
  view->DeleteAllCurrentRichEdits();
  const std::int32_t before = view->Text_Object_Count();
  view->AddTextObjectsFromXML("junk" + xml + "<Paragraph width='5'>no end");
  EXPECT_EQ(view->Text_Object_Count(), before + 2);
  view->AddTextObjectsFromXML("<Paragraph");
  view->AddTextObjectsFromXML("");
  EXPECT_EQ(view->Text_Object_Count(), before + 2);
}

TEST_F(ZanZoomText, FontPropertiesPassToTheEditedObjectButNotFromInsideTheirOwnReport) {
  const std::int32_t id = Type_At(20, 20, "Size");
  Type_At(50, 70, "Other");
  int reports = 0;
  view->FontPropertiesChanged.connect([this, &reports] {
    ++reports;
    view->set_FontSize(99);
    view->set_FontName("Liberation Mono");
  });
  const auto [x, y] = Inside(Object(id));
  Click(x, y);  // makes the first object current, which reports its style
  EXPECT_GE(reports, 1);
  EXPECT_NEAR(view->FontSize(), 20, 0.01);
  EXPECT_EQ(view->FontName(), "Liberation Sans");

  // Outside the report the values reach the object (the whole text when it is selected), and
  // the host hears nothing back about the change it made.
  reports = 0;
  Edited().SelectAll();
  reports = 0;
  view->set_FontSize(30);
  view->set_FontWeight(700);
  EXPECT_NEAR(view->FontSize(), 30, 0.01);
  EXPECT_EQ(view->FontWeight(), 700);
  EXPECT_EQ(reports, 0);
}

TEST_F(ZanZoomText, WithoutAnEditedObjectTheFontPropertiesReadNothingAndIgnoreWrites) {
  view->set_FontSize(40);
  view->set_FontColor(255);
  view->set_FontJustification(2);
  view->set_FontName("Liberation Sans");
  struct Case {
    const char* name;
    double got, expected;
  };
  const Case cases[] = {
      {"FontSize", view->FontSize(), -1},
      {"FontColor", static_cast<double>(view->FontColor()), -1},
      {"FontOutlineWidth", view->FontOutlineWidth(), -1},
      {"FontOutlineColor", static_cast<double>(view->FontOutlineColor()), -1},
      {"FontAntialiasingMethod", static_cast<double>(view->FontAntialiasingMethod()), 0},
      {"FontWeight", static_cast<double>(view->FontWeight()), -1},
      {"FontItalic", static_cast<double>(view->FontItalic()), -1},
      {"FontUnderline", static_cast<double>(view->FontUnderline()), -1},
      {"FontStrikeThrough", static_cast<double>(view->FontStrikeThrough()), -1},
      {"FontRenderMode", static_cast<double>(view->FontRenderMode()), 0},
      {"FontJustification", static_cast<double>(view->FontJustification()), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
  EXPECT_EQ(view->FontName(), "");
  EXPECT_FALSE(view->TextUndoPossible());
  EXPECT_FALSE(view->TextRedoPossible());
  view->TextUndo();
  view->TextRedo();
  int key = 'A';
  view->KeyPress(key);
  EXPECT_EQ(key, 'A');
}

TEST_F(ZanZoomText, TheRightClickMenuOffersWhatTheObjectCanDoAndRunsTheChoice) {
  // Nothing to paste.
  platform::OpenClipboard(nullptr);
  platform::EmptyClipboard();
  platform::CloseClipboard();
  const std::int32_t id = Type_At(20, 20, "Menu");
  const auto [x, y] = Inside(Object(id));

  script().expect_popup(0);
  Click(x, y, Right);
  ASSERT_EQ(script().popups_requested().size(), 1u);
  const platform::PopupRequest& request = script().popups_requested().back();
  // With the caret after the typed text and nothing selected.
  const std::pair<int, bool> enabled[] = {{101, true},  {102, false}, {201, false}, {202, false},
                                          {203, false}, {204, false}, {301, true},  {401, true}};
  for (const auto& [item, on] : enabled) {
    const auto found =
        std::find_if(request.items.begin(), request.items.end(),
                     [id = item](const platform::PopupItem& p) { return p.id == id; });
    ASSERT_NE(found, request.items.end()) << item;
    EXPECT_EQ(found->enabled, on) << found->caption;
  }
  EXPECT_EQ(request.items.front().caption, "&Undo\tCtrl+Z");
  // The menu opens at the point clicked, on the screen.
  platform::POINT expected{At(x, y).x(), At(x, y).y()};
  platform::ClientToScreen(view->hWnd(), &expected);
  EXPECT_EQ(request.screen_position.x, expected.x);
  EXPECT_EQ(request.screen_position.y, expected.y);

  // Select All, then Copy; the selection makes Cut, Copy and Delete available.
  script().expect_popup(301).expect_popup(202).expect_popup(0);
  Click(x, y, Right);
  Click(x, y, Right);
  Click(x, y, Right);
  const platform::PopupRequest& selected = script().popups_requested().back();
  for (int item : {201, 202, 203, 204}) {
    const auto found = std::find_if(selected.items.begin(), selected.items.end(),
                                    [id = item](const platform::PopupItem& p) { return p.id == id; });
    EXPECT_TRUE(found->enabled) << item;
  }

  script().expect_popup(101);
  Click(x, y, Right);
  EXPECT_NE(Text_Of(Edited()), "Menu");
  EXPECT_TRUE(view->TextRedoPossible());
  view->TextRedo();
  EXPECT_EQ(Text_Of(Edited()), "Menu");

  script().expect_popup(401);
  Click(x, y, Right);
  EXPECT_EQ(view->zanZoomView_RichEdit(), nullptr);
  EXPECT_EQ(view->Find_Text_Object_Index(id), -1);

  // A right click on empty picture opens nothing and makes nothing.
  Click(100, 100, Right);
  EXPECT_EQ(view->Text_Object_Count(), 0);
}

TEST_F(ZanZoomText, KeysReachOnlyTheEditedObjectUnderTheTextAction) {
  Type_At(20, 20, "ab");
  platform::test::key(*view, platform::VK_BACK);
  EXPECT_EQ(Text_Of(Edited()), "a");
  view->set_ZoomViewAction(3);
  platform::test::type(*view, "zz");
  EXPECT_EQ(Text_Of(Edited()), "a");
  view->set_ZoomViewAction(14);
  int key = 'c';
  view->KeyPress(key);
  EXPECT_EQ(Text_Of(Edited()), "ac");
  EXPECT_EQ(key, 0) << "the object took the key";
  // The view's caret timer blinks the edited object's caret once the caret has moved.
  platform::test::key(*view, platform::VK_LEFT);
  EXPECT_TRUE(Edited().Selection_Shown());
  clock().advance(500);
  EXPECT_FALSE(Edited().Selection_Shown());
  clock().advance(500);
  EXPECT_TRUE(Edited().Selection_Shown());
  view->TextUndo();
  EXPECT_EQ(Text_Of(Edited()), "a");
}

TEST_F(ZanZoomText, TheCursorCodesComeFromTheObjectUnderThePoint) {
  const std::int32_t other = Type_At(20, 20, "Other");
  const std::int32_t edited = Type_At(60, 70, "Edited");
  const auto [ox, oy] = Inside(Object(other));
  const auto [ex, ey] = Inside(Object(edited));
  struct Case {
    const char* name;
    float x, y;
    std::int32_t pointer, modifier;
    bool ibeam;
  };
  const Case cases[] = {
      {"the edited object's text: its I-beam", ex, ey, 0, 0, true},
      {"the edited object's turning line", 140, 70, 2, 22, false},
      {"another object's text: edit text", ox, oy, 2, 17, false},
      {"empty picture: new paragraph", 120, 110, 2, 18, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t pointer = -9, modifier = -9, height = 0, escapement = 0;
    bool flip_h = true, flip_v = true, ibeam = !c.ibeam;
    // The object tracks the element under the mouse as the pointer moves over it.
    Move(c.x, c.y, 0);
    view->Choose_Text_Cursor(c.x, c.y, pointer, modifier, flip_h, flip_v, ibeam, height,
                             escapement);
    EXPECT_EQ(pointer, c.pointer);
    EXPECT_EQ(modifier, c.modifier);
    EXPECT_EQ(ibeam, c.ibeam);
    EXPECT_FALSE(flip_h);
    EXPECT_FALSE(flip_v);
    if (c.ibeam) {
      EXPECT_GT(height, 0);
    }
    // The view shows that choice: the pointer moved there set its cursor.
    EXPECT_EQ(view->CursorPointer(), c.pointer);
    EXPECT_EQ(view->CursorModifier(), c.modifier);
    EXPECT_EQ(view->Cursor_IBeam, c.ibeam);
    if (c.ibeam) {
      EXPECT_EQ(view->Cursor_IBeam_Height, height);
      EXPECT_EQ(view->MousePointer(), 99);
    }
  }
}

TEST_F(ZanZoomText, CommittingRendersEveryObjectIntoThePictureAndLeavesNone) {
  Type_At(20, 20, "Kept");
  Type_At(50, 70, "Also");
  view->Set_Picture(2, Make_Pattern_Bitmap(Picture_Width, Picture_Height));
  view->Switch_To_Picture(2);
  Type_At(30, 30, "Elsewhere");
  view->Switch_To_Picture(1);
  const std::vector<std::uint8_t> before = Bitmap_Bytes(view->BitmapHandle(Image_Layer_ID));

  view->CommitText();
  EXPECT_EQ(view->zanZoomView_RichEdit(), nullptr);
  EXPECT_EQ(view->GetTextObjectsAsXML(), "");
  EXPECT_EQ(Texts(), std::vector<std::string>{"Elsewhere"});
  const std::vector<std::uint8_t> after = Bitmap_Bytes(view->BitmapHandle(Image_Layer_ID));
  EXPECT_NE(after, before);
  EXPECT_EQ(Bitmap_Bytes(view->BitmapHandle(Preview_Layer_ID)), after);

  // The other picture's object is untouched, and comes back as its picture's.
  view->Switch_To_Picture(2);
  EXPECT_NE(view->GetTextObjectsAsXML().find("Elsewhere"), std::string::npos);
}

TEST_F(ZanZoomText, ThePreviewLayerShowsTheObjectsNotBeingEdited) {
  const std::vector<std::uint8_t> picture = Bitmap_Bytes(view->BitmapHandle(Image_Layer_ID));
  Type_At(20, 20, "Preview");
  // The edited object draws itself live, over every repaint of the view; the preview holds
  // only the picture.
  EXPECT_EQ(Bitmap_Bytes(view->BitmapHandle(Preview_Layer_ID)), picture);
  view->Refresh();
  const std::vector<platform::COLORREF> shown_live = All_Pixels();
  EXPECT_GT(std::count(shown_live.begin(), shown_live.end(), platform::RGB(0, 0, 0)), 20);

  // Switching away ends the editing; coming back draws every object into the preview.
  view->Set_Picture(2, Make_Pattern_Bitmap(Picture_Width, Picture_Height));
  view->Switch_To_Picture(2);
  view->Switch_To_Picture(1);
  EXPECT_EQ(view->zanZoomView_RichEdit(), nullptr);
  const std::vector<std::uint8_t> shown = Bitmap_Bytes(view->BitmapHandle(Preview_Layer_ID));
  EXPECT_NE(shown, picture);
  EXPECT_EQ(Bitmap_Bytes(view->BitmapHandle(Image_Layer_ID)), picture);

  // A quarter turn draws them again where the turned object now stands: the same as a fresh
  // rendering of the turned picture.
  view->RotatePicture(90, Picture_Width, Picture_Height);
  const std::vector<std::uint8_t> turned = Bitmap_Bytes(view->BitmapHandle(Preview_Layer_ID));
  view->Render_Text_Previews();
  EXPECT_EQ(Bitmap_Bytes(view->BitmapHandle(Preview_Layer_ID)), turned);
  const std::int32_t escape = view->Text_Object_Entry(1)->State().Attributes.escape;
  EXPECT_EQ((escape % 3600 + 3600) % 3600, 900);
}

TEST_F(ZanZoomText, TheFramesOfTheOtherObjectsShowWhereTheBorderIsRepainted) {
  Type_At(20, 20, "Framed");
  Click(40, 80);  // the first object is no longer edited
  view->set_AutoPaint(true);
  view->Refresh();
  const std::vector<platform::COLORREF> with_frames = All_Pixels();
  const zanRichEdit& framed = *view->Text_Object_Entry(1);
  // The dotted black frame is drawn over the picture along the object's top edge.
  const int top = static_cast<int>(view->ControlY(framed.State().Attributes.orgy));
  int black = 0;
  for (int x = static_cast<int>(view->ControlX(20)); x < static_cast<int>(view->ControlX(60)); ++x)
    black += Pixel(x, top) == platform::RGB(0, 0, 0);
  EXPECT_GT(black, 5);

  // Under another action the view shows no frames (and the picture itself).
  view->set_ZoomViewAction(3);
  view->Refresh();
  EXPECT_NE(All_Pixels(), with_frames);
}

TEST_F(ZanZoomText, ReleasingThePicturesEmptiesEveryEntryAndKeepsTheCount) {
  Type_At(20, 20, "One");
  Type_At(50, 70, "Two");
  std::weak_ptr<zanPicture> picture = view->Text_Object_Entry(1)->Picture();
  view->Release_All_Pictures();
  EXPECT_EQ(view->Text_Object_Count(), 2);
  EXPECT_EQ(view->Text_Object_Entry(1), nullptr);
  EXPECT_EQ(view->Text_Object_Entry(2), nullptr);
  EXPECT_EQ(view->zanZoomView_RichEdit(), nullptr);
  EXPECT_TRUE(picture.expired());
  EXPECT_EQ(view->GetTextObjectsAsXML(), "");
  // With no picture shown, stored objects have nowhere to go.
  view->AddTextObjectsFromXML("<Paragraph width='50' scalex='1'>{\\rtf1 lost}</Paragraph>");
  EXPECT_EQ(view->Text_Object_Count(), 2);

  // New objects come after the empty entries, numbered from 1 again.
  Show(3, Picture_Width, Picture_Height);
  Click(30, 30);
  EXPECT_EQ(view->Text_Object_Count(), 3);
  EXPECT_EQ(Edited().ParagraphID(), 1);
  EXPECT_EQ(view->Find_Text_Object_Index(1), 3);
  EXPECT_FALSE(view->Delete_Text_Object(7));
  EXPECT_TRUE(view->Delete_Text_Object(1));
  EXPECT_EQ(view->Text_Object_Count(), 2);
}

}  // namespace
}  // namespace korvo::test

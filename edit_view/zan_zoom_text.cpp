// zanZoom: the text objects it holds over its pictures. The list keeps the objects of every
// picture; one of the current picture's is edited at a time (it draws itself live on the view
// and receives keys and mouse), the others of the current picture are rendered smoothed into
// the preview layer -1, which the view shows under the text action, and show their frames
// where the picture's border is repainted. The host saves a picture's objects as Paragraph
// elements, brings them back from such elements (picture files are outside input: the scan is
// linear in the length of the text and the object's reader clamps what it reads) and commits
// them into the picture layer.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>

#include "edit_view/zan_zoom.h"
#include "picture_model/picture_numbers.h"
#include "platform/gdi/dc.h"

namespace korvo {

namespace {

using picture_numbers::Corner_Long;
using picture_numbers::Round_Long;

// A frame at most this wide (image pixels) is a click: the paragraph grows with its text.
constexpr float Click_Frame_Width = 3;

// The first place at or after from where needle starts, compared without regard to case;
// npos when there is none. Linear in the length of the text for the short markers searched.
std::size_t Find_No_Case(std::string_view text, std::string_view needle, std::size_t from) {
  if (from > text.size()) return std::string_view::npos;
  const auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  const auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                              needle.begin(), needle.end(), same);
  return it == text.end() ? std::string_view::npos
                          : static_cast<std::size_t>(it - text.begin());
}

}  // namespace

// ---- The list ----

zanRichEdit* zanZoom::Text_Object_Entry(std::int32_t i) const {
  if (i < 1 || i > Text_Object_Count()) return nullptr;
  return Text_Objects[static_cast<std::size_t>(i - 1)].get();
}

std::int32_t zanZoom::Find_Text_Object_Index(std::int32_t ParagraphID) const {
  for (std::int32_t i = 1; i <= Text_Object_Count(); ++i) {
    const zanRichEdit* entry = Text_Object_Entry(i);
    if (entry && entry->ParagraphID() == ParagraphID) return i;
  }
  return -1;
}

std::int32_t zanZoom::Find_Text_Object_At(float X, float Y) const {
  if (Edited_Text_Object_ && Edited_Text_Object_->MouseOverEditRegion(X, Y))
    return Edited_Text_Object_->ParagraphID();
  for (std::int32_t i = Text_Object_Count(); i >= 1; --i) {
    const std::shared_ptr<zanRichEdit>& entry = Text_Objects[static_cast<std::size_t>(i - 1)];
    if (!entry || entry == Edited_Text_Object_) continue;
    if (!zanZoomView_Picture || entry->Picture() != zanZoomView_Picture) continue;
    if (entry->MouseOver(X, Y)) return entry->ParagraphID();
  }
  return -1;
}

std::int32_t zanZoom::Largest_Paragraph_ID() const {
  std::int32_t largest = 0;
  for (const std::shared_ptr<zanRichEdit>& entry : Text_Objects)
    if (entry) largest = std::max(largest, entry->ParagraphID());
  return largest;
}

std::int32_t zanZoom::Create_Text_Object(float X1, float Y1, float X2, float Y2,
                                         bool Auto_Width) {
  return Create_Text_Object_With_ID(Largest_Paragraph_ID() + 1, X1, Y1, X2, Y2, Auto_Width);
}

std::int32_t zanZoom::Create_Text_Object_With_ID(std::int32_t ParagraphID, float X1, float Y1,
                                                 float X2, float Y2, bool Auto_Width) {
  auto object = std::make_shared<zanRichEdit>();
  Text_Objects.push_back(object);
  object->set_Picture(zanZoomView_Picture);
  object->set_BlinkTimer(&Blink_Timer);
  object->set_HasFocus(false);

  // The anchor is the pixel corner nearest the point the frame was started from (at ratio 1
  // the top-left corner of the pixel pressed): a frame dragged from right to left is anchored
  // at its right edge (origin position 1), so the paragraph lies in the frame drawn and grows
  // away from where the drag began.
  const float w = std::fabs(X2 - X1);
  const float h = std::fabs(Y2 - Y1);
  const bool from_right = w > Click_Frame_Width && X1 > X2;
  const bool from_bottom = h > Click_Frame_Width && Y1 > Y2;
  object->set_ParagraphWidth(Round_Long(w));
  object->Move(Corner_Long(X1), Corner_Long(Y1), from_right ? 1.0f : 0.0f,
               from_bottom ? 1.0f : 0.0f);
  object->set_ParagraphID(ParagraphID);

  if (const std::shared_ptr<zanRichEdit> style = Edited_Text_Object_) {
    object->set_FontName(style->FontName());
    object->set_FontSize(style->FontSize());
    object->set_FontColor(style->FontColor());
    object->set_FontWeight(style->FontWeight());
    object->set_OutlineWidth(style->OutlineWidth());
    object->set_OutlineColor(style->OutlineColor());
    object->set_Italic(style->Italic());
    object->set_Underline(style->Underline());
    object->set_StrikeThrough(style->StrikeThrough());
    object->set_ParagraphAlignment(style->ParagraphAlignment());
  }
  object->set_RenderMode(1);
  object->set_SourceLayer(Preview_Layer_ID);
  object->set_DestLayer(0);
  object->set_AlterWidth(object->ParagraphWidth() <= Click_Frame_Width && Auto_Width);
  object->ClearUndo();
  return ParagraphID;
}

bool zanZoom::Delete_Text_Object(std::int32_t ParagraphID) {
  if (Edited_Text_Object_ && Edited_Text_Object_->ParagraphID() == ParagraphID)
    Set_Edited_Text_Object(nullptr);
  const std::int32_t index = Find_Text_Object_Index(ParagraphID);
  if (index < 1) return false;
  // The object ends after the list has closed up, so nothing it raises on its way out finds
  // a half-changed list.
  const std::shared_ptr<zanRichEdit> removed = Text_Objects[static_cast<std::size_t>(index - 1)];
  Text_Objects.erase(Text_Objects.begin() + (index - 1));
  return true;
}

void zanZoom::Set_Edited_Text_Object(std::shared_ptr<zanRichEdit> Object) {
  for (const std::function<void()>& unbind : Edited_Text_Unbind_) unbind();
  Edited_Text_Unbind_.clear();
  Edited_Text_Object_ = std::move(Object);
  if (!Edited_Text_Object_) return;
  zanRichEdit& object = *Edited_Text_Object_;
  const auto style = object.CurrentStyleUpdated.connect([this] {
    if (Passing_Font_Property) return;
    const bool was_raising = Raising_Font_Event;
    Raising_Font_Event = true;
    FontPropertiesChanged.raise();
    Raising_Font_Event = was_raising;
  });
  const auto cursor = object.CursorChanged.connect([this] { SetMouseIcon(Last_Shift); });
  const auto changed = object.RichEditChanged.connect([this] { TextChanged.raise(); });
  // The object may outlive the view's hold on it (a caller holding it for a call); the
  // connections go with the hold.
  std::weak_ptr<zanRichEdit> held = Edited_Text_Object_;
  Edited_Text_Unbind_.push_back([held, style, cursor, changed] {
    if (const std::shared_ptr<zanRichEdit> o = held.lock()) {
      o->CurrentStyleUpdated.disconnect(style);
      o->CursorChanged.disconnect(cursor);
      o->RichEditChanged.disconnect(changed);
    }
  });
}

void zanZoom::Make_Text_Object_Current(std::int32_t ParagraphID, bool Update_Style) {
  const std::int32_t index = Find_Text_Object_Index(ParagraphID);
  if (index < 1 || !zanZoomView_Picture) return;
  const std::shared_ptr<zanRichEdit> object = Text_Objects[static_cast<std::size_t>(index - 1)];
  if (!object || object->Picture() != zanZoomView_Picture) return;
  const std::shared_ptr<zanPicture> picture = zanZoomView_Picture;
  picture->Copy_Layer(Action_Start_Layer_ID, Image_Layer_ID);
  if (Edited_Text_Object_) Edited_Text_Object_->set_HasFocus(false);
  Set_Edited_Text_Object(object);
  // Objects left without text go; one pass, looking at an index again after a deletion.
  for (std::size_t i = 0; i < Text_Objects.size();) {
    const std::shared_ptr<zanRichEdit> entry = Text_Objects[i];
    if (entry && entry != object && !entry->ContainsText()) {
      Text_Objects.erase(Text_Objects.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  object->set_HasFocus(true);
  if (Update_Style) object->UpdateCurrentStyle();
  Render_Text_Previews();
}

void zanZoom::Render_Text_Previews() {
  if (!zanZoomView_Picture) return;
  const std::shared_ptr<zanPicture> picture = zanZoomView_Picture;
  picture->Copy_Layer(Image_Layer_ID, Preview_Layer_ID);
  // A copy of the list: rendering repaints, and a handler of the repaint may change the list.
  const std::vector<std::shared_ptr<zanRichEdit>> objects = Text_Objects;
  for (const std::shared_ptr<zanRichEdit>& entry : objects) {
    if (entry && entry != Edited_Text_Object_ && entry->Picture() == picture)
      entry->Render_To_Layer(Preview_Layer_ID);
  }
  Refresh_If_AutoPaint();
}

void zanZoom::Release_All_Text_Objects() {
  if (Edited_Text_Object_) {
    const std::shared_ptr<zanRichEdit> edited = Edited_Text_Object_;
    Set_Edited_Text_Object(nullptr);
    edited->set_Picture(nullptr);
  }
  for (std::shared_ptr<zanRichEdit>& entry : Text_Objects) {
    if (!entry) continue;
    entry->set_Picture(nullptr);
    entry.reset();
  }
}

// ---- The view's own calls ----

void zanZoom::End_Text_Editing() {
  if (!Edited_Text_Object_) return;
  const std::shared_ptr<zanRichEdit> edited = Edited_Text_Object_;
  edited->set_HasFocus(false);
  Set_Edited_Text_Object(nullptr);
}

void zanZoom::Refresh_Edited_Text_Object() {
  if (const std::shared_ptr<zanRichEdit> edited = Edited_Text_Object_) edited->Refresh();
}

void zanZoom::Draw_Text_Frames(platform::HDC hdcRefresh, platform::HRGN Border_Region) {
  if (ZoomViewAction_ != 14 || !hdcRefresh || !Border_Region || !zanZoomView_Picture) return;
  const int saved = platform::SaveDC(hdcRefresh);
  const std::vector<std::shared_ptr<zanRichEdit>> objects = Text_Objects;
  for (const std::shared_ptr<zanRichEdit>& entry : objects) {
    if (entry && entry->Picture() == zanZoomView_Picture && !entry->HasFocus())
      entry->Draw_Bounding_Box(hdcRefresh);
  }
  platform::RestoreDC(hdcRefresh, saved);
}

void zanZoom::Choose_Text_Cursor(float X, float Y, std::int32_t& Pointer,
                                 std::int32_t& Modifier, bool& Flip_Horizontal,
                                 bool& Flip_Vertical, bool& IBeam, std::int32_t& IBeam_Height,
                                 std::int32_t& IBeam_Escapement) const {
  constexpr std::int32_t Draw_Pointer = 2, Edit_Text = 17, New_Paragraph = 18;
  Flip_Horizontal = Flip_Vertical = IBeam = false;
  Pointer = Draw_Pointer;
  Modifier = New_Paragraph;
  const std::int32_t index = Find_Text_Object_Index(Find_Text_Object_At(X, Y));
  const zanRichEdit* entry = Text_Object_Entry(index);
  if (!entry) return;
  if (entry == Edited_Text_Object_.get()) {
    entry->Get_Cursor_Info(Pointer, Modifier, Flip_Horizontal, Flip_Vertical, IBeam,
                           IBeam_Height, IBeam_Escapement);
  } else {
    Modifier = Edit_Text;
  }
}

// ---- Public members ----

void zanZoom::DeleteAllCurrentRichEdits() {
  Set_Edited_Text_Object(nullptr);
  for (std::size_t i = 0; i < Text_Objects.size();) {
    const std::shared_ptr<zanRichEdit> entry = Text_Objects[i];
    if (entry && zanZoomView_Picture && entry->Picture() == zanZoomView_Picture) {
      Delete_Text_Object(entry->ParagraphID());
      // The same index holds the next entry now, unless the id stood earlier in the list.
      if (i < Text_Objects.size() && Text_Objects[i] == entry) ++i;
    } else {
      ++i;
    }
  }
}

void zanZoom::CommitText() {
  const std::shared_ptr<zanPicture> picture = zanZoomView_Picture;
  const std::shared_ptr<zanRichEdit> edited = Edited_Text_Object_;
  const std::vector<std::shared_ptr<zanRichEdit>> objects = Text_Objects;
  for (const std::shared_ptr<zanRichEdit>& entry : objects) {
    if (entry && entry != edited && picture && entry->Picture() == picture)
      entry->Render_To_Layer(Image_Layer_ID);
  }
  if (edited) edited->Render_To_Layer(Image_Layer_ID);
  DeleteAllCurrentRichEdits();
  if (zanZoomView_Picture) zanZoomView_Picture->Copy_Layer(Image_Layer_ID, Preview_Layer_ID);
  Refresh_If_AutoPaint();
}

std::string zanZoom::GetTextObjectsAsXML() {
  std::string xml;
  if (!zanZoomView_Picture) return xml;
  for (const std::shared_ptr<zanRichEdit>& entry : Text_Objects) {
    if (entry && entry->Picture() == zanZoomView_Picture && entry->ContainsText())
      xml += entry->XML();
  }
  return xml;
}

platform::rt::Variant zanZoom::AddTextObjectsFromXML(const std::string& XML) {
  static constexpr std::string_view Open_Marker = "<Paragraph";
  static constexpr std::string_view Close_Marker = "</Paragraph>";
  // Without a picture the objects would belong to none and could never be reached again.
  if (!zanZoomView_Picture) return {};
  // Each new object takes the id one above the largest, which is the last one made here: the
  // largest is looked up once, so many elements cost no more than one each.
  std::int32_t next_id = Largest_Paragraph_ID();
  std::size_t from = 0;
  const std::string_view text = XML;
  while (true) {
    const std::size_t open = Find_No_Case(text, Open_Marker, from);
    if (open == std::string_view::npos || open + 1 >= text.size()) break;
    const std::size_t close = Find_No_Case(text, Close_Marker, open);
    if (close == std::string_view::npos || close + 1 >= text.size()) break;
    if (next_id == std::numeric_limits<std::int32_t>::max()) break;
    Create_Text_Object_With_ID(++next_id, 0, 0, 0, 0, false);
    // The new object stands last in the list.
    zanRichEdit& object = *Text_Objects.back();
    object.set_XML(text.substr(open, close + Close_Marker.size() - open));
    object.ClearUndo();
    from = close;
  }
  Render_Text_Previews();
  return {};
}

}  // namespace korvo

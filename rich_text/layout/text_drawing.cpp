/*
 * Puts a text object on the view, either drawn directly or smoothed into a layer and copied from
 * there, and keeps its selection highlight and control box in step. The public functions open a
 * View_Context and hand it to small helpers that call the renderer. Highlight and control box are
 * shown by inverting pixels, so drawing one again at the same place takes it away. A full redraw
 * depends on that: old overlays come off while the old text is still there, then the text changes,
 * then the new overlays go on.
 */
#include "rich_text/layout/text_drawing.h"

#include <cmath>
#include <vector>

#include "picture_model/picture_numbers.h"
#include "picture_model/zan_picture.h"
#include "platform/core/text.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/region.h"
#include "rich_text/layout/caret_places.h"
#include "rich_text/layout/control_box.h"
#include "rich_text/layout/paragraph_frame.h"
#include "rich_text/text_model.h"

namespace korvo {
namespace {

using platform::HDC;
using platform::HRGN;

// All four edges must be -1. An empty box such as {0, 0, -1, -1} does not count as missing bounds.
bool No_Bounds(const Text_Bounds& b) {
  return b.Left == -1 && b.Top == -1 && b.Right == -1 && b.Bottom == -1;
}

// Runs count from 1, so "ab" and "cde" end at {2, 3, true}. Without runs the result is {0, 0,
// true}, and the length is not asked of a last run that does not exist.
Caret_Position Text_End(std::span<const Text_Run> runs) {
  const auto last = static_cast<std::int32_t>(runs.size());
  return {last, last > 0 ? Text_Length(runs.back().Text) : 0, true};
}

// The view's context with the view transform, given back when it goes.
class View_Context {
 public:
  explicit View_Context(zanPicture& picture, std::int32_t left = -1, std::int32_t top = -1,
                        std::int32_t right = -1, std::int32_t bottom = -1)
      : picture_(picture), dc_(picture.GetClippedDC(left, top, right, bottom)) {
    // The transform is built once and kept, so what is drawn through one context shares the same
    // zoom and position.
    Build_View_Transform(&picture, view_);
  }
  ~View_Context() { picture_.ReleaseClippedDC(); }
  // A copy would release the same context a second time.
  View_Context(const View_Context&) = delete;
  View_Context& operator=(const View_Context&) = delete;
  HDC dc() const { return dc_; }
  const std::vector<Transform_Entry>& view() const { return view_; }

 private:
  // Held by reference, so the picture has to outlive this object. The context below is borrowed
  // from it and goes back in the destructor.
  zanPicture& picture_;
  HDC dc_;
  std::vector<Transform_Entry> view_;
};

// Mode 1 of the ordered range a .. b: inverted on the view, or only built as a region.
HRGN Highlight(const View_Context& view, zanPicture& picture, std::span<const Text_Run> runs,
               std::span<Text_Line> lines, const Caret_Position& a, const Caret_Position& b,
               bool region_only) {
  // The two ends may come in either order, as when a selection is dragged backwards, while the
  // renderer is given the first one first.
  Caret_Position first, last;
  Order_Positions(a, b, first, last);
  // Stays null when no region is built. With region_only a region that comes back belongs to the
  // caller.
  HRGN region = nullptr;
  Text_Bounds unused;
  std::int32_t widest = 0;
  Render_Paragraph(view.dc(), view.view(), picture.ImageDiagonalLength(), Render_Highlight, runs,
                   lines, first, last, 1.0f, region_only, region, false, unused, widest);
  return region;
}

HRGN Control_Box(const View_Context& view, std::span<const Text_Run> runs,
                 std::span<const Text_Line> lines, const Paragraph_Attributes& attributes,
                 const Caret_Position& caret, bool region_only) {
  // The caret selects the line that the box is built for. As with Highlight, a region handed back
  // is the caller's to delete.
  HRGN region = nullptr;
  Build_Control_Box_Region(view.dc(), view.view(), attributes, lines,
                           Find_Line_Of_Position(runs, lines, caret), region_only, region);
  return region;
}

// The whole text drawn on the view; returns the widest line.
std::int32_t Draw_On(const View_Context& view, zanPicture& picture, std::span<const Text_Run> runs,
                     std::span<Text_Line> lines, float scalex, bool region_only, HRGN& region,
                     Text_Bounds& bounds) {
  std::int32_t widest = 0;
  Render_Paragraph(view.dc(), view.view(), picture.ImageDiagonalLength(), Render_Text, runs, lines,
                   {1, 1, false}, Text_End(runs), scalex, region_only, region, !region_only,
                   bounds, widest);
  return widest;
}

// Takes null, so callers can pass on whatever a helper returned.
void Delete_Region(HRGN region) {
  if (region != nullptr) platform::DeleteObject(region);
}

}  // namespace

void Draw_Text_Object(zanPicture* picture, std::span<const Text_Run> runs,
                      std::span<Text_Line> lines, Paragraph_Attributes& attributes,
                      Text_Bounds& bounds, std::int32_t method, std::int32_t factor,
                      std::int32_t source_layer, std::int32_t destination_layer) {
  if (picture == nullptr || runs.empty() || lines.empty()) return;
  std::int32_t widest = 0;
  if (method == Draw_On_View) {
    const View_Context view(*picture);
    HRGN region = nullptr;
    widest = Draw_On(view, *picture, runs, lines, attributes.scalex, false, region, bounds);
  } else if (method == Draw_Smoothed) {
    Text_Bounds union_bounds;
    // A first drawing has no earlier text to restore, hence the empty old bounds. Smoothing comes
    // before the context is opened, because it finds the bounds that clip the context and limit
    // the patch copied to the view.
    Render_Paragraph_Antialiased(picture, source_layer, destination_layer, factor, runs, lines,
                                 Text_Bounds{}, bounds, union_bounds, attributes.scalex, widest);
    const View_Context view(*picture, bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
    picture->RefreshPatch(view.dc(), static_cast<float>(bounds.Left), static_cast<float>(bounds.Top),
                          static_cast<float>(bounds.Right), static_cast<float>(bounds.Bottom),
                          destination_layer);
  } else {
    // Leaves before the width is touched; widest is still 0 here and must not reach the
    // attributes.
    return;
  }
  if (attributes.AlterWidth) attributes.width = widest;
}

void Draw_Selection(zanPicture* picture, std::span<const Text_Run> runs,
                    std::span<Text_Line> lines, const Caret_Position& a, const Caret_Position& b) {
  if (picture == nullptr) return;
  const View_Context view(*picture);
  // Inverts straight on the view, so a second call with the same range removes the highlight.
  Highlight(view, *picture, runs, lines, a, b, false);
}

void Invert_Region_Change(HDC dc, HRGN old_region, HRGN new_region) {
  if (dc == nullptr) return;
  if (old_region != nullptr && new_region != nullptr) {
    // Inverts what is in one region but not in the other, both ways round. With the old highlight
    // on columns 10 to 49 and the new one on 10 to 69, the first difference is empty and the
    // second inverts 50 to 69; the shared part stays lit without flicker.
    for (const auto& [from, less] : {std::pair{old_region, new_region}, std::pair{new_region, old_region}}) {
      // CombineRgn writes into a region that must already exist, so an empty one is made for it.
      const HRGN difference = platform::CreateRectRgn(0, 0, 0, 0);
      platform::CombineRgn(difference, from, less, platform::RGN_DIFF);
      platform::InvertRgn(dc, difference);
      platform::DeleteObject(difference);
    }
  } else if (old_region != nullptr) {
    // With one region missing, the highlight or box appears or disappears as a whole.
    platform::InvertRgn(dc, old_region);
  } else if (new_region != nullptr) {
    platform::InvertRgn(dc, new_region);
  }
}

void Change_Selection_Highlight(zanPicture* picture, std::span<const Text_Run> runs,
                                std::span<Text_Line> lines, const Caret_Position& old_a,
                                const Caret_Position& old_b, const Caret_Position& new_a,
                                const Caret_Position& new_b) {
  if (picture == nullptr) return;
  const View_Context view(*picture);
  // Both ranges are built as regions without painting, so the view changes once, in
  // Invert_Region_Change.
  const HRGN old_region = Highlight(view, *picture, runs, lines, old_a, old_b, true);
  const HRGN new_region = Highlight(view, *picture, runs, lines, new_a, new_b, true);
  Invert_Region_Change(view.dc(), old_region, new_region);
  Delete_Region(old_region);
  Delete_Region(new_region);
}

void Change_Control_Box(zanPicture* picture, std::span<const Text_Run> runs,
                        std::span<const Text_Line> lines, const Paragraph_Attributes& old_attributes,
                        const Caret_Position& old_caret, const Paragraph_Attributes& new_attributes,
                        const Caret_Position& new_caret) {
  if (picture == nullptr) return;
  const View_Context view(*picture);
  // Both boxes are built on the same runs and lines, so the change can be one of attributes or
  // caret, while the layout must be the one now on the view.
  const HRGN old_region = Control_Box(view, runs, lines, old_attributes, old_caret, true);
  const HRGN new_region = Control_Box(view, runs, lines, new_attributes, new_caret, true);
  Invert_Region_Change(view.dc(), old_region, new_region);
  Delete_Region(old_region);
  Delete_Region(new_region);
}

void Draw_Control_Box(zanPicture* picture, std::span<const Text_Run> runs,
                      std::span<const Text_Line> lines, const Paragraph_Attributes& attributes,
                      const Caret_Position& caret) {
  if (picture == nullptr) return;
  const View_Context view(*picture);
  // Shown straight on the view; the same call with the same arguments takes the box off again.
  Control_Box(view, runs, lines, attributes, caret, false);
}

void Redraw_Text_Object(zanPicture* picture, const Painted_Text& old_text,
                        const Painted_Text& new_text, Text_Bounds& bounds, std::int32_t method,
                        std::int32_t factor, std::int32_t source_layer,
                        std::int32_t destination_layer) {
  if (picture == nullptr || old_text.attributes == nullptr || new_text.attributes == nullptr) return;
  const View_Context view(*picture);
  Paragraph_Attributes& attributes = *new_text.attributes;
  std::int32_t widest = 0;
  HRGN uncovered = nullptr;
  Text_Bounds union_bounds;
  if (method == Draw_On_View) {
    // bounds still holds the old text's box here. Right and Bottom belong to the box while a
    // region leaves out its far edges, hence the + 1: a right edge that maps to 99 needs 100.
    if (!No_Bounds(bounds)) {
      uncovered = platform::CreateRectRgn(
          picture_numbers::Int_Long(picture->ControlX(static_cast<float>(bounds.Left))),
          picture_numbers::Int_Long(picture->ControlY(static_cast<float>(bounds.Top))),
          picture_numbers::Int_Long(picture->ControlX(static_cast<float>(bounds.Right))) + 1,
          picture_numbers::Int_Long(picture->ControlY(static_cast<float>(bounds.Bottom))) + 1);
    }
    HRGN outline = nullptr;
    Text_Bounds unused;
    // Builds the new text as a region without painting. Taking it out of the old box leaves the
    // part that has to be refreshed, so pixels the new text will cover are not first wiped and
    // then drawn.
    widest = Draw_On(view, *picture, new_text.runs, new_text.lines, attributes.scalex, true,
                     outline, unused);
    if (uncovered != nullptr && outline != nullptr) {
      platform::CombineRgn(uncovered, uncovered, outline, platform::RGN_DIFF);
    }
    Delete_Region(outline);
  } else if (method == Draw_Smoothed) {
    Text_Bounds new_bounds;
    // The old bounds go in so that the layer is restored under the old text. They are replaced
    // just after, while the union of both boxes is kept for the copy to the view below.
    Render_Paragraph_Antialiased(picture, source_layer, destination_layer, factor, new_text.runs,
                                 new_text.lines, bounds, new_bounds, union_bounds,
                                 attributes.scalex, widest);
    bounds = new_bounds;
  }
  // The new width has to be set before the new control box is drawn from these attributes further
  // down.
  if (old_text.attributes->AlterWidth && attributes.AlterWidth) attributes.width = widest;

  // What the old state showed over the text goes first.
  if (old_text.selection_shown) {
    // Has to happen before the text changes: inverting again restores just the pixels that were
    // inverted, and after repainting it would leave a negative of the new ones.
    Highlight(view, *picture, old_text.runs, old_text.lines, old_text.a, old_text.b, false);
  }
  if (old_text.control_box_shown) {
    // Drawn from the old attributes, lines and caret end, which must still describe the box as it
    // stands on the view.
    Control_Box(view, old_text.runs, old_text.lines, *old_text.attributes, old_text.b, false);
  }

  if (method == Draw_Smoothed) {
    // The union covers both the old and the new place, so a single copy from the layer removes the
    // one and shows the other.
    picture->RefreshPatch(view.dc(), static_cast<float>(union_bounds.Left),
                          static_cast<float>(union_bounds.Top), static_cast<float>(union_bounds.Right),
                          static_cast<float>(union_bounds.Bottom), destination_layer);
  } else if (method == Draw_On_View) {
    if (uncovered != nullptr) {
      platform::RECT box{};
      // An empty region means that the new text covers the whole old box and nothing has to be
      // refreshed. The box itself is required by the call and not used.
      if (platform::GetRgnBox(uncovered, &box) != platform::NULLREGION) {
        picture->Refresh_Through_Region(view.dc(), uncovered, Default_Layer_ID);
      }
    }
    HRGN none = nullptr;
    // Paints the text this time and fills bounds with its box, which the next redraw takes as the
    // old one.
    Draw_On(view, *picture, new_text.runs, new_text.lines, attributes.scalex, false, none, bounds);
  }

  // The overlays go on last, because painting or copying the text afterwards would overwrite the
  // inverted pixels.
  if (new_text.control_box_shown) {
    Control_Box(view, new_text.runs, new_text.lines, attributes, new_text.b, false);
  }
  if (new_text.selection_shown) {
    Highlight(view, *picture, new_text.runs, new_text.lines, new_text.a, new_text.b, false);
  }
  // Still null if the text was smoothed or had no earlier bounds.
  Delete_Region(uncovered);
}

void Refresh_Text_Bounds(zanPicture* picture, Text_Bounds& bounds) {
  if (picture == nullptr || No_Bounds(bounds)) return;
  {
    const View_Context view(*picture);
    picture->RefreshPatch(view.dc(), static_cast<float>(bounds.Left), static_cast<float>(bounds.Top),
                          static_cast<float>(bounds.Right), static_cast<float>(bounds.Bottom),
                          Default_Layer_ID);
  }
  // Marks the text as gone from the view: a second call returns at once, and a later redraw finds
  // no old box to uncover.
  bounds = Text_Bounds{};
}

}  // namespace korvo

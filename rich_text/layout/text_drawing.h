// Drawing text objects on their host picture's view: the text itself (straight onto the view
// through the zoom, or smoothed into a layer and repainted from it), the selection highlight
// and the control box shown by inversion, the switch from an old highlight or box to a new one
// inverting only what differs, the redraw after an edit, and the wipe of what a text object
// last painted. Each procedure takes the view's context from the picture's GetClippedDC and
// gives it back before returning, deletes every region it makes, and does nothing without a
// host picture.
//
// Bounds are what the text object last painted, in picture pixels (-1 in all four: nothing).
// Method 1 draws on the view, method 2 smooths into the destination layer by the factor.
#pragma once

#include <cstdint>
#include <span>

#include "platform/core/handles.h"
#include "rich_text/layout/text_rendering.h"
#include "rich_text/text_records.h"

namespace korvo {

class zanPicture;

inline constexpr std::int32_t Draw_On_View = 1;
inline constexpr std::int32_t Draw_Smoothed = 2;

// Draws the whole text and returns in `bounds` what it covers. With AlterWidth on, `width`
// becomes the widest line as drawn. Nothing without runs or lines.
void Draw_Text_Object(zanPicture* picture, std::span<const Text_Run> runs,
                      std::span<Text_Line> lines, Paragraph_Attributes& attributes,
                      Text_Bounds& bounds, std::int32_t method, std::int32_t factor,
                      std::int32_t source_layer, std::int32_t destination_layer);

// Inverts the highlight of the places between a and b (a caret when they are equal); a second
// call removes it.
void Draw_Selection(zanPicture* picture, std::span<const Text_Run> runs,
                    std::span<Text_Line> lines, const Caret_Position& a, const Caret_Position& b);

// Inverts what lies in one region and not the other, so that the old region shown turns into
// the new one (with one of them null, the other alone). The regions stay the caller's.
void Invert_Region_Change(platform::HDC dc, platform::HRGN old_region, platform::HRGN new_region);

void Change_Selection_Highlight(zanPicture* picture, std::span<const Text_Run> runs,
                                std::span<Text_Line> lines, const Caret_Position& old_a,
                                const Caret_Position& old_b, const Caret_Position& new_a,
                                const Caret_Position& new_b);

// Switches the control box drawn for the line of old_caret with the old attributes to the one
// for the line of new_caret with the new attributes.
void Change_Control_Box(zanPicture* picture, std::span<const Text_Run> runs,
                        std::span<const Text_Line> lines, const Paragraph_Attributes& old_attributes,
                        const Caret_Position& old_caret, const Paragraph_Attributes& new_attributes,
                        const Caret_Position& new_caret);

// Inverts the control box for the caret's line; a second call removes it.
void Draw_Control_Box(zanPicture* picture, std::span<const Text_Run> runs,
                      std::span<const Text_Line> lines, const Paragraph_Attributes& attributes,
                      const Caret_Position& caret);

// The paragraph as painted before an edit and after it, with whether its highlight (or caret
// bar) and its control box are on the view (old) or are to be shown (new).
struct Painted_Text {
  std::span<const Text_Run> runs;
  std::span<Text_Line> lines;
  Paragraph_Attributes* attributes = nullptr;  // the new state's width may change
  Caret_Position a;  // the selection's fixed end
  Caret_Position b;  // the caret
  bool selection_shown = false;
  bool control_box_shown = false;
};

// Replaces the painted old state by the new one: the old highlight and box removed where the
// old state shows them, the part of the old text the new one no longer covers repainted from
// the picture (method 1) or the new text smoothed into the layer and the union repainted from
// it (method 2), the new text, box and highlight shown as the new state says. `bounds` goes
// from the old text's to the new one's. With AlterWidth on in both states the new width
// becomes the widest line as drawn.
void Redraw_Text_Object(zanPicture* picture, const Painted_Text& old_text,
                        const Painted_Text& new_text, Text_Bounds& bounds, std::int32_t method,
                        std::int32_t factor, std::int32_t source_layer,
                        std::int32_t destination_layer);

// Repaints the view over the bounds from the picture's default layer and sets them to -1;
// nothing when they are -1 already.
void Refresh_Text_Bounds(zanPicture* picture, Text_Bounds& bounds);

}  // namespace korvo

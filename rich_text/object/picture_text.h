// A picture's text objects outside any editing view: drawn into a bitmap, which is how stored
// text reaches the scripted view, saved copies, thumbnails and print previews, and turned with
// the picture when its rotation is written into the file. The text is stored as the XML of one
// or more Paragraph elements written one after another (the content of a Text script item).
//
// Each call works through a temporary picture standing for the real one and one temporary text
// object per element, freed on every way out, exceptions included. The XML comes from picture
// files: reading an element clamps what is out of range and never raises, so a hostile element
// is drawn somewhere or nowhere; an exception that still escapes (out of memory) reaches the
// caller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "picture_ops/script_items.h"
#include "platform/core/handles.h"

namespace korvo {

// The next element at or after `from`: from "<Paragraph" to the end of the next
// "</Paragraph>", both found without regard to case. False when either is missing; `element`
// then is empty and `next` is the text's length. Otherwise `next` is where the end tag starts.
bool Next_Paragraph_Element(std::string_view xml, std::size_t from, std::string_view& element,
                            std::size_t& next);

// Draws every element of the XML smoothed into the bitmap (a 24-bit DIB section the caller
// keeps; its size is the picture's). With a divisor above 1 the text is scaled by 1 / divisor,
// size and place, for a bitmap reduced that many times. Text between elements, and an element
// without an end tag, draws nothing; so does a null bitmap.
void Render_Text_Objects_To_Bitmap(std::string_view xml, platform::HBITMAP bitmap,
                                   float divisor);

// The elements turned counter-clockwise by 90, 180 or 270 degrees with a picture of
// old_width x old_height that becomes new_width x new_height, so that each stays on the same
// picture content; only the elements come back, one after another. Other angles give the XML
// unchanged.
std::string Rotate_Text_Objects_XML(std::string_view xml, std::int32_t degrees,
                                    std::int32_t old_width, std::int32_t old_height,
                                    std::int32_t new_width, std::int32_t new_height);

// Turns the XML of a picture of width x height (unturned) that is now turned by
// current_rotation (0, 90, 180 or 270) by `turn` more.
void Rotate_Text_Item(std::int32_t width, std::int32_t height, std::int32_t current_rotation,
                      std::int32_t turn, std::string& xml);

// Rotate_Text_Item on the content of every Text item among items 1 to count (as far as the
// list holds them) whose content is not empty; each such item is rebuilt with
// Build_Text_Item. Other items are left as they are.
void Rotate_Script_Text_Items(std::int32_t width, std::int32_t height,
                              std::int32_t current_rotation, std::int32_t turn,
                              Script_Item_List& items, std::int32_t& count);

}  // namespace korvo

#include "rich_text/object/picture_text.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "picture_model/zan_picture.h"
#include "rich_text/object/rich_edit.h"

namespace korvo {

namespace {

constexpr std::string_view Start_Tag = "<Paragraph";
constexpr std::string_view End_Tag = "</Paragraph>";

// The first place at or after `from` where `tag` stands, letters compared without case.
std::size_t Find_Case_Blind(std::string_view text, std::string_view tag, std::size_t from) {
  if (from > text.size() || tag.size() > text.size()) return std::string_view::npos;
  const auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  const auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                                 tag.begin(), tag.end(), same);
  return found == text.end() ? std::string_view::npos
                             : static_cast<std::size_t>(found - text.begin());
}

bool Quarter_Turn(std::int32_t degrees) { return degrees == 90 || degrees == 180 || degrees == 270; }

}  // namespace

bool Next_Paragraph_Element(std::string_view xml, std::size_t from, std::string_view& element,
                            std::size_t& next) {
  element = {};
  next = xml.size();
  const std::size_t start = Find_Case_Blind(xml, Start_Tag, from);
  if (start == std::string_view::npos) return false;
  const std::size_t end = Find_Case_Blind(xml, End_Tag, start);
  if (end == std::string_view::npos) return false;
  element = xml.substr(start, end + End_Tag.size() - start);
  next = end;
  return true;
}

void Render_Text_Objects_To_Bitmap(std::string_view xml, platform::HBITMAP bitmap,
                                   float divisor) {
  if (bitmap == nullptr) return;
  // The picture stands for the caller's: the bitmap is its main layer, and stays the caller's.
  const auto picture = std::make_shared<zanPicture>();
  picture->set_PictureOwnsHandles(false);
  picture->set_ImageHandle(Image_Layer_ID, bitmap);
  std::string_view element;
  std::size_t next = 0;
  for (std::size_t from = 0; Next_Paragraph_Element(xml, from, element, next); from = next) {
    zanRichEdit text;
    text.set_Picture(picture);
    text.set_XML(element);
    if (divisor > 1.0f) text.Scale_Text(1.0f / divisor);
    // The layers are set before anything is rendered: the object draws only through
    // Render_To_Layer, once, into the bitmap itself. (Switching its RenderMode would render
    // it a first time into the destination layer it had then.)
    text.set_SourceLayer(Image_Layer_ID);
    text.set_DestLayer(Image_Layer_ID);
    text.Render_To_Layer(Image_Layer_ID);
  }
}

std::string Rotate_Text_Objects_XML(std::string_view xml, std::int32_t degrees,
                                    std::int32_t old_width, std::int32_t old_height,
                                    std::int32_t new_width, std::int32_t new_height) {
  if (!Quarter_Turn(degrees)) return std::string(xml);
  const auto picture = std::make_shared<zanPicture>();
  std::string turned;
  std::string_view element;
  std::size_t next = 0;
  for (std::size_t from = 0; Next_Paragraph_Element(xml, from, element, next); from = next) {
    zanRichEdit text;
    text.set_Picture(picture);
    // The element's anchor is read as fractions of the old picture and written as fractions
    // of the new one; the diagonal, and with it every letter size, is the same for both.
    picture->set_ImageWidth(old_width);
    picture->set_ImageHeight(old_height);
    text.set_XML(element);
    text.Rotate(degrees, old_width, old_height);
    picture->set_ImageWidth(new_width);
    picture->set_ImageHeight(new_height);
    turned += text.XML();
  }
  return turned;
}

void Rotate_Text_Item(std::int32_t width, std::int32_t height, std::int32_t current_rotation,
                      std::int32_t turn, std::string& xml) {
  const bool sideways = current_rotation == 90 || current_rotation == 270;
  const std::int32_t old_width = sideways ? height : width;
  const std::int32_t old_height = sideways ? width : height;
  const bool swaps = turn == 90 || turn == 270;
  xml = Rotate_Text_Objects_XML(xml, turn, old_width, old_height, swaps ? old_height : old_width,
                                swaps ? old_width : old_height);
}

void Rotate_Script_Text_Items(std::int32_t width, std::int32_t height,
                              std::int32_t current_rotation, std::int32_t turn,
                              Script_Item_List& items, std::int32_t& count) {
  const std::size_t last = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)),
                                                 items.empty() ? 0 : items.size() - 1);
  for (std::size_t i = 1; i <= last; ++i) {
    Script_Item& item = items[i];
    if (item.Type != Script_Item_Text) continue;
    std::string xml;
    if (!Parse_Text_Item(item.Text, xml) || xml.empty()) continue;
    Rotate_Text_Item(width, height, current_rotation, turn, xml);
    item.Text = Build_Text_Item(xml);
  }
}

}  // namespace korvo

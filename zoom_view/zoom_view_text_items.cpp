// Text mode's picture flow: the picture's text objects kept as its Text script item, in the
// picture's unturned orientation, and brought back as editable objects, turned as the picture
// is shown, whenever the picture is shown in text mode again.
#include <string>
#include <vector>

#include "picture_ops/script_items.h"
#include "rich_text/object/picture_text.h"
#include "zoom_view/zoom_view_form.h"

namespace korvo {

namespace {

// The width and height of the picture before it was turned by rotation (0, 90, 180 or 270),
// from its size as shown.
std::pair<std::int32_t, std::int32_t> Unturned_Size(std::int32_t width, std::int32_t height,
                                                    std::int32_t rotation) {
  if (rotation == 90 || rotation == 270) return {height, width};
  return {width, height};
}

std::int32_t Normal_Rotation(std::int32_t rotation) { return ((rotation % 360) + 360) % 360; }

}  // namespace

bool ZoomView_Form::Setup_Text_Mode() {
  const bool loaded = Setup_Frame_Part(false);
  // The objects and the committed texts belong to the picture that was left (already kept as
  // its Text item): none of them may reach this picture.
  View().DeleteAllCurrentRichEdits();
  Committed_Text_XML.clear();
  if (loaded) Load_Text_Objects();
  Text_Committed = false;
  Update_Undo_Redo();
  return loaded;
}

void ZoomView_Form::Load_Text_Objects() {
  std::string item;
  Text_Item_Index = korvo_.Recall_Picture_Script_Item(Current_Key, Script_Item_Text, item);
  std::string xml;
  if (!Parse_Text_Item(item, xml)) return;
  const std::int32_t rotation = Normal_Rotation(Picture_Rotation);
  if (rotation != 0 && !xml.empty()) {
    const auto [width, height] = Unturned_Size(Picture_Width, Picture_Height, rotation);
    Rotate_Text_Item(width, height, 0, rotation, xml);
  }
  View().set_AutoPaint(false);
  View().DeleteAllCurrentRichEdits();
  if (!xml.empty()) View().AddTextObjectsFromXML(xml);
  View().set_AutoPaint(true);
  Committed_Text_XML.clear();
}

void ZoomView_Form::Store_Text_Item() {
  if (Mode_Code != Text_Mode) return;
  std::string xml = View().GetTextObjectsAsXML();
  const std::int32_t rotation = Normal_Rotation(Picture_Rotation);
  if (rotation != 0 && !xml.empty()) {
    const auto [width, height] = Unturned_Size(Picture_Width, Picture_Height, rotation);
    Rotate_Text_Item(width, height, rotation, (360 - rotation) % 360, xml);
  }
  Restore_Text_Item(xml);
}

std::string ZoomView_Form::Recall_Text_Item() {
  std::string item;
  Text_Item_Index = korvo_.Recall_Picture_Script_Item(Current_Key, Script_Item_Text, item);
  std::string xml;
  if (!Parse_Text_Item(item, xml)) return "";
  return xml;
}

void ZoomView_Form::Restore_Text_Item(const std::string& xml) {
  if (Mode_Code != Text_Mode) return;
  const std::string item = xml.empty() ? std::string() : Build_Text_Item(xml);
  const std::int32_t at = korvo_.Set_Picture_Script_Item(
      Current_Key, item, std::vector<std::int32_t>{Script_Item_Text}, Text_Item_Index);
  if (at != 0 && at != Text_Item_Index) Text_Item_Index = at;
}

void ZoomView_Form::Store_Text_On_Leave() {
  if (Mode_Code != Text_Mode) return;
  // What was committed but not saved goes back among the objects, so the Text item keeps it
  // editable instead of losing it with the picture's pixels.
  View().set_AutoPaint(false);
  for (const std::string& xml : Committed_Text_XML) View().AddTextObjectsFromXML(xml);
  Committed_Text_XML.clear();
  View().set_AutoPaint(true);
  Store_Text_Item();
}

void ZoomView_Form::Forget_Committed_Texts() { Committed_Text_XML.clear(); }

void ZoomView_Form::Mode_Text_Event(std::int32_t event) {
  if (Mode_Code != Text_Mode) return;
  if (event == 1 && Text_Panel_Ready) Show_Text_Style();
  if (event == 2) Push_Text_Settings();
}

}  // namespace korvo

/*
 * Implements the members of the fake that need more than one line: the starting answers, the
 * searches through the call log, and the methods that hand values back by reference or change an
 * answer. A method that logs does so before it changes anything, so the log shows the arguments as
 * the caller passed them. Setters store their value under the key that the matching getter reads,
 * which is how a written value comes back without a real view behind it.
 */
#include "edit_view/testing/fake_zoom.h"

#include <cstdio>

namespace korvo::test {

Fake_Zoom::Fake_Zoom() {
  // What the real view holds once created and placed.
  answers_["ZoomViewOwnsHandles"] = true;
  answers_["AutoPaint"] = true;
  answers_["BackColor"] = static_cast<std::int32_t>(0x8000000Fu);
  answers_["BackStyle"] = std::int32_t{1};
  answers_["BorderStyle"] = std::int32_t{0};
  answers_["MaskFeathering"] = std::int32_t{3};
  answers_["CursorColor"] = std::int32_t{0xFFFFFF};
  // The f suffix matters: a plain 1.0 would be stored as a double, which the float getter does not
  // accept, and the ratio would read as 0.
  answers_["ZoomRatio"] = 1.0f;
  answers_["MaximumZoomRatio"] = 16.0f;
}

// Names must match exactly; a property write is found under its setter's name, such as
// "set_ZoomRatio".
std::vector<Fake_Call> Fake_Zoom::Calls_Of(std::string_view member) const {
  std::vector<Fake_Call> out;
  for (const Fake_Call& call : calls_)
    if (call.Member == member) out.push_back(call);
  return out;
}

// The result is also empty when the last call had no arguments, as with SelectAll; Calls_Of tells
// the two cases apart.
std::vector<std::string> Fake_Zoom::Last_Arguments(std::string_view member) const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->Member == member) return it->Arguments;
  return {};
}

std::string Fake_Zoom::Text(float v) {
  char buffer[32];
  // Six significant digits without trailing zeros: 1.0 gives "1", 0.1 gives "0.1" and 1234567
  // gives "1.23457e+06".
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
  return buffer;
}

std::string Fake_Zoom::Text(const void* v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%p", v);
  // The text of a null pointer under %p differs between C libraries, so null is always logged as
  // "0".
  return v ? buffer : "0";
}

std::shared_ptr<zanGeometricSelection> Fake_Zoom::zanZoomView_Selection() const {
  return Read<std::shared_ptr<zanGeometricSelection>>("zanZoomView_Selection", nullptr);
}

void Fake_Zoom::set_zanZoomView_Selection(std::shared_ptr<zanGeometricSelection> Selection) {
  Record("set_zanZoomView_Selection", Selection);
  // Moved only after the record, which would otherwise log a null pointer.
  answers_["zanZoomView_Selection"] = std::move(Selection);
}

void Fake_Zoom::KeyDown(int& KeyCode, int Shift) {
  Record("KeyDown", std::int32_t{KeyCode}, std::int32_t{Shift});
  // Without an answer the key code stays as it was; an int answer of 0 hands back 0 for whatever
  // key was pressed.
  KeyCode = Read<int>("KeyDown.KeyCode", KeyCode);
}

void Fake_Zoom::KeyPress(int& KeyAscii) {
  Record("KeyPress", std::int32_t{KeyAscii});
  KeyAscii = Read<int>("KeyPress.KeyAscii", KeyAscii);
}

std::string Fake_Zoom::GetTextObjectsAsXML() {
  Record("GetTextObjectsAsXML");
  return Read<std::string>("GetTextObjectsAsXML", "");
}

platform::rt::Variant Fake_Zoom::AddTextObjectsFromXML(const std::string& XML) {
  Record("AddTextObjectsFromXML", XML);
  return {};
}

bool Fake_Zoom::SetSelection(std::vector<std::uint8_t>& Mask, std::int32_t& Mask_Width,
                             std::int32_t& Mask_Height) {
  Record("SetSelection", static_cast<std::int32_t>(Mask.size()), Mask_Width, Mask_Height);
  return Read<bool>("SetSelection", false);
}

bool Fake_Zoom::GetSelection(std::vector<std::uint8_t>& Mask, std::int32_t& Mask_Width,
                             std::int32_t& Mask_Height) {
  Record("GetSelection", static_cast<std::int32_t>(Mask.size()), Mask_Width, Mask_Height);
  // The four answers are independent: a test that supplies a mask must also answer "GetSelection"
  // with true, or the call still returns false.
  Mask = Read<std::vector<std::uint8_t>>("GetSelection.Mask", Mask);
  Mask_Width = Read<std::int32_t>("GetSelection.Mask_Width", Mask_Width);
  Mask_Height = Read<std::int32_t>("GetSelection.Mask_Height", Mask_Height);
  return Read<bool>("GetSelection", false);
}

bool Fake_Zoom::ID_Used(std::int32_t PictureID) {
  Record("ID_Used", PictureID);
  return Read<bool>("ID_Used", false);
}

void Fake_Zoom::Set_Picture(std::int32_t PictureID, platform::HBITMAP Bitmap_Handle,
                            bool Picture_Owns_Handle) {
  Record("Set_Picture", PictureID, Bitmap_Handle, Picture_Owns_Handle);
  // The picture's ID plays no part: the last picture set is the layer's answer, whichever ID it
  // had.
  if (held_layer_) answers_["BitmapHandle." + std::to_string(*held_layer_)] = Bitmap_Handle;
}

bool Fake_Zoom::Switch_To_Picture(std::int32_t PictureID) {
  Record("Switch_To_Picture", PictureID);
  const bool switched = Read<bool>("Switch_To_Picture", false);
  // A switch is refused unless a test answers true, and a refused one leaves PictureID alone.
  if (switched) answers_["PictureID"] = PictureID;
  return switched;
}

platform::rt::Variant Fake_Zoom::SetMappingTables(std::vector<std::int32_t>& Saturation_Map,
                                                  std::vector<std::int32_t>& Value_Map) {
  Record("SetMappingTables", static_cast<std::int32_t>(Saturation_Map.size()),
         static_cast<std::int32_t>(Value_Map.size()));
  // Copied because the log keeps only the sizes of the tables.
  saturation_map_ = Saturation_Map;
  value_map_ = Value_Map;
  return {};
}

void Fake_Zoom::SetAutoPaint(bool New_AutoPaint) {
  Record("SetAutoPaint", New_AutoPaint);
  answers_["AutoPaint"] = New_AutoPaint;
}

platform::HBITMAP Fake_Zoom::BitmapHandle(std::int32_t Layer_ID) const {
  return Read<platform::HBITMAP>("BitmapHandle." + std::to_string(Layer_ID), nullptr);
}

void Fake_Zoom::set_BitmapHandle(std::int32_t Layer_ID, platform::HBITMAP New_BitmapHandle) {
  Record("set_BitmapHandle", Layer_ID, New_BitmapHandle);
  answers_["BitmapHandle." + std::to_string(Layer_ID)] = New_BitmapHandle;
}

// With "Zoom" answered as 2.0f, 10 becomes 20. An answer for "ControlX" itself is returned for
// every argument.
float Fake_Zoom::ControlX(float v) const { return Read<float>("ControlX", v * Read<float>("Zoom", 1.0f)); }
float Fake_Zoom::ControlY(float v) const { return Read<float>("ControlY", v * Read<float>("Zoom", 1.0f)); }
// The inverse of ControlX: with a zoom of 2, 20 becomes 10. "Zoom" is a key of its own, so writing
// ZoomRatio does not affect it.
float Fake_Zoom::ImageX(float v) const { return Read<float>("ImageX", v / Read<float>("Zoom", 1.0f)); }
float Fake_Zoom::ImageY(float v) const { return Read<float>("ImageY", v / Read<float>("Zoom", 1.0f)); }

}  // namespace korvo::test

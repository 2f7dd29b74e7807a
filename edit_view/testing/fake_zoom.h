// A stand-in for the editing view in the host windows' tests: it implements zanZoom_Interface
// without a window, records every call with its arguments (as text), answers what a test has
// set for a member (a property written through the fake reads back), and lets a test raise any
// of the 24 events through their public members, e.g. fake.ClickImage.raise().
//
// Answers are keyed by the member's name; for the arguments a method hands back by reference,
// by "Member.Argument" (for example "GetSelection.Mask"). A member without an answer gives the
// value the real view has after creation.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "edit_view/zan_zoom_interface.h"

namespace korvo::test {

// One logged call. The arguments are turned into text at the moment of the call, in parameter
// order, so a later change to an object or buffer that was passed does not alter the entry.
struct Fake_Call {
  std::string Member;
  std::vector<std::string> Arguments;
};

// Two stores carry the work. Record appends to calls_; Read looks in answers_, which is filled by
// the constructor, Answer, the property setters and a few methods that change state. Reading a
// property or another const member leaves no entry in the log, because Record is not const.
// Nothing is simulated beyond that: ZoomIn is logged, but ZoomRatio keeps its value until a test
// or a setter changes it, and no event is raised unless the test raises it.
class Fake_Zoom : public zanZoom_Interface {
 public:
  Fake_Zoom();

  // Every call so far, in order.
  const std::vector<Fake_Call>& Calls() const { return calls_; }
  // Empties the log alone: answers, mapping tables and the held layer stay. A test can set up a
  // window, clear, and then check only the calls of the next step. A reference obtained from
  // Calls() sees the emptied list too.
  void Clear_Calls() { calls_.clear(); }
  // The calls of one member, in order.
  std::vector<Fake_Call> Calls_Of(std::string_view member) const;
  // The arguments of the last call of the member; empty when it was not called.
  std::vector<std::string> Last_Arguments(std::string_view member) const;

  // The two tables of the last SetMappingTables (empty before the first).
  const std::vector<std::int32_t>& Last_Saturation_Map() const { return saturation_map_; }
  const std::vector<std::int32_t>& Last_Value_Map() const { return value_map_; }

  // From now on each picture set (by Set_Picture, or read by Set_Picture_From) is what
  // BitmapHandle answers for the layer, as the real view's layers hold the picture they are
  // given: for hosts that measure the picture through the view.
  void Hold_Pictures_In(std::int32_t layer) { held_layer_ = layer; }

  // What the member answers from now on.
  template <class T>
  void Answer(const std::string& member, T value) {
    // The stored type must be exactly the one the member reads. Answer("ZoomRatio", 2) stores an
    // int, so the float getter finds no match and gives 0, even though the constructor had stored
    // 1.0f; 2.0f works. For the same reason a text answer must be passed as a std::string: a bare
    // literal is stored as a const char* and is not found by the string members.
    answers_[member] = std::move(value);
  }

  // ---- zanZoom_Interface ----
  std::shared_ptr<zanGeometricSelection> zanZoomView_Selection() const override;
  void set_zanZoomView_Selection(std::shared_ptr<zanGeometricSelection> Selection) override;
  // Like the other one-line methods without a result, this leaves a log entry and no other effect.
  // A test that needs the consequence, such as a changed property or an event, has to answer or
  // raise it.
  void DeleteAllCurrentRichEdits() override { Record("DeleteAllCurrentRichEdits"); }
  void CommitText() override { Record("CommitText"); }
  void ApplyMaskActionToPreviewLayer() override { Record("ApplyMaskActionToPreviewLayer"); }
  void KeyDown(int& KeyCode, int Shift) override;
  void KeyPress(int& KeyAscii) override;
  std::string GetTextObjectsAsXML() override;
  platform::rt::Variant AddTextObjectsFromXML(const std::string& XML) override;
  void SelectNone() override { Record("SelectNone"); }
  void SelectAll() override { Record("SelectAll"); }
  void SelectInverse() override { Record("SelectInverse"); }
  bool SetSelection(std::vector<std::uint8_t>& Mask, std::int32_t& Mask_Width,
                    std::int32_t& Mask_Height) override;
  bool GetSelection(std::vector<std::uint8_t>& Mask, std::int32_t& Mask_Width,
                    std::int32_t& Mask_Height) override;
  void CycleSelectionMask(std::int32_t Amount) override { Record("CycleSelectionMask", Amount); }
  void CommitMaskAction() override { Record("CommitMaskAction"); }
  void RotatePicture(std::int32_t CCW_Degrees_Of_Rotation, std::int32_t Old_ImageWidth,
                     std::int32_t Old_ImageHeight) override {
    Record("RotatePicture", CCW_Degrees_Of_Rotation, Old_ImageWidth, Old_ImageHeight);
  }
  bool ID_Used(std::int32_t PictureID) override;
  void Set_Picture(std::int32_t PictureID, platform::HBITMAP Bitmap_Handle,
                   bool Picture_Owns_Handle = true) override;
  // Neither release method touches the answers, so PictureID and a layer's BitmapHandle still read
  // as before the release.
  void Release_Picture(std::int32_t PictureID) override { Record("Release_Picture", PictureID); }
  void Release_All_Pictures() override { Record("Release_All_Pictures"); }
  bool Switch_To_Picture(std::int32_t PictureID) override;
  void SetRoundBrush(std::int32_t Brush_Radius, std::uint8_t Brush_Opacity,
                     std::int32_t Brush_Profile, std::uint8_t Brush_Hardness) override {
    Record("SetRoundBrush", Brush_Radius, Brush_Opacity, Brush_Profile, Brush_Hardness);
  }
  void SetPixelBrush(std::uint8_t Brush_Opacity) override { Record("SetPixelBrush", Brush_Opacity); }
  void SetBrushFromSelection(zanGeometricSelection& Selection, std::uint8_t Brush_Opacity,
                             std::int32_t Brush_Profile, std::uint8_t Brush_Hardness) override {
    // The selection arrives by reference and Text has no overload for it, so its address is
    // logged. The entry tells which object was passed, not what it contained.
    Record("SetBrushFromSelection", static_cast<const void*>(&Selection), Brush_Opacity,
           Brush_Profile, Brush_Hardness);
  }
  void SetWandProperties(std::int32_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                         std::int32_t e, std::uint8_t f, std::uint8_t g, bool h, std::int32_t i,
                         std::int32_t j) override {
    // Positions in the log follow the parameters, counted from 0: the single bool, h, is at index
    // 7 as "True" or "False", and the others are decimal numbers.
    Record("SetWandProperties", a, b, c, d, e, f, g, h, i, j);
  }
  void TextUndo() override { Record("TextUndo"); }
  // Undo and redo do not change this answer: after TextUndo it still gives what the test last set,
  // or false when nothing was set.
  bool TextUndoPossible() const override { return Read<bool>("TextUndoPossible", false); }
  void TextRedo() override { Record("TextRedo"); }
  bool TextRedoPossible() const override { return Read<bool>("TextRedoPossible", false); }
  void SetPaintColor(std::int32_t a, std::uint8_t b, std::int32_t c, std::uint8_t d,
                     std::int32_t e, std::uint8_t f, std::int32_t g, std::uint8_t h,
                     std::int32_t i, std::uint8_t j, std::int32_t k, std::uint8_t l,
                     std::int32_t m) override {
    Record("SetPaintColor", a, b, c, d, e, f, g, h, i, j, k, l, m);
  }
  void SetExposureControl(std::uint8_t Target_Weight, std::int32_t Value_Range) override {
    Record("SetExposureControl", Target_Weight, Value_Range);
  }
  void SetBlurParameters(float Radius, std::int32_t Weight, std::int32_t Color_Component) override {
    Record("SetBlurParameters", Radius, Weight, Color_Component);
  }
  void SetSharpenParameters(float a, float b, float c, std::int32_t d, std::int32_t e,
                            std::int32_t f) override {
    Record("SetSharpenParameters", a, b, c, d, e, f);
  }
  platform::rt::Variant SetMappingTables(std::vector<std::int32_t>& Saturation_Map,
                                         std::vector<std::int32_t>& Value_Map) override;
  platform::rt::Variant SetColorMix(std::int32_t a, std::int32_t b, std::int32_t c,
                                    std::int32_t d, std::int32_t e, std::int32_t f,
                                    std::int32_t g, std::int32_t h, std::int32_t i,
                                    std::int32_t j, std::int32_t k, std::int32_t l,
                                    std::int32_t m, std::int32_t n, std::int32_t o,
                                    std::int32_t p, std::int32_t q, std::int32_t r) override {
    Record("SetColorMix", a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r);
    // The result is always a default Variant; an answer stored for "SetColorMix" is not looked up.
    return {};
  }
  void SetHSVScaleParameters(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                             std::int32_t e, std::int32_t f, std::int32_t g, std::int32_t h,
                             std::int32_t i, std::int32_t j, std::int32_t k, std::int32_t l,
                             std::int32_t m, float n, float o) override {
    // The two floats, n and o, are at indexes 13 and 14 of the log, after thirteen whole numbers.
    Record("SetHSVScaleParameters", a, b, c, d, e, f, g, h, i, j, k, l, m, n, o);
  }
  void SetRangeCompressionParameters(std::int32_t a, std::int32_t b, std::int32_t c,
                                     std::int32_t d, std::int32_t e, std::int32_t f,
                                     std::int32_t g, std::int32_t h, std::int32_t i,
                                     std::int32_t j, std::int32_t k, std::int32_t l,
                                     std::int32_t m, float n, std::int32_t o, float p,
                                     std::int32_t q, float r) override {
    // Floats are at indexes 13, 15 and 17, with whole numbers between them at 14 and 16. The log
    // does not show the type: a float 2.0 and an integer 2 both read "2".
    Record("SetRangeCompressionParameters", a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r);
  }
  void Copy_Image_To_Undo_Layer() override { Record("Copy_Image_To_Undo_Layer"); }
  void SetMouseIcon(std::int16_t Shift) override { Record("SetMouseIcon", Shift); }
  void ZoomIn() override { Record("ZoomIn"); }
  void ZoomOut() override { Record("ZoomOut"); }
  void ZoomToFit() override { Record("ZoomToFit"); }
  void Scroll(std::int32_t Scroll_Horizontal, std::int32_t Scroll_Vertical) override {
    Record("Scroll", Scroll_Horizontal, Scroll_Vertical);
  }
  void Refresh() override { Record("Refresh"); }
  void SelectClear(bool SelectErase) override { Record("SelectClear", SelectErase); }
  bool SetRectangle(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) override {
    Record("SetRectangle", a, b, c, d);
    // False until a test answers true, so a host's path for an accepted rectangle needs that
    // answer first. Set_Trapezoid works the same way under its own name.
    return Read<bool>("SetRectangle", false);
  }
  bool Set_Trapezoid(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                     std::int32_t e, std::int32_t f, std::int32_t g, std::int32_t h) override {
    Record("Set_Trapezoid", a, b, c, d, e, f, g, h);
    return Read<bool>("Set_Trapezoid", false);
  }
  // Defaulted arguments are logged as well, so a call that passes six values still leaves eight in
  // the log. C++ takes defaults from the type the call is made through: a host that calls through
  // zanZoom_Interface gets the defaults declared there, not these.
  void DrawLine(platform::HDC hdcDraw, float X1, float Y1, float X2, float Y2,
                std::int32_t Pen_Color, std::int32_t Line_Width = 1,
                std::int32_t ROP2_Code = 13) override {
    Record("DrawLine", hdcDraw, X1, Y1, X2, Y2, Pen_Color, Line_Width, ROP2_Code);
  }
  void DrawRectangle(platform::HDC hdcDraw, float Left, float Top, float Right, float Bottom,
                     std::int32_t Border_Color = -1, std::int32_t Fill_Color = -1,
                     std::int32_t ROP2_Code = 13, std::int32_t Border_Width = 1) override {
    Record("DrawRectangle", hdcDraw, Left, Top, Right, Bottom, Border_Color, Fill_Color,
           ROP2_Code, Border_Width);
  }
  void DrawEllipse(platform::HDC hdcDraw, float Left, float Top, float Right, float Bottom,
                   std::int32_t Border_Color = -1, std::int32_t Fill_Color = -1,
                   std::int32_t ROP2_Code = 13, std::int32_t Border_Width = 1) override {
    Record("DrawEllipse", hdcDraw, Left, Top, Right, Bottom, Border_Color, Fill_Color, ROP2_Code,
           Border_Width);
  }
  void DrawCircle(platform::HDC hdcDraw, float CenterX, float CenterY, float Radius,
                  std::int32_t Border_Color = -1, std::int32_t Fill_Color = -1,
                  std::int32_t ROP2_Code = 13, std::int32_t Border_Width = 1) override {
    Record("DrawCircle", hdcDraw, CenterX, CenterY, Radius, Border_Color, Fill_Color, ROP2_Code,
           Border_Width);
  }
  void DrawPicture(platform::HDC hdcDraw, platform::HBITMAP hbmpPicture, float Dest_Left,
                   float Dest_Top, float Dest_Width, float Dest_Height, std::int32_t Source_Left,
                   std::int32_t Source_Top, std::int32_t Source_Width,
                   std::int32_t Source_Height, std::int32_t Blt_ROP_Code = Zoom_SRCCOPY) override {
    // The raster code is logged in decimal, so a test that writes its code in hexadecimal must
    // compare with the decimal text: 0x10 appears as "16".
    Record("DrawPicture", hdcDraw, hbmpPicture, Dest_Left, Dest_Top, Dest_Width, Dest_Height,
           Source_Left, Source_Top, Source_Width, Source_Height, Blt_ROP_Code);
  }
  void SetDrawingSurface(std::int32_t Width, std::int32_t Height, float UnitsPerPixel,
                         std::int32_t BackColor) override {
    Record("SetDrawingSurface", Width, Height, UnitsPerPixel, BackColor);
  }
  // Returns at once without starting a drag; the drag events that a host waits for have to be
  // raised by the test.
  void OLEDrag() override { Record("OLEDrag"); }
  void SetAutoPaint(bool New_AutoPaint) override;

// Makes a getter and setter that share one key, the property's name. For ZoomRatio,
// set_ZoomRatio(2.0f) logs "set_ZoomRatio" with "2" and stores a float under "ZoomRatio", which
// ZoomRatio() then returns. Since both sides use the same Type, a value written through the setter
// is always of the type the getter looks for. A property with neither a starting answer nor a
// write reads as Type{}: false, 0 or a null pointer.
#define KORVO_FAKE_PROPERTY(Type, Name)                                   \
  Type Name() const override { return Read<Type>(#Name, Type{}); }        \
  void set_##Name(Type v) override {                                      \
    Record("set_" #Name, v);                                              \
    answers_[#Name] = v;                                                  \
  }
  // A property added here must have a Text overload that accepts its type, or the Record call in
  // its setter does not compile, and its setter must take the value by copy in the interface, or
  // the override fails.
  KORVO_FAKE_PROPERTY(bool, ZoomViewOwnsHandles)
  KORVO_FAKE_PROPERTY(bool, AutoPaint)
  KORVO_FAKE_PROPERTY(bool, ShowOriginal)
  KORVO_FAKE_PROPERTY(bool, ShowMarchingAnts)
  KORVO_FAKE_PROPERTY(bool, PreviewMaskAction)
  KORVO_FAKE_PROPERTY(std::int32_t, MaskAction)
  KORVO_FAKE_PROPERTY(std::int32_t, MaskFeathering)
  KORVO_FAKE_PROPERTY(std::int32_t, BackColor)
  KORVO_FAKE_PROPERTY(std::int32_t, BackStyle)
  KORVO_FAKE_PROPERTY(std::int32_t, BorderStyle)
  KORVO_FAKE_PROPERTY(std::int32_t, ZoomViewMode)
  KORVO_FAKE_PROPERTY(std::int32_t, ZoomViewAction)
  KORVO_FAKE_PROPERTY(std::int32_t, CursorPointer)
  KORVO_FAKE_PROPERTY(std::int32_t, CursorModifier)
  KORVO_FAKE_PROPERTY(std::int32_t, ZoomViewTool)
  KORVO_FAKE_PROPERTY(bool, DrawProportional)
  KORVO_FAKE_PROPERTY(float, DrawProportionalWidth)
  KORVO_FAKE_PROPERTY(float, DrawProportionalHeight)
  KORVO_FAKE_PROPERTY(std::int32_t, ZoomCenterX)
  KORVO_FAKE_PROPERTY(std::int32_t, ZoomCenterY)
  KORVO_FAKE_PROPERTY(float, ZoomRatio)
  KORVO_FAKE_PROPERTY(float, MinimumZoomRatio)
  KORVO_FAKE_PROPERTY(float, MaximumZoomRatio)
  KORVO_FAKE_PROPERTY(std::shared_ptr<platform::Picture>, DragIcon)
  KORVO_FAKE_PROPERTY(std::uint8_t, BrushOpacity)
  KORVO_FAKE_PROPERTY(std::int32_t, BrushProfile)
  KORVO_FAKE_PROPERTY(std::uint8_t, BrushHardness)
  KORVO_FAKE_PROPERTY(bool, BuildUpPaint)
  KORVO_FAKE_PROPERTY(bool, Skip)
  KORVO_FAKE_PROPERTY(std::int32_t, CursorColor)
  KORVO_FAKE_PROPERTY(float, FontSize)
  KORVO_FAKE_PROPERTY(std::int32_t, FontColor)
  KORVO_FAKE_PROPERTY(float, FontOutlineWidth)
  KORVO_FAKE_PROPERTY(std::int32_t, FontOutlineColor)
  KORVO_FAKE_PROPERTY(std::int32_t, FontAntialiasingMethod)
  KORVO_FAKE_PROPERTY(std::int32_t, FontWeight)
  KORVO_FAKE_PROPERTY(std::int32_t, FontItalic)
  KORVO_FAKE_PROPERTY(std::int32_t, FontUnderline)
  KORVO_FAKE_PROPERTY(std::int32_t, FontStrikeThrough)
  KORVO_FAKE_PROPERTY(std::int32_t, FontRenderMode)
  KORVO_FAKE_PROPERTY(std::int32_t, FontJustification)
#undef KORVO_FAKE_PROPERTY
  std::string FontName() const override { return Read<std::string>("FontName", ""); }
  // Written out because this setter takes a const reference, which the by-value setter of the
  // macro would not override.
  void set_FontName(const std::string& v) override {
    Record("set_FontName", v);
    answers_["FontName"] = v;
  }

  // These four have no setter and do not follow Scroll, ZoomToFit or the zoom properties. A host
  // that computes with the size of the view gets 0 until the test answers one.
  std::int32_t ZoomOriginX() const override { return Read<std::int32_t>("ZoomOriginX", 0); }
  std::int32_t ZoomOriginY() const override { return Read<std::int32_t>("ZoomOriginY", 0); }
  std::int32_t ZoomWidth() const override { return Read<std::int32_t>("ZoomWidth", 0); }
  std::int32_t ZoomHeight() const override { return Read<std::int32_t>("ZoomHeight", 0); }
  // Answered per layer as "BitmapHandle.<layer>"; writing stores that answer.
  platform::HBITMAP BitmapHandle(std::int32_t Layer_ID) const override;
  void set_BitmapHandle(std::int32_t Layer_ID, platform::HBITMAP New_BitmapHandle) override;
  // Not derived from a bitmap: after set_BitmapHandle or Set_Picture the width and height are
  // still what the test answered, or 0.
  std::int32_t BitmapWidth() const override { return Read<std::int32_t>("BitmapWidth", 0); }
  std::int32_t BitmapHeight() const override { return Read<std::int32_t>("BitmapHeight", 0); }
  // The conversions answer the argument times "Zoom" (default 1) unless answered themselves.
  float ControlX(float ImageX) const override;
  float ControlY(float ImageY) const override;
  float ImageX(float ControlX) const override;
  float ImageY(float ControlY) const override;
  // Changed by a successful Switch_To_Picture or by an answer; Set_Picture alone leaves it as it
  // was.
  std::int32_t PictureID() const override { return Read<std::int32_t>("PictureID", 0); }

 private:
  std::vector<std::int32_t> saturation_map_, value_map_;

  template <class T>
  T Read(const std::string& member, T fallback) const {
    // Keys are compared exactly, so a misspelled name in Answer is never found and the member goes
    // on giving its fallback.
    const auto it = answers_.find(member);
    if (it == answers_.end()) return fallback;
    // The pointer form of any_cast gives null for another type instead of throwing, so an answer
    // of the wrong type acts like no answer. When a test's answer seems to be ignored, its type is
    // the first thing to check.
    if (const T* value = std::any_cast<T>(&it->second)) return *value;
    return fallback;
  }
  template <class... A>
  void Record(const char* member, const A&... args) {
    // Each argument goes through the Text overload for its type, from left to right; a call
    // without arguments leaves an empty list.
    calls_.push_back(Fake_Call{member, {Text(args)...}});
  }
  static std::string Text(const std::string& v) { return v; }
  // Without this overload a bool would be promoted to an integer and logged as "1" or "0".
  static std::string Text(bool v) { return v ? "True" : "False"; }
  // Goes through to_string so that a byte is logged as a number: 65 gives "65", not the letter A.
  static std::string Text(std::uint8_t v) { return std::to_string(v); }
  static std::string Text(std::int16_t v) { return std::to_string(v); }
  static std::string Text(std::int32_t v) { return std::to_string(v); }
  static std::string Text(float v);
  static std::string Text(const void* v);
  // Logs the address of the object, so two shared pointers to one object give the same text. The
  // log entry does not keep the object alive.
  template <class T>
  static std::string Text(const std::shared_ptr<T>& v) { return Text(static_cast<const void*>(v.get())); }
  // Takes the platform handles and other raw pointers. A C string would also land here and be
  // logged as an address, so text has to reach Record as a std::string.
  template <class T>
  static std::string Text(T* v) { return Text(static_cast<const void*>(v)); }

  std::vector<Fake_Call> calls_;
  // Storing under a key replaces both the value and its type, so the last writer, test or setter,
  // decides what is read.
  std::map<std::string, std::any> answers_;
  // Empty until Hold_Pictures_In is called, and Set_Picture then stores no handle. Being optional
  // keeps "no layer chosen" apart from layer 0.
  std::optional<std::int32_t> held_layer_;
};

}  // namespace korvo::test

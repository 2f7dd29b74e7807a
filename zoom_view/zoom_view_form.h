// ZoomView_Form: the Zoom View window, one window of the program that the main window opens on
// a list of picture keys in one of eleven modes (zoom_view_modes.h). It always works on one
// current picture of its list, shows it in its editing view, and lets the person step through
// the list (the previous and next commands, Page Up and Page Down, which wrap), zoom ("+", "-",
// the zoom commands), scroll (the arrow keys), turn the picture by quarter turns, mark it
// selected in the main window (zoom view), view it with its operation script applied, and close.
//
// The window reaches the main window only through Korvo_Form_Interface: pictures come from
// Return_Picture or Return_Picture_Adjusted (new bitmaps the window owns), quarter turns go to
// Rotate_Picture, and while it is open it holds activity bit 32 and locks its pictures with
// 8192 (zoom view, analysis) or 2048 (the other modes); closing clears both. It talks to its
// view only through zanZoom_Interface; tests may hand it another implementation.
//
// Bitmaps: the picture, result and preview bitmaps are the window's (the view does not own
// what it is given). Whenever one is replaced or dropped, the view is first given the new
// bitmap (or none), and only then is the old one deleted, so that no repaint in between (a
// message box, a nested loop) can draw a deleted bitmap; closing releases the view's pictures
// before deleting. A picture the main window cannot deliver leaves the view empty, silently.
//
// Each opening loads the window anew, so it starts with a fresh view. The mode is fixed for the
// opening; stepping to another picture restarts the mode on it. Closing (Done, the close box,
// or the program's end through Close_Window) and stepping to another picture ask first when
// work would be lost: in text mode when committed text would be abandoned, in the other modes
// when the window holds an edited result that no save took since it last changed.
//
// The entry of colour pick shows the window modal and returns when it closes; the others show
// it and return. Everything runs on the user-interface thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/button_panel.h"
#include "controls/color_qualification.h"
#include "controls/color_mix_boxes.h"
#include "controls/slider.h"
#include "edit_view/zan_zoom_interface.h"
#include "foundation/windows/sizable_window.h"
#include "main_window/commands/editing_windows.h"
#include "main_window/korvo_form_interface.h"
#include "picture_ops/parameter_history.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "zoom_view/zoom_view_area_mask.h"
#include "zoom_view/zoom_view_colour_rules.h"
#include "zoom_view/zoom_view_modes.h"
#include "zoom_view/zoom_view_routing.h"
#include "zoom_view/zoom_view_tool_rules.h"

namespace korvo {

class zanExplorer_Form;
class zanHistogram;
class zanZoom;

class ZoomView_Form final : public platform::Form, public Zoom_View_Window {
 public:
  using Chooser_Source = std::function<zanExplorer_Form&()>;

  // view: the editing view the window talks to instead of its own control (tests); null for
  // its own.
  ZoomView_Form(Korvo_Form_Interface& korvo, Chooser_Source chooser,
                zanZoom_Interface* view = nullptr);
  ~ZoomView_Form() override;

  // ---- The entries (each with the keys the main window hands over) ----
  void Zoom_View_Dialog(const Picture_Keys& keys) override { Enter(1, keys); }
  void Picture_Analysis_Dialog(const Picture_Keys& keys) override { Enter(2, keys); }
  void Picture_Color_Correct_Dialog(const Picture_Keys& keys) override { Enter(3, keys); }
  void Picture_Redeye_Blemish_Noise_Dialog(const Picture_Keys& keys) { Enter(4, keys); }
  void Picture_Color_Pick_Dialog(const Picture_Keys& keys) override { Enter(5, keys); }
  void Picture_Masked_Paint_Dialog(const Picture_Keys& keys) { Enter(6, keys); }
  void Picture_Color_Mix_Dialog(const Picture_Keys& keys) { Enter(7, keys); }
  void Picture_Scale_Dialog(const Picture_Keys& keys) { Enter(8, keys); }
  void Picture_Rotate_Dialog(const Picture_Keys& keys) override { Enter(9, keys); }
  void Picture_Perspective_Correct_Dialog(const Picture_Keys& keys) override { Enter(10, keys); }
  void Text_Dialog(const Picture_Keys& keys) override { Enter(11, keys); }
  // Closes the window as Done does: true when it is closed (or was not open).
  bool Close_Window() override;

  // The editing view the window talks to.
  zanZoom_Interface& View() { return *view_; }

  // ---- State ----
  std::int32_t Mode_Code = 0;  // 1 .. 11; 0 before the first entry
  std::vector<std::int32_t> Picture_Key_List;  // the keys handed to the entry, in order
  std::int32_t Key_Count = 0;
  std::int32_t Key_Index = 0;  // 1-based position of the current picture
  std::int32_t Current_Key = 0;
  platform::HBITMAP Picture_Bitmap = nullptr;  // the current picture as the main window gave it
  std::int32_t Picture_Width = 0, Picture_Height = 0, Picture_Bytes_Per_Pixel = 0;
  std::int32_t Picture_Rotation = 0;
  std::string Picture_File_Name;
  platform::HBITMAP Result_Bitmap = nullptr;   // the mode's edited picture
  // The result changed since the picture was loaded or last saved (a component view of
  // analysis is no edit and never sets it).
  bool Result_Unsaved = false;
  platform::HBITMAP Preview_Bitmap = nullptr;  // a mask or paint preview
  std::int32_t Component_Code = 7;  // the colour component shown in analysis mode
  bool Area_Readout_Shown = false;
  bool Busy_Flag = false;   // the window is setting its own options and checks
  bool Entry_Flag = false;  // an entry is building the window
  bool Layout_Ready = false;
  bool Text_Committed = false;  // text mode: text was committed to the picture
  // Text mode: the text and border colours (R, G, B, 0 .. 255), black at every entry; the
  // XML of what each Commit rendered into the picture since it was shown or written over;
  // where the picture's Text item stands in its script, as the main window last said; whether
  // the text panel of the controls in existence is filled.
  std::array<std::int32_t, 3> Font_Color_RGB{0, 0, 0}, Outline_Color_RGB{0, 0, 0};
  std::vector<std::string> Committed_Text_XML;
  std::int32_t Text_Item_Index = 0;
  bool Text_Panel_Ready = false;
  std::int32_t Repair_Program = 0;  // repairs: 0 red eye, 1 blemish, 2 noise, 3 colour shift
  bool Resolution_Edited = false;   // scale: resolutions typed since the last Scale
  // The colour masked paint lays down: R, G, B (0 .. 255), H (0 .. 359), S, V (0 .. 255); a
  // value out of range paints nothing.
  std::array<std::int32_t, 6> Paint_Color{-1, -1, -1, -1, -1, -1};
  std::array<std::int32_t, 3> Picked_Color{0, 0, 0};  // colour pick: R, G, B
  // Masked paint's flag masks, Picture_Width x Picture_Height bytes (bit 0 the current state,
  // bits 1 .. 7 the previous ones): the selection and the alternate wand's fill region. Empty
  // outside masked paint.
  std::vector<std::uint8_t> Selection_Mask, Region_Mask;
  Mask_History Selection_History, Region_History;
  bool Region_Fill_Pending = false;  // Undo and Redo step the region mask while set

  // ---- The frame's procedures ----
  void Set_Picture_Keys(const Picture_Keys& keys);
  void Start_Mode(std::int32_t code);
  void Wrap_Key_Index() { Key_Index = Wrapped_Key_Index(Key_Index, Key_Count); }
  void Load_Current_Picture(bool reload);
  void Reload_Rotated_Picture(std::int32_t angle);
  void Rotate_Text_Picture(std::int32_t angle);
  void Delete_Picture_Bitmap();
  void Delete_Result_Bitmap();
  void Delete_Preview_Bitmap();
  void Repaint_View(bool fit);
  // "" keeps the last title. True when the caption shows the picture's position.
  bool Update_Caption(const std::string& title);
  void Update_Navigation();
  void Focus_Zoom_View();
  void Show_Selected_State();
  void Show_Wand_Checks(bool show);
  void Show_Undo_Redo(bool show);
  // Moves to the previous (-1) or next (+1) picture, wrapping; the mode's setup's answer, or
  // false when the person keeps the picture (text mode).
  bool Step_Picture(std::int32_t delta);
  // Shows the result or the picture bitmap in turn (colour correction, repairs, colour mix).
  void Toggle_Result_View();
  void Zoom_Step(std::int32_t direction);
  // A quarter turn of the current picture: 90 counter-clockwise, 270 clockwise.
  void Rotate_Quarter(std::int32_t angle);
  void Show_Help();
  // Text mode: asks before committed text is abandoned; true to go on.
  bool Confirm_Abandon_Text();
  // The other modes: asks before an unsaved result is abandoned, as the other editing windows
  // ask ("Picture been edited, do you wish to abandon edits?", No the default); true to go on,
  // without a question when nothing would be lost.
  bool Confirm_Abandon_Result();
  // The question of the mode before its work is left (closing, another picture).
  bool Confirm_Abandon_Work();
  // A finished shape or sample area (points in picture pixels) handed to the mode; in the
  // modes that act on a clicked point a one-point area is a click on that point.
  void Dispatch_Shape(std::int16_t button, std::int16_t shift, const std::vector<Image_Point>& points);
  // A click on the picture: handed to the mode when the point lies inside the picture.
  void Point_Click(std::int16_t button, std::int16_t shift, std::int32_t x, std::int32_t y);
  // Enables Undo and Redo by the mode's history.
  void Update_Undo_Redo();
  // Undo (-1) or Redo (+1) in the mode's history, then the commands and the focus.
  void Undo_Redo(std::int32_t direction);
  // Saves the mode's result through the main window: over the original after its question,
  // as a copy named in the file chooser (save_as), or after a snapshot of the original; true
  // when the picture was saved. Without a result (and outside scale mode and committed text)
  // the person is told nothing changed and nothing is saved.
  bool Save_Result(bool save_as, bool snapshot);

  // ---- Picture analysis and the information readouts ----
  void Show_Picture_Histograms();
  // Measures the area inside the closed outline (points in picture pixels): the ranges and
  // medians of its pixels, the medians as the paint colour and, with_histograms, its four
  // histograms. An outline that holds no pixel changes nothing.
  void Analyze_Area(const std::vector<Image_Point>& points, bool with_histograms);
  // The position and the colour under the mouse, averaged over the square of half-size radius.
  void Show_Position_And_Color(std::int32_t x, std::int32_t y, std::int32_t radius);
  void Show_Position(std::int32_t x, std::int32_t y);
  // A component option chosen: analysis shows that component of the picture.
  void Choose_Component(std::int32_t code);
  // The index of the first selected averaging option (the sampling radius); 0 when none.
  std::int32_t Selected_Average_Range();

  // ---- Selection tools and mask tools ----
  // The check box of a tool or sample check; null while the window has none.
  platform::CheckBox* Tool_Check_Box(Tool_Check check);
  // A tool check clicked by the person: the view's tool and the checks of its group.
  void Select_Tool(Tool_Check clicked);
  bool Is_Alternate_Wand();
  Mask_Option Selected_Mask_Option();
  // Both masks made anew for the current picture, the selection cleared, the histories reset.
  void Make_Selection_Masks();
  void Apply_Wand_Click(std::int16_t button, std::int16_t shift, std::int32_t x, std::int32_t y);
  void Apply_Alternate_Wand_Click(std::int16_t button, std::int16_t shift, std::int32_t x,
                                  std::int32_t y);
  void Apply_Polyline_To_Mask(std::int16_t button, std::int16_t shift,
                              const std::vector<Image_Point>& points);
  void Clear_Selection_Mask();
  void Invert_Selection_Mask();
  // The picture's outline: its four corners, closed.
  std::vector<Image_Point> Build_Picture_Outline() const;
  void Advance_Mask_History() { Selection_History.Advance(); }
  void Advance_Region_History() { Region_History.Advance(); }
  void Clear_Region_Mask();
  // Shows the mask's outline (with the fill region inverted when show_region), or the paint
  // through the mask, or the current picture, by the two preview checks.
  void Refresh_Mask_Preview(bool show_region);
  void Refresh_Paint_Preview();
  // The source painted with Paint_Color through the selection by the typed weights; a new
  // bitmap, or null when the colour is out of range, no weight option is chosen or the library
  // refuses.
  platform::HBITMAP Create_Masked_Paint_Bitmap(platform::HBITMAP source);
  void Apply_Masked_Paint();
  // Undo (-1) or Redo (+1) of masked paint's selection or fill region.
  void Step_Mask_History(std::int32_t direction);
  // The labels and tooltips of the tolerance and weight boxes for HSV or RGB.
  void Relabel_Wand_Settings(bool hsv);
  void Relabel_Paint_Weights(bool hsv);
  // Masked paint's defaults: tolerances 16 and islands of 1024 pixels; weights of 100%.
  void Reset_Wand_Settings();
  void Reset_Paint_Weights();

  // ---- Colour pick, paint colour and colour-range qualification ----
  // The six pick fields and the pick sample show the colour.
  void Show_Picked_Color(const std::array<std::int32_t, 6>& rgb_hsv);
  // A pick field typed in: the fields read back, normalised and rewritten.
  void Picked_RGB_Changed();
  void Picked_HSV_Changed();
  // The colour dialog from the given colour; true when the person accepted, the colour then
  // holding the choice.
  bool Pick_Color_With_Dialog(std::int32_t& red, std::int32_t& green, std::int32_t& blue);
  // The paint colour from the average at a point or from an area's medians; an area that holds
  // no pixel changes nothing.
  void Sample_Paint_Color_At(std::int32_t x, std::int32_t y);
  void Sample_Paint_Color_From_Area(const std::vector<Image_Point>& points);
  void Show_Paint_Sample();
  // The repair qualification around a colour, or from an area's ranges (nothing for an area
  // that holds no pixel).
  void Qualify_Around_Color(std::int32_t red, std::int32_t green, std::int32_t blue);
  void Qualify_From_Area(const std::vector<Image_Point>& points);
  void Show_Qualify_Color(std::int32_t a, std::int32_t b, std::int32_t c, bool is_hsv);
  // The twelve qualification boxes, as the editing windows' qualification rules take them.
  Qualification_Limit_Boxes Qualification_Limits();
  // The wand tolerances from a reference colour range chosen in the colour dialog.
  void Preset_Tolerance_From_Range();

  // ---- Colour mix ----
  // The record's nineteen values into the boxes, the blend list and the grayscale check.
  void Show_Mix_Values(const Color_Mix_Values& values, bool grayscale);
  void Apply_Color_Mix(const Color_Mix_Values& values, bool grayscale);
  // The mix command: the fields read, the record pushed, the mix applied.
  void Color_Mix_Picture();
  // Undo (-1) or Redo (+1) through the colour-mix history: the record shown, and mixed again
  // or, at the first record, the picture shown.
  void Step_Color_Mix_History(std::int32_t direction);

  // ---- Repairs ----
  // The program list filled, red eye chosen.
  void Fill_Repair_Programs();
  // A program chosen: its presets, its frame, sample or repair, the qualifying sample grey.
  void Choose_Repair_Program(std::int32_t code);
  Qualification_Settings Read_Repair_Parameters();
  // The chosen program over the area inside the closed outline, the edge softened over feather
  // pixels, recorded before and after in the patch history.
  void Run_Repair(const std::vector<Image_Point>& points, std::int32_t feather);
  // A shape drawn in repairs: a sample with "Sample" chosen, else a repair.
  void Repair_Area(const std::vector<Image_Point>& points);
  void Step_Repair_History(std::int32_t direction);
  // The patch history's position: the number of records of the repairs now applied.
  std::int32_t Repair_History_Position();

  // ---- Colour correction with tone curves (zoom_view_curves.cpp) ----
  bool Curve_Push_Pending = false;  // the left button went down on the graph; no state opened yet
  bool Curve_Changed = false;       // the graph's current drag changed a curve
  // The channel of the selected option (8, 7, 1, 2, 4); 0 when none is selected.
  std::int32_t Return_Correct_Channel();
  // Selects the option of a channel code without running its click; other codes select none.
  void Set_Correct_Option(std::int32_t code);
  // The histogram of the unmapped picture for the channel, behind the curves.
  void Show_Curve_Histogram(std::int32_t code);
  void Show_Curve_Readouts();
  void Show_Shadow_Highlight_Readouts();
  void Show_Range_Point_Readouts();
  // The picture mapped through the current curve state into a new result; a mapping the
  // library refuses changes nothing.
  void Apply_Color_Correction();
  // A point at the level sampled around a picture pixel on the current curve; false (nothing
  // changed) when no channel is chosen.
  bool Add_Curve_Point_From_Sample(std::int32_t x, std::int32_t y);
  // Points at the levels that clip 5 % of the area inside the closed outline at either end;
  // false (nothing changed) for an area that holds no pixel.
  bool Add_Curve_Range_From_Area(const std::vector<Image_Point>& points);
  // Shadow (codes 1 .. 5) or highlight (6 .. 10) inputs from a sampled colour, then the picture
  // mapped again.
  void Set_Shadow_Highlight_From_Sample(std::int32_t code, std::int32_t red, std::int32_t green,
                                        std::int32_t blue);
  // A click on the picture with a point-sample, shadow or highlight check on.
  void Curve_Point_Click(std::int32_t x, std::int32_t y);
  // Whether the point-sample, shadow or highlight check is on.
  bool Point_Sample_Checked();
  void Step_Curve_History(std::int32_t direction);

  // ---- The modes' own steps (each mode's panel fills its own) ----
  // The mode's setup from the table: (re)starts the mode on the picture at Key_Index.
  bool Setup_Mode();
  bool Setup_Zoom_View_Mode();
  bool Setup_Analysis_Mode();
  bool Setup_Color_Correct_Mode();
  bool Setup_Repair_Mode();
  bool Setup_Color_Pick_Mode();
  bool Setup_Masked_Paint_Mode();
  bool Setup_Color_Mix_Mode();
  bool Setup_Scale_Mode();
  bool Setup_Rotate_Mode();
  bool Setup_Perspective_Mode();
  bool Setup_Text_Mode();
  // The presets of a mode that must come before its first picture is loaded.
  void Preset_Mode_Before_Loading();
  // The mode's panel presets, once its frames are in place.
  void Preset_Mode_Panel();
  // The steps of a quarter turn that belong to the mode, before and after the reload.
  void Rotate_Mode_Masks(std::int32_t angle);
  void Finish_Mode_Quarter_Turn();
  // Text mode: keeps the text objects of the picture being left.
  void Store_Text_On_Leave();
  // The mode's parts of the view's reports and of Undo and Redo.
  void Mode_Area_Worker(std::int16_t button, std::int16_t shift, const std::vector<Image_Point>& points);
  void Mode_Point_Click(std::int16_t button, std::int16_t shift, std::int32_t x, std::int32_t y);
  void Mode_Mouse_Move(std::int16_t button, std::int16_t shift, std::int32_t x, std::int32_t y);
  void Mode_Double_Click();
  // 1 font properties changed, 2 font properties asked for, 3 text changed.
  void Mode_Text_Event(std::int32_t event);
  void Mode_Focus_Received();
  void Mode_History(std::int32_t& index, std::int32_t& count);
  void Mode_Undo_Redo_Step(std::int32_t direction);
  // Text mode: the view's text objects stored as the picture's Text item, and the committed
  // texts forgotten once saved.
  void Store_Text_Item();
  void Forget_Committed_Texts();

  // ---- The text panel (zoom_view_text_panel.cpp) and the Text item (zoom_view_text_items.cpp) ----
  // Fills the panel once for the controls in existence, with the settings the panel had when
  // the window last closed (the face "Times New Roman", 24 points, "Normal", left aligned and
  // fast at first). A screen without a TrueType face lists only the empty item.
  void Initialize_Text_Panel();
  void Cross_Sample(const platform::Label& sample, platform::Line& line1, platform::Line& line2);
  // The panel's settings and the two colours to the view, for new and selected text.
  void Push_Text_Settings();
  // The style of the view's selection shown in the panel: a value the selection mixes shows
  // as a blank face, a blank legend, a transparent sample or no alignment or render button down.
  void Show_Text_Style();
  std::int32_t Selected_Font_Weight();           // 700 bold, 400 not
  std::int32_t Selected_Font_Italic();           // 1 or 0
  std::int32_t Selected_Antialiasing_Method();   // the item's data, 0 when none is chosen
  std::int32_t Selected_Justification();         // 0 when no button is down
  std::int32_t Selected_Render_Mode();           // 1 when no button is down
  // The sample painted opaque in the colour, and the colour given to the view.
  void Apply_Font_Color();
  void Apply_Outline_Color();
  // A sample button pressed: down, it releases the other and the view samples (action 2); up,
  // the view places text again (action 14).
  void Text_Sample_Button_Pressed(zanButtonPanel& pressed, std::int32_t state);
  // The colour averaged around the point (the mean of several points) becomes the text colour
  // or the border colour, by the sample button that is down; none down samples nothing.
  void Sample_Text_Color(std::int16_t button, std::int16_t shift,
                         const std::vector<Image_Point>& points);
  // Renders the view's text objects into the picture, keeping their XML; sets Text_Committed
  // even when there were none.
  void Commit_Text();
  // The picture's stored Text item as editable objects, turned as the picture is shown; an
  // item that does not parse loads nothing and keeps the committed list.
  void Load_Text_Objects();
  // The XML inside the picture's stored Text item ("" when none); Text_Item_Index refreshed.
  std::string Recall_Text_Item();
  // Stores the XML, as it is, as the picture's Text item ("" removes it). Text mode only.
  void Restore_Text_Item(const std::string& xml);

  // ---- Scale, rotate and perspective correction (zoom_view_scale.cpp, zoom_view_rotate.cpp) ----
  // The trapezoid's x corners as the view last reported them: top-left, top-right,
  // bottom-left, bottom-right; -1 each until a report since the mode's setup.
  std::array<std::int32_t, 4> Trapezoid_Corner_X{-1, -1, -1, -1};
  // Fills a filter list with the seven filters and selects the one of the code; a code no item
  // carries leaves the selection as it was.
  void Fill_Interpolation_Combo(platform::ComboBox& combo, std::int32_t filter);
  // A negative value stands for the picture's own size or the main window's resolution.
  void Show_Scale_Fields(std::int32_t width, std::int32_t height,
                         std::int32_t horizontal_resolution, std::int32_t vertical_resolution);
  struct Scale_Fields {
    std::int32_t Filter = 0;
    std::optional<std::int32_t> Width, Height;  // none: not a whole number of at least 1
    std::int32_t Horizontal_Resolution = -1, Vertical_Resolution = -1;
  };
  Scale_Fields Read_Scale_Fields();
  void Scale_Command_Click();
  // The picture resampled into the result and shown; false, changing nothing, when the
  // library makes no bitmap.
  bool Apply_Scale(std::int32_t filter, std::int32_t width, std::int32_t height);
  void Rotate_Command_Click();
  bool Apply_Rotation(float angle);
  void Set_Rotation_From_Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void Perspective_Command_Click();
  bool Apply_Perspective_Correction();

  // ---- Controls ----
  platform::Ctl<zanZoom> Zoom_View_zanZoom;
  platform::Ctl<platform::Frame> Zoom_View_Frame;
  platform::Ctl<platform::CheckBox> View_Scripted_Check;
  platform::Ctl<platform::CommandButton> Zoom_In_Command, Zoom_Out_Command, Rotate_90_Command,
      Rotate_270_Command, Next_Command, Previous_Command, Select_Command, Done_Command;
  platform::Ctl<platform::Label> Selected_Label;
  platform::Ctl<platform::Frame> Picture_Analysis_Frame, Picture_Tools_Frame,
      Picture_Information_Frame, Picture_Analysis_Bottom_Frame;
  platform::Ctl<platform::CommandButton> Undo_Command, Redo_Command, Save_Command,
      Save_As_Command, Save_Snapshot_Command, Text_Commit_Command;
  platform::Ctl<platform::CommandButton> Done_PA_Command, Next_PA_Command, Previous_PA_Command,
      Rotate_90_PA_Command, Rotate_270_PA_Command, Help_Command;
  platform::Ctl<platform::Shape> Picture_Mode_Shape, Picture_Tools_Shape;
  // The mode frames, frames of the window moved over the left panel at entry.
  platform::Ctl<platform::Frame> Picture_Analysis_Histogram_Frame, Color_Component_Frame,
      Picture_Selection_Tools_Frame, Picture_Curves_Frame, Picture_Repair_Parameters_Frame,
      Color_Pick_Frame, Color_Fill_Frame, Color_Mix_Frame, Picture_Scale_Frame,
      Picture_Rotate_Frame, Picture_Perspective_Frame, Text_Frame;
  platform::Ctl<platform::CheckBox> Polyline_Check, Wand_Check, Alternate_Wand_Check;
  // Scale.
  platform::Ctl<platform::Frame> Current_Dimensions_Frame, New_Dimensions_Frame, Resolution_Frame;
  platform::Ctl<platform::Label> Picture_Width_Value_Label, Picture_Height_Value_Label;
  platform::Ctl<platform::TextBox> New_Picture_Width_Text, New_Picture_Height_Text,
      Horizontal_Resolution_Text, Vertical_Resolution_Text;
  platform::Ctl<platform::CheckBox> Proportional_Check;
  platform::Ctl<platform::ComboBox> Interpolation_Method_Combo;
  platform::Ctl<platform::CommandButton> Scale_Command;
  // Rotate.
  platform::Ctl<platform::TextBox> Rotation_Angle_Text;
  platform::Ctl<platform::CommandButton> Rotate_Command;
  // Perspective: 0 "Crop Picture", 1 "Expand Picture".
  std::array<platform::Ctl<platform::OptionButton>, 2> Picture_Expand_Option;
  platform::Ctl<platform::ComboBox> Perspective_Interpolation_Method_Combo;
  platform::Ctl<platform::CommandButton> Perspective_Command;
  // Analysis: the histograms, the component options and the readouts.
  platform::Ctl<zanHistogram> Luminance_zanHistogram, Red_zanHistogram, Green_zanHistogram,
      Blue_zanHistogram;
  platform::Ctl<platform::CheckBox> Selection_Histogram_Check;
  platform::Ctl<platform::OptionButton> RGB_Components_Option, Red_Component_Option,
      Green_Component_Option, Blue_Component_Option, Luminance_Component_Option,
      Cyan_Component_Option, Magenta_Component_Option, Yellow_Component_Option,
      Black_Component_Option;
  platform::Ctl<platform::Label> Picture_Position_Label, Picture_Position_RGB_Label,
      Picture_Position_HSV_Label;
  std::array<platform::Ctl<platform::OptionButton>, 3> Average_Range_Option;
  // Selection tools and masked paint's panel.
  platform::Ctl<platform::CheckBox> Rectangle_Check, Ellipse_Check;
  platform::Ctl<platform::CheckBox> Mask_Preview_Check, Paint_Preview_Check, Mask_Render_Check,
      Select_Adjacent_Check, Color_Sample_Check;
  platform::Ctl<platform::CommandButton> Masked_Paint_Command, Invert_Mask_Command,
      Clear_Mask_Command;
  platform::Ctl<platform::Frame> Mask_Operation_Frame, Wand_Settings_Frame, Paint_Settings_Frame;
  platform::Ctl<platform::OptionButton> Add_To_Mask_Option, Subtract_From_Mask_Option,
      HSV_Tolerance_Option, RGB_Tolerance_Option, HSV_Weight_Option, RGB_Weight_Option;
  platform::Ctl<platform::TextBox> Red_Hue_Tolerance_Text, Green_Saturation_Tolerance_Text,
      Blue_Value_Tolerance_Text, Mask_Island_Text, Red_Hue_Weight_Text,
      Green_Saturation_Weight_Text, Blue_Value_Weight_Text;
  platform::Ctl<platform::Label> Wand_Tolerance_Label, Red_Hue_Tolerance_Label,
      Green_Saturation_Tolerance_Label, Blue_Value_Tolerance_Label, Mask_Island_Label,
      Paint_Weight_Label, Red_Hue_Weight_Label, Green_Saturation_Weight_Label,
      Blue_Value_Weight_Label, Paint_Sample_Label;
  // Colour pick.
  platform::Ctl<platform::TextBox> Pick_Red_Text, Pick_Green_Text, Pick_Blue_Text, Pick_Hue_Text,
      Pick_Saturation_Text, Pick_Value_Text;
  platform::Ctl<platform::Label> Pick_Sample_Label;
  platform::Ctl<platform::CommandButton> Save_Picked_Color_Command;
  // Repair qualification.
  platform::Ctl<platform::Frame> Qualification_Frame;
  std::array<platform::Ctl<platform::TextBox>, 12> Qualification_Text;  // Qualification_Entry_Texts order
  platform::Ctl<platform::Label> Qualify_Color_Sample_Label;
  platform::Ctl<platform::OptionButton> Sample_Option, Enable_Action_Option;
  platform::Ctl<platform::Label> Color_Range_Label;
  // Repairs.
  platform::Ctl<platform::ComboBox> Program_Selection_Combo;
  platform::Ctl<platform::Frame> Brightness_Scale_Frame, Value_Saturation_Ratio_Frame,
      Hue_Offset_SatVal_Scale_Frame;
  platform::Ctl<platform::TextBox> Brightness_Scale_Text, Hue_Ratio_Text, Saturation_Ratio_Text,
      Value_Ratio_Text, Hue_Offset_Text, Saturation_Offset_Text, Value_Offset_Text;
  platform::Ctl<platform::Image> Color_Range_Image;
  // Colour correction: the curve graph, its channel options, the sample checks, the readouts.
  platform::Ctl<platform::PictureBox> Map_Picture;
  platform::Ctl<platform::Frame> Color_Correct_Color_Frame;
  platform::Ctl<platform::OptionButton> Luminance_Correct_Option, RGB_Correct_Option,
      Red_Correct_Option, Green_Correct_Option, Blue_Correct_Option;
  platform::Ctl<platform::CheckBox> Sample_Range_Check, Shadow_Set_Check, Highlight_Set_Check,
      Rectangle_Range_Check, Ellipse_Range_Check, Polyline_Range_Check;
  platform::Ctl<platform::Label> Range_Lo_Label, Range_Hi_Label;
  // Colour mix: the editing windows' matrix of boxes (read when the mix command runs).
  Color_Mix_Boxes Mix_Boxes{[] {}};
  platform::Ctl<platform::CheckBox> Convert_To_Grayscale_Check;
  platform::Ctl<platform::CommandButton> Color_Mix_Command;
  platform::Ctl<platform::Frame> Design_Size_Frame;
  platform::Ctl<platform::Label> Design_Size_Label;
  // Text.
  platform::Ctl<platform::ComboBox> Font_Selection_Combo, Character_Antialiasing_Combo;
  platform::Ctl<zanSlider> Font_Size_zanSlider, Font_Outline_Pixels_zanSlider;
  platform::Ctl<zanButtonPanel> Font_Style_zanButtonPanel, Font_Color_Sample_zanButtonPanel,
      Font_Outline_Color_Sample_zanButtonPanel, Paragraph_Alignment_zanButtonPanel,
      Text_Render_zanButtonPanel;
  platform::Ctl<platform::Label> Font_Color_Sample_Label, Font_Outline_Color_Sample_Label;
  // Crossed beneath each sample: they show while the sample is transparent, for a selection of
  // mixed colours (and for the border colour when there is no border).
  platform::Ctl<platform::Line> Font_Color_Sample_Line1, Font_Color_Sample_Line2,
      Font_Outline_Color_Sample_Line1, Font_Outline_Color_Sample_Line2;

 protected:
  void create_controls() override;
  void Form_Load() override;
  void Form_Resize() override;
  void Form_QueryUnload(bool& Cancel, int UnloadMode) override;
  void Form_Unload(bool& Cancel) override;
  void Form_KeyDown(int& KeyCode, int Shift) override;
  void Form_KeyPress(int& KeyAscii) override;
  void Form_KeyUp(int& KeyCode, int Shift) override;

 private:
  // The mode codes (zoom_view_modes.h) the window's files test, and the filter the Scale and
  // Rotate panels start with.
  static constexpr std::int32_t Analysis_Mode = 2;
  static constexpr std::int32_t Color_Correct_Mode = 3;
  static constexpr std::int32_t Repair_Mode = 4;
  static constexpr std::int32_t Color_Pick_Mode = 5;
  static constexpr std::int32_t Masked_Paint_Mode = 6;
  static constexpr std::int32_t Color_Mix_Mode = 7;
  static constexpr std::int32_t Scale_Mode = 8;
  static constexpr std::int32_t Rotate_Mode = 9;
  static constexpr std::int32_t Perspective_Mode = 10;
  static constexpr std::int32_t Text_Mode = 11;
  static constexpr std::int32_t Default_Scale_Filter = 6;  // Lanczos2

  void Create_Zoom_View_Frame();
  void Create_Analysis_Frame();
  void Create_Mode_Frames();
  void Create_Scale_Panel();
  void Create_Rotate_Panels();
  void Create_Text_Panel();
  void Connect_Text_Events();
  // The text panel's settings kept while the program runs: read from the panel as the window
  // closes, put back when the next opening fills its new panel.
  struct Text_Panel_Settings {
    std::string Face = "Times New Roman";
    std::int32_t Size_Value = 24, Outline_Value = 0, Antialiasing = 0;
    bool Bold = false, Italic = false;
    std::int32_t Alignment_Button = 1, Render_Button = 1;
  };
  void Remember_Text_Settings();
  // The border colour's button and sample and the border-width slider, usable only with
  // normal antialiasing.
  void Enable_Border_Controls(bool enabled);
  Text_Panel_Settings text_settings_;
  // The geometry modes' parts of the mode steps.
  void Preset_Geometry_Panel();
  void Geometry_Area_Worker(const std::vector<Image_Point>& points);
  void Geometry_History(std::int32_t& index, std::int32_t& count);
  void Geometry_Undo_Redo_Step(std::int32_t direction);
  void Scale_Undo_Redo_Step(std::int32_t direction);
  void Rotate_Undo_Redo_Step(std::int32_t direction);
  // Shows a new result bitmap in place of the old one (none: the picture again), fitted, with
  // the caption and the commands; clear_shape drops the shape drawn on the view first.
  void Show_New_Result(platform::HBITMAP result, bool clear_shape);
  void Connect_Events();
  void Create_Analysis_Controls();
  void Create_Information_Controls();
  void Create_Mask_Controls();
  void Create_Colour_Controls();
  void Create_Mix_Controls();
  void Create_Repair_Controls();
  void Connect_Repair_Events();
  void Create_Curve_Controls();
  void Connect_Curve_Events();
  // The graph's mouse, as the window hands it on.
  void Map_Picture_Down(int button, int shift, float x, float y);
  void Map_Picture_Move(int button, int shift, float x, float y);
  void Map_Picture_Up(int button, int shift, float x, float y);
  // The picture, mapped through the colour curves of the current state for the luminance and
  // all-components channels (a new bitmap the caller deletes), else null: sample the picture.
  platform::HBITMAP Colour_Curves_Mapped(platform::HBITMAP source, std::int32_t channel);
  void Connect_Colour_Events();
  void Connect_Mix_Events();
  void Connect_Analysis_Events();
  void Connect_Mask_Events();
  // A preview check clicked: the other one cleared when this one is on, then the preview.
  void Preview_Check_Clicked(platform::CheckBox& clicked, platform::CheckBox& other);
  void Color_Sample_Switched();
  void Connect_View_Events();
  void Disconnect_View_Events();
  void Enter(std::int32_t code, const Picture_Keys& keys);
  // The frame's part of every setup: the current key, the picture loaded, the caption.
  bool Setup_Frame_Part(bool show_selected_state);
  // The left panel of the mode: Zoom_View_Frame in zoom view, else Picture_Analysis_Frame.
  platform::Frame& Left_Panel();
  // The frames the mode's entry shows, besides the left panel.
  std::vector<platform::Frame*> Mode_Frames();
  // Shows the picture, or in analysis mode its component view; with result_dropped the result
  // bitmap was dropped, so a component view that cannot be made shows the picture instead.
  void Show_Current_Picture(bool result_dropped);
  // Gives the view a bitmap to show on its picture layer.
  void Show_In_View(platform::HBITMAP bitmap);
  // A new edited result (not null) takes the old one's place in the view and is repainted;
  // the old one is deleted after the view let go of it.
  void Show_Edited_Result(platform::HBITMAP result);
  // A new bitmap of the current picture as the scripted-view check asks.
  platform::HBITMAP Fetch_Current_Picture();
  void Read_Picture_Format();
  void End_Mode();
  void Select_Current_Picture();
  // Shift, Ctrl, and outside text mode Alt.
  bool Is_Modifier(int key_code) const;

  Korvo_Form_Interface& korvo_;
  Chooser_Source chooser_;
  zanZoom_Interface* test_view_;
  zanZoom_Interface* view_ = nullptr;
  Sizable_Window_Layout layout_;
  std::string title_;
  bool controls_ready_ = false;
  bool curve_pressed_ = false;  // the left button went down on the curve graph
  Shape_Report_Filter shape_reports_;
  std::vector<std::pair<platform::Event<>*, int>> view_connections_;
  int mouse_move_connection_ = 0, mouse_up_connection_ = 0, edited_connection_ = 0,
      area_connection_ = 0;
};

}  // namespace korvo

// Retouch_Form: the modeless Retouch window. Opened by the main window on its selected
// pictures, it shows one at a time in its editing view above a film strip of all of them, with
// one of fourteen local functions (Retouch, Clone, Stamp, Redeye, Blemish, Noise, Contrast,
// Saturate, Color shift, Color mix, Burn, Dodge, Sharpen, Blur) chosen in its tool column. The
// window never paints: it sets its view up for the chosen function, the view paints strokes
// and stamps into its own copy of the picture and reports each painted rectangle, and the
// window keeps those rectangles' pixels before and after as an undo history (zanPatch). It
// commits, turns the picture, and moves between pictures by the film strip, the Previous and
// Next buttons or Page Up and Page Down, wrapping round at either end. Leaving or closing an
// edited picture asks first; abandoning its edits gives the picture back as it came.
//
// The view owns every picture the window hands it (one per key, kept for the whole opening:
// a picture shown again is the view's copy as it was left) and frees them all when the window
// closes; the film strip shows the main window's thumbnails without owning them. The window
// reaches the main window only through Korvo_Form_Interface: picture bitmaps and names, its
// activity bit 8 and the lock &H100 on every picture it holds while it is open; and its view
// only through zanZoom_Interface, so tests may hand it a fake view.
//
// Keys (the window sees them before its controls): space shows the original or the retouched
// picture, "+" and "-" zoom, the arrows scroll, Page Up and Page Down step through the
// pictures, Shift, Ctrl and Alt change the view's pointer (Alt is swallowed).
//
// It saves through the main window: over the picture's file after a snapshot of it, over the
// file after the overwrite question, or as a copy under a name the person picks. What it saves
// is what the view shows: a save while the original is shown shows the retouched picture. A save
// the main window carried out leaves the picture unedited until it changes again (a stroke, an undo
// or a redo), so leaving it then asks nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/button_panel.h"
#include "controls/color_mix_boxes.h"
#include "controls/color_qualification.h"
#include "controls/editing_window_panels.h"
#include "controls/slider.h"
#include "editing_window/editing_window_frame.h"
#include "foundation/windows/designed_places.h"
#include "main_window/commands/editing_windows.h"
#include "picture_model/zan_patch.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace korvo {

struct Slider_Design;

class Retouch_Form final : public Editing_Window_Frame, public Retouch_Window {
 public:
  Retouch_Form(Korvo_Form_Interface& main_window, Editing_Window_Needs needs = {});
  ~Retouch_Form() override;

  // Retouch_Window: opens the window on the keys (in selection order) with the function (0 is
  // 1) and returns at once. Close_Window closes it as its Exit button does: false when the
  // person keeps edits they were asked about.
  void Retouch_Dialog(std::int32_t tool, const Picture_Keys& keys) override;
  bool Close_Window() override { return Close_Open_Window(); }

  // ---- State the tests read ----
  // The paint colour; -1 each until a colour is chosen.
  std::int32_t Paint_Red() const { return paint_red_; }
  std::int32_t Paint_Green() const { return paint_green_; }
  std::int32_t Paint_Blue() const { return paint_blue_; }
  // The qualifying colour of the repair tools: red, green, blue, hue, saturation, value.
  const std::array<std::int32_t, 6>& Qualifying_Color() const { return qualify_; }
  std::int32_t Picture_Rotation() const { return picture_rotation_; }
  bool Edits_Committed() const { return edits_committed_; }
  // The shown picture holds edits that no save has taken since it last changed: closing or
  // moving on asks first.
  bool Picture_Is_Modified() const;
  const zanPatch& Patches() const { return *patches_; }
  const platform::Frame* Current_Frame() const { return current_frame_; }

  // ---- Controls ----
  platform::Ctl<platform::Frame> Retouch_Tool_Top_Frame;
  platform::Ctl<zanButtonPanel> Retouch_Function_zanButtonPanel, Save_Undo_zanButtonPanel;
  // The parameter frames; the brush frame holds the paint-colour frame.
  platform::Ctl<platform::Frame> Retouch_Brush_Frame, Retouch_Stamp_Frame,
      Redeye_Blemish_Noise_Frame, Retouch_ColorMix_Frame, Paint_Frame;
  // The stamp's panel.
  platform::Ctl<zanButtonPanel> Stamp_Definition_zanButtonPanel, Stamp_Operation_zanButtonPanel;
  platform::Ctl<zanSlider> Stamp_Opacity_zanSlider, Stamp_Hardness_zanSlider;
  // The brush: its size, custom outline and fall-off, opacity, hardness and build-up; the
  // red-eye brush of the repair tools.
  platform::Ctl<zanButtonPanel> Brush_Size_zanButtonPanel, Custom_Brush_zanButtonPanel,
      Brush_Definition_zanButtonPanel, Brush_Profile_zanButtonPanel, Paint_Sample_zanButtonPanel,
      Redeye_Brush_Profile_zanButtonPanel;
  platform::Ctl<zanSlider> Brush_Opacity_zanSlider, Brush_Hardness_zanSlider,
      Redeye_Brush_Opacity_zanSlider, Redeye_Brush_Hardness_zanSlider;
  platform::Ctl<platform::CheckBox> Build_Up_Check;
  platform::Ctl<platform::Frame> Redeye_Brush_Frame, Paint_Settings_Frame;
  // The paint colour of Retouch: its swatch, and its weights by channel.
  platform::Ctl<platform::Label> Paint_Sample_Label;
  platform::Ctl<platform::OptionButton> RGB_Weight_Option, HSV_Weight_Option;
  platform::Ctl<zanSlider> Red_Hue_Weight_zanSlider, Green_Saturation_Weight_zanSlider,
      Blue_Value_Weight_zanSlider;
  // The repair tools: the criteria switch, the qualifying colour's swatch, sampling or
  // repairing, and the shape drawn; the criteria boxes (in the order of
  // Qualification_Entry_Texts::limits) with their diagram, and the tools' amounts in three frames
  // stacked at one place.
  platform::Ctl<zanButtonPanel> Parameters_Visible_zanButtonPanel, Sample_Action_zanButtonPanel,
      Redeye_Blemish_Noise_Tools_zanButtonPanel;
  platform::Ctl<platform::Label> Qualify_Color_Sample_Label;
  platform::Ctl<platform::Frame> Redeye_Blemish_Noise_Parameters_Frame, Brightness_Scale_Frame,
      Value_Saturation_Ratio_Frame, Hue_Offset_SatVal_Scale_Frame;
  std::array<platform::Ctl<platform::TextBox>, 12> Criteria_Text;
  platform::Ctl<platform::TextBox> Brightness_Scale_Text, Hue_Ratio_Text, Saturation_Ratio_Text,
      Value_Ratio_Text, Hue_Offset_Text, Saturation_Offset_Text, Value_Offset_Text;
  // Below minimum, minimum blend, qualify, maximum blend, above maximum.
  std::array<platform::Ctl<platform::Line>, 5> Profile_Line;
  platform::Ctl<platform::Shape> Minimum_Blend_Shape, Maximum_Blend_Shape;
  // The brush functions' effects: tonal range and strength, the contrast and saturation
  // sliders, sharpen and blur with their colour components, and the paint-application switch.
  platform::Ctl<platform::Frame> Brush_Action_Parameters_Frame,
      Burn_Dodge_Saturation_Contrast_Frame, Sharpen_Blur_Frame;
  platform::Ctl<zanButtonPanel> Brush_Action_Parameters_zanButtonPanel, Tonal_Range_zanButtonPanel;
  std::array<platform::Ctl<zanButtonPanel>, 4> Affect_Component_zanButtonPanel;
  platform::Ctl<zanSlider> Effect_Strength_zanSlider, Contrast_Saturation_zanSlider,
      ConSat_Value_zanSlider, Blur_Weight_zanSlider, Lighten_Amount_zanSlider,
      Darken_Amount_zanSlider, Sharpen_Blur_Radius_zanSlider, Lighten_Threshold_zanSlider,
      Darken_Threshold_zanSlider;
  // The colour-mix matrix the editing windows share: its boxes, blend list and apply box.
  Color_Mix_Boxes Color_Mix{[this] { Push_Color_Mix(); },
                            Color_Mix_Boxes::Long_Numbers::Limit_By_Sign};

  // ---- Handlers (public so tests can reach what a person does) ----
  void Retouch_Function_ButtonPressed(std::int32_t Button_ID);
  void Save_Undo_ButtonPressed(std::int32_t Button_ID);
  void Stamp_Operation_ButtonPressed(std::int32_t Button_ID);
  void Brush_Size_ButtonPressed();
  void Custom_Brush_ButtonPressed(std::int32_t Button_ID);
  void Brush_Definition_ButtonPressed(std::int32_t Button_ID);
  void Affect_Component_ButtonPressed(std::size_t Index);
  void Brush_Action_Parameters_ButtonPressed(std::int32_t Button_State);

  // Scales every control inside the parameter frames, in a fixed order, from its designed
  // twips by the screen's twips per pixel over the design's, so that each keeps its designed
  // pixels (check boxes and option buttons keep their twips, the blend list its height). The
  // function frames themselves are not scaled: each is placed when it is shown. The load runs
  // it once; running it again gives the same places.
  void Scale_Parameter_Controls();
  // The factor of the last Scale_Parameter_Controls: 1.25 at 15 twips per pixel, 1 at 12,
  // 0.8333 at 10.
  float Parameter_Scale_Factor() const { return parameter_factor_; }

 protected:
  void create_controls() override;

 private:
  // The frame's steps (retouch_form.cpp, retouch_form_pictures.cpp).
  void Lay_Out_On_Load() override;
  platform::Frame& Tool_Column() override { return *Retouch_Tool_Top_Frame; }
  void Start_Function() override;
  bool Confirm_Abandon_Edits() override;
  void Release_Window() override;
  void Window_Unloaded() override;
  bool Leave_Shown_Picture() override;
  void Rotate_Shown_Picture(std::int32_t degrees) override;
  std::int32_t Help_Topic() const override;
  void Prepare_Loaded_Picture() override;
  void Picture_Format_Read() override;
  void Picture_Shown() override;

  // Building (retouch_form_panels.cpp). Place puts a parameter control at its designed
  // rectangle, in design pixels, at the design's twips per pixel; the load scales it from there.
  void Place(platform::Control& control, Design_Rect r);
  platform::Ctl<zanSlider> Make_Slider(platform::Container& container, const char* name,
                                       Design_Rect r, const Slider_Design& design);
  void Create_Parameter_Frames();
  void Build_Panels();
  void Place_Film_Strip();

  // Functions and pictures (retouch_form_pictures.cpp).
  void Switch_Function();
  void Show_Function_Frame(platform::Frame& frame);
  // The view's cursor colour for the picture's depth: grey pictures get their own.
  void Show_Picture_Cursor_Color();
  void Restore_Shown_Picture();

  // History (retouch_form_history.cpp).
  void Record_Patch(platform::HBITMAP before, std::int32_t left, std::int32_t top,
                    std::int32_t width, std::int32_t height);
  void Update_Undo_Redo_Buttons();
  void Undo_Patch();
  void Redo_Patch();
  // Strokes recorded or committed since the picture was shown, saved or not: the view's copy
  // then differs from what the picture was when it was shown.
  bool Picture_Has_Edits() const;
  void Save_Retouched_Picture(std::int32_t save_mode);
  void Commit_Retouches();
  void New_Patch_History();

  // Samples and the view's own events (retouch_form_input.cpp).
  void Sample_Area_Drawn(const std::vector<std::int32_t>& points, std::int32_t count);
  void Take_Sample(bool paints, const std::vector<std::int32_t>& points, std::int32_t count);
  void Connect_View_Events();

  // The brushes (retouch_brushes.cpp).
  void Create_Brush_Controls();
  void Build_Brush_Panels();
  void Set_Brush_Shape_Tool(std::int32_t shape);
  void End_Brush_Definition();
  void Restore_Brush_Shape();
  std::int32_t Return_Brush_Radius() const;
  std::int32_t Return_Brush_Profile() const;
  std::int32_t Return_Brush_Hardness() const;
  std::int32_t Return_Brush_Opacity() const;
  void Push_Round_Brush();
  void Push_Custom_Brush();
  void Push_Brush_Profile();
  void Push_Brush_Hardness();
  void Push_Brush_Opacity();
  void Push_Redeye_Brush();

  // The brush functions' effects (retouch_effects.cpp).
  void Create_Effect_Controls();
  void Build_Effect_Panels();
  void Place_Effect_Frames();
  void Set_Up_Brush_Function();
  void Hide_Paint_Frame();
  std::int32_t Return_Tonal_Range() const;
  std::int32_t Return_Affected_Components() const;
  void Push_Exposure_Control();
  void Push_Mapping_Tables();
  void Push_Sharpen_Parameters();
  void Push_Blur_Parameters();
  void Sharpen_Slider_Changed(zanSlider& lighten, zanSlider& darken, std::int32_t& offset,
                              bool darken_moved, bool final_answer);

  // The paint colour (retouch_paint_color.cpp).
  void Create_Paint_Color_Controls();
  bool Pick_Color(std::int32_t& red, std::int32_t& green, std::int32_t& blue);
  void Show_Paint_Swatch();
  void Set_Paint_Color(std::int32_t red, std::int32_t green, std::int32_t blue);
  void Set_Paint_Color_From_Area(const std::vector<std::int32_t>& points, std::int32_t count);
  bool Push_Paint_Color();
  void Label_Weight_Sliders();
  void Reset_Weight_Sliders();
  bool Read_Paint_Weights(std::int32_t& first, std::int32_t& second, std::int32_t& third) const;
  void Weight_Option_Click();

  // Colour qualification (retouch_qualify.cpp).
  void Create_Qualify_Controls();
  std::vector<platform::TextBox*> Qualification_Boxes() const;
  Qualification_Limit_Boxes Limit_Boxes() const;
  Qualification_Settings Read_Qualification_Settings() const;
  void Apply_Qualification();
  void Set_Qualification_Limits(std::int32_t hue_blend_minimum, std::int32_t hue_minimum,
                                std::int32_t hue_maximum, std::int32_t hue_blend_maximum,
                                std::int32_t saturation_minimum, std::int32_t saturation_maximum,
                                std::int32_t value_minimum, std::int32_t value_maximum,
                                float brightness_scale);
  void Show_Qualifying_Color(std::int32_t a, std::int32_t b, std::int32_t c, bool is_hsv);
  void Set_Qualifying_Color(std::int32_t red, std::int32_t green, std::int32_t blue);
  void Sample_Qualifying_Area(const std::vector<std::int32_t>& points, std::int32_t count);
  void Criteria_Visible_Pressed(std::int32_t state);

  // The repair tools (retouch_repair_tools.cpp).
  void Connect_Repair_Tool_Panels();
  std::int32_t Selected_Repair_Shape_Tool() const;
  void Set_Up_Repair_Tool(std::int32_t function);
  void Build_Repair_Panels(std::int32_t function);

  // The colour mix (retouch_color_mix.cpp).
  void Create_Color_Mix_Controls();
  void Initialize_Color_Mix();
  void Push_Color_Mix();

  // The stamp (retouch_stamp.cpp).
  void Set_Up_Stamp_Tool();
  void Build_Stamp_Panels();
  void Select_Stamp_Shape();
  void Push_Stamp_Hardness();
  void Push_Stamp_Opacity();

  std::int32_t picture_rotation_ = 0;
  std::unique_ptr<zanPatch> patches_ = std::make_unique<zanPatch>();
  bool edits_committed_ = false;
  // The shown picture was written over its file since it was shown.
  bool saved_over_file_ = false;
  // A save took the shown picture as it is now: nothing is lost by leaving it.
  bool saved_as_shown_ = false;
  platform::Frame* current_frame_ = nullptr;
  bool stamp_shapes_built_ = false;
  bool stamp_operations_built_ = false;
  bool brush_sizes_built_ = false;
  bool custom_brush_built_ = false;
  bool brush_definition_built_ = false;
  bool brush_profiles_built_ = false;
  // Lighten minus darken position of the sharpen amounts and thresholds: 0 couples them.
  std::int32_t sharpen_amount_offset_ = 0;
  std::int32_t sharpen_threshold_offset_ = 0;
  // The paint colour lives as long as the window object.
  std::int32_t paint_red_ = -1, paint_green_ = -1, paint_blue_ = -1;
  // The qualifying colour: red, green, blue, hue, saturation, value; kept across tools and
  // pictures, set by each tool's set-up.
  std::array<std::int32_t, 6> qualify_{0, 0, 0, 0, 0, 0};
  bool criteria_panel_built_ = false;
  bool sample_panel_built_ = false;
  bool shape_tools_panel_built_ = false;
  // The parameter controls' designed places, 12 twips to the design pixel.
  Designed_Places parameter_places_{Design_Pixel_Twips};
  float parameter_factor_ = 1;
};

}  // namespace korvo

/*
 * Reads the clip boxes and mode options into two clips and a mode, stretches the original's tones
 * with them and shows the result with two histograms. Typing marks the entries as changed; a
 * preview then reads the boxes, takes the mode from the options, writes the settled values back
 * through Show_Settings and runs the stretch. Show_Settings also counts the original's luminance,
 * and the stretch works from that count, so it has to run first. Create_Controls must come before
 * Initialize, which uses the frame and enable boxes set up there.
 */
#include "adjust/contrast_optimize.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "adjust/adjust_function_host.h"
#include "controls/histogram.h"
#include "foundation/windows/designed_places.h"
#include "foundation/windows/entry_fields.h"
#include "picture_ops/components.h"
#include "picture_ops/script_items.h"
#include "picture_ops/wrappers.h"
#include "platform/core/prompter.h"
#include "platform/forms/application.h"
#include "platform/forms/cursors.h"
#include "platform/forms/form.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_format.h"

namespace korvo {

namespace {

// As a float this lies just below 0.02, at about 0.0199999996. A typed 2% is worked out in double
// as 0.02, a hair above the limit, which is why Read_Clip_Entry compares with a small tolerance.
constexpr float Largest_Clip = 0.02f;

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// Traced: "1.25%" gives 1.25 x 0.01 = 0.0125, as typed. "5%" gives 0.05, limited to 0.02 and
// marked as changed. "0.5" without the sign is the fraction 0.5, so it too ends at 0.02. A
// negative entry ends at 0.
Clip_Reading Read_Clip_Entry(std::string_view text, float current) {
  if (text.empty()) return {current, true};
  double multiplier = 1;
  // Text after the first sign is dropped without marking the entry as changed: "1% x" reads as
  // 0.01.
  if (const std::size_t percent = text.find('%'); percent != std::string_view::npos) {
    text = text.substr(0, percent);
    multiplier = 0.01;
  }
  const std::optional<double> number = platform::rt::parse_decimal(Trimmed(text));
  const double clip = number ? *number * multiplier : 0.0;
  const double limited = std::clamp(clip, 0.0, static_cast<double>(Largest_Clip));
  // A hair above the limit that the box's own "2.0%" reads back as is no change.
  const bool within = number && clip >= 0.0 && clip <= Largest_Clip * (1 + 1e-6);
  return {static_cast<float>(limited), within};
}

std::string Clip_Range_Message(std::string_view name, std::string_view text, float clip) {
  return std::string(name) +
         " takes 0% to 2% (a number without % is a fraction: 0.005 is 0.5%). \"" +
         std::string(text) + "\" was set to " + Format_Clip(clip) + ".";
}

// The percent sign in the pattern scales by 100, and a third decimal is lost: a stored clip of
// 0.01234 shows as "1.23%" and becomes 0.0123 once the box is read again.
std::string Format_Clip(float clip) { return platform::rt::Format(clip, "0.0#%", true); }

Contrast_Optimize_Function::Contrast_Optimize_Function() { Set_Default_Settings({}); }

std::int32_t Contrast_Optimize_Function::Item_Type() const { return Script_Item_ConOpt; }

std::span<const std::int32_t> Contrast_Optimize_Function::Superseded_Item_Types() const {
  return Item_Types_Tone;
}

// The boxes are left alone here. While Clip_Entries_Changed is set, the next Preview reads the
// boxes over these values.
void Contrast_Optimize_Function::Set_Default_Settings(const Adjust_Picture_Facts&) {
  Shadow_Clip = 0.005f;
  Highlight_Clip = 0.005f;
  Optimize_Mode = ConOpt_Mode_LUM;
}

bool Contrast_Optimize_Function::Parse_Item(std::string_view item) {
  float shadow = 0, highlight = 0;
  std::int32_t mode = 0;
  // Parsed into locals first, so a refused item leaves the settings as they were.
  if (!Parse_ConOpt_Item(item, shadow, highlight, mode)) return false;
  Shadow_Clip = shadow;
  Highlight_Clip = highlight;
  Optimize_Mode = mode;
  return true;
}

std::string Contrast_Optimize_Function::Build_Item() const {
  return Build_ConOpt_Item(Shadow_Clip, Highlight_Clip, Optimize_Mode);
}

void Contrast_Optimize_Function::Create_Controls(Adjust_Function_Host& host,
                                                 platform::Frame& frame) {
  platform::Form& form = host.Shared_Controls().form;
  frame_ = &frame;
  const auto label = [&](const char* name, const char* caption, int top) {
    platform::Ctl<platform::Label> made = form.add<platform::Label>(frame, name);
    made->set_Caption(caption);
    // Room for the caption in the larger font of a 144-dots-per-inch screen.
    Place_At_Design_Pixels(*made, {12, top + 3, 140, 18}, Design_Pixel_Twips);
    return made;
  };
  const auto box = [&](const char* name, const char* tip, int top) {
    platform::Ctl<platform::TextBox> made = form.add<platform::TextBox>(frame, name);
    made->set_ToolTipText(tip);
    Place_At_Design_Pixels(*made, {156, top, 56, 22}, Design_Pixel_Twips);
    made->Change.connect([this] { Clip_Entries_Changed = true; });
    platform::TextBox* raw = made.get();
    made->GotFocus.connect([raw] { Set_Entry_Color(*raw, 1); });
    made->LostFocus.connect([raw] { Set_Entry_Color(*raw, 0); });
    return made;
  };
  const auto check = [&](const char* name, const char* tip, int top) {
    platform::Ctl<platform::CheckBox> made = form.add<platform::CheckBox>(frame, name);
    made->set_Caption("");
    made->set_ToolTipText(tip);
    Place_At_Design_Pixels(*made, {216, top + 2, 20, 18}, Design_Pixel_Twips);
    made->Click.connect([this, &host] { Enable_Check_Click(host); });
    return made;
  };
  Optimize_Highlight_Clip_Label =
      label("Optimize_Highlight_Clip_Label", "Highlight Clip (%):", 165);
  Optimize_Highlight_Clip_Text = box("Optimize_Highlight_Clip_Text",
                                     "Percentage of the lightest pixels clipped to white", 165);
  Highlight_Optimize_Enable_Check =
      check("Highlight_Optimize_Enable_Check", "Enable/disable highlight optimization", 165);
  Optimize_Shadow_Clip_Label = label("Optimize_Shadow_Clip_Label", "Shadow Clip (%):", 195);
  Optimize_Shadow_Clip_Text = box("Optimize_Shadow_Clip_Text",
                                  "Percentage of the darkest pixels clipped to black", 195);
  Shadow_Optimize_Enable_Check =
      check("Shadow_Optimize_Enable_Check", "Enable/disable shadow optimization", 195);

  const auto option = [&](const char* name, const char* caption, int left) {
    platform::Ctl<platform::OptionButton> made = form.add<platform::OptionButton>(frame, name);
    made->set_Caption(caption);
    Place_At_Design_Pixels(*made, {left, 224, 100, 20}, Design_Pixel_Twips);
    // Show_Optimize_Mode selects options from code. A click raised while the host sets the
    // controls is no person's choice and must not start a preview.
    made->Click.connect([this, &host] {
      if (host.Setting_Up() || host.Setting_Controls()) return;
      Preview(host);
    });
    return made;
  };
  Optimize_By_Luminance_Option = option("Optimize_By_Luminance_Option", "Luminance", 30);
  Optimize_By_RGB_Option = option("Optimize_By_RGB_Option", "RGB", 160);
  Optimize_By_Luminance_Option->set_Value(true);
}

void Contrast_Optimize_Function::Enable_Check_Click(Adjust_Function_Host& host) {
  if (host.Setting_Up() || starting_) return;
  // Without the flag Read_Clip_Entries would return at once and pass over the new check state.
  Clip_Entries_Changed = true;
  Preview(host);
}

void Contrast_Optimize_Function::Initialize(Adjust_Function_Host& host) {
  const Adjust_Shared_Controls shared = host.Shared_Controls();
  shared.original_histogram.set_HistogramTooltip(true);
  shared.adjusted_histogram.set_HistogramTooltip(true);
  // The histograms stand over the top of the frame; the frame's controls lie below them.
  shared.histogram_frame.Move(frame_->Left(), frame_->Top(), shared.histogram_frame.Width(),
                              shared.histogram_frame.Height());
  shared.histogram_frame.set_Visible(true);
  // Checking the boxes from code can raise their clicks. Without starting_ the first click could
  // preview while the other box is still unchecked, and set that clip to -1.
  starting_ = true;
  Shadow_Optimize_Enable_Check->set_Value(platform::vbChecked);
  Highlight_Optimize_Enable_Check->set_Value(platform::vbChecked);
  starting_ = false;
  Adjust_Function::Initialize(host);
}

void Contrast_Optimize_Function::Picture_Loaded(Adjust_Function_Host&) {
  // Entries not yet read are given up: with the flag off, Read_Clip_Entries leaves the clips
  // alone, and the next Show_Settings writes any clip of 0 or more over the typed text.
  Clip_Entries_Changed = false;
}

void Contrast_Optimize_Function::Read_Clip_Entries() {
  if (!Clip_Entries_Changed) return;
  std::vector<std::string> messages;
  const auto read = [&messages](const char* name, const platform::CheckBox& enable,
                                const platform::TextBox& text, float& clip) {
    // The text of an unchecked box is not looked at, so an unusable text there raises no message.
    if (enable.Value() != platform::vbChecked) {
      clip = -1.0f;
      return;
    }
    const Clip_Reading reading = Read_Clip_Entry(text.Text(), clip);
    clip = reading.Clip;
    if (!reading.As_Typed) messages.push_back(Clip_Range_Message(name, text.Text(), clip));
  };
  read("Shadow Clip", *Shadow_Optimize_Enable_Check, *Optimize_Shadow_Clip_Text, Shadow_Clip);
  read("Highlight Clip", *Highlight_Optimize_Enable_Check, *Optimize_Highlight_Clip_Text,
       Highlight_Clip);
  // Cleared before the messages appear, so a Preview started while one is open returns at the
  // check above and does not read and report the same texts again.
  Clip_Entries_Changed = false;
  // Told once both are read: the message box's own events find the settings settled.
  for (const std::string& message : messages) platform::MsgBox(message, platform::vbOKOnly);
}

void Contrast_Optimize_Function::Show_Optimize_Mode() {
  if (Optimize_Mode == ConOpt_Mode_RGB) {
    Optimize_By_RGB_Option->set_Value(true);
  } else {
    Optimize_By_Luminance_Option->set_Value(true);
  }
}

void Contrast_Optimize_Function::Show_Clip(float clip, platform::TextBox& text,
                                           platform::Label& label) {
  // The former text stays in the disabled box, so checking its enable box again reads it: "0.5%"
  // brings back 0.005.
  if (clip < 0) {
    text.set_Enabled(false);
    label.set_Enabled(false);
    return;
  }
  text.set_Text(Format_Clip(clip));
  text.set_Enabled(true);
  label.set_Enabled(true);
}

void Contrast_Optimize_Function::Show_Settings(Adjust_Function_Host& host) {
  const Adjust_Shared_Controls shared = host.Shared_Controls();
  if (const platform::HBITMAP original = host.Pictures().Original()) {
    if (original != counted_original_) {
      original_total_ = Compute_Luminance_Histogram(original, original_levels_);
      counted_original_ = original;
    }
    zanHistogram& histogram = shared.original_histogram;
    histogram.SetHistogram(original_levels_, original_total_, 7);
    histogram.set_LuminanceScale(true);
    histogram.Refresh();
  } else {
    // A picture that could not be read has no histograms, whatever was shown before it.
    for (zanHistogram* histogram : {&shared.original_histogram, &shared.adjusted_histogram}) {
      histogram->SetImage(nullptr, 7);
      histogram->Refresh();
    }
  }
  // Writing the boxes raises their change events: what a person typed stays pending.
  const bool changed = Clip_Entries_Changed;
  Show_Optimize_Mode();
  Show_Clip(Shadow_Clip, *Optimize_Shadow_Clip_Text, *Optimize_Shadow_Clip_Label);
  Show_Clip(Highlight_Clip, *Optimize_Highlight_Clip_Text, *Optimize_Highlight_Clip_Label);
  // Called from Preview, the saved value is false, as Read_Clip_Entries has just run. Left on by
  // the rewritten texts, the flag would have the next Preview read the rounded percentages back
  // into the clips.
  Clip_Entries_Changed = changed;
}

void Contrast_Optimize_Function::Preview(Adjust_Function_Host& host) {
  const platform::HBITMAP original = host.Pictures().Original();
  // Returns before the entries are read, so without a picture a typed text raises no message.
  if (!original) return;
  Read_Clip_Entries();
  // Both options or neither selected counts as luminance. The options override Optimize_Mode, so a
  // mode from Parse_Item must have been shown by Show_Settings before Preview runs, or the option
  // still selected wins.
  Optimize_Mode = Optimize_By_RGB_Option->Value() && !Optimize_By_Luminance_Option->Value()
                      ? ConOpt_Mode_RGB
                      : ConOpt_Mode_LUM;
  Show_Settings(host);
  platform::Screen::set_MousePointer(platform::vbHourglass);
  // Show_Settings counted the original's luminance: the stretch takes its table from that count.
  const platform::HBITMAP result = Contrast_Optimize_Bitmap(
      original, Shadow_Clip, Highlight_Clip, Optimize_Mode, original_levels_, original_total_);
  // Without a result the adjusted picture and its histogram stay as they were, although the boxes
  // already show the new settings. The pointer is reset either way.
  if (result) {
    host.Pictures().Take_Adjusted(result);
    host.Pictures().Count_Preview();
    zanHistogram& histogram = host.Shared_Controls().adjusted_histogram;
    histogram.SetImage(result, 7);
    histogram.set_LuminanceScale(true);
    histogram.Refresh();
    host.Show_Result();
  }
  platform::Screen::set_MousePointer(platform::vbDefault);
}

}  // namespace korvo

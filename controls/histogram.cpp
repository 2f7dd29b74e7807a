/*
 * Paints level counts as one bar per pixel column and turns mouse activity over them into host
 * events. SetHistogram and SetImage store the counts and go through Bin, which builds the columns
 * that painting, tooltips and mouse handlers read. The mark columns are a cache: the level setters
 * and Bin reset entries to -1, and Refresh looks them up again. A press records its mark, and
 * moves with a button down and the release report that same mark, so a drag keeps hold of it.
 */
#include "controls/histogram.h"

#include <algorithm>

#include "foundation/numbers.h"
#include "foundation/round_long.h"
#include "picture_ops/wrappers.h"
#include "platform/core/colors.h"
#include "platform/runtime/rt_format.h"

namespace korvo {

namespace {

using platform::OLE_COLOR;
using platform::RGB;

constexpr OLE_COLOR kBackground = RGB(192, 192, 192);
constexpr OLE_COLOR kRed = RGB(255, 0, 0);
constexpr OLE_COLOR kGreen = RGB(0, 255, 0);
constexpr OLE_COLOR kBlue = RGB(0, 0, 255);
constexpr OLE_COLOR kYellow = RGB(255, 255, 0);
constexpr OLE_COLOR kMagenta = RGB(255, 0, 255);
constexpr OLE_COLOR kCyan = RGB(0, 255, 255);
constexpr OLE_COLOR kGrey = RGB(128, 128, 128);

struct Component_Colors {
  OLE_COLOR bar;
  OLE_COLOR baseline;  // also the dot of a clipped bar
  OLE_COLOR clip;      // shadow and highlight marks
  OLE_COLOR gamma;
};

// Each mark and the baseline stand out against the component's own bar colour.
Component_Colors Colors_Of(std::int32_t component) {
  switch (component) {
    case 1: return {kRed, kBlue, kCyan, kGreen};
    case 2: return {kGreen, kRed, kMagenta, kBlue};
    case 3: return {kYellow, kRed, kBlue, kCyan};
    case 4: return {kBlue, kRed, kCyan, kGreen};
    case 5: return {kMagenta, kBlue, kGreen, kRed};
    case 6: return {kCyan, kRed, kBlue, kMagenta};
    // Serves luminance, codes 7 and 8, and also any code outside 1 to 6.
    default: return {kGrey, kRed, kCyan, kGreen};
  }
}

// The levels start at -1, which fails this test, so no marks appear until the host has set all
// three.
bool Is_Level(std::int32_t v) { return v >= 0 && v <= 255; }

}  // namespace

zanHistogram::zanHistogram(platform::Container& parent, std::string name, int index)
    : UserControl(parent, std::move(name), index) {}

zanHistogram::~zanHistogram() { about_to_destroy(); }

void zanHistogram::UserControl_Initialize() {
  set_ScaleMode(platform::vbPixels);
  set_BackColor(kBackground);
}

void zanHistogram::create_controls() {
  Histogram_Tooltip_Label = add<platform::Label>(*this, "Histogram_Tooltip_Label");
  platform::Label& label = *Histogram_Tooltip_Label;
  label.set_Caption("");
  label.set_BackStyle(0);
  // The label lies at (0, 0), so its mouse positions are the control's own pixels.
  label.MouseDown.connect([this](int b, int s, float x, float y) { Label_MouseDown(b, s, x, y); });
  label.MouseMove.connect([this](int b, int s, float x, float y) { Label_MouseMove(b, s, x, y); });
  label.MouseUp.connect([this](int b, int s, float x, float y) { Label_MouseUp(b, s, x, y); });
}

void zanHistogram::UserControl_Resize() {
  // The mouse handlers are attached to the label, not the control, so it has to cover the whole
  // drawing.
  Histogram_Tooltip_Label->Move(0, 0, ScaleWidth(), ScaleHeight());
}

void zanHistogram::UserControl_Paint() { Refresh(); }

void zanHistogram::set_ShadowClip(std::int32_t level) {
  shadow_clip_ = level;
  // Entries 0, 1 and 2 belong to shadow, gamma and highlight. A single -1 makes Refresh find all
  // three again, and until then Nearest_Mark reports no mark at all.
  mark_columns_[0] = -1;
}

void zanHistogram::set_GammaProxy(std::int32_t level) {
  gamma_proxy_ = level;
  mark_columns_[1] = -1;
}

void zanHistogram::set_HighlightClip(std::int32_t level) {
  highlight_clip_ = level;
  mark_columns_[2] = -1;
}

bool zanHistogram::SetHistogram(const Histogram_Levels& Bitmap_Histogram,
                                std::int32_t Bitmap_Histogram_Total_Count,
                                std::int32_t Histogram_Component) {
  levels_ = Bitmap_Histogram;
  total_ = Bitmap_Histogram_Total_Count;
  component_ = Histogram_Component;
  Bin();
  return false;
}

bool zanHistogram::SetImage(platform::HBITMAP Histogram_Bitmap_Handle,
                            std::int32_t Histogram_Component) {
  component_ = Histogram_Component;
  // For component 0 the total stays 0, so Bin returns early and Has_Columns turns false, which
  // hides any columns left from an earlier picture.
  total_ = 0;
  if (component_ == 7 || component_ == 8) {
    total_ = Compute_Luminance_Histogram(Histogram_Bitmap_Handle, levels_);
  } else if (component_ != 0) {
    total_ = Compute_Component_Histogram(Histogram_Bitmap_Handle, component_, levels_);
  }
  Bin();
  return total_ >= 1;
}

void zanHistogram::Bin() {
  if (total_ < 1) return;  // the previous columns stay; nothing but the background paints
  const std::int32_t columns = Round_Long(width_to_px(ScaleWidth()));
  bins_ = Bin_Histogram(levels_, total_, columns);
  // The columns may differ from the last binning's: the next paint finds the marks again.
  mark_columns_ = {-1, -1, -1};
}

std::int32_t zanHistogram::Scale_Height_Pixels() const {
  // Drops any fraction, so painting and mouse hit testing work with the same whole number of rows.
  return static_cast<std::int32_t>(ScaleHeight());
}

void zanHistogram::Refresh() {
  set_container_back_color(kBackground);
  Cls();
  if (!Has_Columns()) return;
  const auto n = Column_Count();
  const std::int32_t sh = Scale_Height_Pixels();
  const Component_Colors colors = Colors_Of(component_);
  const std::int32_t ramp = Is_Nonzero(static_cast<std::int16_t>(luminance_scale_ ? -1 : 0));
  // The ramp takes 6 rows from the bars. For 100 rows and a ramp of 1, area is 92 and base is 93,
  // so a bar of full height runs from row 92 to row 0. Without the ramp they are 98 and 99.
  const std::int32_t area = sh - 2 - 6 * ramp;
  const std::int32_t base = sh - 1 - 6 * ramp;
  const auto x = [](std::int32_t c) { return static_cast<float>(c); };
  const auto y = [](std::int32_t v) { return static_cast<float>(v); };

  if (ramp != 0) {
    for (std::int32_t c = 0; c < n; ++c) {
      // The divisor is never 0, because Bin_Histogram yields either no columns or at least 2. With
      // 128 columns, column 64 gives 64 x 255 / 127 = 128.5039, hence grey level 129.
      const std::int32_t l =
          std::min(Round_Long(static_cast<double>(std::int64_t{c} * 255) / (n - 1)), 255);
      Line(x(c), y(sh), x(c), y(sh - 7), RGB(l, l, l));
    }
  }
  Line(0, y(base), ScaleWidth(), y(base), colors.baseline);
  for (std::int32_t c = 0; c < n; ++c) {
    const std::int32_t count = bins_.Counts[c];
    // Histogram_Bar_Height answers at least 1, so empty columns must be skipped here or they would
    // show a bar.
    if (count <= 0) continue;
    const std::int32_t h = Histogram_Bar_Height(count, area, bins_.Scale);
    Line(x(c), y(base - 1), x(c), y(base - 1 - h), colors.bar);
    // The height is not capped at the area: a taller bar runs off the top edge, and the dot in row
    // 0 tells the viewer that it was cut.
    if (h >= area) PSet(x(c), 0, colors.baseline);
  }

  if (!Is_Level(shadow_clip_) || !Is_Level(gamma_proxy_) || !Is_Level(highlight_clip_)) return;
  if (std::find(mark_columns_.begin(), mark_columns_.end(), -1) != mark_columns_.end()) {
    mark_columns_ = Find_Mark_Columns(bins_.Columns, shadow_clip_, gamma_proxy_, highlight_clip_);
  }
  // One column that was not found suppresses all three marks, not just its own.
  for (std::int32_t column : mark_columns_) {
    if (column < 0 || column >= n) return;
  }
  const auto [xs, xg, xh] = mark_columns_;
  const auto box = [&](std::int32_t cx, std::int32_t top, OLE_COLOR color) {
    Line(x(cx - 2), y(top), x(cx + 1), y(top + 3), color, kBoxFill);
  };
  const auto stem = [&](std::int32_t cx, OLE_COLOR color) {
    // base + 1 - area works out to row 2 with or without the ramp, so each stem stops just below
    // the top edge.
    Line(x(cx), y(base + 1), x(cx), y(base + 1 - area), color);
  };
  // The shadow and highlight boxes sit under the baseline and the gamma box at the top.
  // Nearest_Histogram_Mark splits the rows the same way, so moving a box means changing that
  // function too.
  box(xs, base + 1, colors.clip);
  stem(xs, colors.clip);
  box(xg, 0, colors.gamma);
  stem(xg, colors.gamma);
  box(xh, base + 1, colors.clip);
  stem(xh, colors.clip);
}

// The column must already be checked against Column_Count; the mouse handlers do that before
// calling.
std::int32_t zanHistogram::Nearest_Mark(std::int32_t column, std::int32_t y) const {
  for (std::int32_t c : mark_columns_) {
    if (c == -1) return Histogram_No_Mark;
  }
  const Histogram_Column& record = bins_.Columns[column];
  return Nearest_Histogram_Mark(record.Low, record.High, y, Scale_Height_Pixels(), shadow_clip_,
                                gamma_proxy_, highlight_clip_);
}

// Levels 10 to 12 holding 500 pixels with a cumulative share of 0.25 read "10-12, 500, 25.00%,
// 75.00%". The last figure is the share of pixels above this column.
std::string zanHistogram::Tooltip_Text(std::int32_t column) const {
  const Histogram_Column& record = bins_.Columns[column];
  std::string text = std::to_string(record.Low);
  if (record.Low != record.High) text += "-" + std::to_string(record.High);
  const float rest = 1.0f - record.Share;
  text += ", " + std::to_string(bins_.Counts[column]);
  text += ", " + platform::rt::Format(record.Share, "#0.00%", true);
  text += ", " + platform::rt::Format(rest, "#0.00%", true);
  return text;
}

void zanHistogram::Raise(const Histogram_Event& event, int button, int shift, std::int32_t mark,
                         std::int32_t column) {
  // A copy, so the levels and share stay fixed even if a host's handler sets a new histogram
  // during the event.
  const Histogram_Column record = bins_.Columns[column];
  event.raise(static_cast<std::int16_t>(button), static_cast<std::int16_t>(shift), mark,
              record.Low, record.High, bins_.Counts[column], record.Share);
}

void zanHistogram::Label_MouseDown(int button, int shift, float x, float y) {
  if (!Has_Columns()) return;
  const std::int32_t c = Round_Long(x);
  // The columns can be fewer than the control's present pixels, because resizing does not bin
  // again. Positions beyond them are ignored.
  if (c < 0 || c >= Column_Count()) return;
  held_mark_ = Nearest_Mark(c, Round_Long(y));
  Raise(MouseDownHistogram, button, shift, held_mark_, c);
}

void zanHistogram::Label_MouseMove(int button, int shift, float x, float y) {
  if (!Has_Columns()) return;
  const std::int32_t c = Round_Long(x);
  if (c < 0 || c >= Column_Count()) return;
  // With no button down the mark follows the pointer. During a drag the mark from the press is
  // kept, even when the pointer comes nearer to another one.
  const std::int32_t mark = button == 0 ? Nearest_Mark(c, Round_Long(y)) : held_mark_;
  if (histogram_tooltip_) Histogram_Tooltip_Label->set_ToolTipText(Tooltip_Text(c));
  Raise(MouseMoveHistogram, button, shift, mark, c);
}

void zanHistogram::Label_MouseUp(int button, int shift, float x, float /*y*/) {
  if (!Has_Columns()) return;
  // Clamped, where presses and moves are dropped, so that a drag ending outside still reports its
  // release. With 200 columns, x = 230 reports column 199 and x = -5 reports column 0.
  const std::int32_t c = std::clamp(Round_Long(x), 0, Column_Count() - 1);
  Raise(MouseUpHistogram, button, shift, held_mark_, c);
  // Cleared only after the event, which still has to name the mark being released.
  held_mark_ = Histogram_No_Mark;
}

}  // namespace korvo

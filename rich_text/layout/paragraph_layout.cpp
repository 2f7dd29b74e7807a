/*
 * Breaks styled runs into lines, places those lines on the picture and builds the fonts and the
 * transform this takes. Layout_Paragraph measures each run once with unturned fonts, wraps from
 * the stored extents when asked to, stacks the lines in frame coordinates and last carries them
 * through the paragraph transform. That transform depends on the width and height which the layout
 * itself may change, so it has to come after them. Runs and characters are numbered from 1 in
 * caret positions, while the vectors behind them count from 0.
 */
#include "rich_text/layout/paragraph_layout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "picture_model/picture_numbers.h"
#include "platform/core/text.h"
#include "platform/gdi/dc.h"
#include "rich_text/text_style.h"

namespace korvo {
namespace {

using picture_numbers::Round_Long;
using platform::HDC;
using platform::LOGFONT;

constexpr std::int32_t Output_TrueType_Only = 7;
constexpr std::int32_t Clip_Turn_With_Text = 16;
constexpr std::int32_t Proof_Quality = 2;

// A sum of geometry, held at the Long range instead of overflowing.
std::int32_t Sum_Long(std::int64_t a, std::int64_t b) {
  // The sum is made in 64 bits and then clamped: 2147483647 + 10 stays 2147483647 instead of
  // turning negative.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      a + b, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A LOGFONT byte field: values that do not fit a byte come from pasted RTF and stored text,
// and are built as 0 rather than stopping the layout.
platform::BYTE Byte_Or_Zero(std::int64_t value) {
  return value >= 0 && value <= 255 ? static_cast<platform::BYTE>(value) : 0;
}

bool Is_Blank(char32_t c) { return c == U' ' || c == U'\t'; }
bool Is_Newline(char32_t c) { return c == U'\r' || c == U'\n'; }
bool Is_Break(char32_t c) { return Is_Blank(c) || Is_Newline(c); }

std::string Trim_Blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// A run as measured once per layout: its characters, their running extents (none when the run
// is empty or its font could not be made), its metrics and its first break character.
struct Measured_Run {
  // Held as whole code points, so that a character number indexes this string directly, whatever
  // its length in bytes.
  std::u32string chars;
  std::vector<std::int32_t> extents;
  std::int32_t ascent = 0;
  std::int32_t descent = 0;
  std::int32_t first_break = 0;  // 1-based, 0 when none

  std::int32_t length() const { return static_cast<std::int32_t>(chars.size()); }
  // The running extent after character c (0 for c = 0 and for a run without extents).
  std::int64_t extent(std::int32_t c) const {
    // A run that could not be measured gives 0 here, so its characters still get caret positions
    // but take up no width.
    if (c <= 0 || extents.empty()) return 0;
    return extents[static_cast<std::size_t>(std::min<std::int32_t>(c, length()) - 1)];
  }
  // With running extents 7, 15 and 20, the second character is 15 - 7 = 8 wide.
  std::int64_t advance(std::int32_t c) const { return extent(c) - extent(c - 1); }
  // The first break character after position c in this run, 0 when none.
  std::int32_t break_after(std::int32_t c) const {
    for (std::int32_t k = c + 1; k <= length(); ++k) {
      if (Is_Break(chars[static_cast<std::size_t>(k - 1)])) return k;
    }
    return 0;
  }
};

std::vector<Measured_Run> Measure_Runs(HDC screen, std::span<const Text_Run> runs,
                                       std::span<const LOGFONT> fonts) {
  std::vector<Measured_Run> measured(runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    Measured_Run& m = measured[i];
    m.chars = platform::text::to_u32(runs[i].Text);
    // The first break is found once here so that Word_Width_After need not scan a run again for
    // each blank before it.
    for (std::size_t k = 0; k < m.chars.size(); ++k) {
      if (Is_Break(m.chars[k])) {
        m.first_break = static_cast<std::int32_t>(k + 1);
        break;
      }
    }
    platform::SIZE size{0, 0};
    // A failed measurement may already have filled in the metrics and the extents, so all of them
    // are reset; otherwise the run would add height or width that does not belong to it. `fonts`
    // must hold one entry for each run.
    if (!Measure_Run_Text(screen, runs[i].Text, fonts[i], m.extents, size, m.ascent, m.descent)) {
      m.extents.clear();
      m.ascent = 0;
      m.descent = 0;
    }
  }
  return measured;
}

// The width of the word after the blank at (r, c): up to the next break character, through
// the following runs that hold none. Reads only the stored extents.
std::int64_t Word_Width_After(const std::vector<Measured_Run>& runs, std::size_t r,
                              std::int32_t c) {
  const Measured_Run& run = runs[r];
  // The word ends before the break, hence k - 1. In "ab cd ef" with the blank at 3, the next break
  // is 6 and the width is extent(5) - extent(3).
  if (const std::int32_t k = run.break_after(c); k != 0) return run.extent(k - 1) - run.extent(c);
  std::int64_t width = run.extent(run.length()) - run.extent(c);
  for (std::size_t next = r + 1; next < runs.size(); ++next) {
    const Measured_Run& following = runs[next];
    if (following.length() == 0) continue;
    // A run without a break belongs to the word as a whole, since a word may change style midway;
    // the first run with a break ends the sum.
    if (following.first_break == 0) {
      width += following.extent(following.length());
      continue;
    }
    width += following.extent(following.first_break - 1);
    break;
  }
  return width;
}

void Wrap_Lines(const std::vector<Measured_Run>& runs, bool alter_width, std::int32_t wrap,
                std::vector<Text_Line>& lines) {
  lines.assign(1, Text_Line{});
  // A line begins with the caret position before its first character, at offset 0, so even empty
  // text has a place for the caret.
  Add_Line_Position(lines.back(), 1, 1, false, 0);
  std::int32_t available = wrap;
  const auto run_count = static_cast<std::int32_t>(runs.size());
  for (std::int32_t r = 1; r <= run_count; ++r) {
    const Measured_Run& run = runs[static_cast<std::size_t>(r - 1)];
    const std::int32_t length = run.length();
    for (std::int32_t c = 1; c <= length; ++c) {
      const char32_t ch = run.chars[static_cast<std::size_t>(c - 1)];
      // The following character; an empty next run gives an empty text, which counts as blank.
      bool next_blank = false;
      if (c < length) {
        next_blank = Is_Blank(run.chars[static_cast<std::size_t>(c)]);
      } else if (r < run_count) {
        const Measured_Run& next_run = runs[static_cast<std::size_t>(r)];
        // Blank here means that this is not the last blank of a series; the line may break only at
        // the last one.
        next_blank = next_run.length() == 0 || Is_Blank(next_run.chars[0]);
      }
      const std::int64_t advance = run.advance(c);
      const bool blank = Is_Blank(ch);
      const bool newline = Is_Newline(ch);
      bool breaks = newline;
      // Splits a word that is too long for the line at the first character that no longer fits.
      // Blanks are exempt and may run past the edge.
      if (!blank && !alter_width && advance > available) breaks = true;
      // Looks ahead from the last blank before a word. With 30 left, a blank of 5 and a word of 28
      // need 33, so the line breaks at the blank and the word moves down whole.
      if (blank && !next_blank && !alter_width &&
          advance + Word_Width_After(runs, static_cast<std::size_t>(r - 1), c) > available) {
        breaks = true;
      }
      if (breaks) {
        lines.emplace_back();
        // Taken after emplace_back, which may move the lines and leave an earlier reference
        // dangling.
        Text_Line& line = lines.back();
        // The blank or newline that causes a break is used up: it gets no position of its own, and
        // the new line starts before the character that follows it.
        if (blank || newline) {
          if (c < length) {
            Add_Line_Position(line, r, c + 1, false, 0);
          } else if (r < run_count) {
            Add_Line_Position(line, r + 1, 1, false, 0);
          } else {
            // Nothing follows the break, so the position names the run one past the last. Code
            // that indexes runs from a position must hold it to the run count, as Layout_Paragraph
            // does.
            Add_Line_Position(line, r + 1, c, true, 0);
          }
        } else {
          // A break inside a word carries the character itself to the new line, which therefore
          // needs the position before it as well as the one after it.
          Add_Line_Position(line, r, c, false, 0);
          Add_Line_Position(line, r, c, true, Sum_Long(0, advance));
        }
        available = wrap;
      } else {
        // With alter_width nothing but a newline breaks a line, so this keeps falling over a long
        // line; the clamp keeps it from overflowing.
        available = Sum_Long(available, -advance);
        Text_Line& line = lines.back();
        // Offsets add up along the line: advances of 7 and 8 give 0, 7 and 15.
        const std::int32_t last = line.Position_X.empty() ? 0 : line.Position_X.back();
        Add_Line_Position(line, r, c, true, Sum_Long(last, advance));
      }
    }
  }
}

std::int32_t Last_Offset(const Text_Line& line) {
  return line.Position_X.empty() ? 0 : line.Position_X.back();
}

}  // namespace

void Layout_Paragraph(std::span<const Text_Run> runs, Paragraph_Attributes& attributes,
                      float text_scale, std::vector<Text_Line>& lines, bool rewrap) {
  // Without runs the lines and attributes are left as they were, and so they are when no screen DC
  // can be had.
  if (runs.empty()) return;
  std::vector<LOGFONT> fonts;
  // Measured upright, with no transform and no escapement; the turn enters only through
  // line.Escapement and the transform at the end.
  Build_Run_Fonts(runs, fonts, {}, text_scale, attributes.scalex, 0);
  // The fonts are made wider or narrower by scalex, so the width they are wrapped to has to be
  // scaled as well.
  float wrap_width = static_cast<float>(attributes.width) * attributes.scalex;
  // Released by the DeleteDC at the end, so a return added between the two has to release it too.
  const HDC screen = platform::gdi::create_screen_dc();
  if (screen == nullptr) return;
  const std::vector<Measured_Run> measured = Measure_Runs(screen, runs, fonts);

  if (rewrap) Wrap_Lines(measured, attributes.AlterWidth, Round_Long(wrap_width), lines);

  // Here the width follows the text. The widest line becomes the width used for aligning, and is
  // divided by scalex for storing: 120 at scalex 0.5 is stored as 240.
  if (attributes.AlterWidth) {
    std::int32_t widest = 0;
    bool any = false;
    for (const Text_Line& line : lines) {
      if (line.Position_X.empty()) continue;
      widest = any ? std::max(widest, line.Position_X.back()) : line.Position_X.back();
      any = true;
    }
    wrap_width = static_cast<float>(widest);
    if (attributes.scalex != 0.0f) {
      attributes.width = Round_Long(static_cast<double>(wrap_width) / attributes.scalex);
    }
  }

  const auto run_count = static_cast<std::int32_t>(runs.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Text_Line& line = lines[i];
    line.X = 0;
    line.Y = 0;
    line.Text_Align = Line_Text_Align;
    line.Escapement = attributes.escape;
    line.Ascent = 0;
    line.Descent = 0;
    if (!line.Positions.empty()) {
      // Each line is as tall as the tallest run it touches. The run numbers are held to the runs
      // there are, because a line after a final break names one past the last.
      const std::int32_t from = std::max(line.Positions.front().Run, 1);
      const std::int32_t to = std::min(line.Positions.back().Run, run_count);
      for (std::int32_t r = from; r <= to; ++r) {
        line.Ascent = std::max(line.Ascent, measured[static_cast<std::size_t>(r - 1)].ascent);
        line.Descent = std::max(line.Descent, measured[static_cast<std::size_t>(r - 1)].descent);
      }
    }
    const std::int32_t last = Last_Offset(line);
    // Align 1 moves the line by all the room left, 2 by half of it, and other values leave it at
    // 0. A line of 150 in a width of 200 starts at 50 or 25.
    if (attributes.align == 1) {
      line.X = Round_Long(static_cast<double>(wrap_width) - last);
    } else if (attributes.align == 2) {
      line.X = Round_Long(static_cast<double>(wrap_width) - last) / 2;
    }
    // Y is the baseline: the one above, its descent, the leading and then this line's own ascent.
    // With ascent 12, descent 3 and leading 2 the baselines are 12 and 12 + 3 + 2 + 12 = 29.
    if (i > 0) {
      const Text_Line& previous = lines[i - 1];
      line.Y = Sum_Long(Sum_Long(previous.Y, previous.Descent), attributes.leading);
    }
    line.Y = Sum_Long(line.Y, line.Ascent);
    // Overwritten for each line, so the bottom of the last one remains: 15 and then 32 in the
    // example above.
    attributes.height = Sum_Long(line.Y, line.Descent);
    // With the breaks kept, a line may be wider than the frame; the width then grows to hold it
    // and never shrinks here.
    if (!rewrap && attributes.scalex != 0.0f &&
        static_cast<float>(last) > static_cast<float>(attributes.width) * attributes.scalex) {
      attributes.width = Round_Long(static_cast<double>(last) / attributes.scalex);
    }
  }

  std::vector<Transform_Entry> transform;
  // Built only now, because the anchor it turns about is a fraction of the final width and height.
  const std::int32_t count = Build_Paragraph_Transform(attributes, transform);
  for (Text_Line& line : lines) {
    float x = static_cast<float>(line.X);
    float y = static_cast<float>(line.Y);
    Apply_Transform_List(x, y, transform, count, false);
    line.X = Round_Long(x);
    line.Y = Round_Long(y);
  }
  platform::DeleteDC(screen);
}

void Build_Run_Fonts(std::span<const Text_Run> runs, std::vector<LOGFONT>& fonts,
                     std::span<const Transform_Entry> transform, float text_scale, float scalex,
                     std::int32_t escapement) {
  fonts.assign(runs.size(), LOGFONT{});
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Text_Style& style = runs[i].Style;
    LOGFONT& lf = fonts[i];
    const float size = style.Size * text_scale;
    if (transform.empty()) {
      // A positive lfHeight asks Windows for the height of the character cell; a negative one
      // would mean the character height without internal leading.
      lf.lfHeight = Round_Long(size);
    } else {
      float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = size;
      const auto count = static_cast<std::int32_t>(transform.size());
      Apply_Transform_List(x0, y0, transform, count, false);
      Apply_Transform_List(x1, y1, transform, count, false);
      // The difference of two mapped points drops any shift: a list that scales by 2 turns size 12
      // into 24. The turn is given separately, through `escapement`.
      lf.lfHeight = Round_Long(std::fabs(static_cast<double>(y1) - y0));
    }
    lf.lfWidth = 0;
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    lf.lfWeight = style.Weight;
    // Only the value 1 switches the attribute on; other stored values count as off.
    lf.lfItalic = style.Italic == 1 ? 1 : 0;
    lf.lfUnderline = style.Underline == 1 ? 1 : 0;
    lf.lfStrikeOut = style.Strike_Through == 1 ? 1 : 0;
    lf.lfCharSet = Byte_Or_Zero(style.Charset);
    lf.lfOutPrecision = Output_TrueType_Only;
    lf.lfClipPrecision = Clip_Turn_With_Text;
    lf.lfQuality = Proof_Quality;
    lf.lfPitchAndFamily = Byte_Or_Zero(static_cast<std::int64_t>(style.Pitch | style.Family));
    platform::gdi::set_face_name(lf, Trim_Blanks(style.Font_Name));
  }
  // At scale 1 the width of 0 set above already gives the font's natural width, so the second pass
  // is not needed.
  if (scalex == 1.0f || fonts.empty()) return;
  const HDC memory = platform::CreateCompatibleDC(nullptr);
  if (memory == nullptr) return;
  for (LOGFONT& lf : fonts) {
    // The font is first made with its natural width to learn the average, which is then scaled: 8
    // at scalex 1.5 becomes 12. If this fails, the entry keeps its natural width.
    const platform::HFONT font = platform::CreateFontIndirect(&lf);
    if (font == nullptr) continue;
    const platform::HGDIOBJ old = platform::SelectObject(memory, font);
    platform::TEXTMETRIC metrics{};
    if (platform::GetTextMetrics(memory, &metrics)) {
      lf.lfWidth = Round_Long(static_cast<double>(scalex) * metrics.tmAveCharWidth);
    }
    // GDI will not properly delete a font that is still selected into a DC, so the old one goes
    // back first.
    platform::SelectObject(memory, old);
    platform::DeleteObject(font);
  }
  platform::DeleteDC(memory);
}

bool Measure_Run_Text(HDC dc, std::string_view text, const LOGFONT& font,
                      std::vector<std::int32_t>& extents, platform::SIZE& size,
                      std::int32_t& ascent, std::int32_t& descent) {
  if (text.empty()) return false;
  // A null `dc` is replaced by a screen DC that lives for this call only. A DC from the caller is
  // kept and gets its former font back.
  const bool own_dc = dc == nullptr;
  if (own_dc) dc = platform::gdi::create_screen_dc();
  if (dc == nullptr) return false;
  bool measured = false;
  if (const platform::HFONT handle = platform::CreateFontIndirect(&font); handle != nullptr) {
    const platform::HGDIOBJ old = platform::SelectObject(dc, handle);
    platform::TEXTMETRIC metrics{};
    // If the font could not be selected, the metrics would be those of whatever font was there
    // before, so the run counts as not measured.
    if (old != nullptr && platform::GetTextMetrics(dc, &metrics)) {
      ascent = metrics.tmAscent;
      descent = metrics.tmDescent;
      // Sized beforehand, one slot for each character, for the call to fill. The metrics are
      // already stored by then, so after a false result the outputs may be partly written and
      // should not be used.
      extents.assign(platform::text::length(text), 0);
      measured = platform::GetTextExtentExPoint(dc, text, 0, nullptr, extents, &size);
    }
    if (old != nullptr) platform::SelectObject(dc, old);
    platform::DeleteObject(handle);
  }
  if (own_dc) platform::DeleteDC(dc);
  return measured;
}

std::int32_t Build_Paragraph_Transform(const Paragraph_Attributes& attributes,
                                       std::vector<Transform_Entry>& list) {
  // The scale is already in the width, so the list needs no scaling step.
  const float w = static_cast<float>(attributes.width) * attributes.scalex;
  const auto h = static_cast<float>(attributes.height);
  const float ax = w * attributes.orgpx;
  const float ay = h * attributes.orgpy;
  list.assign(2, Transform_Entry{});
  list[0].Kind = Transform_Rotate;
  list[0].Center_X = ax;
  list[0].Center_Y = ay;
  list[0].Angle = Escapement_To_Radians(attributes.escape);
  list[1].Kind = Transform_Translate;
  // Turning about the anchor leaves it in place, so this shift brings it to (orgx, orgy) at any
  // angle. With w 200, orgpx 0.5 and orgx 300 the shift is 200, and the anchor goes from 100 to
  // 300.
  list[1].Value_X = attributes.orgx - ax;
  list[1].Value_Y = attributes.orgy - ay;
  return 2;
}

void Set_Style_Font_Face(Text_Style& style, std::string_view face) {
  // `face` is read again below, so it must not be a view of this same Font_Name.
  style.Font_Name = std::string(face);
  style.Alternate_Font_Name = "Times New Roman";
  style.Charset = platform::face_charset(face);
  // Type, pitch and family described the former face; left in place they would go into the LOGFONT
  // beside the new name.
  style.Font_Type = 0;
  style.Pitch = 0;
  style.Family = 0;
}

bool Is_Blank_Text(std::string_view text) {
  // Empty text counts as blank, and a newline does not.
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool Is_Break_Character(std::string_view character, bool& newline) {
  const std::u32string chars = platform::text::to_u32(character);
  // Only the first character is looked at. Empty text gives a null character, which is neither a
  // break nor a newline.
  const char32_t c = chars.empty() ? U'\0' : chars.front();
  newline = Is_Newline(c);
  return Is_Break(c);
}

std::int32_t Find_Next_Break(std::string_view text, std::int32_t start) {
  const std::u32string chars = platform::text::to_u32(text);
  // The search includes `start` itself, unlike break_after above, and a start below 1 counts as 1.
  // In "a b", start 2 gives 2 and start 3 gives 0.
  for (std::size_t k = static_cast<std::size_t>(std::max(start, 1)); k <= chars.size(); ++k) {
    if (Is_Break(chars[k - 1])) return static_cast<std::int32_t>(k);
  }
  return 0;
}

void Add_Line_Position(Text_Line& line, std::int32_t run, std::int32_t character, bool after,
                       std::int32_t x) {
  // The two vectors must grow together, since the same index gives a caret position and its
  // offset; add positions through here only.
  line.Positions.push_back(Caret_Position{run, character, after});
  line.Position_X.push_back(x);
}

}  // namespace korvo

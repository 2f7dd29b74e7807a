/*
 * Turns a slide show into text and text back into a show, in an XML form and in a line form of
 * keyed records. Reading picks the form from the first line, then one Reader walks the text and
 * adds what it finds to the result. Names go through the caller's resolver together with the
 * folder recorded so far, so the folder has to stand before the pictures. Unusable values are
 * passed over, and the entries read before an early stop are kept. The writers end their records
 * in just the way the reader needs to accept them.
 */
#include "main_window/slides/slide_show_text.h"

#include <cstdio>
#include <limits>

#include "foundation/numbers.h"
#include "foundation/paths.h"
#include "foundation/text_scan.h"
#include "foundation/xml.h"
#include "main_window/file_chooser/configuration_text.h"
#include "platform/core/text.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_format.h"

namespace korvo {

namespace {

constexpr const char* Line_End = "\r\n";

// Two decimals are written, so 5 becomes "5.00" and anything finer than a hundredth of a second is
// lost on saving.
std::string Seconds_Text(float seconds) { return platform::rt::Format(seconds, "#0.00", true); }

// Texts are joined by appending: GCC 12 warns falsely (-Wrestrict) on a literal + a temporary
// string in optimised builds.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted.append(Double_Single_Quotes(text)).append("'");
  return quoted;
}

// " name='value'", the value escaped.
std::string Attribute(std::string_view name, std::string_view value) {
  std::string attribute = " ";
  attribute.append(name).append("='").append(XML_Escape(value)).append("'");
  return attribute;
}

}  // namespace

std::optional<float> Read_Slide_Seconds(std::string_view text) {
  // Val makes a number of nearly anything, 0 for plain words, so text that is no decimal number is
  // turned away first. Callers then leave the earlier interval as it was.
  if (!Is_Decimal_Number(text)) return std::nullopt;
  return Configured_Slide_Seconds(platform::rt::Val(text));
}

// 450 gives 90, while 45 gives 0 because it is no quarter turn. A sign or any other character that
// is no digit also gives 0.
std::int32_t Read_Slide_Rotation(std::string_view digits) {
  std::int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
    if (value > std::numeric_limits<std::int32_t>::max()) return 0;
  }
  const std::int64_t turn = value % 360;
  return turn % 90 == 0 ? static_cast<std::int32_t>(turn) : 0;
}

std::string Common_Slide_Folder(const std::vector<Slide_Show_Picture>& pictures) {
  if (pictures.empty()) return {};
  std::string folder = Return_Folder_Part(pictures.front().Path);
  // Stops as soon as nothing is shared, for instance with pictures on two drives; the result is
  // then empty and full paths are written.
  for (std::size_t i = 1; i < pictures.size() && !folder.empty(); ++i) {
    Keep_Common_Prefix(folder, Return_Folder_Part(pictures[i].Path));
  }
  // The shared prefix can end inside a name: folders Summer and Sun share "Su". Taking the folder
  // part once more drops such a fragment.
  return folder.empty() ? folder : Return_Folder_Part(folder);
}

std::string Build_Slide_Show_XML(const std::vector<Slide_Show_Picture>& pictures,
                                 float default_interval) {
  const std::string folder = Common_Slide_Folder(pictures);
  // The declaration needs a line of its own, because Read_Slide_Show_Text looks for it in the
  // first line only.
  std::string text = XML_Declaration() + Line_End;
  text.append("<kvSlideShow")
      .append(Attribute("version", Return_Version_Text()))
      .append(Attribute("folder", folder))
      .append(Attribute("time", Seconds_Text(default_interval)))
      .append(">")
      .append(Line_End);
  for (const Slide_Show_Picture& picture : pictures) {
    std::string path = picture.Path;
    // A path that does not begin with the folder letter for letter is written in full.
    if (!folder.empty() && path.starts_with(folder)) {
      path = std::string("./").append(std::string_view(path).substr(folder.size()));
    }
    text.append("<Slide").append(Attribute("file", path));
    // Rotation 0 and intervals that are not positive are left out; on reading, the entry then
    // keeps its initial value.
    if (picture.Rotate != 0) text.append(Attribute("rotate", std::to_string(picture.Rotate)));
    if (picture.Interval > 0) text.append(Attribute("time", Seconds_Text(picture.Interval)));
    // The tag must close itself: Read_XML ends the show at the first Slide that is not an empty
    // element.
    text.append("/>").append(Line_End);
  }
  text += std::string("</kvSlideShow>") + Line_End;
  return text;
}

// The DIR line has to precede the pictures, since the reader resolves each name with the folder it
// has met by then.
std::string Slide_Show_Line_Header(const std::string& target_folder) {
  return "VER," + Return_Version_Text() + ";" + Line_End + "DIR," + Quoted(target_folder) + ";" +
         Line_End;
}

// The closing semicolon is needed: Read_Picture_Options ignores a value that runs to the end of
// the line, so "ROT:90;" is taken and "ROT:90" is not.
std::string Slide_Show_Picture_Line(const std::string& copy_name, std::int32_t rotate) {
  std::string line = "PIC," + Quoted(std::string("./").append(copy_name));
  if (rotate != 0) line += ",ROT:" + std::to_string(rotate);
  return line + ";" + Line_End;
}

// Needs its semicolon as well; without it the reader drops the value and stops.
std::string Slide_Show_Time_Line(float default_interval) {
  return "TIM," + Seconds_Text(default_interval) + ";" + Line_End;
}

// Position 7 and "a.jpg" give "ss007-a.jpg". The number keeps pictures of the same name from
// different folders apart, and the names sort in show order up to 999; position 1000 simply takes
// four digits.
std::string Slide_Copy_Name(std::int32_t position, std::string_view file_name) {
  char number[16];
  std::snprintf(number, sizeof number, "%03d", position);
  return "ss" + std::string(number) + "-" + std::string(file_name);
}

namespace {

constexpr std::string_view Digits = "0123456789";
constexpr std::string_view Number_Chars = "0123456789.";

// The reading of one file: the folder it records and where the reading stands.
class Reader {
 public:
  // Both references are kept, so the resolver and the result must outlive the reader.
  Reader(const Slide_Name_Resolver& resolve, Slide_Show_Reading& result)
      : resolve_(resolve), result_(result) {}

  void Read_XML(std::string_view text);
  void Read_Lines(std::string_view text);

 private:
  // The full path of a name, "" when it was not found.
  std::string Resolve(const std::string& name) {
    // After the resolver has given up, it is not asked about further names.
    if (name.empty() || give_up_) return {};
    return resolve_(name, folder_, give_up_);
  }
  // Adds the path alone; callers fill in rotation and interval through Entries.back() straight
  // afterwards.
  void Add_Picture(const std::string& path) {
    Pick_Entry entry;
    entry.Pick_Path = path;
    result_.Entries.push_back(std::move(entry));
  }
  void Read_Line(std::string_view line);
  void Read_Picture_Options(std::string_view line, std::int64_t position, Pick_Entry& entry);

  const Slide_Name_Resolver& resolve_;
  Slide_Show_Reading& result_;
  std::string folder_;
  // Set by the resolver through the reference Resolve passes; it ends the reading in both forms.
  bool give_up_ = false;
  // Set only by a TIM line with no complete value, which ends the line form.
  bool done_ = false;
};

void Reader::Read_XML(std::string_view text) {
  const auto last = static_cast<std::int64_t>(text.size());
  std::int64_t position = 1;
  XML_Read_Declaration(text, position, last);
  const XML_Tag root = XML_Read_Tag(text, position, last);
  // Any other root leaves the result empty.
  if (!platform::text::equal_az(root.Tag_Name, "kvSlideShow")) return;
  folder_ = XML_Read_Attribute(root.Tag_Attributes, "folder");
  if (auto seconds = Read_Slide_Seconds(XML_Read_Attribute(root.Tag_Attributes, "time"))) {
    result_.Default_Interval = seconds;
  }
  while (!give_up_) {
    const std::int64_t before = position;
    const XML_Tag tag = XML_Read_Tag(text, position, last);
    // A Slide with a closing tag, the root's end, another tag or no tag: the show ends here.
    if (!tag.Is_Empty_Element || !platform::text::equal_az(tag.Tag_Name, "Slide")) return;
    // Without progress the loop would read the same tag for ever.
    if (position <= before) return;
    const std::string path = Resolve(XML_Read_Attribute(tag.Tag_Attributes, "file"));
    // A picture that was not found is skipped and the reading goes on with the next tag.
    if (path.empty()) continue;
    Add_Picture(path);
    Pick_Entry& entry = result_.Entries.back();
    const std::string rotate = XML_Read_Attribute(tag.Tag_Attributes, "rotate");
    if (Is_All_Digits(rotate)) entry.Pick_Rotate = Read_Slide_Rotation(rotate);
    if (auto seconds = Read_Slide_Seconds(XML_Read_Attribute(tag.Tag_Attributes, "time"))) {
      entry.Pick_Interval_In_Seconds = *seconds;
    }
  }
}

// Strips spaces only; tabs stay.
std::string_view Trim_Blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// The run of characters from set starting at 1-based position: its end (one past its last
// character) and whether it reaches the end of the text.
std::int64_t Run_End(std::string_view text, std::string_view set, std::int64_t position) {
  const std::int64_t end = Find_Char_Not_In_Set(text, set, position);
  // The value one past the text is how callers recognise a run that nothing terminates.
  return end == 0 ? static_cast<std::int64_t>(text.size()) + 1 : end;
}

// Bounds that are reversed or start outside the text give an empty view rather than an exception
// from substr.
std::string_view Sub(std::string_view text, std::int64_t from, std::int64_t to) {
  // 1-based, from inclusive, to exclusive.
  if (from < 1 || to <= from || from > static_cast<std::int64_t>(text.size())) return {};
  return text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from));
}

void Reader::Read_Picture_Options(std::string_view line, std::int64_t position,
                                  Pick_Entry& entry) {
  const auto n = static_cast<std::int64_t>(line.size());
  while (position <= n) {
    const std::int64_t comma = Find_Char_In_Set(line, ",", position);
    if (comma == 0) return;
    const std::int64_t colon = Find_Char_In_Set(line, ":", comma + 1);
    if (colon == 0) return;
    const std::string_view name = Sub(line, comma + 1, colon);
    const bool rotation = platform::text::equal_az(name, "ROT");
    const bool time = platform::text::equal_az(name, "TIM");
    if (!rotation && !time) {
      // Goes on just after the comma, not after the colon. In ",ABC,ROT:90;" the first name found
      // is "ABC,ROT", which is unknown; the next search starts at "ABC" and finds ROT at the
      // second comma.
      position = comma + 1;
      continue;
    }
    const std::int64_t end = Run_End(line, rotation ? Digits : Number_Chars, colon + 1);
    // A value that runs to the end of the line may have been cut off: it is not taken.
    if (end > n) return;
    const std::string_view value = Sub(line, colon + 1, end);
    if (rotation && !value.empty()) {
      entry.Pick_Rotate = Read_Slide_Rotation(value);
    } else if (time) {
      if (auto seconds = Read_Slide_Seconds(value)) entry.Pick_Interval_In_Seconds = *seconds;
    }
    // The character that ended the value may be the comma that opens the next option, so it is not
    // skipped.
    position = end;
  }
}

void Reader::Read_Line(std::string_view line) {
  const std::size_t comma = line.find(',');
  const std::string_view key = comma == std::string_view::npos ? std::string_view{}
                                                                : line.substr(0, comma);
  // For "DIR,'x';" the comma has index 3 and this gives 5, the opening quote. Without a comma the
  // key is empty and matches no branch, so the number goes unused.
  const auto after_comma = static_cast<std::int64_t>(comma) + 2;  // 1-based, past the comma
  using platform::text::equal_az;
  if (equal_az(key, "DIR")) {
    std::int64_t position = after_comma;
    Read_Next_Quoted_Text(line, position, folder_);
  } else if (equal_az(key, "PIC") || equal_az(key, "SND")) {
    std::int64_t position = after_comma;
    std::string name;
    Read_Next_Quoted_Text(line, position, name);
    const std::string path = Resolve(name);
    if (path.empty()) return;
    if (equal_az(key, "SND")) {
      result_.Sound_Files.push_back(path);
      return;
    }
    Add_Picture(path);
    // Options are searched from where the quoted name ended, so commas inside the name are not
    // taken for separators.
    Read_Picture_Options(line, position, result_.Entries.back());
  } else if (equal_az(key, "TIM")) {
    const std::int64_t start = Find_Char_Not_In_Set(line, " ", after_comma);
    if (start == 0) {
      done_ = true;
      return;
    }
    const std::int64_t end = Run_End(line, Number_Chars, start);
    // "TIM,5.00;" has 9 characters and its number ends at 9, so it is taken. "TIM,5.00" ends at 9
    // with only 8 characters: the value may be cut off, and the reading stops.
    if (end > static_cast<std::int64_t>(line.size())) {
      done_ = true;
      return;
    }
    if (auto seconds = Read_Slide_Seconds(Sub(line, start, end))) {
      result_.Default_Interval = seconds;
    }
  }
  // VER and every other key: nothing.
}

void Reader::Read_Lines(std::string_view text) {
  bool first = true;
  while (!text.empty() && !done_ && !give_up_) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The first line is taken as it stands, so a blank before its key keeps it from being
    // recognised.
    if (!first) line = Trim_Blanks(line);
    first = false;
    if (!line.empty()) Read_Line(line);
  }
}

}  // namespace

Slide_Show_Reading Read_Slide_Show_Text(std::string_view text, const Slide_Name_Resolver& resolve) {
  Slide_Show_Reading result;
  Reader reader(resolve, result);
  // Either line-end character closes the first line; a text without one is a single line.
  const std::size_t line_end = text.find_first_of("\r\n");
  const std::string_view first_line = text.substr(0, line_end);
  std::int64_t position = 1;
  const bool xml = !XML_Read_Declaration(first_line, position,
                                         static_cast<std::int64_t>(first_line.size()))
                        .empty();
  // Read_XML gets the whole text and reads the declaration again itself, as the position used for
  // the test is not handed on.
  if (xml) {
    reader.Read_XML(text);
  } else {
    reader.Read_Lines(text);
  }
  return result;
}

}  // namespace korvo

/*
 * Turns albums and custom templates into text of the program's XML dialect and back, without
 * opening a file. Writing works from the inside out: finished Picture elements are joined into the
 * children of a Page or Template, and those into the children of the root. Reading goes forward
 * only, one tag at a time through Tag_Reader, in nested loops that follow the nesting of the
 * elements. An attribute value that fails its check leaves the field at the default set before.
 * Pictures are known here by key alone; the callers' functions turn keys into paths and paths into
 * keys.
 */
#include "print/album_file_format.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "foundation/numbers.h"
#include "foundation/paths.h"
#include "foundation/text_scan.h"
#include "foundation/xml.h"
#include "platform/core/text.h"
#include "platform/runtime/rt_format.h"
#include "print/template_ids.h"

namespace korvo {

namespace {

constexpr std::string_view Album_Root = "kvAlbum";
constexpr std::string_view Template_Root = "kvTemplate";

std::string Fraction_Text(float value) { return platform::rt::Format(value, "#0.000", true); }

std::string Attribute(std::string_view name, std::string_view value) {
  return std::string(name) + "='" + XML_Escape(value) + "'";
}

// The blank goes only between attributes, so a list that starts out empty has none in front.
// Values are passed raw, because Attribute escapes them.
void Add_Attribute(std::string& attributes, std::string_view name, std::string_view value) {
  if (!attributes.empty()) attributes += ' ';
  attributes += Attribute(name, value);
}

void Add_Rectangle(std::string& attributes, const Template_Cell& cell) {
  Add_Attribute(attributes, "left", Fraction_Text(cell.Left));
  Add_Attribute(attributes, "top", Fraction_Text(cell.Top));
  Add_Attribute(attributes, "width", Fraction_Text(cell.Width));
  Add_Attribute(attributes, "height", Fraction_Text(cell.Height));
}

// children must be finished element text, already joined by Join_Line, and not a raw value; a
// Picture passes an empty string.
std::string Element(std::string_view name, std::string attributes, std::string children) {
  XML_Tag tag;
  tag.Tag_Name = name;
  tag.Tag_Attributes = std::move(attributes);
  tag.Tag_Text = std::move(children);
  return XML_Write_Tag(tag, true);
}

// The line end goes between two elements only, so the joined text has none at its start or end.
void Join_Line(std::string& joined, const std::string& element) {
  if (!joined.empty()) joined += "\r\n";
  joined += element;
}

std::string File_Text(std::string_view root, std::string root_attributes,
                      std::string children) {
  return XML_Declaration() + "\r\n" +
         Element(root, std::move(root_attributes), std::move(children)) + "\r\n";
}

bool Same_Name(std::string_view a, std::string_view b) { return platform::text::equal_az(a, b); }

// "\" read as "/", so that albums written on Windows name their folders as this system does.
std::string Slashed(std::string text) {
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  return text;
}

// A whole number of digits only that fits 32 bits.
std::optional<std::int32_t> Whole_Number(std::string_view text) {
  // Signs are refused here, because from_chars alone would take "-90" as a number.
  if (!Is_All_Digits(text)) return std::nullopt;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow shows as an error: "2147483648" is one too large for 32 bits and gives no value. An
  // empty text ends here too, as from_chars finds no digit in it.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A finite decimal number as the dialect writes them: a sign, digits with at most one ".".
std::optional<float> Decimal_Number(std::string_view text) {
  if (!Is_Decimal_Number(text)) return std::nullopt;
  // Demands at least one digit, so a lone sign or "." is no number. It also makes sure that the
  // text is not empty when front() is called next.
  if (text.find_first_of("0123456789") == std::string_view::npos) return std::nullopt;
  // from_chars accepts a leading minus but not a plus, so "+1.5" is read as "1.5".
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // The range is tested while the value is still a double, since converting one beyond the range
  // of float is undefined. A number of 40 digits with no leading zeros is refused here.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    return std::nullopt;
  }
  return static_cast<float>(value);
}

// The text between tags, read tag by tag.
class Tag_Reader {
 public:
  // Positions count from 1 and last_ is the position of the last byte, so a text of 10 bytes is
  // read from 1 to 10. The declaration is consumed here, so that the first call of Next can be
  // checked against the root.
  explicit Tag_Reader(std::string_view text)
      : text_(text), last_(static_cast<std::int64_t>(text.size())) {
    XML_Read_Declaration(text_, position_, last_);
  }
  // The next tag; false when the text is used up or no tag can be read where text remains.
  bool Next(XML_Tag& tag) {
    // tag is overwritten even when the answer is false. Its Tag_Missing then tells the two cases
    // apart, and Read_Template_Text relies on that to choose its result.
    tag = XML_Read_Tag(text_, position_, last_);
    return !tag.Tag_Name.empty();
  }

 private:
  // A view only: the caller's text must outlive the reader.
  std::string_view text_;
  std::int64_t position_ = 1;
  std::int64_t last_;
};

// An end tag comes from the reader as a tag of its own, with a name that starts with "/". The test
// for an empty name has to come first, because front() of an empty string is undefined.
bool Is_End_Of(const XML_Tag& tag, std::string_view name) {
  return !tag.Tag_Name.empty() && tag.Tag_Name.front() == '/' &&
         Same_Name(XML_End_Tag_Name(tag.Tag_Name), name);
}

// A missing or malformed attribute leaves the field alone. A cell fresh from File_Cell therefore
// keeps -1 there, which Read_Template_Text recognises as a value not given.
void Set_Cell_Value(float& field, const std::string& attributes, std::string_view name) {
  if (std::optional<float> value = Decimal_Number(XML_Read_Attribute(attributes, name))) {
    field = *value;
  }
}

void Read_Rectangle(Template_Cell& cell, const std::string& attributes) {
  Set_Cell_Value(cell.Left, attributes, "left");
  Set_Cell_Value(cell.Top, attributes, "top");
  Set_Cell_Value(cell.Width, attributes, "width");
  Set_Cell_Value(cell.Height, attributes, "height");
}

// A cell of a file's own, before its rectangle is read: -1 everywhere, and its position as
// its sequence number under every order.
Template_Cell File_Cell(std::size_t position) {
  Template_Cell cell;
  cell.Left = cell.Top = cell.Width = cell.Height = -1;
  // With its position under all six orders, the cell read third shows slot 3 whichever layout
  // order the page uses.
  cell.Sequence.fill(static_cast<std::int32_t>(position));
  return cell;
}

// The template id decides where the cells come from. A known id gives the page its own copy of the
// catalogue's cells and one empty slot for each. An unknown or missing id leaves both lists empty,
// and Read_Album_Text then adds one slot and one cell for each Picture, which keeps the two lists
// equally long.
Album_Page Page_From_Element(const std::string& attributes, const Template_Catalogue& catalogue) {
  Album_Page page;
  // Set before the attribute is looked at, because a new Album_Page is portrait while a Page
  // element without orient means landscape.
  page.Orientation = Orientation_Landscape;
  const std::string id = XML_Read_Attribute(attributes, "template");
  // Positions count from 1, so the entry is at found - 1 and anything not above 0 means that there
  // is no such template.
  const std::int32_t found = id.empty() ? 0 : Find_Template(catalogue, id);
  if (found > 0) {
    const Page_Template& source = catalogue[static_cast<std::size_t>(found - 1)];
    page.Template_ID = source.ID;
    page.Template_Kind = source.Kind;
    page.Cells = source.Cells;
    page.Slots.assign(source.Cells.size(), Page_Slot{});
  } else {
    page.Template_ID = id;
    page.Template_Kind = Template_From_Album;
  }
  const std::string orient = XML_Read_Attribute(attributes, "orient");
  if (!orient.empty()) page.Orientation = Orientation_Code(orient);
  const std::string layout = XML_Read_Attribute(attributes, "layout");
  if (!layout.empty()) page.Layout_Order = Layout_Order_Code(layout);
  const std::optional<std::int32_t> optimize =
      Whole_Number(XML_Read_Attribute(attributes, "optrotate"));
  // A half turn is not among the values this field may hold, so 180 leaves 0, unlike a slot's own
  // rotation, which may be 180.
  if (optimize && (*optimize == 0 || *optimize == 90 || *optimize == 270)) {
    page.Optimize_Rotation = *optimize;
  }
  return page;
}

void Read_Slot_Values(Page_Slot& slot, const std::string& attributes) {
  const std::optional<std::int32_t> rotation =
      Whole_Number(XML_Read_Attribute(attributes, "rotate"));
  // Whole_Number yields nothing negative, so what passes is 0, 90, 180 or 270; 45 and 360 leave
  // the slot unturned.
  if (rotation && *rotation % 90 == 0 && *rotation < 360) slot.Rotation = *rotation;
  const std::optional<float> gamma = Decimal_Number(XML_Read_Attribute(attributes, "gamma"));
  if (gamma && *gamma >= 0.25f && *gamma <= 4.0f) slot.Gamma = *gamma;
}

}  // namespace

namespace {

// The path of every slot, page by page, each asked for once.
std::vector<std::vector<std::string>> Slot_Paths(const std::vector<Album_Page>& pages,
                                                 const Picture_Path_Of& path_of) {
  std::vector<std::vector<std::string>> paths(pages.size());
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (const Page_Slot& slot : pages[p].Slots) {
      // An empty slot still gets an entry, so that paths[p][s] always belongs to slot s of page p.
      paths[p].push_back(slot.Picture_Key > 0 ? path_of(slot.Picture_Key) : std::string());
    }
  }
  return paths;
}

// Shortens the first path to what it shares with each later one, then cuts back to a whole folder:
// "/a/b1.jpg" and "/a/b2.jpg" share "/a/b", which gives "/a/". Empty paths are passed over, or one
// empty slot would leave nothing in common.
std::string Common_Folder(const std::vector<std::vector<std::string>>& paths) {
  std::string common;
  // A flag of its own is needed, since common may become empty when two paths share nothing, and
  // that must not look like a fresh start.
  bool first = true;
  for (const std::vector<std::string>& page : paths) {
    for (const std::string& path : page) {
      if (path.empty()) continue;
      if (first) {
        common = path;
        first = false;
      } else {
        Keep_Common_Prefix(common, path);
      }
    }
  }
  std::string folder = Return_Folder_Part(common);
  return folder == "/" ? std::string() : folder;
}

}  // namespace

std::string Common_Picture_Folder(const std::vector<Album_Page>& pages,
                                  const Picture_Path_Of& path_of) {
  return Common_Folder(Slot_Paths(pages, path_of));
}

// Paths and folder are settled for the whole album before the first element is made, because each
// file name is shortened by the folder that all pictures share.
std::string Album_File_Text(const std::vector<Album_Page>& pages, const Picture_Path_Of& path_of,
                            std::string_view version) {
  const std::vector<std::vector<std::string>> paths = Slot_Paths(pages, path_of);
  const std::string folder = Common_Folder(paths);
  std::string page_elements;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const Album_Page& page = pages[p];
    // Pages of these kinds carry their rectangles, so that the album can be laid out where the
    // catalogue lacks the template. For other kinds the id has to be enough.
    const bool own_cells =
        page.Template_Kind == Template_Custom || page.Template_Kind == Template_From_Album;
    std::string pictures;
    for (std::size_t s = 0; s < page.Slots.size(); ++s) {
      const Page_Slot& slot = page.Slots[s];
      std::string file = paths[p][s];
      // The folder ends in "/", so with "/p/" the path "/p/x.jpg" becomes "./x.jpg". The empty
      // path of an empty slot does not start with a folder and stays empty, which the reader takes
      // as an empty slot.
      if (!folder.empty() && file.starts_with(folder)) file = "./" + file.substr(folder.size());
      std::string attributes = Attribute("file", file);
      if (slot.Rotation != 0) Add_Attribute(attributes, "rotate", std::to_string(slot.Rotation));
      if (slot.Gamma != 1.0f) Add_Attribute(attributes, "gamma", Fraction_Text(slot.Gamma));
      if (own_cells && s < page.Cells.size()) Add_Rectangle(attributes, page.Cells[s]);
      Join_Line(pictures, Element("Picture", std::move(attributes), ""));
    }
    std::string attributes = Attribute("template", page.Template_ID);
    Add_Attribute(attributes, "orient", Orientation_Text(page.Orientation));
    Add_Attribute(attributes, "layout", Layout_Order_Text(page.Layout_Order));
    if (page.Optimize_Rotation != 0) {
      Add_Attribute(attributes, "optrotate", std::to_string(page.Optimize_Rotation));
    }
    Join_Line(page_elements, Element("Page", std::move(attributes), std::move(pictures)));
  }
  std::string root = Attribute("version", version);
  Add_Attribute(root, "folder", folder);
  return File_Text(Album_Root, std::move(root), std::move(page_elements));
}

// The outer loop takes pages, the inner one the pictures of a page. Setting stop ends both, and
// the pages read up to then are returned. The keys in Held_Keys stand for pictures already picked,
// so the caller has to keep them for a later release.
Album_Read Read_Album_Text(std::string_view text, const Template_Catalogue& catalogue,
                           const Picture_Locator& locate) {
  Album_Read read;
  Tag_Reader reader(text);
  XML_Tag tag;
  if (!reader.Next(tag) || !Same_Name(tag.Tag_Name, Album_Root)) return read;
  const std::string stored_folder = Slashed(XML_Read_Attribute(tag.Tag_Attributes, "folder"));
  if (tag.Is_Empty_Element) return read;
  bool stop = false;
  while (!stop && reader.Next(tag)) {
    if (Is_End_Of(tag, Album_Root)) break;
    if (!Same_Name(tag.Tag_Name, "Page")) break;
    read.Pages.push_back(Page_From_Element(tag.Tag_Attributes, catalogue));
    // No end tag follows such an element. The page keeps the slots of its template, all empty.
    if (tag.Is_Empty_Element) continue;
    // The reference holds through the inner loop, because Pages grows only at the top of the outer
    // one.
    Album_Page& page = read.Pages.back();
    std::size_t slot_number = 0;
    while (!stop) {
      if (!reader.Next(tag)) {
        stop = true;
        break;
      }
      if (Is_End_Of(tag, "Page")) break;
      if (!Same_Name(tag.Tag_Name, "Picture") || !tag.Is_Empty_Element) {
        stop = true;
        break;
      }
      ++slot_number;
      if (page.Template_Kind == Template_From_Album) {
        page.Slots.emplace_back();
        page.Cells.push_back(File_Cell(slot_number));
      }
      // slot_number counts from 1. On a template page of 4 slots a fifth Picture is dropped before
      // its file is looked for, so nothing is picked that no slot shows.
      if (slot_number > page.Slots.size()) continue;  // no slot for it: ignored
      Page_Slot& slot = page.Slots[slot_number - 1];
      const std::string file = Slashed(XML_Read_Attribute(tag.Tag_Attributes, "file"));
      if (!file.empty()) {
        const std::int32_t key = locate(file, stored_folder, stop);
        if (stop) break;
        // Without a key the slot stays empty, but its rotation and gamma are still read below. A
        // picture used in two slots is listed twice, once for each time it was picked.
        if (key > 0) {
          slot.Picture_Key = key;
          read.Held_Keys.push_back(key);
        }
      }
      Read_Slot_Values(slot, tag.Tag_Attributes);
      if (page.Template_Kind == Template_From_Album) {
        Read_Rectangle(page.Cells[slot_number - 1], tag.Tag_Attributes);
      }
    }
  }
  return read;
}

// Only rectangles are written for cells, not their sequence numbers; on reading, a cell's place in
// the file supplies those.
std::string Template_File_Text(const Template_Catalogue& catalogue, std::string_view version) {
  std::string templates;
  for (const Page_Template& entry : catalogue) {
    if (entry.Kind != Template_Custom) continue;
    std::string cells;
    for (const Template_Cell& cell : entry.Cells) {
      std::string attributes;
      Add_Rectangle(attributes, cell);
      Join_Line(cells, Element("Picture", std::move(attributes), ""));
    }
    std::string attributes = Attribute("id", entry.ID);
    if (!entry.Name.empty() && entry.Name != entry.ID) {
      Add_Attribute(attributes, "name", entry.Name);
    }
    Add_Attribute(attributes, "orient", Orientation_Text(entry.Orientation));
    Join_Line(templates, Element("Template", std::move(attributes), std::move(cells)));
  }
  return File_Text(Template_Root, Attribute("version", version), std::move(templates));
}

Template_Read_Result Read_Template_Text(std::string_view text, Template_Catalogue& catalogue,
                                        const std::vector<Album_Page>& pages) {
  while (catalogue.size() > 1 && catalogue.back().Kind == Template_Custom) catalogue.pop_back();
  Tag_Reader reader(text);
  XML_Tag tag;
  // The old custom templates are already gone at this point, so a wrong root leaves the catalogue
  // without any.
  if (!reader.Next(tag) || !Same_Name(tag.Tag_Name, Template_Root)) {
    return Template_Read_Result::Stopped_Early;
  }
  if (tag.Is_Empty_Element) return Template_Read_Result::Whole;
  while (true) {
    if (!reader.Next(tag)) {
      return tag.Tag_Missing ? Template_Read_Result::Stopped_Early : Template_Read_Result::Whole;
    }
    if (Is_End_Of(tag, Template_Root)) return Template_Read_Result::Whole;
    if (!Same_Name(tag.Tag_Name, "Template")) return Template_Read_Result::Stopped_Early;
    Page_Template entry;
    const std::string id = XML_Read_Attribute(tag.Tag_Attributes, "id");
    if (!id.empty()) {
      // Each entry joins the catalogue before the next is read, so this also catches an id used
      // twice within one text: the second "A4x2" becomes "A4x2-2".
      entry.ID = Unique_Template_ID(id, catalogue, pages);
      entry.Name = XML_Read_Attribute(tag.Tag_Attributes, "name");
      entry.Kind = Template_Custom;
    }
    const std::string orient = XML_Read_Attribute(tag.Tag_Attributes, "orient");
    if (!orient.empty()) entry.Orientation = Orientation_Code(orient);
    const bool has_cells = !tag.Is_Empty_Element;
    bool stopped = false;
    // The condition never changes inside the loop. It only keeps an empty element from entering,
    // and every way out is a break.
    while (has_cells) {
      if (!reader.Next(tag)) {
        stopped = tag.Tag_Missing;
        break;
      }
      if (Is_End_Of(tag, "Template") || Is_End_Of(tag, "Picture")) break;
      if (!Same_Name(tag.Tag_Name, "Picture") || !tag.Is_Empty_Element) {
        stopped = true;
        break;
      }
      entry.Cells.push_back(File_Cell(entry.Cells.size() + 1));
      Template_Cell& cell = entry.Cells.back();
      Read_Rectangle(cell, tag.Tag_Attributes);
      // File_Cell started each value at -1, so a negative one means the file gave none that could
      // be read, or a negative number.
      if (cell.Left < 0 || cell.Top < 0 || cell.Width < 0 || cell.Height < 0) break;
    }
    // Comes before the test of stopped, so a template cut short by an unexpected tag is kept with
    // the cells read so far.
    catalogue.push_back(std::move(entry));
    if (stopped) return Template_Read_Result::Stopped_Early;
  }
}

}  // namespace korvo

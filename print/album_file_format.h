// The texts of album files (".kva") and template files (".kvt"), written and read without
// touching a file: what the print window's file commands put into a file and take out of one.
// Both are files of the program's XML dialect (foundation/xml.h): the declaration line, one
// root element, children on lines of their own ending in CR LF, attributes in single quotes,
// every value escaped; fractions and gammas are written "#0.000".
//
// Writers write UTF-8 and "/" paths. Readers take text already decoded (UTF-8, with bytes that
// are not UTF-8 read as Windows-1252), "\" and "/" alike in paths, and names of elements and
// attributes in any letter case. Readers are fed outside input: they read only inside the
// text, keep every count within the elements present, and never write outside a page or a
// template; a tag they do not expect stops the reading, and what was read before stays.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "print/album.h"
#include "print/page_template.h"

namespace korvo {

// ---- Albums ----

// The path of a picture key ("" for an empty slot or an unknown key).
using Picture_Path_Of = std::function<std::string(std::int32_t key)>;

// The common folder of the album's pictures: the folder part (up to its last "/") of the
// longest leading text all their paths share, compared exactly; "" when there is none or it
// is only "/".
std::string Common_Picture_Folder(const std::vector<Album_Page>& pages,
                                  const Picture_Path_Of& path_of);

// The whole album file: the root kvAlbum with the version and the common folder, a Page
// element per page (template, orient, layout, optrotate when not 0) holding one Picture per
// slot (file as "./" and the rest under the common folder, else in full; rotate when not 0;
// gamma when not 1; the cell's rectangle for pages of their own cells, kinds 1 and 2).
std::string Album_File_Text(const std::vector<Album_Page>& pages, const Picture_Path_Of& path_of,
                            std::string_view version);

// Finds the picture a Picture element names and picks it: path as written (with "/" for
// "\"), the folder the album file records ("" none). Answers its key, or 0 for a picture
// that was not found or could not be picked; sets stop when the person chose to stop reading.
using Picture_Locator =
    std::function<std::int32_t(const std::string& path, const std::string& stored_folder,
                               bool& stop)>;

struct Album_Read {
  std::vector<Album_Page> Pages;
  // Every picture picked, in file order (a picture in two slots twice); never a key below 1.
  std::vector<std::int32_t> Held_Keys;
};

// Reads the pages of an album text. A page whose template id is in the catalogue takes its
// cells (and as many empty slots); any other page (kind 2) takes the cells its Picture
// elements carry. Pictures beyond a page's slots are ignored. Attributes out of range keep
// the default: rotate other than 0, 90, 180, 270 and optrotate other than 0, 90, 270 leave 0;
// gamma outside 0.25 .. 4 leaves 1; numbers must be finite and fit 32 bits. An orient or
// layout missing reads as landscape and LRTB.
Album_Read Read_Album_Text(std::string_view text, const Template_Catalogue& catalogue,
                           const Picture_Locator& locate);

// ---- Template files ----

// Every catalogue template of kind 1, in catalogue order, with its cells; the name only when
// it is not empty and differs from the id.
std::string Template_File_Text(const Template_Catalogue& catalogue, std::string_view version);

enum class Template_Read_Result {
  Whole,          // read to its end
  Stopped_Early,  // a tag the reader did not expect (a wrong root included) stopped it
};

// Replaces the catalogue's custom templates (the kind-1 entries at its end) with those of the
// text. A template without an id is kept with kind 0 (so it is never written back); an id
// that another entry of the catalogue or a page of pages already has gets "-2", "-3" ...
// Each cell's six sequence numbers are its position; a cell missing a rectangle value ends its
// template.
Template_Read_Result Read_Template_Text(std::string_view text, Template_Catalogue& catalogue,
                                        const std::vector<Album_Page>& pages);

}  // namespace korvo

// The operations that change the print window's album: taking picture keys into the film
// strip, inserting, copying, cutting and pasting pages, flowing the held pictures into pages
// from a template (with a repeat count or a gamma series) or re-templating one page, editing a
// page's own cells from the shape drawn in the preview, marking pages for printing, and saving
// a page's layout as a custom template.
//
// The operations refuse bad requests silently: a Boolean result is true when the album
// changed and false when the request was refused (out-of-range page or template, a single
// page to copy or cut, an empty clipboard, a template without cells). The one message is the
// refusal of a flow that would make more than Maximum_Album_Pages pages. Callers update the
// page label, the panels and the preview after a change, unless the operation says it does.
//
// An Album_Operations object is a view over the window's lasting state and the parts of the
// window that exist while it is open; it holds references only and may be made at every load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "edit_view/zan_zoom_interface.h"
#include "main_window/korvo_form_interface.h"
#include "print/album.h"
#include "print/print_window_design.h"
#include "print/print_window_parts.h"
#include "print/print_window_state.h"
#include "print/template_ids.h"

namespace korvo {

inline constexpr std::string_view Too_Many_Pages_Message =
    "The album would need more than 100,000 pages. Nothing was changed.";

class Album_Operations {
 public:
  Album_Operations(Print_Window_State& state, Print_Window_Controls& controls,
                   Print_Film_Strip& film_strip, Print_Shape_Selection& selection,
                   Korvo_Form_Interface& main_window, zanZoom_Interface& preview)
      : state_(state),
        album_(state.Current_Album),
        controls_(controls),
        film_strip_(film_strip),
        selection_(selection),
        main_window_(main_window),
        preview_(preview) {}

  // Adds the first count keys (count above the list's length takes the whole list) to the film
  // strip at position insert_index (from 1; below 1 after the last held key), in the order
  // given, and reads the strip back as the held keys; then locks every held picture in the
  // main window with Print_Window_Lock_Bits. A key already held, or given earlier in the same
  // list, is set to 0 in keys and not added; keys not above 0 are skipped. The pages do not
  // change.
  void Append_Picture_Keys(std::vector<std::int32_t>& keys, std::int32_t count,
                           std::int32_t insert_index);

  // An empty page from the selected template before page (Page_Count + 1 appends), laid out
  // in the panels' layout order and optimize setting, unmarked.
  bool Insert_Album_Page(std::int32_t page);
  // The current page to the clipboard; refused unless the album has two pages or more.
  bool Copy_Album_Page();
  // As Copy_Album_Page, then removes the current page. Current_Page is left as it was: the
  // caller moves it back when it is now beyond the last page.
  bool Cut_Album_Page();
  // A copy of the clipboard's page before page (Page_Count + 1 appends); the clipboard keeps
  // it. Refused while the clipboard is empty.
  bool Paste_Album_Page(std::int32_t page);

  // Makes the album anew from every held picture: each placed Repeat_Count times in a row, or
  // with the gamma series on, Series_Count times with gammas stepping evenly from the series
  // minimum to its maximum (one copy gets the minimum). Marks are cleared. Shows the layout
  // order panel; hides it for a position outside the catalogue. False, album unchanged, for a
  // template outside the catalogue or without cells, when no picture is held, or (after a
  // message) when the album would exceed Maximum_Album_Pages pages.
  bool Apply_Template_To_All_Pages(std::int32_t template_position);
  // Gives page the template and re-flows its pictures: with as many pictures as cells they
  // stay; otherwise the pictures of the page and of the pages after it keep their order and
  // move forward into the new cells, the album growing by at most one page (a copy of the old
  // page inserted after it) or shrinking to the pages still needed. Pages after it keep their
  // templates. False for a page or template out of range or a template without cells.
  bool Apply_Template_To_Page(std::int32_t page, std::int32_t template_position);
  // Applies the template of the template list to all pages or to the current page, as the
  // Apply To panel says, then updates the page label (to page 1 after a flow of all pages),
  // the Orient panel and the preview's placement.
  void Apply_Selected_Template();

  // In template-edit mode, sets the cell that the preview's shape stands for (a new cell and
  // slot for a new shape) from the shape's bounding box, renumbers the page's cells in cell
  // order, gives the page a custom id of its own, and refreshes the preview. Does nothing
  // while the page has not been drawn (no area), without a current page, or when the shape's
  // id names no cell of the page.
  void Set_Cell_From_Selection();
  // In template-edit mode, removes the cell (and its slot and picture) that the shape stands
  // for, gives the page a custom id of its own, clears the shape and refreshes the preview.
  // A shape id that names no cell of the page changes no page.
  void Delete_Selected_Cell();

  // The page marks, for the left button (1) only: shift 0 marks only the current page; 1
  // (Shift) marks the pages from the anchor to the current page (or the current page alone
  // without an anchor); 2 (Ctrl) inverts the current page's mark. Keeps the anchor, sets the
  // print button's tooltip and updates the page label.
  void Mark_Pages(std::int32_t button, std::int32_t shift);

  // Appends the page's cells and orientation to the catalogue as a custom template with a new
  // id, no name, and its cells numbered in cell order. False for a page outside the album.
  bool Save_Page_As_Custom_Template(std::int32_t page);

 private:
  Album_Page Page_From_Template(const Page_Template& page_template) const;
  void Give_Page_Own_ID(Album_Page& page) const;
  bool Current_Page_Editable() const;

  Print_Window_State& state_;
  Album& album_;
  Print_Window_Controls& controls_;
  Print_Film_Strip& film_strip_;
  Print_Shape_Selection& selection_;
  Korvo_Form_Interface& main_window_;
  zanZoom_Interface& preview_;
};

}  // namespace korvo

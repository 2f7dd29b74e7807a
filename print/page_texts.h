// The texts of an album page besides its pictures: the header's and footer's left, centre and
// right parts (nothing, a free text, the print date or date and time, the pictures' date range,
// the page number, or the page number of the page count), the caption of a picture computed
// by the person's file-data formula with a gamma mark, and the prompt for the repeat count.
// The current time comes from the platform clock; dates are written in the en-US "Medium
// Date" (05-Mar-26) and "Medium Time" (02:07 PM) forms. Nothing here draws.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "foundation/settings.h"
#include "main_window/korvo_form_interface.h"
#include "print/print_window_state.h"

namespace korvo {

// The text of one header or footer part: code 0 none, 1 the free text, 2 the print date,
// 3 the print date and time, 4 the pictures' date range (days), 5 their date-time range,
// 6 "Page n", 7 "Page n of m"; any other code gives "". Dates not set (No_Picture_Date)
// read as now.
std::string Expand_Header_Footer_Content(std::int32_t code, const std::string& free_text,
                                         std::int32_t page, std::int32_t page_count,
                                         double first_date, double last_date);

// Header left, centre, right, then footer left, centre, right, for a page of the album; on an
// even page with odd_even_exchange the left and right parts change places. False, with the
// texts untouched, while the header/footer position is 0.
bool Build_Header_Footer_Texts(const Print_Window_State& state,
                               std::int32_t header_footer_position, bool odd_even_exchange,
                               std::int32_t page, std::array<std::string, 6>& texts);

// The value of the file-data formula numbered formula_index in the table over the picture's
// FilePath, FileName, FileExt, FileDate and FileDescr, compiled anew for each caption. ""
// without a formula (an index not above 0 or beyond the table). A formula that does not
// compile, fails while it runs or gives Null or an array gives "", and its error is shown
// (exclamation, application title): the error's text and "(At Character Position n)".
std::string Return_File_Data_Caption(std::int32_t formula_index, std::int32_t picture_key,
                                     Korvo_Form_Interface& main_window,
                                     const Name_Table& formula_table);

// The caption followed, for a gamma other than 1, by " {g=" the gamma as "0.00" and "}".
std::string Slot_Caption_Text(const std::string& caption, float gamma);

// Asks for the number of times each picture is printed; an answer of digits only, at least 1
// and within 32 bits, sets repeat_count. Any other answer beeps and asks again, with a
// sentence on how to give up added once; Cancel or an empty answer keeps the count.
void Prompt_Repeat_Count(std::int32_t& repeat_count);

}  // namespace korvo

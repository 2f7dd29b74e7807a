// The vocabulary of the RTF dialect that text objects travel in: one fixed table of 217
// slots. The class of a word follows from its slot: 3-12 control symbols, 15-101 words,
// 104-214 destinations (words that make the group they open a destination). Slot 1 with
// class none answers every word that is not in the table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvo {

enum RTF_Word_Class : std::int32_t {
  RTF_Class_None = 0,
  RTF_Class_Symbol = 1,
  RTF_Class_Word = 2,
  RTF_Class_Destination = 3,
};

// The slots that the reader and the writer act on.
enum RTF_Slot : std::int32_t {
  RTF_Slot_Unknown = 1,
  RTF_Slot_Tilde = 3,
  RTF_Slot_Hyphen = 4,
  RTF_Slot_Underscore = 5,
  RTF_Slot_Colon = 6,
  RTF_Slot_Hex = 7,  // \'hh
  RTF_Slot_Backslash = 8,
  RTF_Slot_Open_Brace = 9,
  RTF_Slot_Close_Brace = 10,
  RTF_Slot_Escaped_CR = 11,
  RTF_Slot_Escaped_LF = 12,
  RTF_Slot_ansi = 15,
  RTF_Slot_mac = 16,
  RTF_Slot_chdate = 19,
  RTF_Slot_chdpl = 20,
  RTF_Slot_chdpa = 21,
  RTF_Slot_chtime = 22,
  RTF_Slot_par = 25,
  RTF_Slot_lbr = 30,  // par, sect, page, column, line, lbr: 25 to 30
  RTF_Slot_line = 29,
  RTF_Slot_tab = 35,
  RTF_Slot_emdash = 36,
  RTF_Slot_endash = 37,
  RTF_Slot_emspace = 38,
  RTF_Slot_qmspace = 40,
  RTF_Slot_bullet = 41,
  RTF_Slot_lquote = 42,
  RTF_Slot_rquote = 43,
  RTF_Slot_ldblquote = 44,
  RTF_Slot_rdblquote = 45,
  RTF_Slot_f = 59,
  RTF_Slot_fs = 60,
  RTF_Slot_outl = 61,
  RTF_Slot_outlc = 62,
  RTF_Slot_b = 63,
  RTF_Slot_i = 64,
  RTF_Slot_ul = 65,
  RTF_Slot_strike = 66,
  RTF_Slot_cf = 74,
  RTF_Slot_cchs = 75,
  RTF_Slot_red = 86,
  RTF_Slot_green = 87,
  RTF_Slot_blue = 88,
  RTF_Slot_fnil = 89,
  RTF_Slot_froman = 90,
  RTF_Slot_fswiss = 91,
  RTF_Slot_fmodern = 92,
  RTF_Slot_fscript = 93,
  RTF_Slot_fdecor = 94,
  RTF_Slot_ftech = 95,
  RTF_Slot_fbidi = 96,
  RTF_Slot_ftnil = 97,
  RTF_Slot_fttruetype = 98,
  RTF_Slot_fcharset = 99,
  RTF_Slot_fprq = 100,
  RTF_Slot_bin = 101,
  RTF_Slot_rtf = 104,
  RTF_Slot_Asterisk = 105,  // \*
  RTF_Slot_colortbl = 106,
  RTF_Slot_fonttbl = 107,
  RTF_Slot_fname = 108,
  RTF_Slot_falt = 109,
  RTF_Slot_field = 145,
  RTF_Slot_fldrslt = 149,
  RTF_Slot_ud = 210,
  RTF_Slot_upr = 211,
};

inline constexpr std::int32_t RTF_Slot_Count = 217;

struct RTF_Word_Lookup {
  std::int32_t Slot = RTF_Slot_Unknown;
  RTF_Word_Class Class = RTF_Class_None;
  friend bool operator==(const RTF_Word_Lookup&, const RTF_Word_Lookup&) = default;
};

// The class of a slot number (none outside the table).
RTF_Word_Class RTF_Slot_Class(std::int32_t slot);
// The text of a slot: "" for an empty slot or one outside 0-216.
std::string_view RTF_Slot_Word(std::int32_t slot);

// The first slot whose word equals `word` without regard to the case of A-Z; a control
// symbol is looked up by its one character. Unknown or empty: slot 1, class none.
RTF_Word_Lookup Find_RTF_Word(std::string_view word);

// What the writer emits for a slot: a backslash, the word, the parameter in plain decimal
// when has_parameter, then the suffix. "" for an empty slot or one outside the table.
std::string RTF_Control_Text(std::int32_t slot, bool has_parameter, std::int32_t parameter,
                             std::string_view suffix);

}  // namespace korvo

// What the page-settings dialogs accept, apart from their window: the four margins (decimal
// inches, zero and negative values included), the gamma series (a count of at least one and
// two gammas from 0.25 to 4.00, the maximum not below the minimum), and the header and footer
// parts as their combo boxes show and return them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvo {

// The margin texts in the order they are tested: page-feed offset, binding, additional and
// picture margin.
using Margin_Texts = std::array<std::string, 4>;

// The message naming the first margin text that is no decimal number (digits with at most one
// point and a sign before them) or none a Single holds (a lone sign or point, a value beyond
// the Single range); nullopt when all four are numbers, then written to values in the same
// order.
std::optional<std::string> Check_Margins(const Margin_Texts& texts, std::array<float, 4>& values);

struct Gamma_Series_Values {
  std::int32_t Count = 0;
  float Minimum = 0, Maximum = 0;
};

// Reads the texts (the count rounded half to even; a text that is no number, or a count beyond
// 32 bits, reads as 0) and answers the message of the first failing test, or nullopt.
std::optional<std::string> Check_Gamma_Series(const std::string& count_text,
                                              const std::string& minimum_text,
                                              const std::string& maximum_text,
                                              Gamma_Series_Values& values);

// The entries of a header or footer box, each with its content code.
struct Header_Footer_Entry {
  std::string_view Caption;
  std::int32_t Code;
};
inline constexpr std::array<Header_Footer_Entry, 7> Header_Footer_Entries = {{
    {"None", 0},
    {"Print Date", 2},
    {"Print Date/Time", 3},
    {"Picture Date Range", 4},
    {"Picture Date/Time Range", 5},
    {"Page", 6},
    {"Page Of Pages", 7},
}};

// A header or footer box: the entry selected (-1 none) or the text typed into its field.
struct Header_Footer_Box {
  std::int32_t Selected = -1;
  std::string Typed;
};

// The box for a stored part: code 1 shows its free text typed; another code selects its entry;
// a code without an entry leaves a header box blank and a footer box at "None".
Header_Footer_Box Header_Footer_Box_For(std::int32_t code, const std::string& text,
                                        bool footer);
// What the box returns: the selected entry's code and "", or code 1 and the typed text (which
// may be empty).
void Read_Header_Footer_Box(const Header_Footer_Box& box, std::int32_t& code, std::string& text);

}  // namespace korvo

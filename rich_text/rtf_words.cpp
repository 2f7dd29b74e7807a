/*
 * Holds the dialect's words in one table whose index is the slot number, so a word's position
 * gives both its identity and its class. The table is put together at compile time from three
 * lists with unused slots between them, and static asserts pin positions in each list. Lookup runs
 * both ways: one function turns text into a slot and a class, others turn a slot back into its
 * word or into a complete control word with parameter and suffix. Nothing here changes at run
 * time, so the calls need no order.
 */
#include "rich_text/rtf_words.h"

#include <array>

#include "platform/core/text.h"

namespace korvo {

namespace {

// The symbols (slots 3 to 12), the words (15 to 101) and the destinations (104 to 214), in
// slot order. The order is part of the dialect: slots are what the writer names words by.
constexpr std::array<std::string_view, 10> kSymbols = {"~", "-", "_", ":", "'", "\\", "{", "}",
                                                       "\r", "\n"};

// A word added or removed anywhere but at the end moves each later one to another slot, and the
// numbers in RTF_Slot must move with it. The words u, uc, cell and row are not listed, so
// Find_RTF_Word answers slot 1 for them.
constexpr std::array<std::string_view, 87> kWords = {
    "ansi",      "mac",        "pc",         "pca",      "chdate",    "chdpl",     "chdpa",
    "chtime",    "chpg",       "sectnum",    "par",      "sect",      "page",      "column",
    "line",      "lbr",        "softpage",   "softcol",  "softline",  "softlheight", "tab",
    "emdash",    "endash",     "emspace",    "enspace",  "qmspace",   "bullet",    "lquote",
    "rquote",    "ldblquote",  "rdblquote",  "zwbo",     "zwnbo",     "zwj",       "zwnj",
    "qc",        "qj",         "ql",         "qr",       "qd",        "plain",     "accnone",
    "accdot",    "acccomma",   "f",          "fs",       "outl",      "outlc",     "b",
    "i",         "ul",         "strike",     "v",        "deleted",   "embo",      "impr",
    "caps",      "scaps",      "cb",         "cf",       "cchs",      "cs",        "charscalex",
    "dn",        "up",         "expnd",      "expndtw",  "super",     "sub",       "nosupersub",
    "fittext",   "red",        "green",      "blue",     "fnil",      "froman",    "fswiss",
    "fmodern",   "fscript",    "fdecor",     "ftech",    "fbidi",     "ftnil",     "fttruetype",
    "fcharset",  "fprq",       "bin"};

// "*" is a single character like the symbols, yet it stands here: slot 105 makes \* count as a
// destination.
constexpr std::array<std::string_view, 111> kDestinations = {
    "rtf",         "*",           "colortbl",     "fonttbl",      "fname",      "falt",
    "panose",      "pntext",      "aftncn",       "aftnsep",      "aftnsepc",   "annotation",
    "atnauthor",   "atnicn",      "atnid",        "atnref",       "atntime",    "atrfstart",
    "atrfend",     "author",      "bkmkstart",    "bkmkend",      "buptim",     "category",
    "comment",     "company",     "creatim",      "datafield",    "do",         "doccomm",
    "docvar",      "dptxbxtext",  "fchars",       "ffdeftext",    "ffentrymcr", "ffexitmcr",
    "ffformat",    "ffhelptext",  "ffl",          "ffname",       "ffstattext", "field",
    "file",        "filetbl",     "fldinst",      "fldrslt",      "fldtype",    "fontemb",
    "fontfile",    "footer",      "footerl",      "footerr",      "footerf",    "footnote",
    "formfield",   "ftncn",       "ftnsep",       "ftnsepc",      "g",          "gridtbl",
    "header",      "headerl",     "headerr",      "headerf",      "htmltag",    "info",
    "keycode",     "keywords",    "lchars",       "levelnumbers", "listname",   "listtext",
    "manager",     "mhtmltag",    "nesttableprops", "nextfile",   "nonesttables", "objalias",
    "objclass",    "objdata",     "object",       "objname",      "objsect",    "objtime",
    "operator",    "picprop",     "pict",         "pn",           "pnseclvl",   "pntxta",
    "pntxtb",      "printim",     "private",      "pwd",          "pxe",        "result",
    "revtbl",      "revtim",      "rxe",          "shppict",      "stylesheet", "subject",
    "tc",          "template",    "title",        "txe",          "ud",         "upr",
    "urtf",        "userprops",   "xe"};

// A word's slot is its list's first slot plus its place counted from 0: "par" is entry 10 of
// kWords, so 15 + 10 = 25. Slots 0 to 2, 13, 14, 102, 103, 215 and 216 stay empty.
constexpr std::int32_t kFirstSymbol = 3;
constexpr std::int32_t kFirstWord = 15;
constexpr std::int32_t kFirstDestination = 104;

constexpr std::array<std::string_view, RTF_Slot_Count> Build_Table() {
  // The braces start each slot as an empty view, which is what marks the slots that no list fills.
  std::array<std::string_view, RTF_Slot_Count> table{};
  for (std::size_t i = 0; i < kSymbols.size(); ++i) table[kFirstSymbol + i] = kSymbols[i];
  for (std::size_t i = 0; i < kWords.size(); ++i) table[kFirstWord + i] = kWords[i];
  for (std::size_t i = 0; i < kDestinations.size(); ++i) {
    table[kFirstDestination + i] = kDestinations[i];
  }
  return table;
}

constexpr std::array<std::string_view, RTF_Slot_Count> kTable = Build_Table();

// An array accepts too few initialisers and leaves its tail empty, so a dropped word would
// compile. These checks catch the shift: "bin" would land in slot 100 and the test of slot 101
// would fail.
static_assert(kTable[25] == "par" && kTable[29] == "line" && kTable[35] == "tab");
static_assert(kTable[59] == "f" && kTable[62] == "outlc" && kTable[74] == "cf");
static_assert(kTable[86] == "red" && kTable[101] == "bin" && kTable[102].empty());
static_assert(kTable[104] == "rtf" && kTable[109] == "falt" && kTable[214] == "xe");
static_assert(kTable[215].empty() && kTable[13].empty() && kTable[14].empty());

}  // namespace

RTF_Word_Class RTF_Slot_Class(std::int32_t slot) {
  // The ranges take in the empty slots beside each list, so 13 counts as a symbol and 102 as a
  // word although neither has text. A class alone does not prove that a slot holds a word.
  if (slot >= 2 && slot <= 13) return RTF_Class_Symbol;
  if (slot >= 14 && slot <= 102) return RTF_Class_Word;
  if (slot >= 103 && slot <= 215) return RTF_Class_Destination;
  return RTF_Class_None;
}

std::string_view RTF_Slot_Word(std::int32_t slot) {
  // Tested before the cast, which would turn -1 into a huge index. The view returned below points
  // at a string literal, so it stays valid for the whole run.
  if (slot < 0 || slot >= RTF_Slot_Count) return {};
  return kTable[static_cast<std::size_t>(slot)];
}

RTF_Word_Lookup Find_RTF_Word(std::string_view word) {
  if (word.empty()) return {};
  for (std::int32_t slot = 0; slot < RTF_Slot_Count; ++slot) {
    const std::string_view entry = kTable[static_cast<std::size_t>(slot)];
    // Sizes must agree, so "fs" passes over "f" in slot 59 and matches in slot 60. Skipping empty
    // slots means a slot found here has text.
    if (!entry.empty() && entry.size() == word.size() &&
        platform::text::equal_az(entry, word)) {
      return {slot, RTF_Slot_Class(slot)};
    }
  }
  return {};
}

std::string RTF_Control_Text(std::int32_t slot, bool has_parameter, std::int32_t parameter,
                             std::string_view suffix) {
  const std::string_view word = RTF_Slot_Word(slot);
  // Without a word even the suffix is left out; a lone backslash would escape whatever the caller
  // appends next.
  if (word.empty()) return {};
  std::string text = "\\";
  text += word;
  // A parameter of 0 is still written, since \b and \b0 differ. Slot 60 with 24 and a blank as
  // suffix gives "\fs24 ", slot 62 with -1 gives "\outlc-1".
  if (has_parameter) text += std::to_string(parameter);
  text += suffix;
  return text;
}

}  // namespace korvo

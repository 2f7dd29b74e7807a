// The code pages of RTF's \'hh bytes. Rich text from other systems writes the characters it
// does not escape as \uN in the bytes of a code page: the font's (\fcharsetN) where it names
// one, else the document's (\ansicpgN, or Mac Roman for a \mac document), else Windows-1252.
// Double-byte code pages (932, 936, 949, 950 and the Mac sets read through them) spread one
// character over two \'hh in a row.
//
// Mac word processors write Mac code pages (10000 and up) and character sets (77 to 89). ICU
// has the European Mac sets (Roman, Greek, Cyrillic, Central European, Turkish); the Mac
// Japanese, Chinese and Korean sets are their base sets with a few Apple additions, so they
// read through Shift-JIS, the Chinese and the Korean Windows code pages. The other Mac sets,
// which ICU lacks (Arabic, Hebrew, Thai and the small ones), read as Mac Roman.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct UConverter;

namespace korvo {

inline constexpr std::int32_t RTF_Western_Code_Page = 1252;
inline constexpr std::int32_t RTF_Mac_Roman_Code_Page = 10000;

// The code page of a font character set (\fcharsetN): a Windows code page, or for the Mac
// sets (77 to 89) the Mac one; nullopt for the default character set (1), which stands for
// the document's code page, and for sets that carry no code page of their own.
std::optional<std::int32_t> Code_Page_Of_Charset(std::int32_t charset);

// The ICU converter that reads a code page: "windows-N" for a Windows code page, for a Mac
// code page the one named above (Mac Roman for one ICU cannot read).
std::string Converter_Name_Of_Code_Page(std::int32_t code_page);

// Turns \'hh bytes into characters, one code page at a time. A lead byte of a double-byte code
// page waits for the byte after it; anything else in between (Drop_Pending) loses it. Code
// pages that cannot be decoded here read as Windows-1252.
class RTF_Byte_Decoder {
 public:
  RTF_Byte_Decoder();
  ~RTF_Byte_Decoder();
  RTF_Byte_Decoder(const RTF_Byte_Decoder&) = delete;
  RTF_Byte_Decoder& operator=(const RTF_Byte_Decoder&) = delete;

  // The character that `byte` completes in `code_page`, or nullopt while it is a lead byte
  // waiting for its trail byte (or when the bytes make no character). Never gives NUL.
  std::optional<char32_t> Decode(std::int32_t code_page, unsigned char byte);
  // Forgets a lead byte that is waiting.
  void Drop_Pending();

 private:
  UConverter* Converter(std::int32_t code_page);

  struct Closer {
    void operator()(UConverter* converter) const;
  };
  std::map<std::int32_t, std::unique_ptr<UConverter, Closer>> converters_;
  UConverter* pending_ = nullptr;  // holds a lead byte
};

}  // namespace korvo

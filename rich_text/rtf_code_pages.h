// The code pages of RTF's \'hh bytes. Rich text from other systems writes the characters it
// does not escape as \uN in the bytes of a Windows code page: the font's (\fcharsetN) where it
// names one, else the document's (\ansicpgN), else Windows-1252. Double-byte code pages (932,
// 936, 949, 950) spread one character over two \'hh in a row.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

struct UConverter;

namespace korvo {

inline constexpr std::int32_t RTF_Western_Code_Page = 1252;

// The Windows code page of a font character set (\fcharsetN); nullopt for the default
// character set (1), which stands for the document's code page, and for sets that carry no
// code page of their own.
std::optional<std::int32_t> Code_Page_Of_Charset(std::int32_t charset);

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

#include "rich_text/rtf_code_pages.h"

#include <string>

#include <unicode/ucnv.h>

#include "platform/core/text.h"

namespace korvo {

std::optional<std::int32_t> Code_Page_Of_Charset(std::int32_t charset) {
  switch (charset) {
    case 0: return 1252;
    case 77: return 10000;    // Mac Roman
    case 78: return 10001;    // Mac Japanese
    case 79: return 10003;    // Mac Korean
    case 80: return 10008;    // Mac Simplified Chinese
    case 81: return 10002;    // Mac Traditional Chinese
    case 82: return 10000;    // Mac Johab, which no converter reads
    case 83: return 10005;    // Mac Hebrew
    case 84: return 10004;    // Mac Arabic
    case 85: return 10006;    // Mac Greek
    case 86: return 10081;    // Mac Turkish
    case 87: return 10021;    // Mac Thai
    case 88: return 10029;    // Mac Central European
    case 89: return 10007;    // Mac Cyrillic
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return std::nullopt;  // 1 (the document's), 2 (symbol) and unknown sets
  }
}

std::string Converter_Name_Of_Code_Page(std::int32_t code_page) {
  switch (code_page) {
    case 10001: return "windows-932";  // Shift-JIS
    case 10002: return "windows-950";  // Big5
    case 10003: return "windows-949";  // EUC-KR and its extension
    case 10008: return "windows-936";  // GB2312 and its extension
    case 10006: return "x-mac-greek";
    case 10007:
    case 10017: return "x-mac-cyrillic";  // Mac Ukrainian differs in a few signs
    case 10029: return "x-mac-ce";
    case 10081: return "x-mac-turkish";
    default: break;
  }
  if (code_page >= RTF_Mac_Roman_Code_Page && code_page < 10100) return "macintosh";
  return "windows-" + std::to_string(code_page);
}

void RTF_Byte_Decoder::Closer::operator()(UConverter* converter) const { ucnv_close(converter); }

RTF_Byte_Decoder::RTF_Byte_Decoder() = default;
RTF_Byte_Decoder::~RTF_Byte_Decoder() = default;

UConverter* RTF_Byte_Decoder::Converter(std::int32_t code_page) {
  const auto found = converters_.find(code_page);
  if (found != converters_.end()) return found->second.get();
  UConverter* converter = nullptr;
  const std::string names[] = {Converter_Name_Of_Code_Page(code_page),
                               "cp" + std::to_string(code_page)};
  for (const std::string& name : names) {
    UErrorCode error = U_ZERO_ERROR;
    converter = ucnv_open(name.c_str(), &error);
    if (U_SUCCESS(error) && converter) break;
    if (converter) ucnv_close(converter);
    converter = nullptr;
  }
  if (converter) {
    // Bytes that map to nothing stop the conversion instead of turning into substitutes.
    UErrorCode error = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
  }
  converters_[code_page].reset(converter);  // nullptr remembers a code page we cannot read
  return converter;
}

void RTF_Byte_Decoder::Drop_Pending() {
  if (pending_) ucnv_reset(pending_);
  pending_ = nullptr;
}

std::optional<char32_t> RTF_Byte_Decoder::Decode(std::int32_t code_page, unsigned char byte) {
  UConverter* converter =
      code_page == RTF_Western_Code_Page ? nullptr : Converter(code_page);
  if (pending_ && pending_ != converter) Drop_Pending();
  if (!converter) {
    const char32_t c = platform::text::cp1252_code_point(byte);
    if (c == 0) return std::nullopt;
    return c;
  }
  const char in[1] = {static_cast<char>(byte)};
  const char* source = in;
  UChar out[4];
  UChar* target = out;
  UErrorCode error = U_ZERO_ERROR;
  ucnv_toUnicode(converter, &target, out + 4, &source, in + 1, nullptr, false, &error);
  if (U_FAILURE(error)) {
    ucnv_reset(converter);
    pending_ = nullptr;
    return std::nullopt;
  }
  const std::ptrdiff_t units = target - out;
  if (units == 0) {
    pending_ = converter;  // a lead byte: the character comes with the next byte
    return std::nullopt;
  }
  pending_ = nullptr;
  char32_t c = out[0];
  if (units >= 2 && out[0] >= 0xD800 && out[0] <= 0xDBFF && out[1] >= 0xDC00 && out[1] <= 0xDFFF) {
    c = 0x10000 + ((static_cast<char32_t>(out[0]) - 0xD800) << 10) + (out[1] - 0xDC00);
  }
  if (c == 0) return std::nullopt;
  return c;
}

}  // namespace korvo

// The rename engine over arbitrary pictures' names and fields. The input: a byte choosing one
// of a few fixed formulas (or none), then fields separated by byte 1: the names (one a line),
// From, To, flags (bit 0 of its first byte: From is a pattern; bit 1: Renumber), File Type,
// Number From, the interval and the person's own names (one a line). Every input box is
// answered with an empty text. Nothing may raise; every computation gives one name per row;
// the scan's serials stay below 2147483647; the refusal check names a row that exists.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formulas/formula_services.h"
#include "rename_describe/rename_engine.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// Longer inputs or more rows teach the engine nothing new and slow the run.
constexpr std::size_t kMaxInput = 4096;
constexpr std::size_t kMaxRows = 64;

class Quiet_Services final : public korvo::Formula_Services {
 public:
  std::string Input_Box(std::string_view, std::string_view, std::string_view,
                        const platform::InputBoxPlace&) override {
    return {};
  }
  int Message_Box(std::string_view, int, std::string_view) override { return 1; }
  std::optional<std::string> Environ_Value(std::string_view) override { return std::nullopt; }
};

std::vector<std::string> Split(std::string_view text, char separator, std::size_t limit) {
  std::vector<std::string> parts;
  while (parts.size() + 1 < limit) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) break;
    parts.emplace_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  parts.emplace_back(text);
  return parts;
}

const char* const kFormulas[] = {
    nullptr,
    "ChangeTo & FileSerial",
    R"(Left(FileName, 3) & "_" & UCase(FileExt) & FileSerial & FileHPix)",
    R"(FileDescr & FileSerial)",
    R"(IIf(Len(FileSerial) > 2, Split("a b"), ChangeTo & Format(FileDate, "yyyymmdd")))",
    R"("a" & Chr(0) & FileSerial)",
    "ChangeTo & & FileSerial",
    "1 / (Len(FileSerial) - 2)",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > kMaxInput) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::vector<std::string> fields = Split(input, '\x01', 9);
  const auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };

  std::vector<korvo::Rename_Row> rows;
  for (const std::string& name : Split(field(0), '\n', kMaxRows)) {
    rows.push_back({name, static_cast<std::int32_t>(rows.size() + 1)});
  }
  korvo::Rename_Fields f;
  f.From = field(1);
  f.To = field(2);
  const std::string flags = field(3);
  f.Use_Pattern = !flags.empty() && (flags[0] & 1);
  f.Renumber = !flags.empty() && (flags[0] & 2);
  f.File_Type = field(4);
  f.Number_From = field(5);
  f.Interval = field(6);
  if (const char* formula = kFormulas[data[0] % std::size(kFormulas)]) f.Formula = formula;

  Quiet_Services services;
  korvo::Rename_Engine engine(
      rows, [](std::int32_t key) { return korvo::Rename_Picture_Facts{"/p/" + std::to_string(key), 45000.5, key}; },
      &services);
  engine.Scan_Serials(f.From, f.Use_Pattern);
  check(engine.Lowest_Serial() <= engine.Highest_Serial());
  check(engine.Lowest_Serial() < 2147483647);

  // The rows in the caller's order and reversed, as a sorted grid may show them.
  std::vector<std::size_t> order;
  for (std::size_t i = rows.size(); i-- > 0;) order.push_back(i);
  const korvo::Rename_Preview_Names names = engine.Compute(f, order);
  check(names.New_Names.size() == rows.size());

  const std::vector<std::string> own = Split(field(7), '\n', kMaxRows);
  std::vector<std::string> effective;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    effective.push_back(korvo::Rename_Engine::Effective_Name(
        names.New_Names[i], i < own.size() ? own[i] : std::string(), f.File_Type, rows[i].Current_Name));
  }
  const korvo::Rename_Refusal refusal = engine.Check(effective);
  check(refusal.Invalid_Row < static_cast<std::int64_t>(rows.size()));
  check(refusal.Duplicate_Pairs >= 0);
  return 0;
}

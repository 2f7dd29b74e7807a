// Helpers for tests that run formulas: services with a fixed clock, scripted boxes and a
// counted message pump, and a readable form of a value with its type.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "formulas/formula_services.h"
#include "formulas/zan_evaluate.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_error.h"
#include "platform/runtime/rt_variant.h"

namespace korvo::formula_run_test {

namespace rt = platform::rt;

// 5 March 2026, 14:07:09.
inline constexpr double kNow = 46086.0 + (14 * 3600 + 7 * 60 + 9) / 86400.0;

class Test_Services : public Formula_Services {
 public:
  double Now() override { return now; }
  float Timer() override { return timer; }

  std::int64_t File_Length(std::string_view path) override {
    const auto it = files.find(std::string(path));
    if (it == files.end()) throw rt::RuntimeError(53);
    return it->second;
  }
  std::optional<std::string> Environ_Value(std::string_view name) override {
    const auto it = environment.find(std::string(name));
    if (it == environment.end()) return std::nullopt;
    return it->second;
  }
  std::optional<std::string> Get_Setting(std::string_view, std::string_view,
                                         std::string_view) override {
    return std::nullopt;
  }
  int Message_Box(std::string_view prompt, int buttons, std::string_view title) override {
    boxes.push_back("MsgBox " + std::string(prompt) + " | " + std::string(title) + " | " +
                    std::to_string(buttons));
    return message_answer;
  }
  // A placed box is recorded with its left and top ("-" for an edge not given).
  std::string Input_Box(std::string_view prompt, std::string_view title,
                        std::string_view default_text,
                        const platform::InputBoxPlace& place) override {
    const auto edge = [](const std::optional<double>& twips) {
      if (!twips) return std::string("-");
      std::ostringstream text;
      text << *twips;
      return text.str();
    };
    const std::string at =
        place.left || place.top ? " | at " + edge(place.left) + "," + edge(place.top) : "";
    boxes.push_back("InputBox " + std::string(prompt) + " | " + std::string(title) + " | " +
                    std::string(default_text) + at);
    if (answers.empty()) return {};
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void Beep() override { ++beeps; }
  void DoEvents() override {
    ++pumps;
    if (on_pump) on_pump(pumps);
  }

  double now = kNow;
  float timer = 50829.0f;
  std::map<std::string, std::int64_t> files;
  std::map<std::string, std::string> environment;
  int message_answer = 1;
  std::deque<std::string> answers;
  std::vector<std::string> boxes;
  int beeps = 0;
  std::int64_t pumps = 0;
  std::function<void(std::int64_t)> on_pump;
};

// A value as "Type:text": "Long:3", "String:abc", "Null", "Empty"; an array as its type,
// its bounds and its elements.
inline std::string shown(const rt::Variant& v) {
  if (v.is_empty()) return "Empty";
  if (v.is_null()) return "Null";
  if (v.is_array()) {
    const rt::Array& a = v.array();
    if (!a.allocated()) return "Variant()";
    std::string out = "Variant(";
    for (int d = 1; d <= a.dimensions(); ++d) {
      if (d > 1) out += ",";
      out += std::to_string(a.LBound(d)) + " To " + std::to_string(a.UBound(d));
    }
    out += "):";
    bool first = true;
    for (const rt::Variant& e : a.elements()) {
      out += first ? "" : ",";
      out += rt::CStr(e);
      first = false;
    }
    return out;
  }
  return rt::TypeName(v) + ":" + rt::CStr(v);
}

struct Run_Error {
  std::int32_t number = 0;
  std::string text;
  std::int32_t position = 0;
};

inline Run_Error error_of(const zanEvaluate& e) {
  Run_Error out;
  e.Error(out.number, out.text, out.position);
  return out;
}

// The number of the interpreter's error that a call throws to its host, 0 when none.
template <class F>
std::int32_t thrown_by(F&& f) {
  try {
    f();
  } catch (const rt::RuntimeError& error) {
    return error.Number;
  }
  return 0;
}

}  // namespace korvo::formula_run_test

// Runs what compiles: arbitrary text as a formula (Expression, then Value over host
// variables) and as a program (Execute, then single steps), with services that reach
// nothing outside and a message pump that cancels long runs. No exception but the
// interpreter's own host errors may escape; a failed run records an error with a position
// inside the text; every finished run leaves an empty value stack and only the main frame.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formulas/formula_services.h"
#include "formulas/testing/zan_evaluate_probe.h"
#include "formulas/zan_evaluate.h"
#include "platform/runtime/rt_error.h"
#include "platform/runtime/rt_variant.h"

namespace {

using korvo::zanEvaluate;
using Probe = korvo::zanEvaluate_Probe;
namespace rt = platform::rt;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// Runs past this many pumps are cancelled, so one input stays short.
constexpr std::int64_t kMaxPumps = 20000;

class Inert_Services : public korvo::Formula_Services {
 public:
  explicit Inert_Services(zanEvaluate& e) : e_(e) {}
  double Now() override { return 46086.5; }
  float Timer() override { return 43200.0f; }
  std::int64_t File_Length(std::string_view) override { throw rt::RuntimeError(53); }
  double File_Date_Time(std::string_view) override { throw rt::RuntimeError(53); }
  std::int32_t File_Attributes(std::string_view) override { throw rt::RuntimeError(53); }
  std::string Dir_First(std::string_view, std::int32_t) override { return {}; }
  std::string Dir_Next() override { return {}; }
  std::string Current_Folder() override { return "/"; }
  std::optional<std::string> Environ_Value(std::string_view) override { return std::nullopt; }
  std::string Environ_Entry(std::int32_t) override { return {}; }
  std::optional<std::string> Get_Setting(std::string_view, std::string_view,
                                         std::string_view) override {
    return std::nullopt;
  }
  int Message_Box(std::string_view, int, std::string_view) override { return 1; }
  std::string Input_Box(std::string_view, std::string_view, std::string_view,
                        const platform::InputBoxPlace&) override {
    return ++answers_ % 2 ? "7" : "";
  }
  void DoEvents() override {
    if (++pumps_ >= kMaxPumps) e_.ExecutionTerminate();
  }
  void reset() { pumps_ = 0; }

 private:
  zanEvaluate& e_;
  std::int64_t pumps_ = 0;
  int answers_ = 0;
};

bool host_error(std::int32_t number) {
  return number == korvo::Run_Error_Invalid_Array_Assignment ||
         number == korvo::Run_Error_Unknown_Variable ||
         number == korvo::Run_Error_Resource_Allocation ||
         number == korvo::Run_Error_Execution_Engine;
}

// A call of a public member: only the interpreter's host errors may come out of it.
template <class F>
void guarded(F&& f) {
  try {
    f();
  } catch (const rt::RuntimeError& error) {
    check(host_error(error.Number));
  } catch (...) {
    check(false);
  }
}

void check_finished(zanEvaluate& e, std::size_t size) {
  check(Probe::stack(e).empty());
  check(Probe::current_frame(e) == 0);
  std::int32_t number = 0;
  std::string text;
  std::int32_t position = 0;
  if (e.Error(number, text, position)) {
    check(number != 0 && !text.empty());
    check(position >= 0 && static_cast<std::size_t>(position) <= size + 2);
  }
}

void set_hosts(zanEvaluate& e) {
  e.set_Variable(rt::Variant("FileName"), rt::Variant("IMG_0042"));
  e.set_Variable(rt::Variant("FileExt"), rt::Variant(".jpg"));
  e.set_Variable(rt::Variant("FileDate"), rt::Variant(rt::DateTime{46086.5}));
  e.set_Variable(rt::Variant("FileDescr"), rt::Variant(rt::Null{}));
  e.set_Variable(rt::Variant("FileSerial"), rt::Variant("001"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text =
      size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
  zanEvaluate e;
  Inert_Services services(e);
  e.set_Services(&services);

  bool compiled = false;
  guarded([&] { compiled = e.Expression(text); });
  if (compiled) {
    guarded([&] { set_hosts(e); });
    guarded([&] { e.Value(""); });
    check_finished(e, size);
  }

  services.reset();
  guarded([&] { compiled = e.Program(text); });
  if (compiled) {
    guarded([&] { set_hosts(e); });
    guarded([&] { e.Execute(""); });
    check_finished(e, size);
    e.set_RaiseErrors(false);
    e.set_PromptUninitialized(false);
    for (int step = 0; step < 8; ++step) {
      services.reset();
      guarded([&] { e.ExecuteStep(); });
      guarded([&] {
        for (std::int32_t i = 0; i <= e.LocalVariableCount(); ++i) e.LocalVariable(rt::Variant(i));
      });
    }
  }
  return 0;
}

// Built-ins that reach outside the interpreter, all through its services: random numbers,
// the file system, the environment, the settings store, message and input boxes.
#include <optional>
#include <string>
#include <vector>

#include "formulas/builtins_eval.h"
#include "formulas/token_codes.h"
#include "formulas/zan_evaluate.h"
#include "platform/runtime/rt_convert.h"
#include "platform/runtime/rt_variant.h"

namespace korvo {

namespace rt = platform::rt;
namespace tc = token_code;
using builtins::Text_Argument;
using rt::Variant;

// The arguments have been counted and charged by the callers before this runs. Each case converts
// them and makes the service call; a code without a case falls out of the switch and raises the
// engine error.
Variant zanEvaluate::Evaluate_System_Builtin(std::uint32_t code, std::vector<Variant>& args) {
  Formula_Services& services = Services();
  const std::size_t n = args.size();
  // A missing argument becomes an empty text, but one that was passed as Null still raises 94.
  auto text_at = [&](std::size_t i) { return i < n ? Text_Argument(args[i]) : std::string(); };
  switch (code) {
    case tc::Kw_RND:
      // A missing argument reaches the service as no value, which keeps Rnd() apart from Rnd(0).
      return Variant(services.Rnd(n > 0 ? std::optional<float>(rt::CSng(args[0])) : std::nullopt));
    case tc::Kw_DIR:
      // Dir without an argument asks for the next name, so it depends on an earlier call with a
      // path having started the search in the services.
      if (n == 0) return Variant(services.Dir_Next());
      return Variant(services.Dir_First(text_at(0), n > 1 ? rt::CLng(args[1]) : 0));
    case tc::Kw_CURDIR: return Variant(services.Current_Folder());
    case tc::Kw_ENVIRON: {
      const Variant& key = args[0];
      // A number selects an entry by its position, counted from 1, while a text is taken as a
      // name.
      if (key.is_number()) {
        const rt::Long index = rt::CLng(key);
        if (index < 1) builtins::Raise(5);
        return Variant(services.Environ_Entry(index));
      }
      const std::string name = Text_Argument(key);
      if (name.empty()) builtins::Raise(5);
      // An unknown name gives an empty text, not an error.
      return Variant(services.Environ_Value(name).value_or(std::string()));
    }
    case tc::Kw_FILELEN: {
      const std::int64_t length = services.File_Length(text_at(0));
      // A Long ends at 2147483647, so a file of 3000000000 bytes is reported as a Double.
      if (length > 2147483647) return Variant(static_cast<double>(length));
      return Variant(static_cast<rt::Long>(length));
    }
    case tc::Kw_FILEDATETIME: return Variant(rt::DateTime{services.File_Date_Time(text_at(0))});
    case tc::Kw_GETATTR:
      return Variant(static_cast<rt::Integer>(services.File_Attributes(text_at(0))));
    case tc::Kw_GETSETTING: {
      const auto value = services.Get_Setting(text_at(0), text_at(1), text_at(2));
      if (value) return Variant(*value);
      // The fallback is converted only when the setting is absent, so a Null there raises 94 only
      // in that case.
      return Variant(n > 3 ? Text_Argument(args[3]) : std::string());
    }
    case tc::Kw_GETALLSETTINGS: {
      const auto pairs = services.Get_All_Settings(text_at(0), text_at(1));
      // No settings gives Empty rather than an array, so a caller can test the result with
      // IsEmpty.
      if (pairs.empty()) return Variant();
      // Each pair fills two elements, hence the doubling. The array has one row per pair from 0,
      // with the first member in column 0 and the second in column 1.
      if (static_cast<std::int64_t>(pairs.size()) * 2 > Formula_Max_Array_Elements) builtins::Raise(7);
      const auto count = static_cast<std::int32_t>(pairs.size());
      rt::Array a({rt::Bounds{0, count - 1}, rt::Bounds{0, 1}});
      for (std::int32_t i = 0; i < count; ++i) {
        a.at({i, 0}) = Variant(pairs[static_cast<std::size_t>(i)].first);
        a.at({i, 1}) = Variant(pairs[static_cast<std::size_t>(i)].second);
      }
      return Variant(std::move(a));
    }
    case tc::Kw_MSGBOX: {
      const rt::Long buttons = n > 1 && !args[1].is_empty() ? rt::CLng(args[1]) : 0;
      return Variant(static_cast<rt::Integer>(services.Message_Box(text_at(0), buttons, text_at(2))));
    }
    case tc::Kw_INPUTBOX: {
      // Left and top in twips from the screen's edges; the help file and context (arguments
      // 6 and 7) have no help to show here.
      const auto twips_at = [&](std::size_t i) {
        // No value means that no place was given; 0 is a real distance from the edge and must not
        // stand in for it.
        return i < n && !args[i].is_empty() ? std::optional<double>(rt::CDbl(args[i]))
                                            : std::nullopt;
      };
      return Variant(services.Input_Box(text_at(0), text_at(1), text_at(2),
                                        platform::InputBoxPlace{twips_at(3), twips_at(4)}));
    }
    default: break;
  }
  Raise_Run_Error(Run_Error_Execution_Engine);
}

}  // namespace korvo

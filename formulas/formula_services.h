// What a running formula may reach outside the interpreter: the clock, random numbers, the
// file system (read only), the environment, the settings store, message and input boxes,
// the beep and the message pump. Every zanEvaluate owns a Formula_Services that goes to the
// platform; a host or a test installs its own (zanEvaluate::set_Services) to make runs
// deterministic or to keep a preview from probing files and opening boxes.
//
// Failures of the file calls are raised as the runtime's numbered errors (53 File not
// found, 76 Path not found ...), as the runtime's own functions raise them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/prompter.h"

namespace korvo {

class Formula_Services {
 public:
  Formula_Services() = default;
  virtual ~Formula_Services() = default;

  // The runtime's Now (a Date serial) and Timer (seconds since midnight).
  virtual double Now();
  virtual float Timer();

  // The runtime's Rnd: a number at or above 0 and below 1; a negative argument re-seeds
  // from its bits, 0 repeats the last number, anything else (or none) gives the next one.
  virtual float Rnd(std::optional<float> number);
  // The runtime's Randomize: mixes the seed (Timer when none is given) into the generator.
  virtual void Randomize(std::optional<double> seed);

  // The runtime's FileLen, FileDateTime, GetAttr, Dir and CurDir.
  virtual std::int64_t File_Length(std::string_view path);
  virtual double File_Date_Time(std::string_view path);
  virtual std::int32_t File_Attributes(std::string_view path);
  virtual std::string Dir_First(std::string_view pattern, std::int32_t attributes);
  virtual std::string Dir_Next();
  virtual std::string Current_Folder();

  // An environment variable's value, nullopt when it is not set.
  virtual std::optional<std::string> Environ_Value(std::string_view name);
  // The index-th (from 1) entry of the environment as "NAME=value"; "" past the last one.
  virtual std::string Environ_Entry(std::int32_t index);

  // The per-user application settings that the runtime's GetSetting reads.
  virtual std::optional<std::string> Get_Setting(std::string_view application,
                                                 std::string_view section, std::string_view key);
  // Every key and value of a section, in the store's order; empty when there is none.
  virtual std::vector<std::pair<std::string, std::string>> Get_All_Settings(
      std::string_view application, std::string_view section);

  // The runtime's MsgBox (returns the button's vbOK .. vbNo) and InputBox ("" on Cancel),
  // the input box placed where `place` says.
  virtual int Message_Box(std::string_view prompt, int buttons, std::string_view title);
  virtual std::string Input_Box(std::string_view prompt, std::string_view title,
                                std::string_view default_text,
                                const platform::InputBoxPlace& place);
  virtual void Beep();

  // Lets window messages through during a long run; a host may call ExecutionTerminate
  // from here to cancel the run.
  virtual void DoEvents();

 private:
  std::uint32_t random_seed_ = 0x50000;  // the runtime's generator starts here
};

}  // namespace korvo

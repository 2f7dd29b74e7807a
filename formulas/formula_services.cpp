/*
 * Answers a formula's requests for time, files, environment, settings and dialogs, mostly by
 * forwarding them to the platform layer. File calls get back a value or an error code, and the
 * code becomes a thrown RuntimeError, so a caller handles no error results. The one piece of state
 * in the object is the 24-bit random seed: Rnd advances it and Randomize replaces part of it, so
 * the order of those calls decides the numbers. A directory search keeps its place outside the
 * object, and Dir_First has to start it before Dir_Next can go on.
 */
#include "formulas/formula_services.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/find.h"
#include "platform/core/prompter.h"
#include "platform/core/registry.h"
#include "platform/runtime/rt_error.h"

extern char** environ;

namespace korvo {

namespace {

// Callers read the result right after their error test without an else; that is valid only because
// this function never returns.
[[noreturn]] void raise_file_error(platform::WinError error) {
  throw platform::rt::RuntimeError(platform::runtime_error_number(error));
}

// Where the runtime's GetSetting keeps an application's sections.
std::string settings_key(std::string_view application, std::string_view section) {
  // Application "App" and section "Main" give "Software\Program Settings\App\Main"; Get_Setting
  // looks the key up as a value under that path.
  std::string key = "Software\\Program Settings\\";
  key += application;
  key += '\\';
  key += section;
  return key;
}

}  // namespace

double Formula_Services::Now() { return platform::current_clock().Now(); }

float Formula_Services::Timer() { return platform::current_clock().Timer(); }

// The runtime's 24-bit linear congruential generator, so a seeded run gives the numbers
// that the same formula gave before.
float Formula_Services::Rnd(std::optional<float> number) {
  if (number && *number < 0) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &*number, sizeof bits);
    // Folds the exponent byte into the low bits before the mask cuts it off. For -1 the bits are
    // 0xBF800000, which gives seed 0x8000BF. The step below then runs as well, so the same
    // negative argument gives the same number each time.
    random_seed_ = (bits + (bits >> 24)) & 0xFFFFFFu;
  }
  if (!number || *number != 0) {
    // The product is formed in 64 bits and cut to 24. From the starting seed 0x50000 the first
    // call gives 0xB49EC3, about 0.7055.
    random_seed_ = static_cast<std::uint32_t>(
        (std::uint64_t{random_seed_} * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu);
  }
  // A float holds 24 significant bits, so the seed converts exactly and the largest one, 0xFFFFFF,
  // still gives less than 1.
  return static_cast<float>(random_seed_) / 16777216.0f;
}

void Formula_Services::Randomize(std::optional<double> seed) {
  const double value = seed ? *seed : static_cast<double>(Timer());
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const auto high = static_cast<std::uint32_t>(bits >> 32);
  // Only the upper half of the double counts, folded to 16 bits: for a seed of 1 it is 0x3FF00000,
  // which becomes 0x3FF000 here.
  const std::uint32_t mixed = ((high ^ (high >> 16)) & 0xFFFFu) << 8;
  // The low byte of the old seed survives, so repeating Randomize with the same argument need not
  // repeat the sequence; a negative Rnd just before it fixes that byte.
  random_seed_ = (random_seed_ & 0xFFu) | mixed;
}

std::int64_t Formula_Services::File_Length(std::string_view path) {
  const auto data = platform::GetFileAttributesEx(path);
  if (!data) raise_file_error(data.error());
  return static_cast<std::int64_t>(data->size);
}

double Formula_Services::File_Date_Time(std::string_view path) {
  const auto data = platform::GetFileAttributesEx(path);
  if (!data) raise_file_error(data.error());
  return platform::date_from_filetime(data->last_write_time);
}

std::int32_t Formula_Services::File_Attributes(std::string_view path) {
  const auto attributes = platform::GetFileAttributes(path);
  if (!attributes) raise_file_error(attributes.error());
  // The runtime's bits: read-only, hidden, system, directory, archive.
  return static_cast<std::int32_t>(*attributes & 0x37u);
}

std::string Formula_Services::Dir_First(std::string_view pattern, std::int32_t attributes) {
  auto name = platform::rt::Dir(pattern, attributes);
  if (!name) raise_file_error(name.error());
  return std::move(*name);
}

std::string Formula_Services::Dir_Next() { return platform::rt::Dir(); }

std::string Formula_Services::Current_Folder() { return platform::rt::CurDir(); }

std::optional<std::string> Formula_Services::Environ_Value(std::string_view name) {
  // The view need not end in a null character, so getenv gets a copy. A variable that is set but
  // empty returns "" and not nullopt.
  const char* value = std::getenv(std::string(name).c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string Formula_Services::Environ_Entry(std::int32_t index) {
  if (index < 1 || !environ) return {};
  // Walks from the start because the array's length is known only by its closing null pointer; a
  // direct index could read past it.
  for (std::int32_t i = 1; environ[i - 1]; ++i) {
    if (i == index) return environ[i - 1];
  }
  return {};
}

std::optional<std::string> Formula_Services::Get_Setting(std::string_view application,
                                                         std::string_view section,
                                                         std::string_view key) {
  return platform::RegQueryValue(platform::HKEY_CURRENT_USER,
                                 settings_key(application, section), key);
}

std::vector<std::pair<std::string, std::string>> Formula_Services::Get_All_Settings(
    std::string_view /*application*/, std::string_view /*section*/) {
  // The settings store offers no listing of a key's values, and nothing in the program
  // writes these sections: a section has nothing to list.
  return {};
}

int Formula_Services::Message_Box(std::string_view prompt, int buttons, std::string_view title) {
  return platform::MsgBox(prompt, buttons, title);
}

std::string Formula_Services::Input_Box(std::string_view prompt, std::string_view title,
                                        std::string_view default_text,
                                        const platform::InputBoxPlace& place) {
  return platform::InputBox(prompt, title, default_text, place);
}

void Formula_Services::Beep() {}

void Formula_Services::DoEvents() {}

}  // namespace korvo

/*
 * Splits the pattern list at the separator, lists the folder once for each usable pattern, and
 * folds the hits of all the listings into one total and one latest time. Each hit's file time is
 * first turned into local calendar fields, and those fields are what gets compared. An empty list,
 * or one made only of separators, gives a count of 0 and no newest time.
 */
#include "foldertree/match_count.h"

#include <ctime>
#include <tuple>

#include "platform/core/files.h"
#include "platform/core/find.h"

namespace ferngate {
namespace {

// A file time as a local date and time; false when it has none (out of range).
bool local_time(std::uint64_t filetime, Match_Time& out) {
  if (filetime == 0) return false;
  const platform::UnixTime t = platform::unix_from_filetime(filetime);
  const std::time_t seconds = static_cast<std::time_t>(t.seconds);
  std::tm tm{};
  if (!::localtime_r(&seconds, &tm)) return false;
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day_of_week = tm.tm_wday;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec;
  out.millisecond = t.nanoseconds / 1'000'000;
  return true;
}

// The weekday is left out: it follows from the date and does not say which of two times is later.
auto order(const Match_Time& t) {
  return std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
}

}  // namespace

Match_Count Count_Matches(const std::string& folder, std::string_view patterns, char separator) {
  Match_Count result;
  const std::string base = folder.ends_with('/') ? folder : folder + "/";
  std::size_t pos = 0;
  while (pos < patterns.size()) {
    std::size_t end = patterns.find(separator, pos);
    if (end == std::string_view::npos) end = patterns.size();
    const std::string_view pattern = patterns.substr(pos, end - pos);
    pos = end < patterns.size() ? end + 1 : end;
    if (pattern.empty() || pattern.find('/') != std::string_view::npos) continue;
    platform::FindData data;
    auto find = platform::FindFirstFile(base + std::string(pattern), data);
    if (!find) continue;
    do {
      ++result.count;
      Match_Time when;
      // An entry without a usable time has been counted already and only misses the comparison. In
      // a do-while loop, continue goes to the condition, so the next entry is still fetched.
      if (!local_time(data.last_write_time, when)) continue;
      if (!result.has_newest || order(when) > order(result.newest)) {
        result.newest = when;
        result.has_newest = true;
      }
    } while (platform::FindNextFile(*find, data));
    platform::FindClose(*find);
  }
  return result;
}

}  // namespace ferngate

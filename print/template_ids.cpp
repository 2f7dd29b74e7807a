/*
 * Makes template ids: a formatted time stamp goes through a suffix search that compares
 * case-folded ids but returns the caller's spelling.
 */
#include "print/template_ids.h"

#include <cstdio>
#include <unordered_set>

#include "platform/core/text.h"
#include "platform/runtime/rt_date.h"

namespace korvo {

std::string Unique_Template_ID(const std::string& id, const Template_Catalogue& catalogue,
                               const std::vector<Album_Page>& pages) {
  // Folded once, so that a run of saves in one second stays linear in the ids.
  std::unordered_set<std::string> taken;
  for (const Page_Template& entry : catalogue) taken.insert(platform::text::case_fold(entry.ID));
  for (const Album_Page& page : pages) taken.insert(platform::text::case_fold(page.Template_ID));
  std::string unique = id;
  // With "1L" in the catalogue, "1l" counts as taken and becomes "1l-2". The suffix goes on the
  // original id, so the next try is "1l-3", not "1l-2-3".
  for (int suffix = 2; taken.count(platform::text::case_fold(unique)) != 0; ++suffix) {
    unique = id + "-" + std::to_string(suffix);
  }
  return unique;
}

std::string New_Custom_Template_ID(const Template_Catalogue& catalogue,
                                   const std::vector<Album_Page>& pages, double now) {
  platform::rt::DateParts parts;
  // A date value out of range is not converted; the stamp is then made from parts as constructed.
  if (platform::rt::Is_Valid_Date_Serial(now)) parts = platform::rt::Date_To_Parts(now);
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "Custom-%04d%02d%02d-%02d%02d%02d", parts.year, parts.month,
                parts.day, parts.hour, parts.minute, parts.second);
  return Unique_Template_ID(stamp, catalogue, pages);
}

}  // namespace korvo

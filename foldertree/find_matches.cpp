#include "foldertree/find_matches.h"

#include <ctime>
#include <tuple>

#include "foldertree/folder_model.h"
#include "foldertree/library_state.h"
#include "foldertree/tree_painting.h"
#include "foldertree/tree_scrolling.h"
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

void Search_Folder(Instance_Context& context, std::string_view patterns, char separator) {
  Node_List& list = context.view.nodes;
  Folder_Node* node = list.Cursor_Node();
  if (!node) return;
  const int row = list.Cursor_Row();
  const Folder_Path where = Physical_Path(*node);
  if (!where.found || where.path.empty()) return;
  const Match_Count found = Count_Matches(where.path, patterns, separator);
  list.Set_Cursor(row, node);
  node->match_count = found.count;
  node->newest_match = found.has_newest ? found.newest : Match_Time{};
  node->Text_Changed();
}

void Find_Matches(Instance_Context& context, int r, std::string_view patterns, char separator, Find_Mode mode) {
  Node_List& list = context.view.nodes;
  {
    Wait_Cursor wait(true);
    if (!list.Go_To_Row(r)) return;
    if (mode == Find_Mode::Open) {
      const int last = r + Node_List::Visible_Descendants(*list.Cursor_Node());
      for (int row = r; row <= last; ++row) {
        if (!list.Go_To_Row(row)) break;
        Search_Folder(context, patterns, separator);
        Draw_Row(context, row, true);
      }
    } else {
      const int depth = list.Cursor_Node()->depth;
      do {
        Folder_Node* node = list.Cursor_Node();
        list.Save_Cursor();
        Search_Folder(context, patterns, separator);
        list.Restore_Cursor();
        // A link is counted but never opened: one that leads back up the tree would open
        // folders without end.
        if (!node->has(Is_Link)) {
          if (node->has(Has_Subfolders) && !node->has(Children_Read)) Read_Children(context, false);
          if (!node->expanded()) list.Expand_Node(true);
        }
      } while (list.Next_Node(true) && list.Cursor_Node()->depth > depth);
      list.Collapse_Search_Expansions();
      Draw_From(context, r);
    }
    Update_Scroll_Bars(context);
  }
}

void Clear_All_Matches(Instance_Context& context) {
  Folder_Node* root = context.view.nodes.Root();
  std::vector<Folder_Node*> work;
  if (root) work.push_back(root);
  while (!work.empty()) {
    Folder_Node* n = work.back();
    work.pop_back();
    n->match_count = -1;
    for (Folder_Node* c = n->first_child.get(); c; c = c->next.get()) work.push_back(c);
  }
  Row_Texts_Changed();
  Update_Scroll_Bars(context);
  Draw_All(context);
}

}  // namespace ferngate

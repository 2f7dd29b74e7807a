// A main-window host for tests: it records the window procedures the picture list calls, in
// order, answers with fixed geometry, and holds a file grid of given rows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "main_window/main_window_host.h"

namespace korvo::testing {

// One row of the fake grid. CellValue hands out path as column 5, date as column 3 and size_kb as
// column 4.
struct Grid_Row {
  std::string path;
  double date = 0;
  std::int32_t size_kb = 0;
};

// Questions are answered from the public fields, which a test fills beforehand. Commands change no
// rows or selection, and most of them only leave a log entry.
class Fake_Explorer : public Explorer_Access {
 public:
  std::int32_t mode = 0;
  std::vector<Grid_Row> rows;
  std::vector<std::int32_t> selection;  // domain rows, in selection order
  std::vector<std::string> log;
  std::string path = "/pics";
  std::string setup;

  std::string Path() override { return path; }
  void RefreshTree(const std::string& folder) override { log.push_back("RefreshTree " + folder); }
  void SetSetupString(const std::string& aliases) override { setup = aliases; }
  std::string GetSetupString() override { return setup; }
  void SetSearchString(const std::string& pattern) override { log.push_back("Search " + pattern); }
  std::int32_t ExplorerGridMode() override { return mode; }
  // The parameter hides the member of the same name, so the request is logged but Path() goes on
  // answering the old folder. A test that wants the explorer to move assigns the field itself.
  void set_Path(const std::string& path) override { log.push_back("Path " + path); }
  void InitializeGrid() override { log.push_back("InitializeGrid"); }
  // Logs one entry per path, so a call with an empty list leaves no trace.
  void RefreshFileRows(const std::vector<std::string>& paths) override {
    for (const std::string& p : paths) log.push_back("RefreshFileRow " + p);
  }
  std::int32_t Rows() override { return static_cast<std::int32_t>(rows.size()); }
  std::int32_t SelectedRowsCount() override { return static_cast<std::int32_t>(selection.size()); }
  // k counts from 1. With selection {3, 1}, k = 1 gives 3, k = 2 gives 1, and k = 0 or 3 gives -1.
  std::int32_t SelectionReturn(std::int32_t k) override {
    return k >= 1 && k <= SelectedRowsCount() ? selection[static_cast<std::size_t>(k - 1)] : -1;
  }
  // The fake grid is neither sorted nor grouped, so a displayed row and its domain row are the
  // same number.
  std::int32_t Return_Domain_Row(std::int32_t row, std::int32_t) override { return row; }
  platform::rt::Variant CellValue(std::int32_t column, std::int32_t row) override {
    // Rows count from 1 while the vector counts from 0. A row outside the grid, such as the -1 of
    // SelectionReturn, makes at() throw std::out_of_range, whatever the column.
    const Grid_Row& r = rows.at(static_cast<std::size_t>(row - 1));
    if (column == 5) return platform::rt::Variant(r.path);
    if (column == 3) return platform::rt::Variant(r.date);
    if (column == 4) return platform::rt::Variant(platform::rt::Long{r.size_kb});
    return platform::rt::Variant(std::string());
  }
};

class Fake_Describe : public Describe_Dialog_Access {
 public:
  bool accept = true;
  std::vector<std::string> answers;
  std::vector<std::int32_t> keys_seen;
  // The descriptions are replaced even when accept is false, so a test can tell whether a
  // cancelled dialog's texts are ignored. Their number is that of answers, not of keys.
  bool Describe_Dialog(const std::vector<std::int32_t>& keys,
                       std::vector<std::string>& descriptions) override {
    keys_seen = keys;
    descriptions = answers;
    return accept;
  }
};

// Commands go into one log, so a test can check their order across drawing, status and progress.
// The explorer keeps a log of its own, so the order between its entries and these is not recorded.
// Plain questions such as Thumbnails_Per_Row are not logged.
class Recording_Host : public Main_Window_Host {
 public:
  std::vector<std::string> log;
  std::int32_t per_row = 4;
  std::int32_t rows_visible = 2;
  std::int32_t current = 0;
  std::int32_t progress_width = 1000;
  bool rewrite_succeeds = true;
  bool file_list_answer = true;
  std::int32_t top_row = 0;
  Fake_Explorer explorer;
  // Not owned: a test that sets it keeps the object alive while the host is in use. Null stands
  // for no dialog.
  Describe_Dialog_Access* describe = nullptr;
  std::vector<std::string> listed_failures;
  // Runs at each let-through of messages.
  std::function<void()> on_messages;
  // Runs at each drawing of thumbnails together.
  std::function<void(std::int32_t first, std::int32_t last)> on_draw;

  void note(std::string s) { log.push_back(std::move(s)); }
  // Matches a whole entry, so "Draw 1" is not found in "Draw 1..8".
  bool logged(const std::string& s) const {
    for (const auto& l : log) {
      if (l == s) return true;
    }
    return false;
  }
  // Counts entries by their beginning: "Draw " covers single and grouped drawings but not
  // "DrawBlowup", and "Draw 1" also counts "Draw 12".
  int count_of(const std::string& prefix) const {
    int n = 0;
    for (const auto& l : log) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  std::int32_t Thumbnails_Per_Row() override { return per_row; }
  std::int32_t Thumbnail_Rows_Visible() override { return rows_visible; }
  // The row is kept as given, with no limit applied, so a test sees exactly what the caller worked
  // out.
  void Set_Thumbnail_Top_Row(std::int32_t row) override {
    top_row = row;
    note("Top " + std::to_string(row));
  }
  std::int32_t Thumbnail_Top_Row() override { return top_row; }
  void Draw_Thumbnail(std::int32_t i) override { note("Draw " + std::to_string(i)); }
  // A group makes one entry, such as "Draw 1..8", not one per thumbnail. It is noted before the
  // hook runs, so whatever the hook causes comes later in the log.
  void Draw_Thumbnails(std::int32_t first, std::int32_t last) override {
    note("Draw " + std::to_string(first) + ".." + std::to_string(last));
    if (on_draw) on_draw(first, last);
  }
  void Draw_Thumbnail_Frame(std::int32_t i, bool s) override {
    note("Frame " + std::to_string(i) + (s ? " on" : " off"));
  }
  void Refresh_Thumbnails() override { note("Refresh"); }
  void Set_Thumbnail_Scroll_Bar() override { note("ScrollBar"); }
  void Reset_Thumbnail_Scroll_Bar() override { note("ResetScrollBar"); }
  void Show_Thumbnail_View(bool s) override { note(s ? "ShowView" : "HideView"); }
  void Clear_Thumbnail_Box(std::uint32_t) override { note("ClearBox"); }
  // 1440 twips to the inch at 96 pixels to the inch give 15.
  float Twips_Per_Pixel_X() override { return 15; }
  float Twips_Per_Pixel_Y() override { return 15; }
  void Show_Blowup(bool s) override { note(s ? "Blowup on" : "Blowup off"); }
  void Draw_Blowup() override { note("DrawBlowup"); }
  void Set_Current_Picture(std::int32_t i) override {
    current = i;
    note("Current " + std::to_string(i));
  }
  std::int32_t Current_Picture_Index() override { return current; }
  void Update_Picture_Status() override { note("PictureStatus"); }
  void Update_File_Status() override { note("FileStatus"); }
  void Set_Busy(bool b) override { note(b ? "Busy" : "NotBusy"); }
  void Show_Pick_Progress(bool s) override { note(s ? "ProgressShown" : "ProgressHidden"); }
  std::int32_t Pick_Progress_Width() override { return progress_width; }
  void Set_Pick_Progress(const std::string& label, std::int32_t width) override {
    note("Progress " + label + " " + std::to_string(width));
  }
  // The hook runs inside the caller's operation, which lets a test act in the middle of it, as a
  // user's click would. A hook that leads back here is entered again.
  void Let_Messages_Through() override {
    note("Messages");
    if (on_messages) on_messages();
  }
  void Show_Prepared_Script_Items(const std::vector<std::string>& names) override {
    std::string all = "ScriptMenu";
    for (const auto& n : names) all += " " + n;
    note(all);
  }
  Explorer_Access& Explorer() override { return explorer; }
  // The paths stay out of the log. listed_failures holds those of the latest call only.
  bool File_List_Dialog(const std::string& caption, bool cancel,
                        const std::vector<std::string>& paths) override {
    note("FileList " + caption + (cancel ? " cancel" : " no-cancel"));
    listed_failures = paths;
    return file_list_answer;
  }
  Describe_Dialog_Access* Describe_Dialog() override { return describe; }
  // Noted before answering, so a rewrite told to fail is in the log as well. No file is touched.
  bool Rewrite_Picture_File(std::int32_t i, bool rotation) override {
    note("Rewrite " + std::to_string(i) + (rotation ? " rotated" : ""));
    return rewrite_succeeds;
  }
  // The casts cut off the fraction: 12.7 is logged as 12.
  void Show_Thumbnail_Popup(float x, float y) override {
    note("Popup " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
  }
  void Thumbnail_Drag_Test(std::int32_t button, std::int32_t, float, float) override {
    note("DragTest " + std::to_string(button));
  }
  void Stop_Slide_Show() override { note("StopShow"); }
  void Show_Drop_Marker(std::int32_t p) override { note("DropMarker " + std::to_string(p)); }
};

}  // namespace korvo::testing

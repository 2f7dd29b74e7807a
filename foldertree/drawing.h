// The tree engine's drawing layer: where drawing goes (Device_Stack), the font and text
// colour (Text_Style) and the line colour (Line_Pen), each with a save stack of 10 entries,
// and the primitives the tree is drawn with. Rectangles here include their right and bottom
// edges, as the tree's geometry is written.
//
// A full stack refuses a push; the scoped guards (Device_Scope, Style_Scope, Pen_Scope) pop
// only what their push stored, so a call nested past the limit never pops, and releases, an
// entry of an outer caller.
//
// Without a drawing context (no device, or a window whose DC cannot be had) the primitives
// do nothing.
#pragma once

#include <array>
#include <string_view>

#include "platform/core/colors.h"
#include "platform/core/handles.h"
#include "platform/gdi/gdi_types.h"

namespace ferngate {

// An inclusive rectangle.
struct Tree_Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const Tree_Rect&, const Tree_Rect&) = default;
};

Tree_Rect Inflate(Tree_Rect r, int d);
bool Point_In(const Tree_Rect& r, int x, int y);
Tree_Rect Union(const Tree_Rect& a, const Tree_Rect& b);
void Clear(Tree_Rect& r);
// Left not right of right, top not below bottom, and more than a single point.
bool Rect_Is_Valid(const Tree_Rect& r);

inline constexpr int kStack_Depth = 10;

// Stock fonts by index: 0 ANSI fixed, 1 OEM fixed, 2 ANSI variable, 3 the default GUI font
// (the tree's), 4 the system font.
class Text_Style {
 public:
  static constexpr int kGui_Font = 3;

  int Font_Index() const { return font_index_; }
  platform::HFONT Font() const { return font_; }
  int Colour_Index() const { return colour_index_; }

  // Indexes outside 0 to 4 are ignored.
  void Select_Font(int index);
  void Select_Text_Colour(int colour_index);
  // Saves the font and colour; false (and nothing saved) when 10 are held.
  bool Push_Style();
  // Restores the last saved font and colour.
  void Pop_Style();
  int Saved() const { return saved_count_; }

  // Puts the style into dc (the devices call this as they get a DC).
  void Apply(platform::HDC dc) const;
  // Set by the device stack: the DC the style is selected into now, or null.
  void Set_Target(platform::HDC dc) { target_ = dc; }

 private:
  struct Saved_Style {
    int font_index;
    platform::HFONT font;
    int colour_index;
  };
  int font_index_ = kGui_Font;
  platform::HFONT font_ = nullptr;  // looked up on first use
  int colour_index_ = 0;
  std::array<Saved_Style, kStack_Depth> saved_{};
  int saved_count_ = 0;
  platform::HDC target_ = nullptr;
};

// A solid pen one pixel wide in a tree colour; the object deletes its pen and every saved pen.
class Line_Pen {
 public:
  Line_Pen() = default;
  ~Line_Pen();
  Line_Pen(const Line_Pen&) = delete;
  Line_Pen& operator=(const Line_Pen&) = delete;

  int Colour_Index() const { return colour_index_; }
  platform::HPEN Pen();
  // Makes a new pen when the colour changes or there is none.
  void Select_Pen_Colour(int colour_index);
  bool Push_Pen();
  void Pop_Pen();
  int Saved() const { return saved_count_; }

  void Set_Target(platform::HDC dc) { target_ = dc; }

 private:
  struct Saved_Pen {
    platform::HPEN pen;
    int colour_index;
  };
  void replace_pen(platform::HPEN pen, int colour_index);
  int colour_index_ = 0;
  platform::HPEN pen_ = nullptr;
  std::array<Saved_Pen, kStack_Depth> saved_{};
  int saved_count_ = 0;
  platform::HDC target_ = nullptr;
};

// Where drawing goes: a window (its DC fetched on first use and released with the entry) or
// a DC given from outside (a paint DC).
class Device_Stack {
 public:
  Device_Stack(Text_Style& text, Line_Pen& pen) : text_(text), pen_(pen) {}
  ~Device_Stack();
  Device_Stack(const Device_Stack&) = delete;
  Device_Stack& operator=(const Device_Stack&) = delete;

  // False (nothing stored) when 10 entries are held. A given DC gets the pen and style at once.
  bool Push(platform::HWND window, platform::HDC dc);
  // Puts back what the top entry's DC had, releases a DC fetched from its window, drops it.
  void Pop();
  int Count() const { return count_; }

  // The top entry's DC, fetched from its window when it has none yet; null without one.
  platform::HDC Current_DC();
  // Releases the DC the top entry fetched from its window, so the next drawing fetches a
  // new one (a window whose client area changed size draws on a new surface).
  void Forget_Fetched_DC();
  // The top entry's window, or null.
  platform::HWND Current_Window() const;
  // The top entry as stored (for tests of the stack).
  platform::HWND Window_At(int i) const { return entries_[static_cast<std::size_t>(i)].window; }
  platform::HDC DC_At(int i) const { return entries_[static_cast<std::size_t>(i)].dc; }

 private:
  struct Entry {
    platform::HWND window = nullptr;
    platform::HDC dc = nullptr;
    bool fetched = false;  // dc came from GetDC(window) and goes back with ReleaseDC
    platform::HGDIOBJ old_font = nullptr;
    platform::HGDIOBJ old_pen = nullptr;
    platform::COLORREF old_text_colour = 0;
    int old_bk_mode = 0;
  };
  void select_into(Entry& e);
  void deselect(Entry& e);
  void retarget();
  Text_Style& text_;
  Line_Pen& pen_;
  std::array<Entry, kStack_Depth> entries_{};
  int count_ = 0;
};

// Scoped pushes that pop exactly what they pushed.
class Device_Scope {
 public:
  Device_Scope(Device_Stack& devices, platform::HWND window, platform::HDC dc)
      : devices_(devices), pushed_(devices.Push(window, dc)) {}
  ~Device_Scope() {
    if (pushed_) devices_.Pop();
  }
  Device_Scope(const Device_Scope&) = delete;
  Device_Scope& operator=(const Device_Scope&) = delete;
  bool pushed() const { return pushed_; }

 private:
  Device_Stack& devices_;
  bool pushed_;
};

// Saves a style or pen for the scope with Push and restores it with Pop, only when saved.
template <class T, bool (T::*Push)(), void (T::*Pop)()>
class Saved_Scope {
 public:
  explicit Saved_Scope(T& saved) : saved_(saved), pushed_((saved.*Push)()) {}
  ~Saved_Scope() {
    if (pushed_) (saved_.*Pop)();
  }
  Saved_Scope(const Saved_Scope&) = delete;
  Saved_Scope& operator=(const Saved_Scope&) = delete;

 private:
  T& saved_;
  bool pushed_;
};
using Style_Scope = Saved_Scope<Text_Style, &Text_Style::Push_Style, &Text_Style::Pop_Style>;
using Pen_Scope = Saved_Scope<Line_Pen, &Line_Pen::Push_Pen, &Line_Pen::Pop_Pen>;

// The primitives, on the current DC of the devices.
class Drawing {
 public:
  Drawing(Device_Stack& devices, Text_Style& text, Line_Pen& pen)
      : devices_(devices), text_(text), pen_(pen) {}

  void Move_To(int x, int y);
  // Draws to (x, y) and sets that end pixel too, in the pen's colour.
  void Line_To(int x, int y);
  void Hollow_Rect(const Tree_Rect& r);
  void Fill_Rect(const Tree_Rect& r, int colour_index);
  void Erase_Rect(const Tree_Rect& r);
  // The sunken edge two pixels wide just inside r: shadow and dark shadow above and left,
  // highlight and light below and right.
  void Sunken_Edge(const Tree_Rect& r);
  void Text_Out(int x, int y, std::string_view text);
  platform::SIZE Text_Extent(std::string_view text);
  void Draw_Icon(int x, int y, platform::HICON icon, int size);
  // Scroll bars of the current window: range 0 to n - 1 and a page, or a position.
  void Set_Scroll_Range(bool vertical, int n, int page);
  void Set_Scroll_Position(bool vertical, int position);
  void Capture_Mouse(bool capture);

  Device_Stack& Devices() { return devices_; }
  Text_Style& Text() { return text_; }
  Line_Pen& Pen() { return pen_; }

 private:
  Device_Stack& devices_;
  Text_Style& text_;
  Line_Pen& pen_;
};

// A DC for measuring text when no device is there (the text's width does not depend on one).
platform::HDC Measuring_DC();

}  // namespace ferngate

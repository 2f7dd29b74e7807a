/*
 * Draws through whichever device is on top of a stack, with a font, text colour and pen that are
 * kept apart from any DC. When an entry gets its DC, the stack saves what the DC held, selects the
 * current style and pen into it, and makes it their target; later style changes then go straight
 * to that DC. Popping the entry puts the old objects back. The primitives ask the stack for its DC
 * at each call, which is when a window's DC is first fetched. Inclusive rectangles are widened by
 * one pixel where GDI expects exclusive edges.
 */
#include "foldertree/drawing.h"

#include <algorithm>

#include "foldertree/library_state.h"
#include "foldertree/tree_colours.h"
#include "platform/forms/control.h"
#include "platform/forms/input.h"
#include "platform/forms/raw_window.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/font.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"

namespace ferngate {

using namespace platform;

// Rectangles ---------------------------------------------------------------------------

Tree_Rect Inflate(Tree_Rect r, int d) { return {r.left - d, r.top - d, r.right + d, r.bottom + d}; }

// Both edges count as inside: with left 0 and right 9, x = 9 is a hit and x = 10 is not.
bool Point_In(const Tree_Rect& r, int x, int y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// An all-zero rectangle has no special meaning here and counts as the point (0, 0): joined with
// {10, 10, 20, 20} it gives {0, 0, 20, 20}.
Tree_Rect Union(const Tree_Rect& a, const Tree_Rect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

void Clear(Tree_Rect& r) { r = Tree_Rect{}; }

// A line one pixel wide such as {5, 0, 5, 9} passes, while a cleared rectangle is a single point
// and fails.
bool Rect_Is_Valid(const Tree_Rect& r) {
  return r.left <= r.right && r.top <= r.bottom && !(r.left == r.right && r.top == r.bottom);
}

namespace {

RECT exclusive(const Tree_Rect& r) { return RECT{r.left, r.top, r.right + 1, r.bottom + 1}; }

// The position in this table is the font index, so the range check in Select_Font must change with
// its length.
constexpr int kStock_Fonts[] = {ANSI_FIXED_FONT, OEM_FIXED_FONT, ANSI_VAR_FONT, DEFAULT_GUI_FONT,
                                SYSTEM_FONT};

}  // namespace

// Text style ---------------------------------------------------------------------------

void Text_Style::Select_Font(int index) {
  if (index < 0 || index > 4) return;
  font_index_ = index;
  font_ = static_cast<HFONT>(GetStockObject(kStock_Fonts[index]));
  if (target_) SelectObject(target_, font_);
}

void Text_Style::Select_Text_Colour(int colour_index) {
  // Leaving early is enough because a target DC already got this colour when the style was applied
  // to it.
  if (colour_index == colour_index_) return;
  colour_index_ = colour_index;
  if (target_) SetTextColor(target_, Tree_Colour(colour_index_));
}

bool Text_Style::Push_Style() {
  if (saved_count_ >= kStack_Depth) return false;
  saved_[static_cast<std::size_t>(saved_count_++)] = {font_index_, font_, colour_index_};
  return true;
}

void Text_Style::Pop_Style() {
  if (saved_count_ <= 0) return;
  const Saved_Style s = saved_[static_cast<std::size_t>(--saved_count_)];
  font_index_ = s.font_index;
  font_ = s.font;
  colour_index_ = s.colour_index;
  // Without a target the restored style is only remembered, and reaches a DC when the device stack
  // next applies it.
  if (target_) Apply(target_);
}

void Text_Style::Apply(HDC dc) const {
  // A null font_ stands for the stock font of font_index_. It is looked up here without being
  // stored, so saved styles may hold null too.
  HFONT font = font_ ? font_ : static_cast<HFONT>(GetStockObject(kStock_Fonts[font_index_]));
  SelectObject(dc, font);
  SetTextColor(dc, Tree_Colour(colour_index_));
}

// Line pen -----------------------------------------------------------------------------

Line_Pen::~Line_Pen() {
  if (pen_) DeleteObject(pen_);
  for (int i = 0; i < saved_count_; ++i) {
    if (saved_[static_cast<std::size_t>(i)].pen) DeleteObject(saved_[static_cast<std::size_t>(i)].pen);
  }
}

HPEN Line_Pen::Pen() {
  if (!pen_) pen_ = CreatePen(PS_SOLID, 1, Tree_Colour(colour_index_));
  return pen_;
}

void Line_Pen::replace_pen(HPEN pen, int colour_index) {
  const HPEN old = pen_;
  pen_ = pen;
  colour_index_ = colour_index;
  // The members are set first because Pen() makes a pen from colour_index_ if the one passed in
  // was null. The new pen must be selected before the old one is deleted below.
  if (target_) SelectObject(target_, Pen());
  // A DC keeps what is selected into it alive, so the old pen can go now.
  if (old && old != pen_) DeleteObject(old);
}

void Line_Pen::Select_Pen_Colour(int colour_index) {
  // The colour alone does not decide: after Push_Pen there is no current pen, so selecting the
  // same colour still makes one.
  if (pen_ && colour_index == colour_index_) return;
  replace_pen(CreatePen(PS_SOLID, 1, Tree_Colour(colour_index)), colour_index);
}

bool Line_Pen::Push_Pen() {
  if (saved_count_ >= kStack_Depth) return false;
  // The saved pen stays with the stack; the current one is made anew when next needed.
  saved_[static_cast<std::size_t>(saved_count_++)] = {Pen(), colour_index_};
  // The saved entry owns the pen now. If pen_ kept it, the next replace_pen would delete a pen
  // that Pop_Pen still has to restore.
  pen_ = nullptr;
  return true;
}

void Line_Pen::Pop_Pen() {
  if (saved_count_ <= 0) return;
  const Saved_Pen s = saved_[static_cast<std::size_t>(--saved_count_)];
  // Deletes the pen made since the push, if there is one, and takes ownership of the saved pen
  // back.
  replace_pen(s.pen, s.colour_index);
}

// Devices ------------------------------------------------------------------------------

Device_Stack::~Device_Stack() {
  while (count_ > 0) Pop();
}

void Device_Stack::select_into(Entry& e) {
  // The old values must be read before Apply and SelectObject overwrite them, as deselect has
  // nothing else to restore from.
  e.old_font = GetCurrentObject(e.dc, OBJ_FONT);
  e.old_pen = GetCurrentObject(e.dc, OBJ_PEN);
  e.old_text_colour = GetTextColor(e.dc);
  e.old_bk_mode = GetBkMode(e.dc);
  text_.Apply(e.dc);
  SelectObject(e.dc, pen_.Pen());
}

void Device_Stack::deselect(Entry& e) {
  if (e.old_font) SelectObject(e.dc, e.old_font);
  if (e.old_pen) SelectObject(e.dc, e.old_pen);
  SetTextColor(e.dc, e.old_text_colour);
  if (e.old_bk_mode) SetBkMode(e.dc, e.old_bk_mode);
}

// Must follow every change of the top entry or its DC; otherwise the style and pen would go on
// selecting into a DC that is covered or already released.
void Device_Stack::retarget() {
  const HDC dc = count_ > 0 ? entries_[static_cast<std::size_t>(count_ - 1)].dc : nullptr;
  text_.Set_Target(dc);
  pen_.Set_Target(dc);
}

bool Device_Stack::Push(HWND window, HDC dc) {
  if (count_ >= kStack_Depth) return false;
  Entry& e = entries_[static_cast<std::size_t>(count_++)];
  e = Entry{};
  e.window = window;
  e.dc = dc;
  // A window pushed without a DC leaves the target null. Style changes made until the first
  // drawing are only recorded, and Current_DC then selects the result.
  if (dc) select_into(e);
  retarget();
  return true;
}

void Device_Stack::Pop() {
  if (count_ <= 0) return;
  Entry& e = entries_[static_cast<std::size_t>(count_ - 1)];
  if (e.dc) {
    // The old objects go back before the release, while the DC may still be used.
    deselect(e);
    if (e.fetched) ReleaseDC(e.window, e.dc);
  }
  e = Entry{};
  --count_;
  retarget();
}

HDC Device_Stack::Current_DC() {
  if (count_ <= 0) return nullptr;
  Entry& e = entries_[static_cast<std::size_t>(count_ - 1)];
  if (!e.dc && e.window) {
    e.dc = GetDC(e.window);
    // The entry stays without a DC, so the next drawing call tries to fetch it again.
    if (!e.dc) return nullptr;
    e.fetched = true;
    select_into(e);
    retarget();
  }
  return e.dc;
}

void Device_Stack::Forget_Fetched_DC() {
  if (count_ <= 0) return;
  Entry& e = entries_[static_cast<std::size_t>(count_ - 1)];
  // A DC given from outside is kept, since it did not come from GetDC and could not be fetched
  // again.
  if (!e.dc || !e.fetched) return;
  deselect(e);
  ReleaseDC(e.window, e.dc);
  e.dc = nullptr;
  e.fetched = false;
  retarget();
}

HWND Device_Stack::Current_Window() const {
  return count_ > 0 ? entries_[static_cast<std::size_t>(count_ - 1)].window : nullptr;
}

// Primitives ---------------------------------------------------------------------------

void Drawing::Move_To(int x, int y) {
  if (HDC dc = devices_.Current_DC()) MoveToEx(dc, x, y, nullptr);
}

void Drawing::Line_To(int x, int y) {
  HDC dc = devices_.Current_DC();
  if (!dc) return;
  LineTo(dc, x, y);
  // LineTo stops one pixel short of its end point: from (0, 0) to (5, 0) it draws x = 0 to 4, and
  // this call adds x = 5.
  SetPixelV(dc, x, y, Tree_Colour(pen_.Colour_Index()));
}

void Drawing::Hollow_Rect(const Tree_Rect& r) {
  HDC dc = devices_.Current_DC();
  if (!dc) return;
  // With the null brush, Rectangle draws just the outline in the selected pen and leaves the
  // inside as it was.
  const HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, r.left, r.top, r.right + 1, r.bottom + 1);
  SelectObject(dc, old);
}

void Drawing::Fill_Rect(const Tree_Rect& r, int colour_index) {
  HDC dc = devices_.Current_DC();
  if (!dc) return;
  const HBRUSH brush = CreateSolidBrush(Tree_Colour(colour_index, pen_.Colour_Index()));
  const RECT rc = exclusive(r);
  FillRect(dc, &rc, brush);
  DeleteObject(brush);
}

void Drawing::Erase_Rect(const Tree_Rect& r) { Fill_Rect(r, 1); }

void Drawing::Sunken_Edge(const Tree_Rect& r) {
  HDC dc = devices_.Current_DC();
  if (!dc) return;
  // Each ring: its top and left in the first colour, its bottom and right in the second.
  const auto ring = [dc](const Tree_Rect& q, COLORREF top_left, COLORREF bottom_right) {
    // The first two strips stop before the far corners, which belong to the second colour: for {0,
    // 0, 9, 9} the top covers x = 0 to 8, and the right strip takes (9, 0).
    const RECT top{q.left, q.top, q.right, q.top + 1};
    const RECT left{q.left, q.top, q.left + 1, q.bottom};
    const RECT bottom{q.left, q.bottom, q.right + 1, q.bottom + 1};
    const RECT right{q.right, q.top, q.right + 1, q.bottom + 1};
    const HBRUSH tl = CreateSolidBrush(top_left), br = CreateSolidBrush(bottom_right);
    FillRect(dc, &top, tl);
    FillRect(dc, &left, tl);
    FillRect(dc, &bottom, br);
    FillRect(dc, &right, br);
    DeleteObject(tl);
    DeleteObject(br);
  };
  ring(r, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHIGHLIGHT));
  ring(Inflate(r, -1), GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
}

void Drawing::Text_Out(int x, int y, std::string_view text) {
  HDC dc = devices_.Current_DC();
  if (!dc) return;
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, x, y, text);
}

SIZE Drawing::Text_Extent(std::string_view text) {
  SIZE size{0, 0};
  HDC dc = devices_.Current_DC();
  if (dc) {
    GetTextExtentPoint32(dc, text, &size);
    return size;
  }
  HDC measuring = Measuring_DC();
  // Font() is null only while the index is still the initial one, so the fallback is the same font
  // that Apply would choose.
  const HGDIOBJ old = SelectObject(measuring, text_.Font() ? static_cast<HGDIOBJ>(text_.Font())
                                                           : GetStockObject(DEFAULT_GUI_FONT));
  GetTextExtentPoint32(measuring, text, &size);
  // The measuring DC is shared through the library's state, so the font it had is put back for the
  // next user.
  SelectObject(measuring, old);
  return size;
}

void Drawing::Draw_Icon(int x, int y, HICON icon, int size) {
  HDC dc = devices_.Current_DC();
  if (dc && icon) DrawIconEx(dc, x, y, icon, size, size, 0, nullptr, DI_NORMAL);
}

void Drawing::Set_Scroll_Range(bool vertical, int n, int page) {
  HWND window = devices_.Current_Window();
  if (!window) return;
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE;
  info.nMin = 0;
  // The range is inclusive: 100 rows give a maximum of 99, and with a page of 20 the scroll bar's
  // last position is 80.
  info.nMax = n - 1;
  // A negative page would wrap to a huge unsigned value, so it becomes 0.
  info.nPage = static_cast<UINT>(std::max(page, 0));
  RECT before{}, after{};
  GetClientRect(window, &before);
  SetScrollInfo(window, vertical ? SB_VERT : SB_HORZ, &info, true);
  GetClientRect(window, &after);
  // A scroll bar that appears or goes changes the client area, and with it the surface.
  if (!(before == after)) devices_.Forget_Fetched_DC();
}

void Drawing::Set_Scroll_Position(bool vertical, int position) {
  HWND window = devices_.Current_Window();
  if (!window) return;
  SCROLLINFO info;
  info.fMask = SIF_POS;
  info.nPos = position;
  SetScrollInfo(window, vertical ? SB_VERT : SB_HORZ, &info, true);
}

void Drawing::Capture_Mouse(bool capture) {
  HWND window = devices_.Current_Window();
  if (capture && window) {
    SetCapture(window);
  } else if (!capture) {
    // Releasing needs no current window, unlike capturing, which does nothing without one.
    ReleaseCapture();
  }
}

HDC Measuring_DC() {
  Library_State& s = Library();
  if (!s.measuring_dc) s.measuring_dc = CreateCompatibleDC(nullptr);
  return s.measuring_dc;
}

}  // namespace ferngate

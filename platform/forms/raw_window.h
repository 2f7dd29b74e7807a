// Raw windows: a windowed child with a backing image whose input reaches one window procedure
// as Windows messages, packed as Windows packs them. Plugin controls are built on it.
//
//   class Tree : public platform::RawWindow {
//     LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
//   };
//   tree.Create(parent_hwnd, RECT{0, 0, 200, 300});   // WM_CREATE, then WM_SIZE
//   ...
//   DestroyWindow(tree.hWnd());                        // WM_DESTROY
//
// Messages: WM_CREATE, WM_DESTROY, WM_SIZE, WM_SETFOCUS and WM_KILLFOCUS, WM_PAINT (draw with
// BeginPaint / EndPaint, or GetDC at any time), WM_KEYDOWN / WM_KEYUP (WM_SYSKEY* with Alt)
// with the PC set-1 scan code in bits 16-23 and the extended bit 24 for the grey keys,
// WM_CHAR, mouse messages with signed 16-bit client coordinates, WM_HSCROLL / WM_VSCROLL from
// the window's own scroll bars (SetScrollInfo), WM_DROPFILES once DragAcceptFiles is on, and
// whatever PostMessage and SendMessage deliver.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/handles.h"
#include "platform/core/win_types.h"
#include "platform/forms/control.h"
#include "platform/gdi/gdi_types.h"

class QScrollBar;
class QWidget;

namespace platform {

using LRESULT = std::intptr_t;

inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_DROPFILES = 0x0233;
inline constexpr UINT WM_USER = 0x0400;

// Mouse-message key state (wParam).
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

inline constexpr WPARAM SIZE_RESTORED = 0;

// Scroll bars, requests and SCROLLINFO masks.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_ENDSCROLL = 8;
inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};

struct CREATESTRUCT {
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
};

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  bool fErase = false;
  RECT rcPaint{0, 0, 0, 0};
};

// The files of a drop (WM_DROPFILES' wParam), until DragFinish.
struct DropFiles;
using HDROP = DropFiles*;

constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(int low, int high) {
  return static_cast<LPARAM>(static_cast<std::uint32_t>(static_cast<WORD>(low)) |
                             (static_cast<std::uint32_t>(static_cast<WORD>(high)) << 16));
}
// Signed client coordinates of a mouse message.
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lp))); }

// The PC set-1 scan code of a virtual key, and whether the key is one of the extended (grey)
// keys when it is not on the keypad; 0 for keys without one.
int scan_code_from_vk(int vk);
bool vk_is_extended(int vk);

class RawWindow : public Container {
 public:
  RawWindow();
  ~RawWindow() override;

  // Makes the window as a child of parent (a layer window) at rect, in the parent's client
  // pixels, sends WM_CREATE (lParam a CREATESTRUCT*) and, unless it answered -1, WM_SIZE.
  // Returns the handle, or null when the parent is no layer window or WM_CREATE refused.
  HWND Create(HWND parent, const RECT& rect);
  HWND hWnd() const { return surface_hwnd(); }
  bool created() const { return surface_hwnd() != nullptr; }

  // The window procedure; the default answers 0.
  virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
  // Calls WndProc inside an event boundary.
  LRESULT send(UINT msg, WPARAM wParam, LPARAM lParam);

  // The window's own scroll bar (SB_HORZ or SB_VERT), for tests.
  QScrollBar* scroll_bar(int bar) const;
  // The outer widget (the client surface plus the scroll bars).
  QWidget* frame() const;

  // Container plumbing: input goes to WndProc instead.
  Form& owner_form() override;
  void raise_paint() override;
  void raise_container_mouse(QEvent::Type, int, int, float, float) override {}
  void raise_container_click() override {}
  void raise_container_dblclick() override {}
  void raise_container_key(QEvent::Type, int&, int) override {}
  void raise_container_keypress(int&) override {}
  bool route_surface_key(QKeyEvent* event, QWidget* surface) override;

  // The window's scroll, drop and geometry state (for the calls below).
  struct State;
  State& state() { return *state_; }
  // Tears the window down, after WM_DESTROY when send_destroy.
  void destroy(bool send_destroy);

 private:
  std::unique_ptr<State> state_;
};

// The raw window of a handle, or null.
RawWindow* raw_window_from_hwnd(HWND hwnd);

// Sends WM_DESTROY and destroys the window. False for a handle that is no raw window.
bool DestroyWindow(HWND hwnd);
// Moves and sizes the window in its parent's client pixels (WM_SIZE follows a size change).
bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint);

// Calls the window procedure now (UI thread). 0 for a handle that is no raw window.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Queues the message for the UI thread; callable from any thread. False for a dead handle. A
// window destroyed before delivery gets nothing.
bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Sets the scroll bar's range, page and position as the mask says; returns the position. The
// bar shows while the range exceeds the page (or always, disabled, with SIF_DISABLENOSCROLL).
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, bool redraw);
bool GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);

// Painting inside WM_PAINT: the window's DC clipped to the update area.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

// File drops: the window gets WM_DROPFILES while it accepts them.
void DragAcceptFiles(HWND hwnd, bool accept);
// With index 0xFFFFFFFF the number of files; otherwise the file's path ("" past the end).
UINT DragQueryFile(HDROP drop, UINT index, std::string* file);
// The drop point in the window's client pixels; true when it lies inside the client area.
bool DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);

}  // namespace platform

/*
 * Builds a fixed list of small GDI scenes and, on request, draws one into a fresh DIB section and
 * returns its pixels as plain numbers. The family functions append cases to one vector; a case
 * holds a name, a canvas size, a depth, a ground and a function that does its drawing later.
 * draw_case paints the ground straight into the section's memory, runs that function on the DC,
 * flushes GDI and reads the memory back. Inside a case, Tools owns the GDI objects and deletes
 * them before the pixels are read. Colours are multiples of 51 per channel, so they have an exact
 * entry in the 8-bit table.
 */
#include "platform/gdi/oracle/drawing_cases.h"

#include <cstring>
#include <vector>

namespace platform::oracle {
namespace {

// The 8-bit table: a 6x6x6 cube (red fastest), then 40 greys.
RGBQUAD table_entry(int bits, int i) {
  // Zeroing the entry first keeps rgbReserved at 0 on both paths. At one bit the table is just
  // black for 0 and white for 1.
  RGBQUAD q{};
  if (bits == 1) {
    const BYTE v = i ? 255 : 0;
    q.rgbRed = q.rgbGreen = q.rgbBlue = v;
  } else if (i < 216) {
    // The three digits of i in base 6 pick the channel steps. Entry 100 has red 100 % 6 = 4, green
    // 16 % 6 = 4 and blue 100 / 36 = 2, which gives RGB(204, 204, 102).
    q.rgbRed = static_cast<BYTE>(i % 6 * 51);
    q.rgbGreen = static_cast<BYTE>(i / 6 % 6 * 51);
    q.rgbBlue = static_cast<BYTE>(i / 36 * 51);
  } else {
    // The greys run from 8 at entry 216 to 242 at entry 255, so they fit a BYTE. None of them
    // equals a cube level, so a cube colour has one index only.
    q.rgbRed = q.rgbGreen = q.rgbBlue = static_cast<BYTE>((i - 216) * 6 + 8);
  }
  return q;
}

// Colours that every table holds exactly: cube steps of 51.
std::uint32_t cube_index(COLORREF c) {
  // Undoes table_entry for cube colours: RGB(204, 0, 51) gives 4 + 0 + 36 = 40. A channel that is
  // not a multiple of 51 is rounded down to the step below, so new ink or ground colours must keep
  // to those steps.
  const int r = GetRValue(c) / 51, g = GetGValue(c) / 51, b = GetBValue(c) / 51;
  return static_cast<std::uint32_t>(r + 6 * g + 36 * b);
}

// Turns a colour into the number a pixel of this depth stores. One bit splits at a channel sum of
// 384, so RGB(255, 204, 0) with 459 becomes 1 and RGB(153, 0, 204) with 357 becomes 0. The deeper
// formats swap the order of a COLORREF, which has red in its low byte: RGB(204, 0, 51) becomes
// 0xCC0033.
std::uint32_t value_of(int bits, COLORREF c) {
  if (bits == 1) return (GetRValue(c) + GetGValue(c) + GetBValue(c)) >= 3 * 128 ? 1u : 0u;
  if (bits == 8) return cube_index(c);
  return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// Stripes are two pixels wide and move on by one colour per row, so they run diagonally. Pixel (5,
// 1) gives 5 / 2 + 1 = 3, the fourth colour. One bit has its own branch because thresholding the
// four colours would not give an even alternation.
COLORREF ground_colour(Ground ground, int bits, int x, int y) {
  if (ground == Ground::White) return RGB(255, 255, 255);
  if (bits == 1) return ((x / 2 + y) % 2) ? RGB(255, 255, 255) : RGB(0, 0, 0);
  static const COLORREF stripes[] = {RGB(255, 255, 255), RGB(51, 102, 153), RGB(255, 204, 0),
                                     RGB(0, 153, 102)};
  return stripes[(x / 2 + y) % 4];
}

// DIB rows are padded to whole 32-bit words. At 24 bits a row of 22 pixels needs 66 bytes and
// takes (528 + 31) / 32 * 4 = 68. Filling and reading must both use this stride, or rows after the
// first would shift.
std::size_t stride_of(int width, int bits) {
  return (std::size_t(width) * std::size_t(bits) + 31) / 32 * 4;
}

// Writes one pixel in DIB layout. The caller passes the start of the row and an x inside it;
// nothing is checked here.
void put(std::uint8_t* row, int x, int bits, std::uint32_t v) {
  switch (bits) {
    case 1: {
      // The leftmost pixel of a byte is its highest bit: x = 10 goes to byte 1 with mask 0x20. The
      // bit is cleared as well as set, so the old content of the row does not matter.
      const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
      if (v) row[x / 8] |= mask;
      else row[x / 8] &= static_cast<std::uint8_t>(~mask);
      break;
    }
    case 8: row[x] = static_cast<std::uint8_t>(v); break;
    case 24:
      // The low byte of the value is blue and comes first in memory, as a 24-bit DIB stores it.
      row[3 * x] = static_cast<std::uint8_t>(v);
      row[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
      row[3 * x + 2] = static_cast<std::uint8_t>(v >> 16);
      break;
    default:
      // All four bytes are written, and value_of leaves the top one 0. memcpy avoids treating the
      // byte buffer as an array of 32-bit integers.
      std::memcpy(row + 4 * x, &v, 4);
      break;
  }
}

// The reverse of put for the same depth, so a value that was written and not drawn over comes back
// unchanged.
std::uint32_t get(const std::uint8_t* row, int x, int bits) {
  switch (bits) {
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1u;
    case 8: return row[x];
    case 24:
      return row[3 * x] | (std::uint32_t(row[3 * x + 1]) << 8) |
             (std::uint32_t(row[3 * x + 2]) << 16);
    default: {
      std::uint32_t v;
      std::memcpy(&v, row + 4 * x, 4);
      // The top byte of a 32-bit pixel carries no colour, and drawing may change it. Masking it
      // off keeps it out of the result and gives 32-bit pixels the same 0xRRGGBB form as 24-bit
      // ones.
      return v & 0xFFFFFFu;
    }
  }
}

// A top-down section of the depth with the fixed colour table.
HBITMAP make_section(HDC dc, int bits, int width, int height, void** pixels) {
  // BITMAPINFO itself has room for a single colour, so the buffer adds space for a full table of
  // 256. The vector starts zeroed, which leaves biClrUsed at 0, meaning the full table for the
  // depth.
  std::vector<std::uint8_t> info_bytes(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* info = reinterpret_cast<BITMAPINFO*>(info_bytes.data());
  info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info->bmiHeader.biWidth = width;
  // A negative height makes the section top-down, so row y starts at y * stride from the pixel
  // pointer. A positive one would turn the ground and the result upside down.
  info->bmiHeader.biHeight = -height;
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = static_cast<WORD>(bits);
  info->bmiHeader.biCompression = BI_RGB;
  // Only depths up to 8 bits look colours up in a table; the deeper ones hold the colour in the
  // pixel.
  if (bits <= 8)
    for (int i = 0; i < (1 << bits); ++i) info->bmiColors[i] = table_entry(bits, i);
  // The caller owns the returned bitmap. The address stored in pixels points into it and is valid
  // only until the bitmap is deleted.
  return CreateDIBSection(dc, info, DIB_RGB_COLORS, pixels, nullptr, 0);
}

// Pens, brushes and regions a case makes, selected for the case and deleted after it.
class Tools {
 public:
  explicit Tools(HDC dc) : dc_(dc) {}
  // A copy would hold the same handles and delete them a second time.
  Tools(const Tools&) = delete;
  Tools& operator=(const Tools&) = delete;
  ~Tools() {
    // Stock tools go in first, because an object should not be deleted while it is still selected
    // into a DC. The DC must therefore outlive the Tools object, which holds for a Tools local to
    // a draw function.
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    for (HGDIOBJ o : made_) DeleteObject(o);
  }
  void pen(int style, int width, COLORREF colour) {
    HPEN p = CreatePen(style, width, colour);
    made_.push_back(p);
    SelectObject(dc_, p);
  }
  // Stock objects cannot be deleted, so this one is not recorded in made_. no_brush does the same.
  void no_pen() { SelectObject(dc_, GetStockObject(NULL_PEN)); }
  void brush(COLORREF colour) { select_brush(CreateSolidBrush(colour)); }
  void hatch(int style, COLORREF colour) { select_brush(CreateHatchBrush(style, colour)); }
  void no_brush() { SelectObject(dc_, GetStockObject(NULL_BRUSH)); }
  // Makes a brush without selecting it, for calls such as FillRgn that take the brush as an
  // argument. It still belongs to this object, so callers must not delete it.
  HBRUSH solid(COLORREF colour) {
    HBRUSH b = CreateSolidBrush(colour);
    made_.push_back(b);
    return b;
  }
  // Takes over a region made by the caller and hands it back, so that creating and recording it
  // fit in one expression.
  HRGN keep(HRGN r) {
    made_.push_back(r);
    return r;
  }

 private:
  void select_brush(HBRUSH b) {
    made_.push_back(b);
    SelectObject(dc_, b);
  }
  HDC dc_;
  std::vector<HGDIOBJ> made_;
};

// The colours a case draws with on a target: black and white only at one bit.
struct Inks {
  COLORREF pen, brush, other;
};
Inks inks(int bits) {
  // Pen and brush are both black here, so an outline and its fill run together. A case that has to
  // tell them apart at one bit fills with the third ink, which is white.
  if (bits == 1) return {RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255)};
  return {RGB(204, 0, 51), RGB(0, 102, 255), RGB(51, 204, 0)};
}

std::string size_name(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// Corners as GDI takes them: right and bottom lie one past the last pixel of the figure.
struct Box {
  int left, top, right, bottom;
};

// A canvas two pixels larger than the box on every side (or as given), at each depth.
void add_at_depths(std::vector<DrawingCase>& out, const std::string& name, int width, int height,
                   Ground ground, std::initializer_list<int> depths,
                   const std::function<void(HDC, const Inks&)>& draw) {
  for (int bits : depths) {
    // The inks depend on the depth, so they are chosen here and stored with the case. The lambda
    // copies both draw and k, since it runs long after this function has returned.
    const Inks k = inks(bits);
    out.push_back(DrawingCase{name + " " + std::to_string(bits) + "bpp", width, height, bits,
                              ground, [draw, k](HDC dc) { draw(dc, k); }});
  }
}

// An ellipse of w x h at `at` with a one-pixel pen, a solid brush or both, on a 32-bit canvas
// with room around it.
void add_ellipse(std::vector<DrawingCase>& out, const std::string& name, int w, int h, POINT at,
                 bool pen, bool brush) {
  add_at_depths(out, name, w + 5, h + 4, Ground::White, {32}, [=](HDC dc, const Inks& k) {
    Tools t(dc);
    // A new DC starts with a black pen and a white brush, so leaving a tool out means selecting
    // its null object.
    if (pen) t.pen(PS_SOLID, 1, k.pen);
    else t.no_pen();
    if (brush) t.brush(k.brush);
    else t.no_brush();
    Ellipse(dc, at.x, at.y, at.x + w, at.y + h);
  });
}

void ellipse_cases(std::vector<DrawingCase>& out) {
  static const int sizes[][2] = {{1, 1},  {2, 2},  {3, 3},   {4, 4},   {5, 5},   {6, 4},   {7, 7},
                                 {8, 8},  {9, 5},   {10, 10}, {11, 7},  {12, 9},  {13, 13},
                                 {16, 16}, {17, 9}, {20, 20}, {21, 14}, {25, 25}, {31, 17},
                                 {33, 33}, {40, 24}, {3, 12}, {1, 6},   {6, 1}};
  for (const auto& s : sizes) {
    const int w = s[0], h = s[1];
    const std::string size = size_name(w, h);
    // The three variants of a size sit at (2, 2), (3, 2) and (2, 1), so the figures also start on
    // odd coordinates. The canvas of w + 5 by h + 4 holds all three.
    add_ellipse(out, "ellipse pen+brush " + size, w, h, POINT{2, 2}, true, true);
    add_ellipse(out, "ellipse brush only " + size, w, h, POINT{3, 2}, false, true);
    add_ellipse(out, "ellipse pen only " + size, w, h, POINT{2, 1}, true, false);
  }
  // Every box up to 18 x 18, outline and inside apart.
  for (int w = 1; w <= 18; ++w)
    for (int h = 1; h <= 18; ++h) {
      // The two loops visit 18 * 18 = 324 boxes and add two cases for each, 648 in all.
      const std::string size = size_name(w, h);
      add_ellipse(out, "ellipse sweep outline " + size, w, h, POINT{2, 2}, true, false);
      add_ellipse(out, "ellipse sweep inside " + size, w, h, POINT{2, 2}, false, true);
    }
  // Depths, and boxes cut by the section's edges or given with their corners swapped.
  add_at_depths(out, "ellipse 15x11 depths", 20, 15, Ground::White, {1, 8, 24},
                [](HDC dc, const Inks& k) {
                  Tools t(dc);
                  t.pen(PS_SOLID, 1, k.pen);
                  // The third ink keeps the inside white against the black outline at one bit,
                  // where the brush ink would be black as well.
                  t.brush(k.other);
                  Ellipse(dc, 2, 2, 17, 13);
                });
  add_at_depths(out, "ellipse cut by the edges", 16, 12, Ground::White, {32, 8},
                [](HDC dc, const Inks& k) {
                  Tools t(dc);
                  t.pen(PS_SOLID, 1, k.pen);
                  t.brush(k.brush);
                  // On this 16 x 12 canvas the first ellipse runs over the left and top edges, the
                  // second over the right and bottom ones.
                  Ellipse(dc, -5, -3, 12, 9);
                  Ellipse(dc, 9, 6, 20, 15);
                });
  add_at_depths(out, "ellipse corners swapped", 16, 12, Ground::White, {32},
                [](HDC dc, const Inks& k) {
                  Tools t(dc);
                  t.pen(PS_SOLID, 1, k.pen);
                  t.brush(k.brush);
                  Ellipse(dc, 13, 10, 2, 1);
                });
}

void arc_cases(std::vector<DrawingCase>& out) {
  // The start and end points need not lie on the ellipse: the arc begins and ends where the rays
  // from the box centre through them cross it. For "quarter" the centre is (12, 10), so (30, 10)
  // is due east and (12, 0) due north. Counter-clockwise that is the upper right quarter,
  // clockwise the other three.
  struct ArcCase {
    const char* name;
    Box box;
    POINT start, end;
  };
  static const ArcCase arcs[] = {
      {"quarter", {2, 2, 22, 18}, {30, 10}, {12, 0}},
      {"half", {2, 2, 22, 18}, {12, 0}, {12, 30}},
      {"three quarters", {3, 2, 20, 20}, {12, 0}, {30, 11}},
      {"narrow", {2, 2, 24, 12}, {0, 0}, {30, 12}},
      {"small", {2, 2, 9, 8}, {9, 2}, {2, 8}},
      {"radials between pixels", {2, 3, 19, 16}, {25, 4}, {1, 20}},
  };
  for (const ArcCase& a : arcs) {
    for (int dir : {AD_COUNTERCLOCKWISE, AD_CLOCKWISE}) {
      const std::string name = std::string("arc ") + a.name +
                               (dir == AD_CLOCKWISE ? " clockwise" : " counter-clockwise");
      add_at_depths(out, name, 26, 22, Ground::White, {32},
                    [a, dir](HDC dc, const Inks& k) {
                      Tools t(dc);
                      t.pen(PS_SOLID, 1, k.pen);
                      // The direction stays set in the DC. It cannot reach another case, because
                      // draw_case makes a new DC every time.
                      SetArcDirection(dc, dir);
                      Arc(dc, a.box.left, a.box.top, a.box.right, a.box.bottom, a.start.x,
                          a.start.y, a.end.x, a.end.y);
                    });
    }
  }
  // Equal radials draw the whole ellipse.
  static const int full[][2] = {{3, 3}, {4, 4}, {5, 4}, {6, 6}, {9, 7}, {16, 12}};
  for (const auto& s : full) {
    add_at_depths(out, "arc full " + size_name(s[0], s[1]), s[0] + 4, s[1] + 4, Ground::White,
                  {32}, [s](HDC dc, const Inks& k) {
                    Tools t(dc);
                    t.pen(PS_SOLID, 1, k.pen);
                    // Both radials pass through (0, 3). The capture of s copies the two sizes,
                    // although s itself is a reference.
                    Arc(dc, 2, 2, 2 + s[0], 2 + s[1], 0, 3, 0, 3);
                  });
  }
  // Arcs on boxes at the section's origin, radials beyond the box.
  struct OriginArc {
    const char* name;
    Box box;
    POINT start, end;
    int direction;
  };
  // Where a name speaks of the centre, it is counted in whole pixels: 7 x 10 halves to (3, 5) and
  // 10 x 15 to (5, 7).
  static const OriginArc at_origin[] = {
      {"7x7 east to north", {0, 0, 7, 7}, {10, 3}, {3, -5}, AD_COUNTERCLOCKWISE},
      {"7x7 east to north clockwise", {0, 0, 7, 7}, {10, 3}, {3, -5}, AD_CLOCKWISE},
      {"7x7 east to east", {0, 0, 7, 7}, {10, 3}, {10, 3}, AD_COUNTERCLOCKWISE},
      {"9x3 west to south", {0, 0, 9, 3}, {-4, 1}, {4, 9}, AD_COUNTERCLOCKWISE},
      {"9x9 east to north", {0, 0, 9, 9}, {9, 4}, {4, -1}, AD_COUNTERCLOCKWISE},
      {"9x9 north to east", {0, 0, 9, 9}, {4, -1}, {9, 4}, AD_COUNTERCLOCKWISE},
      {"9x9 east to north clockwise", {0, 0, 9, 9}, {9, 4}, {4, -1}, AD_CLOCKWISE},
      {"9x9 east to east", {0, 0, 9, 9}, {9, 4}, {9, 4}, AD_COUNTERCLOCKWISE},
      {"17x17 east to north", {0, 0, 17, 17}, {17, 8}, {8, -1}, AD_COUNTERCLOCKWISE},
      // Outline pixels lying exactly on a radial, slanted or level, and radials so close
      // that no outline pixel lies between them.
      {"15x9 pixel on the start radial", {0, 0, 15, 9}, {16, 1}, {3, -9}, AD_COUNTERCLOCKWISE},
      {"11x9 pixel on the start radial clockwise", {0, 0, 11, 9}, {9, 0}, {3, 18},
       AD_CLOCKWISE},
      {"9x8 level radial west clockwise", {0, 0, 9, 8}, {2, 4}, {4, -8}, AD_CLOCKWISE},
      {"9x8 level radial west", {0, 0, 9, 8}, {2, 4}, {4, -8}, AD_COUNTERCLOCKWISE},
      {"10x8 level radial east clockwise", {0, 0, 10, 8}, {12, 4}, {1, -3}, AD_CLOCKWISE},
      {"10x8 level radial east", {0, 0, 10, 8}, {12, 4}, {1, -3}, AD_COUNTERCLOCKWISE},
      {"5x4 radials with no pixel between", {0, 0, 5, 4}, {3, 0}, {4, -2}, AD_COUNTERCLOCKWISE},
      {"22x22 radials with no pixel between", {0, 0, 22, 22}, {6, 22}, {6, 23},
       AD_COUNTERCLOCKWISE},
      // A radial from the centre itself, and boxes two pixels across.
      {"7x10 start radial at the centre", {0, 0, 7, 10}, {3, 5}, {0, 10}, AD_COUNTERCLOCKWISE},
      {"10x15 end radial at the centre clockwise", {0, 0, 10, 15}, {8, -4}, {5, 7},
       AD_CLOCKWISE},
      {"9x2 two pixels high", {0, 0, 9, 2}, {8, -4}, {4, -8}, AD_COUNTERCLOCKWISE},
      {"2x18 two pixels wide", {0, 0, 2, 18}, {-6, -7}, {1, -1}, AD_COUNTERCLOCKWISE},
      {"2x7 two pixels wide clockwise", {0, 0, 2, 7}, {4, 9}, {-3, -2}, AD_CLOCKWISE},
      {"2x4 two pixels wide, nothing between", {0, 0, 2, 4}, {1, 1}, {1, 2}, AD_CLOCKWISE},
      {"7x2 two pixels high, end past the shared pixel", {0, 0, 7, 2}, {-6, -8}, {6, 10},
       AD_COUNTERCLOCKWISE},
      {"6x2 two pixels high clockwise", {0, 0, 6, 2}, {9, -5}, {-3, 1}, AD_CLOCKWISE},
      {"2x1 two pixels wide, one high", {0, 0, 2, 1}, {-5, 0}, {-5, 0}, AD_COUNTERCLOCKWISE},
      {"1x2 one pixel wide, two high", {0, 0, 1, 2}, {-3, -3}, {2, 1}, AD_COUNTERCLOCKWISE},
  };
  for (const OriginArc& a : at_origin) {
    // The box starts at (0, 0), so its right and bottom double as the canvas size and no spare
    // pixel surrounds the arc. An entry with another left or top would be cut off.
    add_at_depths(out, std::string("arc at the origin ") + a.name, a.box.right, a.box.bottom,
                  Ground::White, {32}, [a](HDC dc, const Inks& k) {
                    Tools t(dc);
                    t.pen(PS_SOLID, 1, k.pen);
                    SetArcDirection(dc, a.direction);
                    Arc(dc, a.box.left, a.box.top, a.box.right, a.box.bottom, a.start.x,
                        a.start.y, a.end.x, a.end.y);
                  });
  }
  // Styled pens step along the arc from its start radial, in its direction.
  for (int style : {PS_DOT, PS_DASHDOT}) {
    for (int dir : {AD_COUNTERCLOCKWISE, AD_CLOCKWISE}) {
      const std::string name = std::string("arc styled ") +
                               (style == PS_DOT ? "dot" : "dash-dot") +
                               (dir == AD_CLOCKWISE ? " clockwise" : " counter-clockwise");
      add_at_depths(out, name, 26, 22, Ground::White, {32}, [style, dir](HDC dc, const Inks& k) {
        Tools t(dc);
        t.pen(style, 1, k.pen);
        // A new DC is in OPAQUE mode, so the gaps of a styled pen are drawn too, in this colour.
        SetBkColor(dc, k.other);
        SetArcDirection(dc, dir);
        Arc(dc, 2, 2, 23, 20, 25, 5, 3, 22);
      });
    }
  }
  add_at_depths(out, "arc half depths", 26, 22, Ground::White, {1, 8}, [](HDC dc, const Inks& k) {
    Tools t(dc);
    t.pen(PS_SOLID, 1, k.pen);
    // No direction is set, so the default counter-clockwise applies. From due east of the centre
    // (12, 10) to due west this gives the upper half.
    Arc(dc, 2, 2, 22, 18, 30, 10, 0, 10);
  });
}

void inside_frame_cases(std::vector<DrawingCase>& out) {
  // Pen width, then the width and height of the box.
  static const int frames[][3] = {{5, 20, 14}, {5, 30, 30}, {5, 11, 11}, {3, 16, 12}, {4, 17, 13},
                                  {5, 40, 21}};
  for (const auto& f : frames) {
    const int width = f[0], w = f[1], h = f[2];
    add_at_depths(out, "inside frame ellipse width " + std::to_string(width) + " " + size_name(w, h),
                  w + 4, h + 4, Ground::White, {32}, [=](HDC dc, const Inks& k) {
                    Tools t(dc);
                    // This style keeps a wide outline within the box, so the two-pixel margin
                    // stays white. Width 5 on the 11 x 11 box leaves 11 - 2 * 5 = 1 pixel across
                    // the middle for the brush.
                    t.pen(PS_INSIDEFRAME, width, k.pen);
                    t.brush(k.brush);
                    Ellipse(dc, 2, 2, 2 + w, 2 + h);
                  });
  }
}

void rop2_cases(std::vector<DrawingCase>& out) {
  // The points are joined in this order, so the edges cross and form a five-pointed star. The
  // array is local, and the lambdas below take copies of it to use after the function returns.
  const POINT star[] = {{10, 1}, {13, 18}, {2, 7}, {19, 7}, {6, 18}};
  for (int rop : {R2_XORPEN, R2_MASKPEN, R2_NOTXORPEN, R2_MERGEPEN, R2_NOT}) {
    const std::string r = rop == R2_XORPEN     ? "xor"
                          : rop == R2_MASKPEN  ? "mask"
                          : rop == R2_NOTXORPEN ? "not xor"
                          : rop == R2_MERGEPEN ? "merge"
                                               : "not";
    add_at_depths(out, "rop2 " + r + " rectangle", 24, 18, Ground::Stripes, {32, 8, 1},
                  [rop](HDC dc, const Inks& k) {
                    Tools t(dc);
                    t.pen(PS_SOLID, 1, k.pen);
                    t.brush(k.brush);
                    // The mode applies to the pen and the brush alike. For xor at 32 bits, the pen
                    // 0xCC0033 on white 0xFFFFFF gives 0x33FFCC.
                    SetROP2(dc, rop);
                    Rectangle(dc, 2, 2, 20, 15);
                  });
    add_at_depths(out, "rop2 " + r + " ellipse", 24, 18, Ground::Stripes, {32, 8, 1},
                  [rop](HDC dc, const Inks& k) {
                    Tools t(dc);
                    t.pen(PS_SOLID, 1, k.pen);
                    t.brush(k.brush);
                    SetROP2(dc, rop);
                    Ellipse(dc, 2, 2, 21, 16);
                  });
    add_at_depths(out, "rop2 " + r + " polygon", 22, 22, Ground::Stripes, {32, 24},
                  [rop, star](HDC dc, const Inks& k) {
                    Tools t(dc);
                    t.pen(PS_SOLID, 1, k.pen);
                    t.brush(k.brush);
                    SetROP2(dc, rop);
                    // With the alternate rule the middle of the star, enclosed twice, stays
                    // unfilled, so the ground shows there.
                    SetPolyFillMode(dc, ALTERNATE);
                    Polygon(dc, star, 5);
                  });
    add_at_depths(out, "rop2 " + r + " lines", 22, 22, Ground::Stripes, {32, 8},
                  [rop, star](HDC dc, const Inks& k) {
                    Tools t(dc);
                    t.pen(PS_SOLID, 1, k.pen);
                    SetROP2(dc, rop);
                    // Polyline does not close the figure: five points give four lines, where
                    // Polygon above adds the fifth edge.
                    Polyline(dc, star, 5);
                    MoveToEx(dc, 1, 20, nullptr);
                    // LineTo leaves out its end pixel, and the next line starts on it. Under xor
                    // the joint at (20, 2) is therefore drawn once and not cancelled.
                    LineTo(dc, 20, 2);
                    LineTo(dc, 20, 20);
                  });
  }
  // An XOR figure drawn twice, and a wide pen's XOR outline over its brush.
  add_at_depths(out, "rop2 xor ellipse drawn twice", 24, 18, Ground::Stripes, {32},
                [](HDC dc, const Inks& k) {
                  Tools t(dc);
                  t.pen(PS_SOLID, 1, k.pen);
                  t.brush(k.brush);
                  SetROP2(dc, R2_XORPEN);
                  Ellipse(dc, 2, 2, 21, 16);
                  // Xor with the same value twice restores the original, so pixels that both
                  // passes cover alike return to the stripes.
                  Ellipse(dc, 2, 2, 21, 16);
                });
  // A wide pen's frame over the inside.
  add_at_depths(out, "rop2 xor rectangle wide pen", 16, 14, Ground::Stripes, {32},
                [](HDC dc, const Inks& k) {
                  Tools t(dc);
                  // A pen three pixels wide is centred on the frame line, so it reaches one pixel
                  // outside the box and one inside it.
                  t.pen(PS_SOLID, 3, k.pen);
                  t.brush(k.brush);
                  SetROP2(dc, R2_XORPEN);
                  Rectangle(dc, 2, 2, 13, 12);
                });
  add_at_depths(out, "rop2 xor rectangle null brush", 24, 18, Ground::Stripes, {32},
                [](HDC dc, const Inks& k) {
                  Tools t(dc);
                  t.pen(PS_SOLID, 1, k.pen);
                  // With no fill, the stripes between and inside the two frames stay as they were,
                  // and only the outlines are combined with them.
                  t.no_brush();
                  SetROP2(dc, R2_XORPEN);
                  Rectangle(dc, 2, 2, 20, 15);
                  Rectangle(dc, 5, 4, 14, 12);
                });
}

void blit_cases(std::vector<DrawingCase>& out) {
  struct Rop {
    const char* name;
    // Bits 16 to 23 of a code are its truth table, with pattern as 0xF0, source as 0xCC and
    // destination as 0xAA. DPo, for one, is 0xAA | 0xF0 = 0xFA, which does not depend on the
    // source.
    DWORD code;
  };
  static const Rop rops[] = {
      {"PATCOPY", PATCOPY},       {"PATINVERT", PATINVERT},  {"MERGECOPY", MERGECOPY},
      {"PATPAINT", PATPAINT},     {"SRCCOPY", SRCCOPY},      {"SRCINVERT", SRCINVERT},
      {"DSPDxax", 0x00E20746},    {"PSDPxax", 0x00B8074A},   {"DPSnoo", 0x00FD0249},
      {"PDSxxn", 0x00960669},     {"DPo", 0x00FA0089},       {"PDna", 0x00500325},
  };
  // Runs parallel to hatch_names, and the loop below counts six entries: change all three
  // together.
  static const int hatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL,
                                HS_BDIAGONAL,  HS_CROSS,    HS_DIAGCROSS};
  static const char* const hatch_names[] = {"horizontal", "vertical", "fdiagonal",
                                            "bdiagonal",  "cross",    "diagcross"};
  // The source: a section of the same depth with a pattern of its own.
  auto blit = [](HDC dc, int bits, DWORD rop, int x, int y, int w, int h) {
    // The argument bits should match the target's depth, so that the blit needs no colour
    // conversion. The lambda captures nothing, so the cases can keep copies of it.
    HDC src = CreateCompatibleDC(nullptr);
    void* pixels = nullptr;
    HBITMAP bmp = make_section(src, bits, w, h, &pixels);
    // Again steps of 51, so the 8-bit source is exact. At one bit only white reaches the threshold
    // and the other three become 0.
    const COLORREF colours[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(153, 0, 204),
                                RGB(255, 102, 0)};
    auto* bytes = static_cast<std::uint8_t*>(pixels);
    // Blocks three pixels wide and two high, moving on one colour per block: pixel (7, 3) gives 2
    // + 1 = 3, the last colour. The ground's stripes are two wide, so the two patterns drift
    // against each other and meet in many combinations.
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx)
        put(bytes + std::size_t(yy) * stride_of(w, bits), xx, bits,
            value_of(bits, colours[(xx / 3 + yy / 2) % 4]));
    HGDIOBJ old = SelectObject(src, bmp);
    BitBlt(dc, x, y, w, h, src, 0, 0, rop);
    // The first bitmap goes back in before the deletes, because a bitmap cannot be deleted while
    // it is selected into a DC.
    SelectObject(src, old);
    DeleteObject(bmp);
    DeleteDC(src);
  };
  for (int hi = 0; hi < 6; ++hi) {
    for (const Rop& r : rops) {
      const int hatch = hatches[hi];
      const std::string name = std::string("blit ") + r.name + " " + hatch_names[hi];
      for (int bits : {32, 8, 1}) {
        // Horizontal, fdiagonal and cross run at three depths, the others at 32 bits only. That
        // makes 12 * (3 * 3 + 3) = 144 cases.
        if (bits != 32 && hi % 2 == 1) continue;  // every depth with half of the hatches
        const Inks k = inks(bits);
        // Built by hand, because blit needs the depth and the function given to add_at_depths
        // receives only the DC and the inks.
        out.push_back(DrawingCase{name + " " + std::to_string(bits) + "bpp", 24, 20, bits,
                                  Ground::Stripes, [=](HDC dc) {
                                    Tools t(dc);
                                    t.hatch(hatch, k.pen);
                                    // The gaps between the hatch lines count as background and
                                    // take this colour in OPAQUE mode.
                                    SetBkColor(dc, k.other);
                                    SetTextColor(dc, k.brush);
                                    blit(dc, bits, r.code, 2, 3, 19, 15);
                                  }});
      }
    }
  }
  // The same blits at other places on the target, from the origin on.
  for (POINT at : {POINT{0, 0}, POINT{5, 1}, POINT{8, 8}}) {
    for (const Rop& r : rops) {
      const std::string name = std::string("blit ") + r.name + " diagcross at (" +
                               std::to_string(at.x) + "," + std::to_string(at.y) + ")";
      add_at_depths(out, name, 24, 20, Ground::Stripes, {32}, [=](HDC dc, const Inks& k) {
        Tools t(dc);
        t.hatch(HS_DIAGCROSS, k.pen);
        SetBkColor(dc, k.other);
        SetTextColor(dc, k.brush);
        // The literal 32 has to agree with the depth list given to add_at_depths above.
        blit(dc, 32, r.code, at.x, at.y, 16, 12);
      });
    }
  }
  // TRANSPARENT mode with a hatch as pattern, with a source and without.
  for (const Rop& r : rops) {
    add_at_depths(out, std::string("blit ") + r.name + " diagcross transparent", 24, 20,
                  Ground::Stripes, {32}, [=](HDC dc, const Inks& k) {
                    Tools t(dc);
                    t.hatch(HS_DIAGCROSS, k.pen);
                    SetBkColor(dc, k.other);
                    SetTextColor(dc, k.brush);
                    SetBkMode(dc, TRANSPARENT);
                    blit(dc, 32, r.code, 8, 8, 16, 12);
                  });
  }
  // The second operation keeps the destination where the pattern is clear: 0xAA & ~0xF0 = 0x0A.
  // The casts give both values one type, which the braced list needs.
  for (DWORD rop : {DWORD(PATCOPY), DWORD(0x000A0329)}) {
    add_at_depths(out, std::string("patblt hatch transparent ") +
                           (rop == PATCOPY ? "PATCOPY" : "DPna"),
                  21, 19, Ground::Stripes, {32, 8, 1}, [rop](HDC dc, const Inks& k) {
                    Tools t(dc);
                    t.hatch(HS_FDIAGONAL, k.pen);
                    SetBkColor(dc, k.other);
                    SetBkMode(dc, TRANSPARENT);
                    PatBlt(dc, 1, 2, 19, 15, rop);
                  });
  }
  // Hatch origins: the brush origin, odd places, TRANSPARENT mode, PatBlt.
  for (POINT org : {POINT{0, 0}, POINT{3, 5}, POINT{-2, 1}, POINT{7, 7}}) {
    const std::string o = "(" + std::to_string(org.x) + "," + std::to_string(org.y) + ")";
    add_at_depths(out, "patblt cross origin " + o, 21, 19, Ground::Stripes, {32, 8},
                  [org](HDC dc, const Inks& k) {
                    Tools t(dc);
                    t.hatch(HS_DIAGCROSS, k.pen);
                    SetBkColor(dc, k.other);
                    SetBrushOrgEx(dc, org.x, org.y, nullptr);
                    PatBlt(dc, 1, 2, 19, 15, PATCOPY);
                  });
  }
  add_at_depths(out, "patblt hatch transparent mode", 21, 19, Ground::Stripes, {32},
                [](HDC dc, const Inks& k) {
                  Tools t(dc);
                  t.hatch(HS_CROSS, k.pen);
                  SetBkColor(dc, k.other);
                  SetBkMode(dc, TRANSPARENT);
                  PatBlt(dc, 1, 2, 19, 15, PATINVERT);
                });
  add_at_depths(out, "rectangle hatch fill", 21, 19, Ground::Stripes, {32}, [](HDC dc, const Inks& k) {
    Tools t(dc);
    t.pen(PS_SOLID, 1, k.pen);
    t.hatch(HS_FDIAGONAL, k.brush);
    SetBkColor(dc, k.other);
    Rectangle(dc, 1, 2, 20, 17);
  });
  add_at_depths(out, "rectangle hatch fill transparent", 21, 19, Ground::Stripes, {32},
                [](HDC dc, const Inks& k) {
                  Tools t(dc);
                  t.pen(PS_SOLID, 1, k.pen);
                  t.hatch(HS_BDIAGONAL, k.brush);
                  // No background colour is set, because in this mode the gaps of the hatch are
                  // not painted and the stripes show through.
                  SetBkMode(dc, TRANSPARENT);
                  Rectangle(dc, 1, 2, 20, 17);
                });
}

void region_cases(std::vector<DrawingCase>& out) {
  static const int sizes[][2] = {{2, 2},  {3, 3},  {4, 4},   {5, 5},   {6, 6},  {7, 5},
                                 {8, 8},  {9, 9},  {10, 6},  {12, 12}, {13, 9}, {16, 16},
                                 {17, 17}, {20, 13}, {25, 25}, {32, 20}, {41, 41}};
  for (const auto& s : sizes) {
    const int w = s[0], h = s[1];
    add_at_depths(out, "elliptic region " + size_name(w, h), w + 4, h + 4, Ground::White, {32},
                  [w, h](HDC dc, const Inks& k) {
                    Tools t(dc);
                    HRGN r = t.keep(CreateEllipticRgn(2, 2, 2 + w, 2 + h));
                    // FillRgn takes its brush as an argument, so solid is enough and nothing has
                    // to be selected.
                    FillRgn(dc, r, t.solid(k.brush));
                  });
  }
  add_at_depths(out, "elliptic region offset and painted", 30, 24, Ground::Stripes, {32, 8, 1},
                [](HDC dc, const Inks& k) {
                  Tools t(dc);
                  HRGN r = t.keep(CreateEllipticRgn(-3, -2, 17, 14));
                  // The region is made partly at negative coordinates and moved before use: its
                  // box goes from (-3, -2, 17, 14) to (4, 4, 24, 20), wholly inside the 30 x 24
                  // canvas.
                  OffsetRgn(r, 7, 6);
                  t.brush(k.brush);
                  SetROP2(dc, R2_XORPEN);
                  // PaintRgn uses the brush selected in the DC, hence brush above where the cases
                  // before used solid.
                  PaintRgn(dc, r);
                });
}

// Plain figures the families above rest on, so that a fault there shows by itself.
void ground_cases(std::vector<DrawingCase>& out) {
  add_at_depths(out, "rectangle and lines", 20, 16, Ground::White, {32, 8, 24, 1},
                [](HDC dc, const Inks& k) {
                  Tools t(dc);
                  t.pen(PS_SOLID, 1, k.pen);
                  t.brush(k.brush);
                  Rectangle(dc, 1, 1, 12, 9);
                  MoveToEx(dc, 2, 14, nullptr);
                  LineTo(dc, 18, 3);
                  // Ends at (18, 14), because the end point itself is not drawn.
                  LineTo(dc, 18, 15);
                });
}

}  // namespace

// Builds the whole list anew on each call, in the same order, with the plain figures first.
// Nothing is drawn yet; that happens when a case is given to draw_case.
std::vector<DrawingCase> drawing_cases() {
  std::vector<DrawingCase> out;
  ground_cases(out);
  ellipse_cases(out);
  arc_cases(out);
  inside_frame_cases(out);
  rop2_cases(out);
  blit_cases(out);
  region_cases(out);
  return out;
}

// Renders one case in a memory DC of its own, so no tool, mode or origin carries over from another
// case. If the DC or the section cannot be made, the picture comes back without any values, so
// callers should check for that.
Picture draw_case(const DrawingCase& c) {
  Picture picture;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return picture;
  void* pixels = nullptr;
  HBITMAP bmp = make_section(dc, c.bits, c.width, c.height, &pixels);
  if (!bmp || !pixels) {
    DeleteDC(dc);
    return picture;
  }
  auto* bytes = static_cast<std::uint8_t*>(pixels);
  const std::size_t stride = stride_of(c.width, c.bits);
  // The ground is written straight to memory without any GDI drawing call. White is stored as 1 at
  // one bit, 215 at 8 bits and 0xFFFFFF at the deeper formats.
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      put(bytes + std::size_t(y) * stride, x, c.bits,
          value_of(c.bits, ground_colour(c.ground, c.bits, x, y)));
  HGDIOBJ old = SelectObject(dc, bmp);
  c.draw(dc);
  // GDI may hold drawing calls back in a batch. They must be finished before the section's memory
  // is read directly, or the last figures could be missing.
  GdiFlush();
  picture.width = c.width;
  picture.height = c.height;
  picture.bits = c.bits;
  // Values are stored row by row from the top, so pixel (x, y) is at y * width + x. They are table
  // indices at 1 and 8 bits and 0xRRGGBB at 24 and 32.
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      picture.values.push_back(get(bytes + std::size_t(y) * stride, x, c.bits));
  // The pixels have been copied out by now, because deleting the bitmap frees the memory behind
  // bytes. It is deselected first so that it can be deleted.
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
  return picture;
}

}  // namespace platform::oracle

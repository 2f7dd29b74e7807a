// Shared between the forms layer's own files; not for the program.
#pragma once

#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include <QColor>
#include <QString>

#include "platform/core/colors.h"

namespace platform {

class Form;

namespace forms_detail {

// Loaded forms in load order (the Forms collection).
std::vector<Form*>& loaded_forms();
// Called when a form unloads: ends run() once none is left.
void form_unloaded();
// Puts in, once per application, the filter that gives Tab and Shift+Tab to the form of the
// window they were typed in, whichever widget has the focus (the form's keyboard half).
void install_tab_keys();
// Puts in, once per application, the count of the window thread's event-loop turns
// (event_turns.h): every loop that delivers events, the main one and each nested one, passes
// it.
void count_event_turns();

// Destroys an object once control is back in the event loop (at once when there is no
// application): for what may be running one of its own handlers now, such as a menu whose
// Click unloads its form.
void destroy_later(std::shared_ptr<void> object);
template <class T>
void destroy_later(std::unique_ptr<T> object) {
  destroy_later(std::shared_ptr<void>(std::move(object)));
}

// A stored colour (RGB or system colour) as Qt's; black for a value that names none.
QColor qcolor(OLE_COLOR color);
COLORREF colorref(OLE_COLOR color);

inline QString qstr(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::string utf8(const QString& s);

// Text for a Qt widget from a runtime caption: CR LF and lone CR become line feeds.
QString caption_text(std::string_view caption);
// A window title as Qt shows it unchanged: Qt takes "[*]" for the mark of a modified
// document, and titles here name files and folders, which may hold those three characters.
QString title_text(std::string_view title);

// The lines of a text printed by Print: CR LF, a lone CR and a lone LF each end a line, and
// the text after the last one is a line too (empty when the text ends with a break).
inline std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  return lines;
}

// A position or size in pixels, rounded to the nearest whole pixel (halves to even).
inline int round_px(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace forms_detail
}  // namespace platform

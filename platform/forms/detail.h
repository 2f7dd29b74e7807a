// Shared between the forms layer's own files; not for the program.
#pragma once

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

// A stored colour (RGB or system colour) as Qt's; black for a value that names none.
QColor qcolor(OLE_COLOR color);
COLORREF colorref(OLE_COLOR color);

inline QString qstr(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::string utf8(const QString& s);

// Text for a Qt widget from a runtime caption: CR LF and lone CR become line feeds.
QString caption_text(std::string_view caption);

}  // namespace forms_detail
}  // namespace platform

// The pictures of the Zoom View window's commands and tool checks, compiled in from the
// program's resources (32 x 32 PNG files with transparency drawn by resources/make_main_icons.py,
// make_list_buttons.py, make_slide_control_icons.py and make_zoom_tool_icons.py): zoom in and
// out, the two quarter turns, previous and next, select, and the tools (IDI_TOOL_RECTANGLE ...).
// Names compare case-blind.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/core/picture.h"
#include "platform/forms/cursors.h"

namespace korvo {

// A new icon picture of the named file ("zoom_in"), registering the compiled-in pictures first
// when needed; null for a name that is not among them.
std::shared_ptr<platform::Picture> Zoom_View_Icon(std::string_view file_name);
// The same for a tool's picture ("rectangle" gives IDI_TOOL_RECTANGLE).
std::shared_ptr<platform::Picture> Zoom_View_Tool_Icon(std::string_view tool);
// The same for a button of the text panel, by its whole name ("IDI_FONT_BOLD"; 33 x 33, drawn
// by resources/make_text_icons.py).
std::shared_ptr<platform::Picture> Zoom_View_Text_Icon(std::string_view name);

// The PNG bytes the build compiled in, named "IDI_ZOOM_VIEW_" and the file's name, and
// "IDI_TOOL_" and the tool's name.
std::span<const platform::Embedded_Image> Embedded_Zoom_View_Icons();
std::span<const platform::Embedded_Image> Embedded_Zoom_View_Tool_Icons();
std::span<const platform::Embedded_Image> Embedded_Zoom_View_Text_Icons();

}  // namespace korvo

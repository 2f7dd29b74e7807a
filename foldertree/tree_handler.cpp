/*
 * Turns engine events into calls on one tree's context: the returned function switches on the
 * event's code, takes what it needs from the record and passes it on. It holds context by
 * reference, so context must outlive every copy of the handler.
 */
#include "foldertree/tree_handler.h"

#include "foldertree/folder_model.h"
#include "foldertree/menu_commands.h"
#include "foldertree/tree_input.h"
#include "foldertree/tree_painting.h"
#include "foldertree/tree_scrolling.h"

namespace ferngate {

Tree_Handler Make_Tree_Handler(Instance_Context& context) {
  return [&context](Tree_Event& event) {
    switch (event.Code()) {
      // Runs inside Install_Handler, so context must be ready for Reset_Tree before the handler is
      // installed.
      case Handler_Installed_Event: Reset_Tree(context); break;
      case Size_Event: {
        const auto size = event.Get_Size();
        Set_View_Size(context, size.width, size.height);
        break;
      }
      case Paint_Event: Draw_All(context); break;
      case Left_Button_Event: {
        if (!event.Left_Down()) break;
        const auto at = event.Get_Mouse_Position();
        Left_Click(context, event.Is_Double(), at.x, at.y);
        break;
      }
      case Key_Char_Event: {
        const auto key = event.Get_Key_Char();
        Key_Press(context, key.character, key.scan);
        break;
      }
      case Focus_Event: Set_Focus_Flag(context, event.Focus()); break;
      case Scroll_Event: {
        const auto scroll = event.Get_Scroll();
        Scroll_View(context, scroll.code, scroll.bar == 1, scroll.thumb);
        break;
      }
      case Menu_Command_Event: {
        // The position is that of the last mouse event, as a command stores none of its own.
        const auto at = event.Get_Mouse_Position();
        Run_Menu_Command(context, event.Command(), at.x, at.y);
        break;
      }
      default: break;
    }
  };
}

}  // namespace ferngate

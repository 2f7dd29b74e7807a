/*
 * Builds the saving objects over one main window and binds them to its toolbar buttons and menu
 * entries. A press runs a registered closure, which looks through a shared cell for the living
 * object and calls one of its command objects; once the cell is null the press does nothing. The
 * command objects work on the form's one picture list, and the picture saver also serves as the
 * form's writer. The form must outlive this object, because the destructor still calls it.
 */
#include "main_window/saving/saving_commands.h"

#include <functional>

namespace korvo {

// Members are built in the header's declaration order, so saver_ stands before rotations_ takes
// it, and self_ is filled before Register copies it into the closures. The chooser is fetched
// through commands when it is wanted, not here, so commands must still exist then.
Saving_Commands::Saving_Commands(Korvo_Commands& commands, Korvo_Form& form)
    : form_(form),
      saver_(form.List(), form, [&commands]() -> zanExplorer_Form& { return commands.Chooser(); }),
      rotations_(form.List(), form, form.Public(), saver_),
      new_files_(form.List(), form, form.hWnd(),
                 [&commands]() -> zanExplorer_Form& { return commands.Chooser(); }),
      save_as_(form.List(), form, form.Public(),
               [&commands]() -> zanExplorer_Form& { return commands.Chooser(); },
               Program_Progress()),
      snapshots_(form.List(), form, Program_Progress()),
      self_(std::make_shared<Saving_Commands*>(this)) {
  form_.Public().Set_Picture_Writer(&saver_);
  Register(commands);
}

Saving_Commands::~Saving_Commands() {
  *self_ = nullptr;
  // A writer set by someone else in the meantime stays; this object's own is withdrawn before
  // saver_ is destroyed and its address goes stale.
  if (form_.Public().Writer() == &saver_) form_.Public().Set_Picture_Writer(nullptr);
}

void Saving_Commands::Register(Korvo_Commands& commands) {
  // Each closure holds a share of the cell instead of this, so the null test stays valid after the
  // object is destroyed.
  const auto run = [self = self_](std::function<void(Saving_Commands&)> command) {
    return [self, command = std::move(command)] {
      if (*self != nullptr) command(**self);
    };
  };
  // The reference capture is used only while Register runs; the stored closure holds the angle by
  // value.
  const auto rotate = [&](std::int32_t angle) {
    return run([angle](Saving_Commands& s) { s.rotations_.Rotate_Selected_Pictures(angle); });
  };
  // The toolbar passes two integers the command has no use for, so a small adapter drops them.
  commands.Register_Toolbar_Action(13, [action = rotate(270)](int, int) { action(); });
  commands.Register_Toolbar_Action(14, [action = rotate(90)](int, int) { action(); });
  commands.Register_Menu_Action("Rotate_Menu_Item", 101, rotate(270));
  commands.Register_Menu_Action("Rotate_Menu_Item", 102, rotate(90));
  commands.Register_Menu_Action("Rotate_Menu_Item", 103, rotate(180));
  // Bit 1 registers index 301 and bit 2 index 302; the same bit is handed to the flip command.
  for (std::int32_t bit : {1, 2}) {
    commands.Register_Menu_Action(
        "Rotate_Menu_Item", 300 + bit,
        run([bit](Saving_Commands& s) { s.rotations_.Flip_Selected_Pictures(bit); }));
  }
  for (bool all : {false, true}) {
    const std::int32_t index = all ? 402 : 401;
    commands.Register_Menu_Action(
        "Rotate_Menu_Item", index,
        run([all](Saving_Commands& s) { s.rotations_.Write_Rotations_Flips(all); }));
    commands.Register_Menu_Action(
        "Script_Menu_Item", index,
        run([all](Saving_Commands& s) { s.rotations_.Save_Scripts(all); }));
  }
  commands.Register_Menu_Action("File_Menu_Item", 205, run([](Saving_Commands& s) {
                                  s.save_as_.Save_Selected_As();
                                }));
  commands.Register_Menu_Action("Options_Menu_Item", 601, run([](Saving_Commands& s) {
                                  s.snapshots_.Load_Snapshots_Of_Selected();
                                }));
  commands.Register_Menu_Action("Options_Menu_Item", 602, run([](Saving_Commands& s) {
                                  s.snapshots_.Save_Selected_As_Snapshots();
                                }));
  commands.Register_Menu_Action("Options_Menu_Item", 603, run([](Saving_Commands& s) {
                                  s.snapshots_.Restore_From_Selected_Snapshot();
                                }));
  commands.Register_Menu_Action("Options_Menu_Item", 501, run([](Saving_Commands& s) {
                                  s.new_files_.Save_Clipboard_Image();
                                }));
  commands.Register_Menu_Action("Options_Menu_Item", 502, run([](Saving_Commands& s) {
                                  s.new_files_.Convert_Grayscale_To_RGB();
                                }));
  commands.Register_Menu_Action("Options_Menu_Item", 503, run([](Saving_Commands& s) {
                                  s.new_files_.Create_Empty_Image_File();
                                }));
}

}  // namespace korvo

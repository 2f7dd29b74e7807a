// Wand_Saving: the Wand window's saving, selection-history and commit buttons
// (Save_Undo_zanButtonPanel) and the two flags behind them.
//
//   1 "Save snapshot of original and save", 2 "Save to original", 4 "Save as copy (prompt
//   for file name)": what is saved is what the view shows. The window first shows the edited
//   picture with the effect previewed (leaving "Preview original", the effect-preview button
//   down); the view renders the function's effect through the selection into its preview
//   layer (after a commit of that very effect, the committed picture itself), and that bitmap
//   goes to the main window's Save_Picture with mode ID + 1 and the function's suffix (the
//   main window asks, reports and refuses on its own). After a save over the picture's file
//   its film-strip thumbnail is fetched again.
//   5 "Undo", 6 "Redo": the view steps its stored selections back or forward; effects already
//   committed stay.
//   7 "Commit retouches": the previewed effect becomes part of the picture in the view; the
//   preview then shows the committed picture until the selection or the effect changes.
//
// Mask_Changed (the selection changed since the picture was shown) enables Undo and Redo;
// Picture_Edited (an effect was committed since the picture was shown or last saved) makes
// leaving the picture ask first. Showing a picture clears both; a save the main window carried
// out clears Picture_Edited.
#pragma once

#include <cstdint>

#include "controls/button_panel.h"
#include "platform/forms/controls.h"

namespace korvo {

class Wand_Host;

class Wand_Saving {
 public:
  explicit Wand_Saving(Wand_Host& host) : host_(host) {}
  Wand_Saving(const Wand_Saving&) = delete;
  Wand_Saving& operator=(const Wand_Saving&) = delete;

  // Fills the panel with its buttons (independent buttons, spacers 4 pixels wide), painting
  // off; the window's layout then sizes and places it and paints it again.
  void Add_Buttons();

  void Save_Undo_ButtonPressed(std::int32_t Button_ID);
  // A picture is shown: nothing changed or committed yet, Undo and Redo disabled.
  void Picture_Shown();
  // The view's MaskChanged: Undo and Redo enabled until the next picture.
  void Selection_Changed();
  void Enable_Undo_Redo();
  // True when nothing was committed, or the person answers Yes to "Picture been edited, do
  // you wish to abandon edits?" (No is the default button; No and Cancel keep the picture).
  bool Confirm_Abandon_Edits();
  bool Return_Picture_Edited() const { return picture_edited_; }
  bool Mask_Changed() const { return mask_changed_; }

  platform::Ctl<zanButtonPanel> Save_Undo_zanButtonPanel;

 private:
  void Save(std::int32_t mode);
  void Refresh_Strip_Thumbnail(std::int32_t key);

  Wand_Host& host_;
  bool mask_changed_ = false;
  bool picture_edited_ = false;
};

}  // namespace korvo

/*
 * Forwards each of the print window's file questions to the korvo function of the same name,
 * passing the chooser window that chooser_() returns at the time of the call.
 */
#include "print/explorer_file_choosers.h"

#include "main_window/file_chooser/file_dialogs.h"

namespace korvo {

bool Explorer_File_Choosers::Choose_Input_File(const std::string& name,
                                               std::string_view extension,
                                               const std::string& caption, std::string& result) {
  // The korvo:: prefix is needed: inside the class the bare name finds this member, which hides
  // the free function and takes no chooser.
  return korvo::Choose_Input_File(chooser_(), name, extension, caption, result);
}

std::optional<Output_File> Explorer_File_Choosers::Choose_Output_File(
    const std::string& name, std::string_view extension, const std::string& caption,
    Read_Only_Overwrite& read_only) {
  return korvo::Choose_Output_File(chooser_(), name, extension, caption, read_only);
}

void Explorer_File_Choosers::Find_File_Or_Folder(const std::string& list_folder,
                                                 const std::string& stored_folder,
                                                 std::string& last_found_folder,
                                                 std::string& name, bool& give_up) {
  korvo::Find_File_Or_Folder(chooser_(), list_folder, stored_folder, last_found_folder, name,
                             give_up);
}

}  // namespace korvo
